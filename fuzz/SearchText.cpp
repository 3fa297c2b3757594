// Text typed into the search box, looked up in a copy of the shipped database through the real
// SQLite adapter (the text reaches SQL as a LIKE pattern, so the fake's substring match would miss
// the part most likely to go wrong), then the keys that pick a row and query it.

#include "Fuzz.h"

#include "Fakes.h"
#include "app/Input.h"
#include "platform/qt/SqliteDatabase.h"

#include <QDir>
#include <QFile>

#ifndef VANTOREL_FUZZ_DATABASE
#error "VANTOREL_FUZZ_DATABASE names the database the build made from data/"
#endif

namespace vantorel::fuzz {

namespace {

// The text and the keys are split by 0xFF, which UTF-8 never uses.
constexpr char kKeys = '\xff';
constexpr int kMaxKeys = 32;

// A folder holding a copy of the shipped database, made once per process: the adapter opens the
// file for writing.
QString databaseDir() {
    static const QString dir = [] {
        const QString d = scratchDir() + QStringLiteral("/search");
        check(QDir().mkpath(d), "the database folder can be made");
        const QString copy = d + u'/' + QString::fromLatin1(qt::kDatabaseFileName);
        check(QFile::copy(QStringLiteral(VANTOREL_FUZZ_DATABASE), copy),
              "the shipped database can be copied");
        return d;
    }();
    return dir;
}

bool hasWildcard(const QString& text) {
    return text.contains(u'%') || text.contains(u'_');
}

void checkRows(test::App& app, const QString& text) {
    const StockTable& table = app.f().table();
    const SharedState& s = app.f().shared;
    check(table.rowCount() <= StockTable::kMaxRows, "at most a table of rows");
    check(s.SearchNum >= 0 && s.SearchNum <= table.rowCount(), "the picked row is a row");
    // Without wildcards every row holds the text in its code or name, unless letters found it
    // by the initials of its name.
    if (text.isEmpty() || hasWildcard(text)) return;
    for (int row = 1; row <= table.rowCount(); ++row) {
        const bool holds = table.code(row).contains(text, Qt::CaseInsensitive) ||
                           app.c("GpName", row).text().contains(text, Qt::CaseInsensitive);
        bool letters = true;
        for (QChar c : text) letters = letters && c.isLetter() && c.unicode() < 0x80;
        check(holds || letters, "a row found by its code or name holds the text");
    }
}

}  // namespace

// The input is the text (UTF-8), then 0xFF and the keys: 'v' Down, '^' Up, '\r' Enter; any
// other byte is typed at the end of the text.
void searchText(QByteArrayView input) {
    qt::SqliteDatabase database;
    test::App app(&database);
    app.platform.appDir = databaseDir();
    FormLogin& f = app.load();
    f.ShowPage(QStringLiteral("SearchMainPage"));
    Control& box = app.c("SearchForm_Text");
    f.gotFocus(box);

    const qsizetype split = input.indexOf(kKeys);
    f.userEdited(box, QString::fromUtf8(split < 0 ? input : input.first(split)));
    checkRows(app, box.text());
    if (split < 0) return;

    const QByteArrayView keys =
        input.sliced(split + 1).first(std::min<qsizetype>(kMaxKeys, input.size() - split - 1));
    test::FakeWebView& browser = app.web("WebBrowser1");
    for (char key : keys) {
        const size_t asked = browser.navigations.size();
        const int picked = f.shared.SearchNum;
        const QString code = picked >= 1 ? f.table().code(picked) : QString();
        if (key == 'v') {
            f.keyDown(box, kKeyDown);
        } else if (key == '^') {
            f.keyDown(box, kKeyUp);
        } else if (key == '\r') {
            check(f.keyPress(box, QChar(kCharReturn)), "Enter is swallowed");
        } else {
            f.userEdited(box, box.text() + QLatin1Char(key));
        }
        if (browser.navigations.size() > asked) {
            check(browser.navigations.back().startsWith(
                      app.base() + QStringLiteral("/RequestGpInfo.asp?GpID=") + code + u'&'),
                  "Enter queries the picked row's code");
        }
        checkRows(app, box.text());
    }
    f.lostFocus(box);
}

}  // namespace vantorel::fuzz
