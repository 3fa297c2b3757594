/*
 * Exercises the search page of a logged-in window. It covers the favourites table built from
 * database rows, with its selection, hover and scrolling. It covers the search box, which refills
 * the same table as the user types and moves a keyboard row through it. It covers the stock and
 * index queries, which navigate WebBrowser1 to a request address and read the answer from the
 * address the fake browser is left on once the clock advances. Rows are numbered from 1, index 0
 * being the hidden template.
 */
#include "Fakes.h"

using namespace vantorel;
using vantorel::test::App;

namespace {

// Builds n rows whose codes are the prefix plus a three-digit count and whose names carry the
// count: numbered(3) gives sh600001 to sh600003.
std::vector<StockRow> numbered(int n, const QString& prefix = "sh600") {
    std::vector<StockRow> v;
    for (int i = 1; i <= n; ++i)
        v.push_back(
            {prefix + QString::number(i).rightJustified(3, '0'), "股票" + QString::number(i)});
    return v;
}

// A logged-in window on the search page.
FormLogin& searchPage(App& app) {
    FormLogin& f = app.load();
    // LoginOk arrives over the fake link after the form has loaded, and that answer is what the
    // helper relies on to reach the search page.
    app.receive("LoginOk");
    return f;
}

// Focus comes first because it clears the placeholder, so the edit that follows is searched as
// exactly the text given.
void type(App& app, const QString& text) {
    Control& box = app.c("SearchForm_Text");
    app.f().gotFocus(box);
    app.f().userEdited(box, text);
}

}  // namespace

TEST(StockTable, FavouritesFillRowsInTableOrder) {
    App app;
    app.database.favouriteRows = {
        {"sh600519", "贵州茅台"}, {"sz000001", "平安银行"}, {"sh601318", "中国平安"}};
    app.load();
    ASSERT_EQ(app.f().table().rowCount(), 3);
    struct Part {
        const char* name;
        double left, top, width, height;  // top within the row
    };
    // Each row repeats these parts shifted down by 450 twips per row: row 3's GpID top is 900 +
    // 150 = 1050.
    const Part parts[] = {
        {"GpBg", 0, 0, 3255, 450}, {"GpID", 150, 150, 720, 180}, {"GpName", 1050, 150, 720, 180}};
    for (int i = 1; i <= 3; ++i) {
        for (const Part& p : parts) {
            const Control& c = app.c(p.name, i);
            EXPECT_EQ(c.left, p.left) << p.name << i;
            EXPECT_EQ(c.top, 450 * (i - 1) + p.top) << p.name << i;
            EXPECT_EQ(c.width, p.width) << p.name << i;
            EXPECT_EQ(c.height, p.height) << p.name << i;
            EXPECT_TRUE(c.visible) << p.name << i;
        }
    }
    EXPECT_EQ(app.c("GpName", 2).text(), "平安银行");
    EXPECT_FALSE(app.c("GpBg", 0).visible) << "the template stays hidden";
}

TEST(StockTable, EveryFavouriteGetsARowAndAMissingDatabaseGivesNone) {
    App app;
    app.database.favouriteRows = numbered(25);
    app.load();
    EXPECT_EQ(app.f().table().rowCount(), 25);
    // The last of 25 rows starts at 450 * 24 = 10800, so favourites are not capped the way search
    // results are at 20 rows.
    EXPECT_EQ(app.c("GpBg", 25).top, 450 * 24);

    App none;
    // With the database closed no favourites are read, even though rows are set.
    none.database.opens = false;
    none.database.favouriteRows = numbered(3);
    none.load();
    EXPECT_EQ(none.f().table().rowCount(), 0);
}

