/*
 * Starts and stops the programs of a private X desktop for tests. ChildProcess runs each program
 * in a process group of its own. DesktopSession brings up Xvfb, then openbox and tint2 when asked,
 * in that order. Each one is waited for through X state read over the XConnection opened on the
 * new display. Any failing step stores a message in error_ and returns, so ready_ is set only once
 * every requested part is up.
 */
#include "DesktopSession.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <cstdio>

#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

namespace vantorel::test {

// ---- ChildProcess ----------------------------------------------------------------------------

bool ChildProcess::start(const QString& program, const QStringList& args,
                         const QProcessEnvironment& env, const QString& logFile) {
    process_.setProcessEnvironment(env);
    process_.setStandardInputFile(QProcess::nullDevice());
    // With a log file, stdout truncates it and stderr appends to it. Without one, both stay in
    // QProcess's buffers, which startServer reads for the display number.
    if (!logFile.isEmpty()) {
        process_.setStandardOutputFile(logFile);
        process_.setStandardErrorFile(logFile, QIODevice::Append);
    }
    // Runs in the child between fork and exec. setpgid makes the child lead a new group whose id
    // equals its pid, which stop relies on. PR_SET_PDEATHSIG kills it when the test process dies.
    process_.setChildProcessModifier([] {
        ::setpgid(0, 0);
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    });
    process_.start(program, args);
    return process_.waitForStarted(10000);
}

void ChildProcess::stop() {
    if (process_.state() == QProcess::NotRunning) return;
    // The pid doubles as the group id, and a negative pid makes kill reach the whole group.
    const auto group = static_cast<pid_t>(process_.processId());
    ::kill(-group, SIGTERM);
    // Up to 3 s to exit on SIGTERM, then SIGKILL and up to 3 s more.
    if (!process_.waitForFinished(3000)) {
        ::kill(-group, SIGKILL);
        process_.waitForFinished(3000);
    }
    ::kill(-group, SIGKILL);  // helpers of the program that outlived it
}

// ---- DesktopSession --------------------------------------------------------------------------

namespace {

// A panel with a task list and a tray, at the bottom: the top and both sides stay free.
const char kPanelConfig[] =
    "panel_items = TS\n"
    "panel_size = 100% 30\n"
    "panel_position = bottom center horizontal\n"
    "panel_layer = top\n"
    "panel_dock = 0\n"
    "strut_policy = follow_size\n"
    "autohide = 0\n"
    "taskbar_mode = single_desktop\n"
    "systray_padding = 2 2 2\n"
    "systray_icon_size = 22\n"
    "systray_sort = ascending\n";

}  // namespace

// Each failing step returns with error_ set and ready_ still false.
DesktopSession::DesktopSession(const DesktopOptions& options) {
    if (!dir_.isValid()) {
        error_ = QStringLiteral("no temporary folder");
        return;
    }
    QDir(dir_.path()).mkpath(QStringLiteral("config"));
    QDir(dir_.path()).mkpath(QStringLiteral("runtime"));
    // The XDG base directory rules expect the runtime folder to be readable only by its owner.
    QFile::setPermissions(dir_.filePath(QStringLiteral("runtime")),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // The server comes first: the window manager and panel need display_ and x_.
    if (!startServer(options.screen)) return;
    if (options.windowManager && !startWindowManager()) return;
    if (options.panel && !startPanel()) return;
    ready_ = true;
}

DesktopSession::~DesktopSession() = default;

// Starts from the test's own environment and points DISPLAY at this session. It drops the Wayland
// and Qt platform and scale variables, so callers such as ClientProcess set them explicitly.
QProcessEnvironment DesktopSession::environment() const {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), display_);
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    env.remove(QStringLiteral("QT_SCALE_FACTOR"));
    env.remove(QStringLiteral("QT_SCREEN_SCALE_FACTORS"));
    // The desktop's programs read no personal configuration.
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir_.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir_.filePath(QStringLiteral("runtime")));
    return env;
}

