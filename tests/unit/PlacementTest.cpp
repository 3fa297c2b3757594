/*
 * Checks where the login window may stand, with positions in twips at 15 per pixel.
 * Placement::reachable decides, from a left and top, a width and the screens' work areas, whether
 * enough of the 26 px title lies on some work area. Start-up sends a saved place that fails that
 * rule back to the first-start place. A change of screens moves a free window back into reach,
 * while a docked window follows its edge.
 */
#include "Fakes.h"
#include "ui/chrome/Placement.h"

using namespace vantorel;
using vantorel::test::App;

namespace {

// The first-start left puts the 3600-twip window 450 twips in from the right edge of a 1024 px
// screen: 15360 - 3600 - 450 = 11310.
constexpr double kDefaultLeft = 1024 * 15 - 3600 - 450;

}  // namespace

// A 240 px wide window; its title is the top 26 px. The primary screen is 1024 x 768 with a task
// bar of 40 px at the bottom; a second screen of 1280 x 1024 stands to its right or left.
TEST(Placement, OnlyATitleOnAWorkAreaCountsAsReachable) {
    // Rects are left, top, right, bottom in pixels: the right screen ends at 1024 + 1280 = 2304,
    // and the primary stops at 728 because the task bar takes its last 40 px.
    const PixelRect primary{0, 0, 1024, 728}, right{1024, 0, 2304, 1024}, left{-1280, 0, 0, 1024};
    struct Case {
        const char* name;
        double left, top;  // twips
        std::vector<PixelRect> areas;
        bool reachable;
    };
    // The horizontal cases sit on a 40 px limit: at -200 px the window spans -200 to 40, leaving
    // 40 px of title, while -201 leaves 39. The last case, -3525 twips, leaves only 75 twips (5
    // px) and fails. A title straddling two screens counts, but one lying wholly below the
    // primary's 728 is only beside the taller screen and fails.
    const Case cases[] = {
        {"default place", kDefaultLeft, 450, {primary}, true},
        {"40 px of title at the left edge", -200 * 15, 0, {primary}, true},
        {"39 px at the left edge", -201 * 15, 0, {primary}, false},
        {"40 px at the right edge", 984 * 15, 0, {primary}, true},
        {"39 px at the right edge", 985 * 15, 0, {primary}, false},
        {"title above the screen", 300 * 15, -26 * 15, {primary}, false},
        {"5 px of title below the top", 300 * 15, -21 * 15, {primary}, true},
        {"title under the task bar", 300 * 15, 724 * 15, {primary}, false},
        {"on the second screen", 1500 * 15, 600 * 15, {primary, right}, true},
        {"second screen gone", 1500 * 15, 600 * 15, {primary}, false},
        {"screen to the left of the primary", -900 * 15, 100 * 15, {primary, left}, true},
        {"across two screens", 1004 * 15, 100 * 15, {primary, right}, true},
        {"below the shorter primary, beside the taller one",
         100 * 15,
         900 * 15,
         {primary, right},
         false},
        {"slid out at the left edge", -3525, 900, {primary}, false},
    };
    for (const Case& c : cases) {
        ScreenInfo s;
        s.workAreas = c.areas;
        // The 3600 passed here is the window width in twips, the same 240 px the cases assume.
        EXPECT_EQ(Placement::reachable(c.left, c.top, 3600, s), c.reachable) << c.name;
    }
}

TEST(Placement, StartUpBringsAnUnreachableWindowToTheDefaultPlace) {
    App app;
    // The saved place below, 22500 twips = 1500 px across and 9000 = 600 px down, lies only on the
    // second area.
    app.screen.s.workAreas = {{0, 0, 1024, 728}, {1024, 0, 2304, 1024}};
    QFile file(app.f().configPath());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[WindowMove]\r\nMainTop=9000\r\nMainLeft=22500\r\n");  // on the second screen
    file.close();
    app.load();
    EXPECT_EQ(app.f().left, 22500) << "a second screen is a screen";

    // A fresh App, given no second area here, reads the same file; the place now fails reachable,
    // so both coordinates go back to the first-start place.
    App alone;
    ASSERT_TRUE(QFile::copy(app.f().configPath(), alone.f().configPath()));
    alone.load();
    EXPECT_EQ(alone.f().left, kDefaultLeft) << "its screen is gone";
    EXPECT_EQ(alone.f().top, 450);
}

TEST(Placement, ScreensThatChangeKeepTheWindowReachableAndDockedWindowsAtTheirEdge) {
    struct Case {
        const char* name;
        const char* dock;
        const char* slid;
        double left, top;
        int newWidth;  // pixels
        double wantLeft, wantTop;
        const char* wantDock;
    };
    // Each case narrows the screen to 800 px. A free window at 14000 twips (933 px) is past the
    // new edge and goes to the first-start place for the new width, 12000 - 4050 = 7950, top 450.
    // A right-docked one is re-aligned to 12000 - 3600, or to 12000 - 75 when slid out. Slid-out
    // left and top windows already show 75 twips (3600 - 3525, 8550 - 8475) and stay, though
    // reachable alone rejects -3525.
    const Case cases[] = {
        {"free, still on the screen", "中", "否", 3000, 900, 800, 3000, 900, "中"},
        {"free, now beyond the right edge", "中", "否", 14000, 900, 800, 800 * 15 - 4050, 450,
         "中"},
        {"docked right and shown", "右", "否", 1024 * 15 - 3600, 0, 800, 800 * 15 - 3600, 0, "右"},
        {"docked right and slid out", "右", "是", 1024 * 15 - 75, 0, 800, 800 * 15 - 75, 0, "右"},
        {"docked left and slid out", "左", "是", -3525, 0, 800, -3525, 0, "左"},
        {"docked top and slid out", "上", "是", 3000, -8475, 800, 3000, -8475, "上"},
    };
    for (const Case& c : cases) {
        App app;
        FormLogin& f = app.load();
        f.shared.TempWindowPosition = QString::fromUtf8(c.dock);
        f.shared.TempWindowCtrl = QString::fromUtf8(c.slid);
        f.left = c.left;
        f.top = c.top;
        app.screen.s.widthTwips = c.newWidth * 15.0;
        app.screen.s.workRight = c.newWidth;
        app.screen.s.workAreas = {{0, 0, c.newWidth, 728}};
        // onChanged is called only after the fake screen describes the narrower screen in all
        // three fields, so the window reacts to one consistent screen.
        app.screen.onChanged();
        EXPECT_EQ(f.left, c.wantLeft) << c.name;
        EXPECT_EQ(f.top, c.wantTop) << c.name;
        EXPECT_EQ(f.shared.TempWindowPosition, QString::fromUtf8(c.wantDock)) << c.name;
    }
}