TEST(StockTable, SelectionAndHoverPaintOneRowEach) {
    App app;
    app.database.favouriteRows = numbered(6);
    FormLogin& f = app.load();
    const Rgb white{255, 255, 255}, hover{200, 200, 200}, dark{60, 60, 60}, black{0, 0, 0};
    // Hover needs two moves over the same row's background: the first only remembers the row, the
    // second paints it grey.
    f.click(app.c("GpName", 2));
    f.mouseMove(app.c("GpBg", 5), 0, 0, 10, 10);
    f.mouseMove(app.c("GpBg", 5), 0, 0, 10, 10);
    EXPECT_EQ(app.c("GpBg", 5).backColor, hover);
    // Selecting row 5 repaints the earlier selection, row 2, white with black text, and paints row
    // 5 dark with white text; TempClickMun holds the selected row number.
    f.click(app.c("GpBg", 5));
    EXPECT_EQ(app.c("GpBg", 2).backColor, white);
    EXPECT_EQ(app.c("GpID", 2).foreColor, black);
    EXPECT_EQ(app.c("GpBg", 5).backColor, dark);
    EXPECT_EQ(app.c("GpName", 5).foreColor, white);
    EXPECT_EQ(f.shared.TempClickMun, 5);

    // A selected row is never painted as hovered, and a move over a row's text paints nothing.
    f.mouseMove(app.c("GpBg", 5), 0, 0, 10, 10);  // the selected row: nothing
    EXPECT_EQ(app.c("GpBg", 5).backColor, dark);
    f.mouseMove(app.c("GpBg", 3), 0, 0, 10, 10);  // first move only remembers row 3
    EXPECT_EQ(app.c("GpBg", 3).backColor, white);
    f.mouseMove(app.c("GpBg", 3), 0, 0, 10, 10);
    EXPECT_EQ(app.c("GpBg", 3).backColor, hover);
    f.mouseMove(app.c("GpID", 4), 0, 0, 10, 10);  // over the text: no hover
    EXPECT_EQ(app.c("GpBg", 4).backColor, white);
    // One move on row 4's background is enough here because the move over its GpID already
    // remembered row 4; row 3 loses its grey at the same time.
    f.mouseMove(app.c("GpBg", 4), 0, 0, 10, 10);
    EXPECT_EQ(app.c("GpBg", 3).backColor, white);
    EXPECT_EQ(app.c("GpBg", 4).backColor, hover);
    EXPECT_EQ(app.c("GpBg", 5).backColor, dark);
}

TEST(StockTable, ScrollBarAndWheelMoveTheRows) {
    App app;
    app.database.favouriteRows = numbered(20);
    FormLogin& f = app.load();
    Control& bar = app.c("Frame_TableBar");
    const Control& box = app.c("Frame_TableBox");
    // Each bar step moves the rows up 438 twips, so value 5 puts the box at -2190 and 10 at -4380.
    f.userToggled(bar, 5);
    EXPECT_EQ(box.top, -2190);
    f.userToggled(bar, 10);
    EXPECT_EQ(box.top, -4380);

    // The wheel keeps its own count: from 0, three notches towards the user give 3.
    f.userToggled(bar, 7);
    for (int i = 0; i < 3; ++i) f.mouseWheel(-120);
    EXPECT_EQ(bar.value(), 3);
    EXPECT_FLOAT_EQ(box.top, -438 * 3);
    f.mouseWheel(0);  // delta 0 counts towards the user
    EXPECT_EQ(bar.value(), 4);
    // Each notch moves one step whatever its size, -240 counting like -120. The count is held
    // within the bar's 0 to 10: eight more from 4 stop at 10, and twelve the other way stop at 0.
    for (int i = 0; i < 8; ++i) f.mouseWheel(-240);
    EXPECT_EQ(bar.value(), 10);
    for (int i = 0; i < 12; ++i) f.mouseWheel(120);
    EXPECT_EQ(bar.value(), 0);

    // A window taller than the box would push the rows down; they stay at the top.
    f.setHeight(14000);
    ASSERT_GT(app.c("Frame_Table").height, box.height);
    // With Frame_Table taller than the box, a bar value that would push the rows down leaves the
    // box at top 0.
    f.userToggled(bar, 5);
    EXPECT_EQ(box.top, 0);
}

TEST(StockTable, DoubleClickQueriesTheRowsCode) {
    App app;
    app.database.favouriteRows = numbered(4);
    FormLogin& f = searchPage(app);
    // Row 4 of numbered(4) carries sh600004, so the double-click sends that code and shows the
    // close button of the loading page.
    f.dblClick(app.c("GpName", 4));
    EXPECT_TRUE(app.c("SearchClose_Bot").visible);
    EXPECT_TRUE(app.web("WebBrowser1").navigations.back().contains("GpID=sh600004&"));
}

