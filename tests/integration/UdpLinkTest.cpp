/*
 * Tests UdpLink against plain QUdpSocket peers on loopback. configure sets the peer without
 * binding; the first send binds a local port, which later sends keep; each incoming datagram goes
 * whole to onDatagram with a flag telling whether it came from the configured peer, and afterEvent
 * is called after each. resolveIPv4 turns host text into IPv4 text or an empty string.
 */
#include "platform/qt/UdpLink.h"

#include <QNetworkDatagram>
#include <QSignalSpy>
#include <QTest>
#include <QUdpSocket>

#include <gtest/gtest.h>

using vantorel::qt::UdpLink;

namespace {

// One onDatagram call: the payload and the peer flag.
struct Received {
    QByteArray data;
    bool fromPeer = false;
};

// Waits for the peer's next datagram, on the event loop, with a deadline.
QNetworkDatagram nextDatagram(QUdpSocket& peer) {
    // The spy is made only when nothing is pending, since a datagram already queued emits no new
    // readyRead; after a timeout the returned datagram is empty and the expectations fail.
    if (!peer.hasPendingDatagrams()) {
        QSignalSpy spy(&peer, &QUdpSocket::readyRead);
        spy.wait(5000);
    }
    return peer.receiveDatagram(peer.pendingDatagramSize());
}

}  // namespace

TEST(UdpLink, BindsOnFirstSendKeepsThePortAndDeliversWholeDatagrams) {
    QUdpSocket peer;
    ASSERT_TRUE(peer.bind(QHostAddress::LocalHost, 0));

    UdpLink link;
    std::vector<Received> got;
    int afterEvents = 0;
    link.onDatagram = [&](const QByteArray& d, bool fromPeer) { got.push_back({d, fromPeer}); };
    link.afterEvent = [&] { ++afterEvents; };
    link.configure(QStringLiteral("127.0.0.1"), peer.localPort());
    EXPECT_EQ(link.localPort(), 0) << "configure() must not bind";

    link.send("hello");
    const quint16 local = link.localPort();
    ASSERT_NE(local, 0);
    const QNetworkDatagram first = nextDatagram(peer);
    EXPECT_EQ(first.data(), "hello");
    EXPECT_EQ(first.senderPort(), local);

    link.send("again");
    EXPECT_EQ(link.localPort(), local);
    EXPECT_EQ(nextDatagram(peer).senderPort(), local);

    // Answers of almost 64 KiB come in one piece.
    QByteArray big(60000, '\0');
    // A varying byte pattern, so a cut or reordered payload cannot compare equal.
    for (int i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i * 7);
    peer.writeDatagram(big, QHostAddress::LocalHost, local);
    peer.writeDatagram("tail", QHostAddress::LocalHost, local);
    ASSERT_TRUE(QTest::qWaitFor([&] { return got.size() >= 2; }, 5000));
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].data, big);
    EXPECT_EQ(got[1].data, "tail");
    EXPECT_TRUE(got[0].fromPeer);
    // afterEvent ran once for each of the two datagrams.
    EXPECT_EQ(afterEvents, 2);
}

TEST(UdpLink, SendErrorsAreSwallowed) {
    UdpLink link;
    // An empty host.
    link.configure(QString(), 9);
    link.send("x");  // no host: dropped
    link.configure(QStringLiteral("127.0.0.1"), 0);
    link.send("y");  // port 0: refused by the stack, dropped
    // Still usable afterwards.
    QUdpSocket peer;
    ASSERT_TRUE(peer.bind(QHostAddress::LocalHost, 0));
    link.configure(QStringLiteral("127.0.0.1"), peer.localPort());
    link.send("z");
    EXPECT_EQ(nextDatagram(peer).data(), "z");
}

TEST(UdpLink, OnlyTheConfiguredPeerIsThePeer) {
    QUdpSocket server, otherPort, otherHost;
    ASSERT_TRUE(server.bind(QHostAddress::LocalHost, 0));
    ASSERT_TRUE(otherPort.bind(QHostAddress::LocalHost, 0));
    ASSERT_TRUE(otherHost.bind(QHostAddress(QStringLiteral("127.0.0.2")), 0));

    UdpLink link;
    std::vector<Received> got;
    link.onDatagram = [&](const QByteArray& d, bool fromPeer) { got.push_back({d, fromPeer}); };
    link.configure(QStringLiteral("localhost"), server.localPort());  // a name, resolved once
    link.send("hello");
    const quint16 local = link.localPort();
    ASSERT_NE(local, 0);
    server.writeDatagram("server", QHostAddress::LocalHost, local);
    otherPort.writeDatagram("other port", QHostAddress::LocalHost, local);
    otherHost.writeDatagram("other host", QHostAddress::LocalHost, local);
    ASSERT_TRUE(QTest::qWaitFor([&] { return got.size() >= 3; }, 5000));
    for (const Received& r : got) EXPECT_EQ(r.fromPeer, r.data == "server") << r.data.toStdString();

    // An IPv4-mapped address is the IPv4 peer; a real IPv6 one cannot be (the link is IPv4).
    EXPECT_EQ(UdpLink::resolveIPv4(QStringLiteral("::ffff:10.1.2.3")), "10.1.2.3");
    EXPECT_EQ(UdpLink::resolveIPv4(QStringLiteral("::1")), "");
    EXPECT_EQ(UdpLink::resolveIPv4(QStringLiteral("no-such-host.invalid")), "");
}
