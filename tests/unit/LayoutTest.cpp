/*
 * Checks where the login form places its controls at its default size and after width or height
 * changes. The App fake loads the form and finds controls by name and index. Positions are in
 * units of 15 per screen pixel, as the bitmap and screen-height cases show. The shared helper
 * compares only the edges a case gives. Other tests cover the rounded window region, the title
 * image after the login flag changes, picture sizing and whether the status messages fit.
 */
#include "Fakes.h"

using namespace vantorel;
using vantorel::test::App;

namespace {

// An index of -1 means a control without an index, and any NaN edge is skipped.
struct Place {
    const char* control;
    int index;
    double left, top, width, height;  // NaN: not checked
};

// NaN never equals itself, so the helper tests it with isnan rather than comparing.
constexpr double kAny = std::numeric_limits<double>::quiet_NaN();

// Exact double comparison holds because the expected values are whole numbers or halves such as
// 1207.5, which doubles store exactly.
void expectPlaces(App& app, const std::vector<Place>& places, const char* what) {
    for (const Place& p : places) {
        const Control& c = app.c(p.control, p.index);
        const std::string name = std::string(what) + " " + p.control +
                                 (p.index >= 0 ? "(" + std::to_string(p.index) + ")" : "");
        if (!std::isnan(p.left)) {
            EXPECT_EQ(c.left, p.left) << name << " left";
        }
        if (!std::isnan(p.top)) {
            EXPECT_EQ(c.top, p.top) << name << " top";
        }
        if (!std::isnan(p.width)) {
            EXPECT_EQ(c.width, p.width) << name << " width";
        }
        if (!std::isnan(p.height)) {
            EXPECT_EQ(c.height, p.height) << name << " height";
        }
    }
}

}  // namespace

// The default window is 3600 wide and 8550 high, as the right border at 3540 plus 60 and the
// bottom border at 8490 plus 60 show.
TEST(Layout, NarrowWindow) {
    App app;
    app.load();
    expectPlaces(app,
                 {
                     {"Logo", -1, 1207.5, 675, 1185, 1230},
                     {"LoadingLogo", -1, 1207.5, 675, 1185, 1230},
                     {"UserName_Label", -1, 525, 3000, 450, 180},
                     {"UserName_border", -1, 525, 3300, 2550, 420},
                     {"UserName_Form", -1, 15, 15, 2520, 390},
                     {"UserName_Txt", -1, 75, 90, 2370, 210},
                     {"PassWord_border", -1, 525, 4200, 2550, 420},
                     {"PassWord_Txt", -1, 75, 90, 2370, 210},
                     {"Chk_AutoLogin", -1, 1290, 4770, 255, 255},
                     {"LebAutoLogin", -1, 1590, 4815, 720, 180},
                     {"Login_Bot", -1, 1222.5, 5370, 1155, 450},
                     {"Jion_Label", -1, 525, 7350, kAny, kAny},
                     {"RePass_Label", -1, 525, 7725, kAny, kAny},
                     {"Web_Label", -1, 525, 8100, kAny, kAny},
                     {"FormTop_Left", -1, 0, 0, 3450, 390},
                     {"FormTop_Right", -1, 3540, 0, 60, 390},
                     {"FormTop_Cennet", -1, 3450, 0, 90, 390},
                     {"FormBottom_Left", -1, 0, 8490, 60, 60},
                     {"FormBottom_Right", -1, 3540, 8490, 60, 60},
                     {"FormBottom_Cennet", -1, 60, 8490, 3480, 60},
                     {"FormCenent_Left", -1, 0, 390, 60, 8100},
                     {"FormCenent_Right", -1, 3540, 390, 60, 8100},
                     {"FormCenent_Cennet", -1, 60, 390, 3480, 8100},
                     {"Bot_Min", -1, 2610, 30, 435, 360},
                     {"Bot_Close", -1, 3045, 30, 435, 360},
                     {"Pic_Load", 1, 885, 3300, 150, 150},
                     {"Pic_Load", 8, 2565, 3300, 150, 150},
                     {"Login_Txt", -1, 60, 3675, 3480, 180},
                     {"LoginClose_Bot", -1, 1222.5, 4200, 1155, 450},
                     {"SearchClose_Bot", -1, 1222.5, 4200, 1155, 450},
                     {"Main_Logo", -1, 150, 540, 1185, 1230},
                     {"Info_UserName", -1, 1560, 615, kAny, 180},
                     {"ToolsTree", -1, 30, 1920, 555, 5220},
                     {"ToolsTree_Bot", 1, 0, 0, 555, 555},
                     {"ToolsTree_Bot", 4, 0, 1665, 555, 555},
                     {"Frame_Search", -1, 585, 1920, 2985, 5220},
                     {"Frame_Table", -1, 0, 600, 2985, 4620},
                     {"Frame_TableBox", -1, 0, 0, 2730, 9000},
                     {"Frame_TableBar", -1, 2730, 0, 255, 4620},
                     {"SearchForm_border", -1, 75, 75, 2835, 420},
                     {"SearchForm_Form", -1, 15, 15, 2805, 390},
                     {"SearchForm_Text", -1, 75, 90, 1905, 210},
                     {"SearchDapan_shanghai", -1, 2055, 30, 300, 300},
                     {"SearchDapan_shenzhen", -1, 2415, 30, 300, 300},
                     {"WebAD", -1, 150, 7245, 3300, 1200},
                     {"Frame_results", -1, 585, 1920, 2985, 5220},
                     {"Bot_CloseSearchMain", -1, 2775, 180, 135, 120},
                     {"Shape1", -1, 60, 2040, 2850, 2865},
                     {"SearchGp_Info", -1, 120, 2520, 2655, 2325},
                     {"SearchGp_Time", -1, 120, 4980, 900, 180},
                     {"WebQuestion", -1, kAny, kAny, kAny, 5220},
                     {"WebBrowser1", -1, 9840, 7680, 3015, 855},
                 },
                 "narrow");
    // The line spans the search box border, from its left of 75 to 75 + 2835 = 2910.
    EXPECT_EQ(app.c("Line1").x1, 75);
    EXPECT_EQ(app.c("Line1").x2, 2910);
    // Each frame piece and each of the two title buttons must show the picture number in the first
    // column, in the same order as names.
    const int pictures[][2] = {{146, 0}, {147, 0}, {148, 0}, {149, 0}, {150, 0}, {151, 0},
                               {152, 0}, {153, 0}, {154, 0}, {108, 0}, {110, 0}};
    const char* names[] = {"FormTop_Left",    "FormTop_Cennet",    "FormTop_Right",
                           "FormCenent_Left", "FormCenent_Cennet", "FormCenent_Right",
                           "FormBottom_Left", "FormBottom_Cennet", "FormBottom_Right",
                           "Bot_Min",         "Bot_Close"};
    for (size_t i = 0; i < std::size(names); ++i)
        EXPECT_EQ(app.c(names[i]).picture(), pictures[i][0]) << names[i];
}

