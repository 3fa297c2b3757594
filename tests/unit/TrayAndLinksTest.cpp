/*
 * Checks how the login form reacts to the tray icon and to its web links. Each test loads a fresh
 * App of fakes and reads the results off their recorders: the tray's menu count, the opener's list
 * of opened addresses and the process's exit count.
 */
#include "Fakes.h"

#include <QFile>

using namespace vantorel;
using vantorel::test::App;

TEST(Tray, LeftClickShowsAndUndocksTheWindowAtItsEdge) {
    struct Case {
        const char* dock;
        bool visible;
        double left, top;  // afterwards
    };
    // 1024 × 15 − 3600 = 11760, the left position a window docked at the right edge must end at.
    const double right = 1024 * 15 - 3600;
    const Case cases[] = {
        {"中", false, 5000, 900},  // hidden by the minimise button: shows where it was
        {"右", true, right, 900},  // slid out at the right edge
        {"左", true, 0, 900},     {"上", true, 5000, 0},
        {"中", true, 5000, 900},  // shown and free: nothing moves
    };
    // A new App for each case, so one case's dock state and focus serial cannot carry into the
    // next.
    for (const Case& c : cases) {
        App app;
        FormLogin& f = app.load();
        f.visible = c.visible;
        f.left = 5000;
        f.top = 900;
        // The dock character and the "是" flag put the window in its docked state before the click;
        // afterwards both must read as free ("中", "否").
        f.shared.TempWindowPosition = QString::fromUtf8(c.dock);
        f.shared.TempWindowCtrl = "是";
        // The click must ask for focus exactly once, on Text1, so the serial grows by one.
        const quint64 focus = f.focusRequestSerial;
        f.IconLogo_MouseMove(kLeftButton);
        EXPECT_TRUE(f.visible) << c.dock;
        EXPECT_EQ(f.left, c.left) << c.dock;
        EXPECT_EQ(f.top, c.top) << c.dock;
        EXPECT_EQ(f.shared.TempWindowPosition, "中");
        EXPECT_EQ(f.shared.TempWindowCtrl, "否");
        EXPECT_EQ(f.focusRequest, &app.c("Text1"));
        EXPECT_EQ(f.focusRequestSerial, focus + 1);
    }
}

TEST(Tray, RightClickPopsTheMenuWhoseExitEndsWithoutSaving) {
    App app;
    FormLogin& f = app.load();
    // A mouse code that is neither the left nor the right button opens no menu.
    f.IconLogo_MouseMove(4);
    EXPECT_EQ(app.tray.menus, 0);
    f.IconLogo_MouseMove(kRightButton);
    EXPECT_EQ(app.tray.menus, 1);
    auto menu = f.tray().entries();
    ASSERT_EQ(menu.size(), 2u);
    EXPECT_EQ(menu[0].caption, "官方网站");
    EXPECT_EQ(menu[1].caption, "退出软件");
    menu[0].action();
    EXPECT_EQ(app.opener.opened, std::vector<QString>{app.base()});
    // Exit ends the process once, takes the icon off the tray and leaves no settings file behind.
    menu[1].action();
    EXPECT_EQ(app.process.exits, 1);
    EXPECT_FALSE(app.tray.shown);
    EXPECT_FALSE(QFile::exists(f.configPath()));
}

TEST(WebLinks, LabelsAndTheDownloadLineOpenTheirAddresses) {
    App app;
    FormLogin& f = app.load();
    f.click(app.c("Jion_Label"));
    f.click(app.c("RePass_Label"));
    f.click(app.c("Web_Label"));
    f.click(app.c("Web_Label"));
    f.WindowOpenUrl("web");
    f.WindowOpenUrl("Other");
    f.click(app.c("Login_Bot"));
    f.click(app.c("Login_Txt"));  // "正在获取登录信息": nothing
    // After this error reply, the same line opens the download, the last address expected.
    app.receive("Err|ErrCode");
    f.click(app.c("Login_Txt"));
    // Only these five addresses are opened, in this order; every other call in the test opens
    // nothing.
    const QString b = app.base();
    EXPECT_EQ(app.opener.opened, (std::vector<QString>{b + "/Reg.asp", b + "/BusinessRePass.asp", b,
                                                       b, b + "/Quorvex.exe"}));
}
