/*
 * Wraps one QUdpSocket as the program's datagram link. configure() turns the host text into an
 * IPv4 peer and a port. send() binds an ephemeral IPv4 port on first use and writes to that peer.
 * readPending() hands each datagram it reads to onDatagram, flagging whether it came from the
 * configured peer. The socket is a child of the link and goes with it.
 */
#include "platform/qt/UdpLink.h"

#include <QHostInfo>
#include <QNetworkDatagram>
#include <QPointer>
#include <QUdpSocket>

namespace vantorel::qt {

namespace {

// A peer seen through an IPv4-mapped IPv6 address is the plain IPv4 one.
QHostAddress plainIPv4(const QHostAddress& a) {
    // toIPv4Address sets mapped for a plain IPv4 address as well as for an IPv4-mapped IPv6 one,
    // so both forms come back as the same IPv4 value.
    bool mapped = false;
    const quint32 v4 = a.toIPv4Address(&mapped);
    return mapped ? QHostAddress(v4) : a;
}

}  // namespace

UdpLink::UdpLink(QObject* parent) : QObject(parent), socket_(new QUdpSocket(this)) {
    connect(socket_, &QUdpSocket::readyRead, this, &UdpLink::readPending);
}

UdpLink::~UdpLink() = default;

QString UdpLink::resolveIPv4(const QString& host) {
    const QHostAddress literal(host);
    if (!literal.isNull()) {
        const QHostAddress plain = plainIPv4(literal);
        // A literal IPv6 address that is not IPv4-mapped yields empty, so configure() then leaves
        // the peer null.
        return plain.protocol() == QAbstractSocket::IPv4Protocol ? plain.toString() : QString();
    }
    if (host.isEmpty()) return {};
    // A blocking lookup in which the first IPv4 address in the resolver's order wins; a name with
    // only IPv6 addresses gives empty.
    for (const QHostAddress& a : QHostInfo::fromName(host).addresses())
        if (a.protocol() == QAbstractSocket::IPv4Protocol) return a.toString();
    return {};
}

void UdpLink::configure(const QString& remoteHost, quint16 remotePort) {
    const QString address = resolveIPv4(remoteHost);
    peer_ = address.isEmpty() ? QHostAddress() : QHostAddress(address);
    port_ = remotePort;
}

quint16 UdpLink::localPort() const {
    return socket_->state() == QAbstractSocket::BoundState ? socket_->localPort() : 0;
}

void UdpLink::send(const QByteArray& datagram) {
    // Without an IPv4 peer nothing is sent, and the socket stays unbound.
    if (peer_.isNull()) return;
    if (socket_->state() != QAbstractSocket::BoundState && !socket_->bind(QHostAddress::AnyIPv4, 0))
        return;
    socket_->writeDatagram(datagram, peer_, port_);  // a lost datagram is the protocol's business
}

void UdpLink::readPending() {
    QPointer<UdpLink> self(this);
    // onDatagram or afterEvent may destroy the link, so the loop stops as soon as self turns null.
    while (self && socket_->hasPendingDatagrams()) {
        const QNetworkDatagram d = socket_->receiveDatagram(socket_->pendingDatagramSize());
        if (!d.isValid()) break;  // a socket error, not a datagram: wait for the next signal
        const bool fromPeer =
            !peer_.isNull() && plainIPv4(d.senderAddress()) == peer_ && d.senderPort() == port_;
        if (onDatagram) onDatagram(d.data(), fromPeer);
        if (self && afterEvent) afterEvent();
    }
}

}  // namespace vantorel::qt