bool DesktopSession::startServer(const QSize& screen) {
    // -displayfd: the server picks a free display number and writes it once it accepts
    // connections. -maxclients 256 fixes the id layout XConnection relies on.
    const QStringList args{QStringLiteral("-displayfd"),
                           QStringLiteral("1"),
                           QStringLiteral("-screen"),
                           QStringLiteral("0"),
                           QStringLiteral("%1x%2x24").arg(screen.width()).arg(screen.height()),
                           QStringLiteral("-nolisten"),
                           QStringLiteral("tcp"),
                           QStringLiteral("-noreset"),
                           QStringLiteral("-maxclients"),
                           QStringLiteral("256")};
    // No log file is given, so the display number written to stdout can be read from the pipe.
    if (!server_.start(QStringLiteral("Xvfb"), args, QProcessEnvironment::systemEnvironment())) {
        error_ = QStringLiteral("Xvfb does not start (is it installed? tools/setup.sh)");
        return false;
    }
    QProcess& p = server_.process();
    QByteArray out;
    const QDeadlineTimer deadline(kStartMs);
    static const QRegularExpression number(QStringLiteral("^(\\d+)\\n"));
    // Gathers output until it begins with digits and a newline, the server exits, or kStartMs
    // passes. For example, "3\n" sets display_ to ":3".
    while (!deadline.hasExpired()) {
        out += p.readAllStandardOutput();
        const auto match = number.match(QString::fromLatin1(out));
        if (match.hasMatch()) {
            display_ = QLatin1Char(':') + match.captured(1);
            break;
        }
        // A server that exited writes nothing more; its stderr then goes into error_.
        if (p.state() != QProcess::Running) break;
        p.waitForReadyRead(int(deadline.remainingTime()));
    }
    if (display_.isEmpty()) {
        error_ = QStringLiteral("Xvfb gave no display number: ") +
                 QString::fromLocal8Bit(p.readAllStandardError());
        return false;
    }
    // Opened only after the number arrives, since -displayfd reports it once the server accepts
    // connections.
    x_ = std::make_unique<XConnection>(display_);
    if (!x_->isOpen()) {
        error_ = QStringLiteral("cannot open %1 with XTEST").arg(display_);
        return false;
    }
    return true;
}

bool DesktopSession::startWindowManager() {
    if (!windowManager_.start(QStringLiteral("openbox"), {QStringLiteral("--sm-disable")},
                              environment(), dir_.filePath(QStringLiteral("openbox.log")))) {
        error_ = QStringLiteral("openbox does not start (is it installed? tools/setup.sh)");
        return false;
    }
    XConnection& x = *x_;
    // waitUntil polls the condition for up to kStartMs.
    const bool up = x.waitUntil(
        [&] {
            // The manager selection is taken and the check window the managers publish once
            // they run is in place.
            if (x.selectionOwner("WM_S0") == 0) return false;
            const auto check = x.property(x.root(), "_NET_SUPPORTING_WM_CHECK");
            // The root's property names a window whose own property names that same window. This
            // EWMH check holds only once the manager runs.
            return !check.empty() && x.property(check.front(), "_NET_SUPPORTING_WM_CHECK") == check;
        },
        kStartMs);
    if (!up) {
        error_ = QStringLiteral("openbox did not take the screen");
        return false;
    }
    // Makes startPanel also wait for the work area to shrink.
    withWindowManager_ = true;
    return true;
}

bool DesktopSession::startPanel() {
    // A running panel is left as it is; the configuration is rewritten only on a real start.
    if (panel_.running()) return true;
    const QString config = dir_.filePath(QStringLiteral("tint2rc"));
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly) || file.write(kPanelConfig) < 0) return false;
    file.close();
    XConnection& x = *x_;
    const QSize screen = x.screenSize();
    // The panel counts as shown when three things hold. Some process owns the tray selection. A
    // viewable window of the panel's pid spans the screen width. With a window manager, the work
    // area is also kPanelHeight shorter than the screen: 738 on a 768-pixel screen.
    const auto shown = [&] {
        if (x.selectionOwner("_NET_SYSTEM_TRAY_S0") == 0) return false;
        bool mapped = false;
        for (XWindow w : x.windowsOfPid(panel_.pid()))
            if (x.viewable(w) && x.geometry(w).width() == screen.width()) mapped = true;
        if (!mapped) return false;
        // The window manager took the panel's strip out of the work area.
        return !withWindowManager_ || x.workArea().height() == screen.height() - kPanelHeight;
    };
    // Now and then tint2 comes up but never maps its panel, or stops half-way through its
    // start: a fresh start then shows it.
    constexpr int kTries = 3;
    // Each attempt gets kStartMs / kTries, about 6.7 s, so all three fit in kStartMs. Each attempt
    // writes its own log, so the message shows that attempt's output.
    for (int attempt = 1; attempt <= kTries; ++attempt) {
        const QString log = dir_.filePath(QStringLiteral("tint2-%1.log").arg(attempt));
        if (!panel_.start(QStringLiteral("tint2"), {QStringLiteral("-c"), config}, environment(),
                          log)) {
            error_ = QStringLiteral("tint2 does not start (is it installed? tools/setup.sh)");
            return false;
        }
        if (x.waitUntil(shown, kStartMs / kTries)) return true;
        // The failed panel is stopped before the next start. error_ keeps only the latest
        // failure's output.
        panel_.stop();
        QFile output(log);
        output.open(QIODevice::ReadOnly);
        error_ = QStringLiteral("tint2 did not show its panel with a tray; its output:\n") +
                 QString::fromLocal8Bit(output.readAll());
        // Printed at once, so failed attempts stay visible even when a later one succeeds.
        std::fprintf(stderr, "%s\n", qPrintable(error_));
    }
    return false;
}

void DesktopSession::stopPanel() {
    panel_.stop();
}

}  // namespace vantorel::test