TEST(SearchBox, FocusClearsTypingSearchesAndLeavingRestoresThePlaceholder) {
    App app;
    app.database.favouriteRows = numbered(3);
    app.database.stocks = numbered(35);
    FormLogin& f = searchPage(app);
    Control& box = app.c("SearchForm_Text");
    // Light grey text marks the placeholder; focus clears it, empties the table and turns the text
    // black.
    EXPECT_EQ(box.foreColor, (Rgb{192, 192, 192}));
    f.gotFocus(box);
    EXPECT_EQ(box.text(), "");
    EXPECT_EQ(f.table().rowCount(), 0) << "the favourites are gone";
    EXPECT_EQ(box.foreColor, (Rgb{0, 0, 0}));
    f.userEdited(box, "600");
    // 600 matches all 35 codes; the table shows only 20 rows while SearchNumAll keeps the full 35.
    EXPECT_EQ(f.table().rowCount(), 20);
    EXPECT_EQ(f.shared.SearchNumAll, 35);
    f.userEdited(box, "无此股票");
    EXPECT_EQ(f.table().rowCount(), 0);
    EXPECT_EQ(f.shared.SearchNumAll, 35) << "a search that finds nothing keeps the count";
    f.userEdited(box, " 600 ");
    EXPECT_EQ(app.database.searches.back(), " 600 ") << "searched as typed, blanks and all";
    // The number of searches is taken here to show that leaving a box that still holds text
    // searches nothing.
    const size_t searches = app.database.searches.size();
    f.lostFocus(box);
    EXPECT_EQ(box.text(), " 600 ") << "leaving a box with text keeps it";
    EXPECT_EQ(box.foreColor, (Rgb{0, 0, 0}));
    EXPECT_EQ(app.database.searches.size(), searches);
    // Emptying the box and then leaving it puts the placeholder back, and the placeholder text
    // itself is then searched.
    f.userEdited(box, "");
    f.lostFocus(box);
    EXPECT_EQ(box.text(), "搜索股票代码或名称...");
    EXPECT_EQ(box.foreColor, (Rgb{192, 192, 192}));
    EXPECT_EQ(app.database.searches.back(), "搜索股票代码或名称...");
}

TEST(SearchBox, ArrowKeysMoveTheSelectionAndKeepItInView) {
    App app;
    app.database.stocks = numbered(35);
    FormLogin& f = searchPage(app);
    type(app, "600");
    Control& box = app.c("SearchForm_Text");
    Control& bar = app.c("Frame_TableBar");
    // h = 4620 / 450 ≈ 10.27: rows 1-10 keep the bar at 0, row 11 sets 1, row 20 sets 10.
    const int wantBar[] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    for (int i = 1; i <= 20; ++i) {
        // 40 is the Down key and 38 Up; SearchNum is the keyboard row, and TempClickMun follows
        // it.
        f.keyDown(box, 40);
        EXPECT_EQ(f.shared.SearchNum, i);
        EXPECT_EQ(bar.value(), wantBar[i - 1]) << "row " << i;
    }
    f.keyDown(box, 40);
    EXPECT_EQ(f.shared.SearchNum, 20) << "stops at the last row";
    EXPECT_EQ(f.shared.TempClickMun, 20);
    // Up puts the row at the bottom too while rows lie hidden above it: row 15 sets 5.
    for (int i = 19; i >= 1; --i) {
        f.keyDown(box, 38);
        EXPECT_EQ(f.shared.SearchNum, i);
        EXPECT_EQ(bar.value(), wantBar[i - 1]) << "Up onto row " << i;
    }
    f.keyDown(box, 38);
    EXPECT_EQ(f.shared.SearchNum, 1) << "Up on row 1 does nothing";

    // sh60000 matches sh600001 to sh600009, so Down stops at row 9 even after 12 presses.
    type(app, "sh60000");  // 9 matches
    for (int i = 0; i < 12; ++i) f.keyDown(box, 40);
    EXPECT_EQ(f.shared.SearchNum, 9);
}

