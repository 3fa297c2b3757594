/*
 * Drives the stock table from the search box. Each text change clears the table and refills it
 * with at most kMaxRows matches from the local database, and falls back to a pinyin-initials
 * search when plain letters match nothing. The shared SearchNum holds the keyboard pick (1-based,
 * 0 for none), and SearchNumAll holds the match total, which bounds the Down key. Enter on a
 * picked row either puts that row's code in the box or queries it.
 */
#include "stocks/SearchBox.h"

#include "app/Input.h"
#include "app/Twips.h"
#include "query/StockQuery.h"
#include "stocks/StockTable.h"

#include <algorithm>

namespace vantorel {

namespace {

// True only for a non-empty run of ASCII letters, so digits or Chinese text never reach the
// initials search.
bool isLetters(const QString& text) {
    for (QChar c : text)
        if (!((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'))) return false;
    return !text.isEmpty();
}

}  // namespace

SearchBox::SearchBox(Control& box, SharedState& shared, StockTable& table, LocalDatabase& database,
                     StockQuery& query)
    : box_(box), shared_(shared), table_(table), database_(database), query_(query) {
    box_.onTextChanged = [this](Control&) { SearchForm_Text_Change(); };
}

void SearchBox::SearchForm_Text_Change() {
    // These resets come before the empty-text return, so a cleared box leaves no pick, no
    // selection and no rows.
    shared_.SearchNum = 0;
    table_.scrollToTop();
    shared_.TempClickMun = 0;
    shared_.TempMoveMun = 0;
    table_.ClearGpRows();
    const QString text = box_.text();
    if (text.isEmpty()) return;
    SearchResult found = database_.search(text, StockTable::kMaxRows);
    // Letters that are in no code or name may be the initials of a name's pinyin ("pfyh").
    if (found.rows.empty() && isLetters(text))
        found = database_.searchInitials(text, StockTable::kMaxRows);
    if (found.rows.empty()) return;
    int i = 1;
    for (const StockRow& row : found.rows) {
        if (i > StockTable::kMaxRows) break;
        table_.AddGpRow(i++, row.gpId, row.gpName);
    }
    // The total can exceed the rows shown. It is clamped to the largest qint16, so a huge count
    // cannot wrap negative.
    shared_.SearchNumAll = static_cast<qint16>(std::min(found.total, 32767));
}

void SearchBox::gotFocus() {
    box_.setText(QString());
    box_.foreColor = kTypingColour;
}

void SearchBox::lostFocus() {
    if (!box_.text().isEmpty()) return;
    box_.setText(placeholder());
    box_.foreColor = kPlaceholderColour;
}

void SearchBox::keyDown(int keyCode) {
    if (keyCode != kKeyUp && keyCode != kKeyDown) return;
    const double h = table_.visibleRows();
    qint16& picked = shared_.SearchNum;
    if (keyCode == kKeyDown) {
        if (table_.rowCount() < 1 || box_.text().isEmpty() || picked >= shared_.SearchNumAll ||
            picked >= StockTable::kMaxRows)
            return;
        ++picked;
        table_.SelectGpRow(picked);
        // With h = 8.89 (a 4000-twip table), picking row 10 scrolls to roundHalfEven(1.11) = 1,
        // and row 5 stays at 0.
        table_.scrollTo(picked > h ? roundHalfEven(picked - h) : 0);
    } else {
        if (picked <= 1) return;
        --picked;
        table_.SelectGpRow(picked);
        // A negative result, such as -1 for row 8 when h is 8.89, is pulled back into the bar's
        // range by scrollTo.
        table_.scrollTo(picked - h + 1 > 0 ? roundHalfEven(picked - h) : 0);
    }
}

bool SearchBox::keyPress(QChar ch) {
    if (ch != kCharReturn) return false;
    const int picked = shared_.SearchNum;
    // A stale pick past the last row swallows Enter and does nothing.
    if (picked < 1 || picked > table_.rowCount()) return true;
    const QString code = table_.code(picked);
    if (box_.text().size() == 8) {
        query_.SearchGpInfo(code);
        return true;
    }
    box_.setText(code);  // rebuilds the rows for that code
    // The rebuild set the pick back to 0. Row 1, the code just completed, becomes the pick, so a
    // second Enter queries it.
    shared_.SearchNum = 1;
    shared_.TempClickMun = 0;
    table_.SelectGpRow(1);
    return true;
}

}  // namespace vantorel