TEST(Layout, WideWindowMovesRightEdgeControls) {
    App app;
    FormLogin& f = app.load();
    // 6750 adds 3150 to the default 3600. Frames widen by that amount (2985 to 6135), and
    // right-edge controls move by it (Bot_Min 2610 to 5760). Centred controls move by half: WebAD
    // goes from 150 to 1725 and Logo from 1207.5 to 2782.5.
    f.setWidth(6750);
    expectPlaces(app,
                 {
                     {"Frame_Search", -1, 585, 1920, 6135, 5220},
                     {"Frame_results", -1, 585, 1920, 6135, 5220},
                     {"WebAD", -1, 1725, 7245, 3300, 1200},
                     {"Bot_Min", -1, 5760, 30, kAny, kAny},
                     {"Bot_Close", -1, 6195, 30, kAny, kAny},
                     {"FormTop_Cennet", -1, 3450, 0, 3240, 390},
                     {"FormTop_Right", -1, 6690, 0, 60, 390},
                     {"SearchForm_Form", -1, 15, 15, 5955, 390},
                     {"SearchDapan_shanghai", -1, 5205, 30, kAny, kAny},
                     {"SearchDapan_shenzhen", -1, 5565, 30, kAny, kAny},
                     {"Pic_Load", 1, 2460, 3300, kAny, kAny},
                     {"Logo", -1, 2782.5, 675, kAny, kAny},
                     {"Login_Txt", -1, 60, 3675, 6630, 180},
                 },
                 "wide");
    // The first two fields are the window size in pixels plus one: 6750 / 15 + 1 = 451 and 8550 /
    // 15 + 1 = 571.
    EXPECT_EQ(f.region, (RoundRegion{451, 571, 9, 9}));
}