TEST(SearchBox, EnterCompletesTheCodeThenQueriesIt) {
    App app;
    app.database.stocks = numbered(35);
    FormLogin& f = searchPage(app);
    Control& box = app.c("SearchForm_Text");
    // The return value tells whether the key was handled: Enter is taken even with nothing
    // selected, and a letter at the end is not.
    EXPECT_TRUE(f.keyPress(box, '\r'));
    EXPECT_EQ(box.text(), "搜索股票代码或名称...") << "nothing selected: nothing happens";
    type(app, "60");
    f.keyDown(box, 40);
    f.keyDown(box, 40);
    f.keyDown(box, 40);
    // The first Enter only completes. The box gets the third row's code, sh600003, the table
    // narrows to that single selected row, and no request is sent; the second Enter sends it.
    EXPECT_TRUE(f.keyPress(box, '\r'));
    EXPECT_EQ(box.text(), "sh600003");
    EXPECT_EQ(f.table().rowCount(), 1);
    EXPECT_EQ(f.shared.SearchNum, 1);
    EXPECT_EQ(f.shared.TempClickMun, 1);
    EXPECT_EQ(app.c("GpBg", 1).backColor, (Rgb{60, 60, 60}));
    EXPECT_TRUE(app.web("WebBrowser1").navigations.empty());
    f.keyPress(box, '\r');
    EXPECT_TRUE(app.web("WebBrowser1").navigations.back().contains("GpID=sh600003&"));
    EXPECT_FALSE(f.keyPress(box, 'a'));
}

TEST(SearchBox, EnterOnAnEightCharacterTextQueriesTheSelectedRowAtOnce) {
    App app;
    app.database.stocks = numbered(35);
    FormLogin& f = searchPage(app);
    Control& box = app.c("SearchForm_Text");
    // sh60001 matches sh600010 to sh600019; editing to the shared name text then matches all 35
    // names and shows 20 rows.
    type(app, "sh60001");  // 7 characters, then one more
    f.userEdited(box, "股票");
    f.keyDown(box, 40);
    f.keyDown(box, 40);
    f.userEdited(box, "股票");  // unchanged text: the selection stays
    box.setText("abcdefgh");    // 8 characters without results does not query
    f.keyPress(box, '\r');
    EXPECT_TRUE(app.web("WebBrowser1").navigations.empty());
    type(app, "股票");
    f.keyDown(box, 40);
    f.keyDown(box, 40);
    f.userEdited(box, "股票");
    // Setting the text directly still refills the table: eight characters of name text match no
    // row, so it empties.
    box.setText("股票股票股票股票");
    EXPECT_EQ(f.table().rowCount(), 0);
}

TEST(SearchBox, EnterOnAnEightCharacterTextQueriesTheKeyboardRow) {
    // When eight characters of text match rows, the first Enter queries the keyboard row at once
    // and the box keeps the typed text instead of the code.
    for (int row : {2, 3}) {
        App app;
        app.database.stocks = {{"sh600001", "新能源汽车产业链甲"},
                               {"sz000002", "新能源汽车产业链乙"},
                               {"sz300003", "新能源汽车产业链丙"}};
        FormLogin& f = searchPage(app);
        type(app, "新能源汽车产业链");
        Control& box = app.c("SearchForm_Text");
        for (int i = 0; i < row; ++i) f.keyDown(box, 40);
        EXPECT_TRUE(f.keyPress(box, '\r'));
        // Rows count from 1, so row 2 is stocks[1], sz000002.
        const QString code = app.database.stocks[size_t(row - 1)].gpId;
        ASSERT_FALSE(app.web("WebBrowser1").navigations.empty()) << row;
        EXPECT_TRUE(app.web("WebBrowser1").navigations.back().contains("GpID=" + code + "&"))
            << row;
        EXPECT_EQ(app.c("SearchGp_ID").text(), code.toUpper());
        EXPECT_EQ(box.text(), "新能源汽车产业链") << "the text stays";
    }
}

TEST(StockQuery, RequestAddressCarriesCodeAccountAndANumber) {
    struct Case {
        double r;
        const char* number;
    };
    // Each random value gives a fixed PgRun number: 0 gives 1, 0.5 gives -49998 and 0.99999999
    // gives -99997, with one reseed per query.
    const Case cases[] = {{0.0, "1"}, {0.5, "-49998"}, {0.99999999, "-99997"}};
    for (const Case& c : cases) {
        App app;
        FormLogin& f = app.load();
        app.c("UserName_Txt").setText("张三");
        app.receive("LoginOk");
        app.random.value = c.r;
        f.SearchGpInfo("sh600519");
        EXPECT_EQ(app.web("WebBrowser1").navigations.back(),
                  app.base() + "/RequestGpInfo.asp?GpID=sh600519&UserID=张三&PgRun=" + c.number);
        EXPECT_EQ(app.random.reseeds, 1);
        EXPECT_EQ(app.c("SearchGp_ID").text(), "SH600519");
        EXPECT_TRUE(app.on("SearchGpInfoMonitor"));
        EXPECT_EQ(app.c("Login_Txt").text(), "正在获取查询数据");
    }
}

