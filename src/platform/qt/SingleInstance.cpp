#include "platform/qt/SingleInstance.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QThread>

#include <unistd.h>

namespace vantorel::qt {

namespace {

const QByteArray kHandOver = "show\n";
const QByteArray kDone = "ok\n";

}  // namespace

SingleInstance::SingleInstance(const QString& appDir, QObject* parent)
    : QObject(parent), appDir_(QDir(appDir).canonicalPath()) {}

SingleInstance::~SingleInstance() = default;

// One socket per user and folder; short enough for the socket path limit whatever the folder.
QString SingleInstance::socketName() const {
    const QByteArray key = QByteArray::number(getuid()) + '\n' + appDir_.toUtf8();
    return QStringLiteral("vantorel-") +
           QString::fromLatin1(
               QCryptographicHash::hash(key, QCryptographicHash::Sha256).toHex().left(24));
}

void SingleInstance::release() {
    if (server_) server_->close();
    if (lock_) lock_->unlock();
}

SingleInstance::Outcome SingleInstance::claim(int waitMs) {
    lock_ = std::make_unique<QLockFile>(appDir_ + QStringLiteral("/vantorel.lock"));
    // A program that runs holds its lock for good; a lock whose process is gone is taken over.
    lock_->setStaleLockTime(0);
    const QDeadlineTimer deadline(waitMs);
    constexpr int kUnreadableTries = 10;
    int unreadable = 0;
    while (!lock_->tryLock(0)) {
        if (lock_->error() != QLockFile::LockFailedError) return Outcome::Alone;
        // A lock file that names no process (damaged) is nobody's, once it has stayed so for a
        // moment: a program that is taking the lock writes it just after creating it.
        qint64 pid = 0;
        QString host, app;
        if (!lock_->getLockInfo(&pid, &host, &app) && ++unreadable > kUnreadableTries) {
            lock_->removeStaleLockFile();
            continue;
        }
        QLocalSocket socket;
        socket.connectToServer(socketName());
        if (socket.waitForConnected(500)) {
            socket.write(kHandOver);
            socket.flush();
            while (socket.bytesAvailable() < kDone.size() && !deadline.hasExpired() &&
                   socket.waitForReadyRead(int(deadline.remainingTime()))) {
            }
            if (socket.readAll().startsWith(kDone)) return Outcome::HandedOver;
        }
        // The holder is starting and not listening yet, or just ending.
        if (deadline.hasExpired()) return Outcome::Busy;
        QThread::msleep(50);
    }
    server_ = new QLocalServer(this);
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    QLocalServer::removeServer(socketName());  // a socket file a killed holder left
    if (!server_->listen(socketName())) return Outcome::First;
    connect(server_, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* socket = server_->nextPendingConnection()) {
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
                if (!socket->readAll().contains(kHandOver.trimmed())) return;
                if (onHandOver) onHandOver();
                socket->write(kDone);
                socket->flush();
            });
        }
    });
    return Outcome::First;
}

}  // namespace vantorel::qt
