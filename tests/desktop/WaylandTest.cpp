// A Wayland session: the program runs through XWayland (it places its own window, which Wayland
// does not allow), chosen by itself when both displays are there. The compositor's pointer cannot
// be driven from here; what the program does with a position XWayland no longer updates is
// tested on the cursor adapter.

#include "../support/DesktopSession.h"
#include "../support/ServiceProcess.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#undef None
#undef Bool

namespace vantorel::test {
namespace {

constexpr int kStartMs = 20000;

// The client's main window on an X display, by its class, as absolute coordinates; empty while
// there is none mapped.
QRect mainWindow(Display* d) {
    Window root = DefaultRootWindow(d), parent = 0, *kids = nullptr;
    unsigned count = 0;
    QRect found;
    std::function<void(Window)> walk = [&](Window w) {
        XClassHint hint{};
        if (XGetClassHint(d, w, &hint)) {
            const bool ours = hint.res_class && QByteArray(hint.res_class) == "Vantorel";
            if (hint.res_name) XFree(hint.res_name);
            if (hint.res_class) XFree(hint.res_class);
            XWindowAttributes a;
            if (ours && XGetWindowAttributes(d, w, &a) && a.map_state == IsViewable &&
                a.height >= 100) {
                int x = 0, y = 0;
                Window child = 0;
                XTranslateCoordinates(d, w, root, 0, 0, &x, &y, &child);
                found = QRect(x, y, a.width, a.height);
                return;
            }
        }
        Window r = 0, p = 0, *c = nullptr;
        unsigned n = 0;
        if (!XQueryTree(d, w, &r, &p, &c, &n)) return;
        for (unsigned i = 0; i < n && found.isEmpty(); ++i) walk(c[i]);
        if (c) XFree(c);
    };
    if (XQueryTree(d, root, &root, &parent, &kids, &count)) {
        for (unsigned i = 0; i < count && found.isEmpty(); ++i) walk(kids[i]);
        if (kids) XFree(kids);
    }
    return found;
}

TEST(Wayland, TheClientRunsThroughXWaylandAndPlacesItself) {
    if (QStandardPaths::findExecutable(QStringLiteral("weston")).isEmpty() ||
        QStandardPaths::findExecutable(QStringLiteral("Xwayland")).isEmpty())
        GTEST_SKIP() << "weston and Xwayland are not installed (tools/setup.sh installs them)";
    QTemporaryDir runtime;
    ASSERT_TRUE(runtime.isValid());
    QFile::setPermissions(runtime.path(),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    ChildProcess compositor;
    const QString log = runtime.filePath(QStringLiteral("weston.log"));
    ASSERT_TRUE(compositor.start(
        QStringLiteral("weston"),
        {QStringLiteral("--backend=headless-backend.so"), QStringLiteral("--xwayland"),
         QStringLiteral("--socket=wl-test"), QStringLiteral("--width=1024"),
         QStringLiteral("--height=768"), QStringLiteral("--log=") + log},
        env));
    // The compositor says which X display its XWayland serves.
    QString display;
    static const QRegularExpression listening(QStringLiteral("listening on display (:\\d+)"));
    const QDeadlineTimer deadline(kStartMs);
    while (display.isEmpty() && !deadline.hasExpired() && compositor.running()) {
        QFile f(log);
        if (f.open(QIODevice::ReadOnly)) {
            const auto m = listening.match(QString::fromUtf8(f.readAll()));
            if (m.hasMatch()) display = m.captured(1);
        }
        if (display.isEmpty()) compositor.process().waitForFinished(100);
    }
    ASSERT_FALSE(display.isEmpty()) << "weston started no XWayland";

    ServiceProcess service;
    ASSERT_TRUE(service.ready());
    QTemporaryDir app;
    ASSERT_TRUE(QFile::copy(QStringLiteral(VANTOREL_BIN_DIR "/QsDate.db"),
                            app.filePath(QStringLiteral("QsDate.db"))));
    env.insert(QStringLiteral("WAYLAND_DISPLAY"), QStringLiteral("wl-test"));
    env.insert(QStringLiteral("DISPLAY"), display);
    ChildProcess client;
    ASSERT_TRUE(client.start(
        QStringLiteral(VANTOREL_BIN_DIR "/vantorel"),
        {QStringLiteral("--app-dir"), app.path(), QStringLiteral("--web-base"), service.webBase()},
        env, app.filePath(QStringLiteral("client.log"))));

    Display* x = XOpenDisplay(display.toLocal8Bit().constData());
    ASSERT_NE(x, nullptr);
    QRect shown;
    const QDeadlineTimer mapped(kStartMs);
    while ((shown = mainWindow(x)).isEmpty() && !mapped.hasExpired() && client.running())
        client.process().waitForFinished(100);
    XCloseDisplay(x);
    QFile clientLog(app.filePath(QStringLiteral("client.log")));
    clientLog.open(QIODevice::ReadOnly);
    ASSERT_FALSE(shown.isEmpty()) << "no window on XWayland\n" << clientLog.readAll().toStdString();
    // The compositor places X windows itself (the model reads back where it put it); the window
    // is whole and on the screen.
    EXPECT_EQ(shown.size(), QSize(240, 570));
    EXPECT_TRUE(QRect(0, 0, 1024, 768).contains(shown)) << shown.x() << "," << shown.y();
}

}  // namespace
}  // namespace vantorel::test