TEST(StockQuery, AQueryStartsInItsOrder) {
    App app;
    FormLogin& f = searchPage(app);
    // These two hooks write into the same journal as the fakes' reseed and navigate entries, so
    // the expected list pins the order of all five steps.
    app.c("Login_Txt").onTextChanged = [&](Control& c) {
        app.journal.push_back("status " + c.text());
    };
    app.c("SearchGp_ID").onTextChanged = [&](Control& c) {
        app.journal.push_back(QStringLiteral("caption '%1', monitor %2")
                                  .arg(c.text())
                                  .arg(app.on("SearchGpInfoMonitor") ? "on" : "off"));
    };
    auto expectJournal = [&](const std::vector<QString>& want, const char* what) {
        EXPECT_EQ(QStringList(app.journal.begin(), app.journal.end()).join('\n').toStdString(),
                  QStringList(want.begin(), want.end()).join('\n').toStdString())
            << what;
        app.journal.clear();
    };
    app.journal.clear();
    f.SearchGpInfo("sh600519");
    // The caption is written last, when the monitor timer is already on.
    expectJournal({"reseed", "navigate WebAD " + app.base() + "/ad.asp", "status 正在获取查询数据",
                   "navigate WebBrowser1 " + app.base() +
                       "/RequestGpInfo.asp?GpID=sh600519&UserID=&PgRun=-49998",
                   "caption 'SH600519', monitor on"},
                  "stock");

    // The stock query is answered with ErrGpID and the clock run so it ends first; its journal
    // entries are dropped before the index query starts.
    app.web("WebBrowser1").document = app.base() + "/SendG?ErrGpID";
    app.clock.advance(100);
    app.journal.clear();
    f.click(app.c("SearchDapan_shenzhen"));
    expectJournal({"reseed", "navigate WebAD " + app.base() + "/ad.asp", "status 正在获取查询数据",
                   "navigate WebBrowser1 " + app.base() +
                       "/RequestDaPan.asp?DaPan=s_sh000002&UserID=&PgRun=-49998",
                   "caption '', monitor on"},
                  "index");
}

TEST(StockQuery, TwoQuickQueriesCarryTheirOwnNumbersAndOneAnswerFillsThePage) {
    App app;
    FormLogin& f = searchPage(app);
    // Two queries go out before any answer, each request address carrying the number drawn at its
    // own time.
    app.random.value = 0.25;
    f.SearchGpInfo("sh600519");
    app.random.value = 0.75;
    f.SearchGpInfo("sz000001");
    const auto& sent = app.web("WebBrowser1").navigations;
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_TRUE(sent[0].endsWith("GpID=sh600519&UserID=&PgRun=-24999")) << sent[0].toStdString();
    EXPECT_TRUE(sent[1].endsWith("GpID=sz000001&UserID=&PgRun=-74998")) << sent[1].toStdString();
    EXPECT_EQ(app.random.reseeds, 2);
    // One answer ends the only running monitor: the page shows the second code and one about:blank
    // navigation is added, three in all.
    app.web("WebBrowser1").document = app.base() + "/SendG?平安银行|d|t|1|2|3|4|5|x";
    app.clock.advance(1000);
    EXPECT_TRUE(app.c("Frame_results").visible);
    EXPECT_EQ(app.c("SearchGp_ID").text(), "SZ000001");
    EXPECT_EQ(sent.size(), 3u) << "one answer, one end";
    EXPECT_FALSE(app.on("SearchGpInfoMonitor"));
}

