#pragma once

// The real client executable on a test desktop, with an application folder of its own (a copy of
// the shipped database and, when asked, a settings file with a saved position) and the service's
// loopback addresses.

#include "DesktopSession.h"
#include "ServiceProcess.h"

#include <QFile>
#include <QPoint>
#include <QTemporaryDir>

#include <optional>

namespace vantorel::test {

struct ClientOptions {
    std::optional<QPoint> savedTwips;  // MainLeft, MainTop in config.ini
    double scale = 1;                  // QT_SCALE_FACTOR
};

class ClientProcess {
  public:
    ClientProcess(DesktopSession& desktop, const ServiceProcess& service,
                  const ClientOptions& options = {}) {
        if (!dir_.isValid()) return;
        const QString db = dir_.filePath(QStringLiteral("QsDate.db"));
        if (!QFile::copy(QStringLiteral(VANTOREL_BIN_DIR "/QsDate.db"), db)) return;
        QFile::setPermissions(db, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        if (options.savedTwips) {
            // The settings file is GBK text with CRLF line ends; these lines are plain ASCII.
            QFile ini(dir_.filePath(QStringLiteral("config.ini")));
            if (!ini.open(QIODevice::WriteOnly)) return;
            ini.write(QStringLiteral("[WindowMove]\r\nMainTop=%1\r\nMainLeft=%2\r\n")
                          .arg(options.savedTwips->y())
                          .arg(options.savedTwips->x())
                          .toLatin1());
        }
        QProcessEnvironment env = desktop.environment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        if (options.scale != 1)
            env.insert(QStringLiteral("QT_SCALE_FACTOR"), QString::number(options.scale));
        started_ = process_.start(
            QStringLiteral(VANTOREL_BIN_DIR "/vantorel"),
            {QStringLiteral("--app-dir"), dir_.path(), QStringLiteral("--login-server"),
             QStringLiteral("127.0.0.1:%1").arg(service.loginPort), QStringLiteral("--web-base"),
             service.webBase()},
            env, dir_.filePath(QStringLiteral("client.log")));
    }

    bool started() const { return started_; }
    bool running() const { return process_.running(); }
    qint64 pid() const { return process_.pid(); }
    QString appDir() const { return dir_.path(); }
    // What the client wrote on stdout and stderr so far.
    QString log() const {
        QFile f(dir_.filePath(QStringLiteral("client.log")));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
    void stop() { process_.stop(); }

  private:
    QTemporaryDir dir_;
    ChildProcess process_;
    bool started_ = false;
};

}  // namespace vantorel::test
