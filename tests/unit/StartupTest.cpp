/*
 * Drives the login window through start-up and shutdown with the helpers from Fakes.h, positions
 * in twips at 15 per pixel. A fresh App loads the form, and a first start sizes it, places it near
 * the top right, fills the login page and sets its timers. A settings file under configPath()
 * feeds a saved position back in, while the fake database supplies the saved login. The close
 * button writes the position that the next start reads. One case builds the form on the null ports
 * to show start-up needs nothing from the ports.
 */
#include "Fakes.h"
#include "platform/NullPorts.h"

#include "app/IniFile.h"

#include <QFile>
#include <QLocale>

using namespace vantorel;
using vantorel::test::App;

namespace {

// ASSERT_TRUE may only be used in a function returning void; a failed open returns from this
// helper alone, and the calling case goes on without the file.
void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

}  // namespace

TEST(Startup, FirstStartOpensTheLoginPageAtTheTopRight) {
    App app;
    FormLogin& f = app.load();
    // 3600 x 8550 twips is 240 x 570 px, and the left is 15360 - 3600 - 450 = 11310, the place
    // Placement tests call the default.
    EXPECT_EQ(f.width(), 3600);
    EXPECT_EQ(f.height(), 8550);
    EXPECT_EQ(f.top, 450);
    EXPECT_EQ(f.left, 1024 * 15 - 3600 - 450);
    EXPECT_TRUE(f.topmost);
    EXPECT_EQ(f.region, (RoundRegion{241, 571, 9, 9}));
    EXPECT_EQ(f.shared.MaxMeWidth, 3600);
    EXPECT_EQ(f.shared.TempWindowPosition, "中");
    EXPECT_EQ(f.shared.TempWindowCtrl, "否");
    EXPECT_EQ(f.shared.TempPlayFx, "右");
    EXPECT_EQ(f.shared.TempAutoLogin, "No");
    EXPECT_FALSE(f.shared.TempLoginOk);
    EXPECT_EQ(
        app.visiblePageControls(),
        (std::vector<std::string>{"UserName_Label", "UserName_border", "PassWord_Label",
                                  "PassWord_border", "Login_Bot", "Jion_Label", "RePass_Label",
                                  "Web_Label", "Logo", "Chk_AutoLogin", "LebAutoLogin"}));
    EXPECT_EQ(app.c("UserName_Txt").text(), "");
    EXPECT_EQ(app.c("Chk_AutoLogin").value(), 0);
    EXPECT_TRUE(app.tray.shown);
    EXPECT_EQ(app.tray.tip, "Vantorel");
    EXPECT_EQ(app.link.host, "127.0.0.1");
    EXPECT_EQ(app.link.port, 4116);
    EXPECT_TRUE(app.link.sent.empty()) << "a saved login never logs in by itself";
    EXPECT_EQ(app.web("WebAD").navigations, std::vector<QString>{app.base() + "/ad.asp"});
    // Timers as the window is created.
    EXPECT_TRUE(app.on("Timer3"));
    EXPECT_TRUE(app.on("SearchGpInfoMonitor"));
    // The animation, the monitor and the two numbered timers are all expected to be off at
    // creation, unlike Timer3 and the query monitor above.
    EXPECT_FALSE(app.on("PlayFlash") || app.on("Timer_Monitor") || app.on("Timer1") ||
                 app.on("Timer2"));
}