TEST(StockQuery, AnswersFillTheResultPageOrShowTheirMessage) {
    // advice1 is a one-paragraph advice as shown: two full-width spaces of indent, the text, then
    // a blank line and the indent again.
    const QString advice1 = "　　第一段\r\n\r\n　　";
    struct Case {
        const char* name;
        QString answer;
        const char* status;  // nullptr: the page is filled
        QString advice;
    };
    // Each <br> turns into a line end, so <br><br> becomes a blank line plus the indent, and
    // fields past the ninth and text after a second ? are dropped. An empty fifth field marks a
    // suspended stock. An answer of five fields or an empty one gives the busy message, and
    // ErrGpID and ErrGpMoney have their own messages.
    const Case cases[] = {
        {"full",
         "贵州茅台|2026-12-11|14:30:00|1800.00|5.23|1700.00|1600.00|4.10|第一段<br><br>第二段",
         nullptr, "　　第一段\r\n\r\n　　第二段\r\n\r\n　　"},
        {"one paragraph", "茅台|d|t|1|2|3|4|5|第一段", nullptr, advice1},
        {"empty advice", "茅台|d|t|1|2|3|4|5|", nullptr, "　　\r\n\r\n　　"},
        {"trailing break", "茅台|d|t|1|2|3|4|5|第一段<br><br>", nullptr, advice1 + "\r\n\r\n　　"},
        {"extra fields", "茅台|d|t|1|2|3|4|5|第一段|x|y", nullptr, advice1},
        {"second question mark", "茅台|d|t|1|2|3|4|5|第一段?junk", nullptr, advice1},
        {"unknown code", "ErrGpID", "没有找到匹配的信息", {}},
        {"busy", "ErrGpMoney", "股票停盘或服务器忙碌", {}},
        {"suspended", "茅台|d|t|1||3|4|5|x", "当前股票处于停盘中", {}},
        {"cut short", "茅台|d|t|1|2", "股票停盘或服务器忙碌", {}},
        {"empty", "", "股票停盘或服务器忙碌", {}},
    };
    for (const Case& c : cases) {
        App app;
        FormLogin& f = searchPage(app);
        f.SearchGpInfo("sh600519");
        app.web("WebBrowser1").document = app.base() + "/SendG?" + c.answer;
        app.clock.advance(100);
        if (c.status) {
            EXPECT_EQ(app.c("Login_Txt").text(), QString::fromUtf8(c.status)) << c.name;
            EXPECT_TRUE(app.c("SearchClose_Bot").visible) << c.name;
            EXPECT_TRUE(app.on("PlayFlash")) << c.name << ": the animation keeps running";
            EXPECT_EQ(app.c("SearchGp_Name").text(), "暂无数据") << c.name;
        } else {
            EXPECT_TRUE(app.c("Frame_results").visible) << c.name;
            EXPECT_EQ(app.c("SearchGp_Info").text(), c.advice) << c.name;
        }
        // Whatever the answer, the browser is sent to about:blank and the monitor stops.
        EXPECT_EQ(app.web("WebBrowser1").navigations.back(), "about:blank") << c.name;
        EXPECT_FALSE(app.on("SearchGpInfoMonitor")) << c.name;
    }
}

TEST(StockQuery, FieldsAreShownAsTheServerWroteThem) {
    App app;
    FormLogin& f = searchPage(app);
    f.SearchGpInfo("sz000001");
    app.web("WebBrowser1").document =
        app.base() + "/SendG?平安银行|2026-12-11|14:30:00|12.5|5.23|11.80|10.0|4.1|x";
    app.clock.advance(100);
    // Prices get an RMB: prefix and rates a %, while the digits stay as the server wrote them,
    // 12.5 and 11.80 alike.
    const std::pair<const char*, const char*> want[] = {
        {"SearchGp_Name", "平安银行"},     {"SearchGp_Time", "查询时间: 2026-12-11 14:30:00"},
        {"SearchGp_UpMoney", "RMB: 12.5"}, {"SearchGp_UpNum", "5.23%"},
        {"SearchGp_DMoney", "RMB: 11.80"}, {"SearchGp_DownMoney", "RMB: 10.0"},
        {"SearchGp_DownNum", "4.1%"},      {"SearchGp_ID", "SZ000001"}};
    for (auto [name, text] : want) EXPECT_EQ(app.c(name).text(), QString::fromUtf8(text)) << name;
}

