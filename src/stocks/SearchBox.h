#pragma once

#include "app/Control.h"
#include "app/SharedState.h"
#include "platform/Ports.h"
#include "ui/chrome/Skin.h"

namespace vantorel {

class StockTable;
class StockQuery;

// The incremental search: every change of the box's text refills the stock table from the list
// of all stocks (codes and names containing the text, or else names whose pinyin initials do);
// the arrow keys pick a row, Enter completes the code and then queries it.
class SearchBox {
  public:
    // What the empty box shows while it has no focus, and its colour.
    static QString placeholder() { return QStringLiteral("搜索股票代码或名称..."); }
    static constexpr Rgb kPlaceholderColour{192, 192, 192};
    static constexpr Rgb kTypingColour = kBlack;

    SearchBox(Control& box, SharedState& shared, StockTable& table, LocalDatabase& database,
              StockQuery& query);

    void SearchForm_Text_Change();
    void gotFocus();
    void lostFocus();
    // Down and Up move the keyboard selection and keep it in view.
    void keyDown(int keyCode);
    // Enter completes or queries; the character is swallowed (true). Other keys type.
    bool keyPress(QChar ch);

  private:
    Control& box_;
    SharedState& shared_;
    StockTable& table_;
    LocalDatabase& database_;
    StockQuery& query_;
};

}  // namespace vantorel
