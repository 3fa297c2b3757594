// Minimise and restore among a real desktop's parts: the task bar's minimise, the tray icon, and
// a desktop that has no tray yet.

#include "DesktopFixture.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <algorithm>

namespace vantorel::test {
namespace {

class Tray : public DesktopTest {
  protected:
    void clickTrayIcon() {
        XWindow icon = 0;
        ASSERT_TRUE(x().waitUntil([&] { return (icon = trayIcon()) != 0; }, kStartMs))
            << "no icon in the tray";
        x().click(x().geometry(icon).center());
        ASSERT_TRUE(x().syncWithWindowManager());
    }
    // Shown, raised and active, as after a click on its task bar entry.
    bool restored() {
        const auto stack = x().clientList(true);
        return x().viewable(main) && x().wmState(main) == WmState::Normal &&
               !x().netWmState(main).contains(QStringLiteral("HIDDEN")) &&
               x().activeWindow() == main && !stack.empty() && stack.back() == main;
    }
    bool minimised() { return !x().viewable(main) && x().wmState(main) == WmState::Iconic; }
};

TEST_F(Tray, LeftClickRestoresAWindowTheDesktopMinimised) {
    ASSERT_NO_FATAL_FAILURE(startDesktop());
    ASSERT_NO_FATAL_FAILURE(startClient());
    // What a task bar's minimise, "show desktop" or `xdotool windowminimize` ask for.
    x().iconify(main);
    ASSERT_TRUE(x().waitUntil(
        [&] { return minimised() && x().netWmState(main).contains(QStringLiteral("HIDDEN")); },
        kReactMs));
    ASSERT_NO_FATAL_FAILURE(clickTrayIcon());
    EXPECT_TRUE(x().waitUntil([&] { return restored(); }, kReactMs))
        << "viewable " << x().viewable(main) << ", state "
        << x().netWmState(main).join(u' ').toStdString() << ", active " << std::hex
        << x().activeWindow() << " (window " << main << ")";
}

// Starting the program again on the same folder brings the running one back, as its tray icon
// would, and the second start ends at once; another folder runs its own program beside it.
TEST_F(Tray, ASecondStartBringsTheRunningWindowBack) {
    ASSERT_NO_FATAL_FAILURE(startDesktop());
    ASSERT_NO_FATAL_FAILURE(startClient());
    x().iconify(main);
    ASSERT_TRUE(x().waitUntil([&] { return minimised(); }, kReactMs));
    auto startAgain = [&](const QString& appDir) {
        auto p = std::make_unique<QProcess>();
        QProcessEnvironment env = desktop->environment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        p->setProcessEnvironment(env);
        p->start(QStringLiteral(VANTOREL_BIN_DIR "/vantorel"),
                 {QStringLiteral("--app-dir"), appDir, QStringLiteral("--web-base"),
                  service->webBase()});
        return p;
    };
    const auto second = startAgain(client->appDir());
    ASSERT_TRUE(second->waitForFinished(kStartMs));
    EXPECT_EQ(second->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second->exitCode(), 0) << second->readAllStandardError().toStdString();
    EXPECT_TRUE(x().waitUntil([&] { return restored(); }, kReactMs));
    EXPECT_TRUE(client->running());

    QTemporaryDir other;
    ASSERT_TRUE(QFile::copy(QStringLiteral(VANTOREL_BIN_DIR "/QsDate.db"),
                            other.filePath(QStringLiteral("QsDate.db"))));
    const auto beside = startAgain(other.path());
    ASSERT_TRUE(x().waitUntil(
        [&] { return QFile::exists(other.filePath(QStringLiteral("vantorel.lock"))); }, kStartMs));
    EXPECT_EQ(beside->state(), QProcess::Running) << "another folder, another program";
    beside->kill();
    beside->waitForFinished();
}

TEST_F(Tray, WithoutATrayMinimiseKeepsAWayBackAndALateTrayIsUsed) {
    DesktopOptions desk;
    desk.panel = false;
    ASSERT_NO_FATAL_FAILURE(startDesktop(desk));
    ASSERT_NO_FATAL_FAILURE(startClient());
    // The program says once that there is no tray; the wording is its own.
    static const QRegularExpression mention(QStringLiteral("tray|托盘"),
                                            QRegularExpression::CaseInsensitiveOption);
    const auto mentions = [&] { return client->log().count(mention); };
    EXPECT_EQ(mentions(), 1) << client->log().toStdString();

    // The minimise button leaves the window where the desktop can give it back: minimised, not
    // withdrawn.
    ASSERT_NO_FATAL_FAILURE(click(spot::kMinimise));
    ASSERT_TRUE(x().waitUntil([&] { return minimised(); }, kReactMs))
        << "viewable " << x().viewable(main) << ", WM_STATE " << int(x().wmState(main));
    const auto managed = x().clientList();
    EXPECT_NE(std::find(managed.begin(), managed.end(), main), managed.end());

    // A panel with a tray starts later: the icon shows up and brings the window back.
    ASSERT_TRUE(desktop->startPanel()) << desktop->error().toStdString();
    ASSERT_NO_FATAL_FAILURE(clickTrayIcon());
    EXPECT_TRUE(x().waitUntil([&] { return restored(); }, kReactMs));
    EXPECT_EQ(mentions(), 1);
}

}  // namespace
}  // namespace vantorel::test