TEST(StockQuery, OnlyExactAnswerAddressesCountAndLateAnswersStillShow) {
    App app;
    FormLogin& f = searchPage(app);
    f.SearchGpInfo("sh600519");
    // Lower-case sendg is not taken as an answer, so the monitor keeps running, and an empty
    // document leaves the query's status in place.
    app.web("WebBrowser1").document = app.base() + "/sendg?ErrGpID";
    app.clock.advance(300);
    EXPECT_TRUE(app.on("SearchGpInfoMonitor"));
    app.web("WebBrowser1").document = "";
    app.clock.advance(300);
    EXPECT_EQ(app.c("Login_Txt").text(), "正在获取查询数据");

    // An answer address without "?" carries no answer: the service did not answer usefully.
    for (const char* address : {"/SendG", "/SendD"}) {
        app.web("WebBrowser1").document = app.base() + address;
        app.clock.advance(100);
        EXPECT_EQ(app.c("Login_Txt").text(), "股票停盘或服务器忙碌") << address;
        EXPECT_EQ(app.web("WebBrowser1").document, "about:blank") << address;
        EXPECT_FALSE(app.on("SearchGpInfoMonitor")) << address;
        EXPECT_FALSE(app.c("Frame_results").visible) << address;
        // A new query is started each round so the next address has a running query to end.
        f.SearchGpInfo("sh600519");
    }

    f.click(app.c("SearchClose_Bot"));  // cancelled; the answer comes later
    app.web("WebBrowser1").document = app.base() + "/SendG?茅台|d|t|1|2|3|4|5|x";
    app.clock.advance(100);
    // The answer left on the browser after the close button still fills the result page once the
    // clock runs.
    EXPECT_TRUE(app.c("Frame_results").visible);
}

TEST(IndexQuery, ButtonsAskForTheirIndexAndTheAdviceFollowsTheSpread) {
    const QString t1 =
        "　　影响大盘涨跌的因素很多，“Vantorel”给出的上方压力位与下方支撑位仅供参考。";
    struct Case {
        const char* name;
        QString p, s;
        QString prefix;  // before T1
    };
    const QString t0 = "是大盘目前的弱压力/支撑位，可能会对指数的运行产生影响。";
    const QString t2 =
        "　　请将您股票软件的移动平均线设定为：5、30、60、130、250日线，在压力支撑位间的距离较大时"
        "，"
        "可以用这些均线作为补充参照，当这些均线位于股价之上时会成为上行的阻力，相反则成为下跌的支撑"
        "。";
    // The midpoint line appears only when the levels lie more than 12% apart, measured against the
    // support. 3000 over 2600 is 15.4% and gives (3000 + 2600) / 2 = 2800. 2800 over 2600 is 7.7%,
    // and 2912 over 2600 is exactly 12%, so both give none. Text that is not a number and a zero
    // support give none too.
    const Case cases[] = {
        {"wide spread", "3000", "2600", "　　2800" + t0 + "\r\n\r\n"},
        {"narrow spread", "2800", "2600", ""},
        {"midpoint digits", "2950.6", "2600.2", "　　2775.4" + t0 + "\r\n\r\n"},
        {"exactly 12%", "2912", "2600", ""},
        {"not numbers", "abc", "2600", ""},
        {"zero support", "3000", "0", ""},
    };
    for (const Case& c : cases) {
        App app;
        FormLogin& f = searchPage(app);
        f.SearchGpInfo("sh600519");
        f.click(app.c("SearchForm_Text"));
        // SearchDapan_Click(true) asks for s_sh000001 and leaves the caption empty; the Shenzhen
        // button below asks for s_sh000002.
        f.query().SearchDapan_Click(true);
        EXPECT_TRUE(
            app.web("WebBrowser1")
                .navigations.back()
                .startsWith(app.base() + "/RequestDaPan.asp?DaPan=s_sh000001&UserID=&PgRun="));
        EXPECT_EQ(app.c("SearchGp_ID").text(), "");
        app.web("WebBrowser1").document =
            app.base() + "/SendD?上证指数|2026-12-11|14:30|" + c.p + "|1.5|2700|" + c.s + "|2.5";
        app.clock.advance(100);
        EXPECT_EQ(app.c("SearchGp_Info").text(), c.prefix + t1 + "\r\n\r\n" + t2 + "\r\n\r\n")
            << c.name;
        // Every field as the server wrote it; the levels without "RMB: ".
        const std::pair<const char*, QString> fields[] = {
            {"SearchGp_Name", "上证指数"}, {"SearchGp_Time", "查询时间: 2026-12-11 14:30"},
            {"SearchGp_UpMoney", c.p},     {"SearchGp_UpNum", "1.5%"},
            {"SearchGp_DMoney", "2700"},   {"SearchGp_DownMoney", c.s},
            {"SearchGp_DownNum", "2.5%"},
        };
        for (const auto& [name, text] : fields) EXPECT_EQ(app.c(name).text(), text) << c.name;
        EXPECT_TRUE(app.c("Frame_results").visible);
        EXPECT_FALSE(app.on("SearchGpInfoMonitor"));
    }
    App app;
    FormLogin& f = searchPage(app);
    f.click(app.c("SearchDapan_shenzhen"));
    EXPECT_TRUE(app.web("WebBrowser1").navigations.back().contains("DaPan=s_sh000002&"));
    // An index answer of two fields gives the busy message.
    app.web("WebBrowser1").document = app.base() + "/SendD?深证|short";
    app.clock.advance(100);
    EXPECT_EQ(app.c("Login_Txt").text(), "股票停盘或服务器忙碌");
}

