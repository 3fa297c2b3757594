#pragma once

#include "app/MainControls.h"
#include "app/SharedState.h"
#include "platform/Ports.h"

#include <vector>

namespace vantorel {

class Form;

// The table of stocks on the search page: rows of code and name made at run time, the selected
// and the hovered row, the scroll bar and the mouse wheel that move the rows.
class StockTable {
  public:
    static constexpr double kRowHeight = 450;
    // The box holds this many rows; searches ask for no more.
    static constexpr int kMaxRows = 20;

    StockTable(Form& window, const MainControls::SearchPage& ui, SharedState& shared,
               LocalDatabase& database);

    // Fills the table from the favourites.
    void ReGpTj();
    void ClearGpRows();
    // Row i with the code and name, below the rows before it; rows are added in order from 1.
    void AddGpRow(int i, const QString& code, const QString& name);
    // Paints row i selected and the previous selection normal.
    void SelectGpRow(int i);
    void HoverGpRow(int i);
    // Moves the rows to the scroll bar's value.
    void ScrollGpTable();
    // One notch of the wheel, towards the user (delta ≤ 0) or away: one step of the bar.
    void wheel(int delta);

    int rowCount() const { return int(rows_.size()); }
    // The row a control belongs to, 0 when it is not part of a row.
    int rowOf(const Control& c) const;
    bool isBand(const Control& c) const;
    // The code shown in row i; empty for a row that does not exist.
    QString code(int row) const;
    // How many rows the table's window shows (a fraction when the last is cut).
    double visibleRows() const;
    // Sets the scroll bar, kept within its range; the rows follow.
    void scrollTo(int value);
    // Row 1 at the top and the bar at 0, whatever the bar said before.
    void scrollToTop();

  private:
    struct Row {
        Control *band, *code, *name;
    };
    const Row* row(int i) const;

    Form& window_;
    const MainControls::SearchPage& ui_;
    SharedState& shared_;
    LocalDatabase& database_;
    std::vector<Row> rows_;     // row i is rows_[i - 1]
    qint16 wheelPosition_ = 0;  // the wheel's own count; it never reads the bar back
};

}  // namespace vantorel
