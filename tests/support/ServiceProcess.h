/*
 * Starts the service binary with both ports set to 0 and reads its stdout until a READY line names
 * the ports it bound and, optionally, an admin token. ready() tells whether that line came within
 * kWaitMs. Stdout and stderr collect in private buffers that waitForOutput and log() keep adding
 * to, so a test can wait for a line and later read the whole error log.
 */
#pragma once

// vantorel-service as a child process on free loopback ports, for tests that need the real
// service. Killed when the object goes away, and by the kernel should the test process die.

#include <QDeadlineTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QString>
#include <QStringList>

#include <signal.h>
#include <sys/prctl.h>

namespace vantorel::test {

class ServiceProcess {
  public:
    static constexpr int kWaitMs = 5000;

    explicit ServiceProcess(const QStringList& args = {}, bool keepStdin = false) {
        // Without keepStdin the child reads end of file at once; with it, the stdin pipe stays
        // open for the test to write to.
        if (!keepStdin) process_.setStandardInputFile(QProcess::nullDevice());
        process_.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
        process_.start(QStringLiteral(VANTOREL_BIN_DIR "/vantorel-service"),
                       QStringList{"--login-port", "0", "--web-port", "0"} + args);
        const QDeadlineTimer deadline(kWaitMs);
        // The token line is optional, so without one captured(1) is empty and adminToken stays
        // empty. Example: "READY login=40123 web=40124\n" gives loginPort 40123 and webPort 40124.
        static const QRegularExpression ready(
            QStringLiteral("(?:ADMIN-TOKEN (\\w+)\\n)?READY login=(\\d+) web=(\\d+)\\n"));
        while (!deadline.hasExpired()) {
            const auto match = ready.match(QString::fromUtf8(stdout_));
            if (match.hasMatch()) {
                adminToken = match.captured(1).toLatin1();
                loginPort = quint16(match.captured(2).toUInt());
                webPort = quint16(match.captured(3).toUInt());
                // Cleared so that waitForOutput only searches output printed after READY.
                stdout_.clear();
                return;
            }
            // A timeout or a closed channel ends the wait with both ports still 0, which ready()
            // reports as false.
            if (!process_.waitForReadyRead(int(deadline.remainingTime()))) break;
            stdout_ += process_.readAllStandardOutput();
        }
    }
    ~ServiceProcess() {
        if (process_.state() != QProcess::NotRunning) {
            process_.kill();
            process_.waitForFinished(kWaitMs);
        }
    }
    ServiceProcess(const ServiceProcess&) = delete;
    ServiceProcess& operator=(const ServiceProcess&) = delete;

    bool ready() const { return loginPort != 0 && webPort != 0; }
    QString webBase() const { return QStringLiteral("http://127.0.0.1:%1").arg(webPort); }
    // Appends what stderr holds now to the saved text and returns all of it, so each call sees the
    // whole log so far.
    QString log() { return stderr_ += QString::fromUtf8(process_.readAllStandardError()); }

    // Waits until the service's stdout or stderr holds `text`.
    bool waitForOutput(const QString& text, bool onStderr) {
        const QDeadlineTimer deadline(kWaitMs);
        while (true) {
            stdout_ += process_.readAllStandardOutput();
            const QString seen = onStderr ? log() : QString::fromUtf8(stdout_);
            if (seen.contains(text)) return true;
            if (deadline.hasExpired() || process_.state() != QProcess::Running) return false;
            QSignalSpy spy(&process_, onStderr ? &QProcess::readyReadStandardError
                                               : &QProcess::readyReadStandardOutput);
            // Blocks for the next chunk on the chosen channel only when nothing is buffered; the
            // loop then reads again and rechecks, ending at the deadline or when the process is no
            // longer running.
            if (process_.bytesAvailable() == 0) spy.wait(int(deadline.remainingTime()));
        }
    }

    QProcess& process() { return process_; }
    quint16 loginPort = 0, webPort = 0;
    QByteArray adminToken;  // for the X-Admin-Token header of /admin/msg

  private:
    QProcess process_;
    QByteArray stdout_;
    QString stderr_;
};

}  // namespace vantorel::test