TEST(SearchBox, LettersInNoCodeOrNameFindNamesByTheirPinyinInitials) {
    struct Case {
        const char* text;
        std::vector<const char*> codes;  // the rows, in order
        bool initials;                   // whether the initials were asked
    };
    // Initials are asked only for text of letters alone that matches no code or name, in either
    // case. yh, the end of two initials, finds both of those names. A code or name match comes
    // first and the initials are then never asked; p1 is not letters alone.
    const Case cases[] = {
        {"pfyh", {"sh600000"}, true},
        {"PFYH", {"sh600000"}, true},
        {"zgpa", {"sh601318"}, true},
        {"yh", {"sh600000", "sh601398"}, true},
        {"sh6013", {"sh601318", "sh601398"}, false},  // codes first, initials never
        {"银行", {"sh600000", "sh601398"}, false},
        {"qqqq", {}, true},
        {"p1", {}, false},  // not only letters
    };
    for (const Case& c : cases) {
        App app;
        app.database.stocks = {
            {"sh600000", "浦发银行"}, {"sh601318", "中国平安"}, {"sh601398", "工商银行"}};
        // The initials are given in the same order as the stocks above.
        app.database.initials = {"PFYH", "ZGPA", "GSYH"};
        FormLogin& f = searchPage(app);
        type(app, QString::fromUtf8(c.text));
        ASSERT_EQ(f.table().rowCount(), int(c.codes.size())) << c.text;
        for (size_t i = 0; i < c.codes.size(); ++i)
            EXPECT_EQ(f.table().code(int(i) + 1), c.codes[i]) << c.text;
        // The fake database records an initials search with an initials: prefix, which tells
        // whether one was asked.
        const bool asked = app.database.searches.back().startsWith("initials:");
        EXPECT_EQ(asked, c.initials) << c.text;
    }

    // The rows found by initials are rows like any other: picked, completed, queried.
    App app;
    app.database.stocks = {{"sh600000", "浦发银行"}, {"sh601398", "工商银行"}};
    app.database.initials = {"PFYH", "GSYH"};
    FormLogin& f = searchPage(app);
    type(app, "yh");
    Control& box = app.c("SearchForm_Text");
    // Two Down presses select the second of the two rows found by initials, and SearchNumAll
    // counts only those two.
    f.keyDown(box, kKeyDown);
    f.keyDown(box, kKeyDown);
    EXPECT_EQ(f.shared.SearchNum, 2);
    EXPECT_EQ(f.shared.SearchNumAll, 2);
    f.keyPress(box, '\r');
    EXPECT_EQ(box.text(), "sh601398");
    f.keyPress(box, '\r');
    EXPECT_TRUE(app.web("WebBrowser1").navigations.back().contains("GpID=sh601398&"));
    type(app, "pfyh");
    // Double-clicking the single row found by pfyh queries its code directly.
    f.dblClick(app.c("GpName", 1));
    EXPECT_TRUE(app.web("WebBrowser1").navigations.back().contains("GpID=sh600000&"));
}