TEST(Layout, TallWindowGrowsTheFramesAndKeepsBottomDistances) {
    App app;
    FormLogin& f = app.load();
    const double H = 768 * 15 - 450;  // snapped to a side edge: 11070
    f.setHeight(H);
    // 11070 - 8550 = 2520 is how far the frames stretch and the bottom-anchored controls move
    // down.
    const double grow = H - 8550;
    // Jion_Label stays 1200 above the bottom edge, as in 7350 = 8550 - 1200. Frame_TableBox keeps
    // its 9000, and Login_Bot does not move.
    expectPlaces(app,
                 {
                     {"ToolsTree", -1, 30, 1920, 555, 5220 + grow},
                     {"Frame_Search", -1, 585, 1920, 2985, 5220 + grow},
                     {"Frame_results", -1, kAny, kAny, kAny, 5220 + grow},
                     {"Frame_Table", -1, 0, 600, 2985, 4620 + grow},
                     {"Frame_TableBar", -1, kAny, kAny, kAny, 4620 + grow},
                     {"Frame_TableBox", -1, kAny, kAny, kAny, 9000},
                     {"Shape1", -1, kAny, kAny, kAny, 2865 + grow},
                     {"SearchGp_Info", -1, kAny, kAny, kAny, 2325 + grow},
                     {"SearchGp_Time", -1, kAny, 4980 + grow, kAny, kAny},
                     {"Jion_Label", -1, kAny, H - 1200, kAny, kAny},
                     {"RePass_Label", -1, kAny, H - 825, kAny, kAny},
                     {"Web_Label", -1, kAny, H - 450, kAny, kAny},
                     {"WebAD", -1, 150, H - 1305, kAny, kAny},
                     {"FormBottom_Cennet", -1, 60, H - 60, kAny, kAny},
                     {"FormCenent_Left", -1, 0, 390, 60, H - 450},
                     {"Login_Bot", -1, 1222.5, 5370, kAny, kAny},
                 },
                 "tall");
    // 3600 / 15 + 1 = 241 and 11070 / 15 + 1 = 739.
    EXPECT_EQ(f.region, (RoundRegion{241, 739, 9, 9}));
}

TEST(Layout, TitleImageFollowsTheLoginMarkerAtTheNextPass) {
    App app;
    FormLogin& f = app.load();
    f.shared.TempLoginOk = true;
    EXPECT_EQ(app.c("FormTop_Left").picture(), 146) << "nothing repaints before a size change";
    // A height change runs a layout pass, which picks the title image from the flag. Clearing the
    // flag and changing the height again restores 146.
    f.setHeight(9000);
    EXPECT_EQ(app.c("FormTop_Left").picture(), 1013);
    f.shared.TempLoginOk = false;
    f.setHeight(8550);
    EXPECT_EQ(app.c("FormTop_Left").picture(), 146);
}

TEST(Layout, PictureBoxesTakeTheirBitmapSizeButToolButtonsStaySquare) {
    App app;
    FormLogin& f = app.load();
    // The search page shows the tool buttons. Their picture is 128, yet they keep the square 555
    // rather than the bitmap size.
    f.ShowPage("SearchMainPage");
    EXPECT_EQ(app.c("ToolsTree_Bot", 1).picture(), 128);
    EXPECT_EQ(app.c("ToolsTree_Bot", 1).width, 555);
    EXPECT_EQ(app.c("ToolsTree_Bot", 3).height, 555);
    // Login_Bot is sized to its bitmap, 29 by 24 pixels, which is 435 by 360 units.
    app.c("Login_Bot").setPicture(110);
    EXPECT_EQ(app.c("Login_Bot").width, 29 * 15);
    EXPECT_EQ(app.c("Login_Bot").height, 24 * 15);
}

TEST(Layout, TheStatusLineHoldsEveryMessageWholeAndCentred) {
    App app;
    // With 12 pixels per character, the 3480-unit status line holds 232 pixels, room for 19
    // characters.
    app.metrics.perChar = 12;  // a 9-point Chinese character
    FormLogin& f = app.load();
    const Control& status = app.c("Login_Txt");
    EXPECT_EQ(status.alignment, 2) << "centred text";
    // Centred means the line's midpoint equals half the form width.
    EXPECT_EQ(status.left + status.width / 2, f.width() / 2);
    for (const char* message :
         {"帐户与密码错误，请重试", "账户状态异常，请联系销售商", "当前版本过旧 点击下载最新版",
          "有另一用户在异地登录", "连接超时，请重试。", "正在获取登录信息", "正在获取查询数据",
          "没有找到匹配的信息", "股票停盘或服务器忙碌", "当前股票处于停盘中"}) {
        // Each message's measured width, turned into units by multiplying by 15, must not exceed
        // the status line width.
        const int pixels = app.metrics.widthPixels(QString::fromUtf8(message), status.font());
        EXPECT_LE(pixels * 15, status.width) << message;
    }
}
