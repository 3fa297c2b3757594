#pragma once

// A desktop of the test's own: Xvfb on a free display number, a window manager that keeps
// windows on the screen (openbox) and a panel with a task list and an XEmbed tray (tint2). Each
// part is waited for through X state (selections, properties), never for a fixed time.

#include "XConnection.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QSize>
#include <QString>
#include <QTemporaryDir>

#include <memory>

namespace vantorel::test {

// A child process in a process group of its own, so it goes with everything it started. It also
// dies with the test process.
class ChildProcess {
  public:
    ChildProcess() = default;
    ~ChildProcess() { stop(); }
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // Output goes to `logFile` when given, else it stays readable through process().
    bool start(const QString& program, const QStringList& args, const QProcessEnvironment& env,
               const QString& logFile = {});
    // SIGTERM to the group, then SIGKILL for what is left.
    void stop();
    bool running() const { return process_.state() == QProcess::Running; }
    qint64 pid() const { return process_.processId(); }
    QProcess& process() { return process_; }

  private:
    QProcess process_;
};

struct DesktopOptions {
    QSize screen{1024, 768};
    bool windowManager = true;
    bool panel = true;
};

class DesktopSession {
  public:
    static constexpr int kStartMs = 20000;
    static constexpr int kPanelHeight = 30;

    explicit DesktopSession(const DesktopOptions& options = {});
    ~DesktopSession();

    bool ready() const { return ready_; }
    QString error() const { return error_; }
    QString display() const { return display_; }
    XConnection& x() { return *x_; }
    // A folder for this session's files (logs, configuration).
    QString dir() const { return dir_.path(); }
    // The environment of a program started on this desktop.
    QProcessEnvironment environment() const;

    // tint2 at the bottom of the screen; waits until it holds the tray selection and the window
    // manager has taken its strip out of the work area.
    bool startPanel();
    void stopPanel();
    bool panelRunning() const { return panel_.running(); }
    qint64 panelPid() const { return panel_.pid(); }

  private:
    bool startServer(const QSize& screen);
    bool startWindowManager();

    QTemporaryDir dir_;
    QString display_;
    bool ready_ = false;
    QString error_;
    bool withWindowManager_ = false;
    // Declared in start order; they stop in reverse, the X server last.
    ChildProcess server_;
    std::unique_ptr<XConnection> x_;
    ChildProcess windowManager_;
    ChildProcess panel_;
};

}  // namespace vantorel::test