TEST(Startup, RestoresThePositionFromTheSettingsFile) {
    struct Case {
        const char* name;
        QByteArray file;  // empty: no file
        double top, left;
    };
    // The same first-start left, 11310.
    const double defLeft = 1024 * 15 - 3600 - 450;
    // An unreadable MainTop resets both coordinates, so a blank one discards MainLeft=100. An
    // unreadable MainLeft resets only the left and keeps MainTop=75. A comma is taken as the
    // decimal point when it is the only separator: 1207,5 reads as 1207.5 and ,5 as 0.5. By
    // contrast, 1,2,5, 1.207,5, 1,207.5 and a lone comma are rejected.
    const Case cases[] = {
        {"no file", {}, 450, defLeft},
        {"blank MainTop", "[WindowMove]\r\nMainTop=   \r\nMainLeft=100\r\n", 450, defLeft},
        {"saved", "[WindowMove]\r\nMainTop=1200\r\nMainLeft=11760\r\n", 1200, 11760},
        {"off screen, kept as is", "[WindowMove]\r\nMainTop=1200\r\nMainLeft=-3000\r\n", 1200,
         -3000},
        // Nothing of it could be reached again: it goes where a first start puts it.
        {"far off screen", "[WindowMove]\r\nMainTop=-90000\r\nMainLeft=900000\r\n", 450, defLeft},
        {"MainLeft missing", "[WindowMove]\r\nMainTop=75\r\n", 75, defLeft},
        {"MainLeft not a number", "[WindowMove]\r\nMainTop=75\r\nMainLeft=abc\r\n", 75, defLeft},
        {"MainTop not a number", "[WindowMove]\r\nMainTop=x1\r\nMainLeft=5\r\n", 450, defLeft},
        {"absurd number", "[WindowMove]\r\nMainTop=1e300\r\nMainLeft=5\r\n", 450, defLeft},
        {"other section", "[Other]\r\nMainTop=1200\r\n", 450, defLeft},
        {"garbage bytes", QByteArray("\x00\xff\xfe[Wind\x00owMove]\n=\n\n", 20), 450, defLeft},
        {"decimal commas", "[WindowMove]\r\nMainTop=1207,5\r\nMainLeft=-75,25\r\n", 1207.5, -75.25},
        {"decimal comma, MainLeft with two", "[WindowMove]\r\nMainTop=,5\r\nMainLeft=1,2,5\r\n",
         0.5, defLeft},
        {"comma and point", "[WindowMove]\r\nMainTop=1.207,5\r\nMainLeft=5\r\n", 450, defLeft},
        {"thousands and point", "[WindowMove]\r\nMainTop=1,207.5\r\nMainLeft=5\r\n", 450, defLeft},
        {"comma alone", "[WindowMove]\r\nMainTop=,\r\nMainLeft=5\r\n", 450, defLeft},
    };
    // MainLeft=-3000 is -200 px, which leaves exactly 40 px of title on the screen and so stays,
    // while 900000 twips is past every screen and falls back.
    for (const Case& c : cases) {
        App app;
        // An empty byte array writes no file at all; the garbage case gives its length, 20, so its
        // NUL bytes are kept in the file.
        if (!c.file.isEmpty()) writeFile(app.f().configPath(), c.file);
        FormLogin& f = app.load();
        EXPECT_EQ(f.top, c.top) << c.name;
        EXPECT_EQ(f.left, c.left) << c.name;
        EXPECT_EQ(f.shared.TempWindowPosition, "中")
            << c.name << ": the dock position is never restored";
    }
}

TEST(Startup, RestoresTheSavedLoginOnlyWhenAutoLoginIsExactlyYes) {
    struct Case {
        const char* name;
        bool opens;
        std::optional<SystemRow> row;
        int ticked;
        QString user, pass, autoLogin;
    };
    const QString digest = "900150983CD24FB0D6963F7D28E17F72";
    // Only the exact text Yes ticks the box and fills the fields; lower-case yes is treated like
    // No. A NULL field empties just its own box, and when the database does not open even a Yes
    // row is ignored.
    const Case cases[] = {
        {"saved", true, SystemRow{"Yes", "demo", digest}, 1, "demo", digest, "Yes"},
        {"not saved", true, SystemRow{"No", "demo", digest}, 0, "", "", "No"},
        {"lower case yes", true, SystemRow{"yes", "demo", digest}, 0, "", "", "No"},
        {"NULL account", true, SystemRow{"Yes", std::nullopt, digest}, 1, "", digest, "Yes"},
        {"NULL digest", true, SystemRow{"Yes", "demo", std::nullopt}, 1, "demo", "", "Yes"},
        {"no row", true, std::nullopt, 0, "", "", "No"},
        {"no database", false, SystemRow{"Yes", "demo", digest}, 0, "", "", "No"},
    };
    for (const Case& c : cases) {
        App app;
        app.database.opens = c.opens;
        app.database.system = c.row;
        FormLogin& f = app.load();
        EXPECT_EQ(app.c("Chk_AutoLogin").value(), c.ticked) << c.name;
        EXPECT_EQ(app.c("UserName_Txt").text(), c.user) << c.name;
        EXPECT_EQ(app.c("PassWord_Txt").text(), c.pass) << c.name;
        EXPECT_EQ(f.shared.TempAutoLogin, c.autoLogin) << c.name;
        // Later steps still ran.
        EXPECT_EQ(app.web("WebAD").navigations.size(), 1u) << c.name;
    }
}

// Every port is a null one and the app folder does not exist, so no settings file can be read or
// written; the form must still load its defaults and answer a login click.
TEST(Startup, StartsOnPortsThatDoNothing) {
    NoScreen screen;
    NoCursor cursor;
    NoLink link;
    NoWebViews webViews;
    NoDatabase database;
    NoOpener opener;
    NoTray tray;
    NoRandom random;
    NoExit exit;
    NoTextMetrics metrics;
    Platform bare{screen,
                  cursor,
                  link,
                  webViews,
                  database,
                  opener,
                  tray,
                  random,
                  exit,
                  metrics,
                  "/nonexistent/folder",
                  {}};
    FormLogin f(bare);
    f.Form_Load();
    EXPECT_EQ(f.width(), 3600);
    EXPECT_EQ(f.shared.TempAutoLogin, "No");
    f.click(f.ctl("Login_Bot"));  // sends nowhere, shows the loading page
    EXPECT_TRUE(f.ctl("LoginClose_Bot").visible);
}

