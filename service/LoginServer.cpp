/*
 * Runs the UDP login service. readPending drains queued datagrams, drops empty, oversized or
 * undecodable ones, and passes the decoded text to handle, which splits it on "|" and sends
 * "Login" to login and "TestLogin" to echo. login checks the version, digest and lock flag against
 * accounts_, then records a Session per account in sessions_. The probe timer, started by listen,
 * sends each session a fresh token; echo marks the session answered when the same endpoint returns
 * that token, and probe drops sessions that stay silent too long. Every outgoing datagram passes
 * through send, which refuses text GBK cannot encode.
 */
#include "LoginServer.h"

#include "Log.h"

#include "wire/Gbk.h"
#include "wire/Protocol.h"

#include <QNetworkDatagram>
#include <QRandomGenerator>

namespace vantorel::service {

namespace {

// Real messages are a few dozen bytes; anything far larger is noise and not worth decoding.
constexpr qsizetype kMaxDatagram = 1024;

// Joins address and port for log lines as "address:port", the same form sessions() lists.
QString endpoint(const QHostAddress& address, quint16 port) {
    return QStringLiteral("%1:%2").arg(address.toString()).arg(port);
}

// TolerantConversion lets an IPv4 address equal its IPv4-mapped IPv6 form, so one client seen both
// ways still counts as one endpoint; the port must match exactly.
bool sameEndpoint(const QHostAddress& a, quint16 aPort, const QHostAddress& b, quint16 bPort) {
    return aPort == bPort && a.isEqual(b, QHostAddress::TolerantConversion);
}

}  // namespace

LoginServer::LoginServer(QHash<QString, Account> accounts, Options options, QObject* parent)
    : QObject(parent), accounts_(std::move(accounts)), options_(options) {
    // One readyRead can stand for several queued datagrams, which is why readPending loops until
    // none are pending.
    connect(&socket_, &QUdpSocket::readyRead, this, &LoginServer::readPending);
    // Only the interval is set here; the timer starts in listen, so no probe leaves an unbound
    // socket.
    probeTimer_.setInterval(options_.probeIntervalMs);
    connect(&probeTimer_, &QTimer::timeout, this, &LoginServer::probe);
}

bool LoginServer::listen(const QHostAddress& host, quint16 port, QString* error) {
    // No address sharing: a second service on the same port must fail, not split the traffic.
    if (!socket_.bind(host, port, QAbstractSocket::DontShareAddress)) {
        // The error pointer is optional; with null only the false return reports the failure.
        if (error) *error = socket_.errorString();
        return false;
    }
    probeTimer_.start();
    return true;
}

void LoginServer::readPending() {
    while (socket_.hasPendingDatagrams()) {
        const QNetworkDatagram datagram = socket_.receiveDatagram();
        const QByteArray data = datagram.data();
        const QHostAddress from = datagram.senderAddress();
        const quint16 fromPort = quint16(datagram.senderPort());
        // Zero-length datagrams and ones over kMaxDatagram (1024 bytes) are logged with their size
        // and dropped before any decoding.
        if (data.isEmpty() || data.size() > kMaxDatagram) {
            logLine(QStringLiteral("udp %1 ignored: %2 bytes")
                        .arg(endpoint(from, fromPort))
                        .arg(data.size()));
            continue;
        }
        const QString text = fromGbk(data);
        // A replacement character in the decoded text is taken as a failed decode, so the whole
        // datagram is dropped and nothing is answered.
        if (text.contains(QChar::ReplacementCharacter)) {
            logLine(QStringLiteral("udp %1 ignored: not GBK").arg(endpoint(from, fromPort)));
            continue;
        }
        logLine(QStringLiteral("udp %1 <- %2").arg(endpoint(from, fromPort), excerpt(text)));
        handle(text, from, fromPort);
    }
}

void LoginServer::handle(const QString& text, const QHostAddress& from, quint16 fromPort) {
    // split keeps empty parts, so "Login|a||v" has four fields with an empty digest, while a stray
    // "|" inside a field changes the count and lands in the unknown branch.
    const QStringList fields = text.split(u'|');
    if (fields.size() == 4 && fields[0] == QLatin1String("Login")) {
        login(fields, from, fromPort);
    } else if (fields.size() == 2 && fields[0] == QLatin1String("TestLogin")) {
        echo(fields[1], from, fromPort);
    } else {
        logLine(QStringLiteral("udp %1 ignored: unknown message").arg(endpoint(from, fromPort)));
    }
}

void LoginServer::login(const QStringList& fields, const QHostAddress& from, quint16 fromPort) {
    const QString& name = fields[1];
    const QString& digest = fields[2];
    // The version is checked first, so a wrong version gets "Err|ErrCode" even for an unknown
    // account.
    if (fields[3] != kClientVersion) {
        send(QStringLiteral("Err|ErrCode"), from, fromPort);
        return;
    }
    const auto account = accounts_.constFind(name);
    // An unknown name and a wrong digest get the same "Err|Password", so the reply does not show
    // which of the two failed.
    if (account == accounts_.cend() || account->digest != digest) {
        send(QStringLiteral("Err|Password"), from, fromPort);
        return;
    }
    // The lock is only reported after the digest has matched.
    if (account->locked) {
        send(QStringLiteral("Err|Style"), from, fromPort);
        return;
    }

    // One session per account and one account per endpoint: the newest login wins.
    const auto previous = sessions_.constFind(name);
    // An older session at another endpoint is told "Err|Users" before it is replaced; a repeat
    // login from the same endpoint gets no such notice.
    if (previous != sessions_.cend() &&
        !sameEndpoint(previous->address, previous->port, from, fromPort)) {
        send(QStringLiteral("Err|Users"), previous->address, previous->port);
    }
    // Sessions of other accounts at this endpoint are removed; erase returns the next iterator,
    // which keeps the loop valid while removing.
    for (auto it = sessions_.begin(); it != sessions_.end();) {
        if (it.key() != name && sameEndpoint(it->address, it->port, from, fromPort)) {
            it = sessions_.erase(it);
        } else {
            ++it;
        }
    }
    // insert replaces any session for the name; echoed starts true and misses at 0, so the first
    // probe only sends a token and counts no miss.
    sessions_.insert(name, Session{from, fromPort, {}, true, 0});
    send(QStringLiteral("LoginOk"), from, fromPort);
}

void LoginServer::echo(const QString& token, const QHostAddress& from, quint16 fromPort) {
    // Every session at the sender's endpoint is checked; an empty token never matches, so
    // "TestLogin|" cannot confirm a session before its first probe.
    for (Session& session : sessions_) {
        if (sameEndpoint(session.address, session.port, from, fromPort) && !token.isEmpty() &&
            token == session.token) {
            session.echoed = true;
            session.misses = 0;
        }
    }
}

void LoginServer::probe() {
    for (auto it = sessions_.begin(); it != sessions_.end();) {
        Session& session = it.value();
        // misses only resets in echo. From login or the last echo, the first tick sends a token
        // and the next three count misses 1, 2 and 3, so with the defaults (10000 ms, 3) a silent
        // client is erased 30 to 40 seconds later.
        if (!session.echoed && ++session.misses >= options_.probeMisses) {
            logLine(QStringLiteral("session ") + it.key() + u' ' +
                    endpoint(session.address, session.port) + QStringLiteral(" forgotten after ") +
                    QString::number(session.misses) + QStringLiteral(" unanswered probes"));
            it = sessions_.erase(it);
            continue;
        }
        QString token;
        do {
            // bounded excludes the upper bound, giving a nine-digit token in 100000000..999999998;
            // the loop makes each token differ from the previous one, so a late echo of the old
            // token cannot confirm the new probe.
            token = QString::number(QRandomGenerator::global()->bounded(100000000, 999999999));
        } while (token == session.token);
        session.token = token;
        session.echoed = false;
        send(QStringLiteral("TestLogin|") + token, session.address, session.port);
        ++it;
    }
}

bool LoginServer::isFieldText(const QString& text) {
    return !text.contains(u'|') && isGbkText(text);
}

bool LoginServer::pushMessage(const QString& account, const QString& title, const QString& number) {
    const auto session = sessions_.constFind(account);
    if (session == sessions_.cend()) return false;
    // Only looks the session up; sending a message leaves its probe state unchanged.
    send(QStringLiteral("Msg|") + title + u'|' + number, session->address, session->port);
    return true;
}

bool LoginServer::kick(const QString& account) {
    const auto session = sessions_.constFind(account);
    if (session == sessions_.cend()) return false;
    // The client is told first and then removed; the reply is the same "Err|Users" a newer login
    // from elsewhere sends.
    send(QStringLiteral("Err|Users"), session->address, session->port);
    sessions_.remove(account);
    return true;
}

QStringList LoginServer::sessions() const {
    QStringList out;
    for (auto it = sessions_.cbegin(); it != sessions_.cend(); ++it) {
        out << QStringLiteral("%1 %2").arg(it.key(), endpoint(it->address, it->port));
    }
    // Sorted so the listing does not follow QHash's iteration order.
    out.sort();
    return out;
}

void LoginServer::send(const QString& text, const QHostAddress& to, quint16 toPort) {
    // Checked before encoding, so text GBK cannot hold is logged and never written to the socket.
    if (!isGbkText(text)) {
        logLine(QStringLiteral("udp %1 not sent, not representable in GBK: %2")
                    .arg(endpoint(to, toPort), excerpt(text)));
        return;
    }
    socket_.writeDatagram(toGbk(text), to, toPort);
    logLine(QStringLiteral("udp %1 -> %2").arg(endpoint(to, toPort), excerpt(text)));
}

}  // namespace vantorel::service
