/*
 * Builds the search page's rows at run time. Each row is three controls inside Frame_TableBox: a
 * band frame, a code label and a name label. rows_ runs parallel to them, so row i is rows_[i-1]
 * and also the controls' index. Selection and hover only recolour rows, and the shared
 * TempClickMun and TempMoveMun hold their indexes (0 for none). scrollTo, scrollToTop and wheel
 * set the scroll bar, and the bar's value-changed handler, set in the constructor, calls
 * ScrollGpTable, which moves the box.
 */
#include "stocks/StockTable.h"

#include "app/Form.h"
#include "ui/chrome/Skin.h"

#include <algorithm>

namespace vantorel {

StockTable::StockTable(Form& window, const MainControls::SearchPage& ui, SharedState& shared,
                       LocalDatabase& database)
    : window_(window), ui_(ui), shared_(shared), database_(database) {
    ui_.Frame_TableBar->onValueChanged = [this](Control&) { ScrollGpTable(); };
}

const StockTable::Row* StockTable::row(int i) const {
    // Any index out of range, including the 0 that means none, gives null, so callers pass the
    // shared indexes unchecked.
    return i >= 1 && i <= rowCount() ? &rows_[size_t(i - 1)] : nullptr;
}

int StockTable::rowOf(const Control& c) const {
    const int i = c.index;
    const Row* r = row(i);
    // The index alone is not enough: only the row's own three controls count, and another control
    // that carries the same index gives 0.
    return r && (&c == r->band || &c == r->code || &c == r->name) ? i : 0;
}

bool StockTable::isBand(const Control& c) const {
    const Row* r = row(c.index);
    return r && &c == r->band;
}

QString StockTable::code(int i) const {
    const Row* r = row(i);
    return r ? r->code->text() : QString();
}

void StockTable::ReGpTj() {
    ClearGpRows();
    int i = 1;
    for (const StockRow& stock : database_.favourites()) AddGpRow(i++, stock.gpId, stock.gpName);
}

void StockTable::ClearGpRows() {
    while (!rows_.empty()) {
        const Row r = rows_.back();
        rows_.pop_back();
        for (Control* c : {r.name, r.code, r.band}) window_.remove(*c);
    }
}

void StockTable::AddGpRow(int i, const QString& code, const QString& name) {
    Control* const box = ui_.Frame_TableBox;
    // Rows are 450 twips apart: row 3 stands at 900 and its labels at 1050.
    const double top = kRowHeight * (i - 1);
    Control& band = window_.add(QStringLiteral("GpBg"), Kind::Frame, box, i);
    band.left = 0;
    band.top = top;
    band.width = 3255;
    band.height = kRowHeight;
    band.backColor = kWhite;
    auto text = [&](const QString& controlName, double left, const QString& caption) -> Control& {
        Control& t = window_.add(controlName, Kind::Label, box, i);
        t.transparent = true;
        t.foreColor = kBlack;
        t.left = left;
        t.top = top + 150;
        t.width = 720;
        t.height = 180;
        t.setText(caption);
        return t;
    };
    Control& codeLabel = text(QStringLiteral("GpID"), 150, code);
    // Eight characters of code in 720 twips want a narrow face.
    codeLabel.setFont({QStringLiteral("Arial"), 8.25, false});
    Control& nameLabel = text(QStringLiteral("GpName"), 1050, name);
    // The row is appended last, so row(i) finds these controls only when i was rowCount() + 1.
    rows_.push_back({&band, &codeLabel, &nameLabel});
}

void StockTable::SelectGpRow(int i) {
    auto paint = [&](int index, Rgb band, Rgb text) {
        const Row* r = row(index);
        if (!r) return;
        r->band->backColor = band;
        r->code->foreColor = text;
        r->name->foreColor = text;
    };
    // The old selection is painted first, so when i is already the selection it still ends up
    // painted as selected.
    paint(shared_.TempClickMun, kWhite, kBlack);
    paint(i, kRowSelected, kWhite);
    shared_.TempClickMun = static_cast<qint16>(i);
}

void StockTable::HoverGpRow(int i) {
    // The selected row keeps its dark band, so hovering over it changes nothing.
    if (i == shared_.TempClickMun) return;
    // The first move onto a row after the selected one only remembers it, so the selected row's
    // dark band is never painted white.
    if (shared_.TempMoveMun == shared_.TempClickMun) {
        shared_.TempMoveMun = static_cast<qint16>(i);
        return;
    }
    if (const Row* old = row(shared_.TempMoveMun)) old->band->backColor = kWhite;
    if (const Row* r = row(i)) r->band->backColor = kRowHover;
    shared_.TempMoveMun = static_cast<qint16>(i);
}

void StockTable::ScrollGpTable() {
    const Control& box = *ui_.Frame_TableBox;
    // Each bar step moves the box by a tenth of how far it overhangs the table. A 9000 box in a
    // 4000 table moves 500 twips per step, and value 10 brings the box's bottom to the table's
    // bottom.
    const float top = -static_cast<float>((box.height - ui_.Frame_Table->height) / 10) *
                      static_cast<float>(ui_.Frame_TableBar->value());
    // A window taller than the 20 rows keeps them at the top.
    ui_.Frame_TableBox->top = top > 0 ? 0 : top;
}

double StockTable::visibleRows() const {
    return ui_.Frame_Table->height / kRowHeight;
}

void StockTable::scrollTo(int value) {
    Control& bar = *ui_.Frame_TableBar;
    // The bounds are ordered first because std::clamp needs the low bound not above the high one,
    // and a bar's min may exceed its max.
    bar.setValue(std::clamp(value, std::min(bar.min, bar.max), std::max(bar.min, bar.max)));
}

void StockTable::scrollToTop() {
    ui_.Frame_TableBox->top = 0;
    ui_.Frame_TableBar->setValue(0);
}

void StockTable::wheel(int delta) {
    if (delta > 0)
        wheelPosition_ = std::max<qint16>(0, wheelPosition_ - 1);
    else
        wheelPosition_ = std::min<qint16>(10, wheelPosition_ + 1);
    ui_.Frame_TableBar->setValue(wheelPosition_);
}

}  // namespace vantorel