TEST(Shutdown, CloseButtonWritesThePositionThenEnds) {
    App app;
    FormLogin& f = app.load();
    f.left = 11760;
    f.top = 1200;
    f.shared.TempWindowPosition = "右";
    // Closing hides the tray icon and asks the exit port exactly once; the file is then expected
    // with CRLF line ends.
    f.click(app.c("Bot_Close"));
    EXPECT_FALSE(app.tray.shown);
    EXPECT_EQ(app.process.exits, 1);
    QFile file(f.configPath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("[WindowMove]\r\nMainTop=1200\r\nMainLeft=11760\r\n"
                                         "MainVisible=\xD3\xD2\r\n"))
        << "three keys in order, GBK text";

    // The next start stands where the window was closed, undocked.
    App next;
    // section('/', 0, -2) keeps everything before the last slash, the folder of the settings file,
    // so the next App reads the file just written.
    next.platform.appDir = f.configPath().section('/', 0, -2);
    FormLogin& g = next.load();
    EXPECT_EQ(g.left, 11760);
    EXPECT_EQ(g.top, 1200);
    // The right dock at close does not come back: the window restarts undocked at the written
    // place.
    EXPECT_EQ(g.shared.TempWindowPosition, "中");
}

TEST(Shutdown, FractionalAndNegativePositionsAreStoredAsNumbers) {
    App app;
    FormLogin& f = app.load();
    f.left = -75;
    f.top = 1207.5;
    f.click(app.c("Bot_Close"));
    // Positions are written as plain number text, the fraction kept and no .0 added to -75.
    EXPECT_EQ(ReadIniValue("WindowMove", "MainTop", f.configPath()), "1207.5");
    EXPECT_EQ(ReadIniValue("WindowMove", "MainLeft", f.configPath()), "-75");

    // Whatever the user's locale, the file gets a point.
    const QLocale before;
    // A German locale uses a comma as its decimal separator; the default locale is switched only
    // around the second close and restored at once, so later cases see the old locale.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    f.top = 1207.5;
    f.click(app.c("Bot_Close"));
    QLocale::setDefault(before);
    EXPECT_EQ(ReadIniValue("WindowMove", "MainTop", f.configPath()), "1207.5");
}

TEST(Shutdown, ExitFromTheTrayKeepsTheLastSavedPosition) {
    App app;
    FormLogin& f = app.load();
    WriteIniValue("WindowMove", "MainTop", "1200", f.configPath());
    f.top = 3000;
    // ExitSoft ends the program like the close button but writes no position: the 1200 saved just
    // before survives though the window now stands at 3000.
    f.ExitSoft();
    EXPECT_FALSE(app.tray.shown);
    EXPECT_EQ(app.process.exits, 1);
    EXPECT_EQ(ReadIniValue("WindowMove", "MainTop", f.configPath()), "1200");
}

TEST(Shutdown, MinimiseHidesAndChangesNothingElse) {
    App app;
    FormLogin& f = app.load();
    f.shared.TempWindowPosition = "右";
    f.ShowPage("SearchMainPage");
    f.visible = true;
    // Minimising only clears visible; the dock, the shown search frame and Timer3 are checked to
    // stay as they were.
    f.click(app.c("Bot_Min"));
    EXPECT_FALSE(f.visible);
    EXPECT_EQ(f.shared.TempWindowPosition, "右");
    EXPECT_TRUE(app.c("Frame_Search").visible);
    EXPECT_TRUE(app.on("Timer3"));
}

TEST(Startup, TaskbarHeightFromTheWorkArea) {
    struct Case {
        int screenH, workBottom, tpp;
        int want;
    };
    // The height is the screen height in twips less workBottom times twips per pixel: 768 * 15 -
    // 728 * 15 = 600, and with workBottom 0 the whole 11520 comes back unchecked.
    const Case cases[] = {
        {768, 728, 15, 600},  // bottom task bar, 40 px
        {768, 768, 15, 0},    // task bar elsewhere
        {1080, 1040, 15, 600},
        {768, 0, 15, 11520},  // odd work area: still a plain number
    };
    for (const Case& c : cases) {
        App app;
        app.screen.s.heightTwips = c.screenH * 15.0;
        app.screen.s.workBottom = c.workBottom;
        app.screen.s.twipsPerPixelX = c.tpp;
        EXPECT_EQ(app.load().GetTaskbarHeight(), c.want) << c.screenH << " " << c.workBottom;
    }
}
