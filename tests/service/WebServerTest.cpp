/*
 * Tests the web service's request handling at three levels: turning a raw request target into a
 * path and a decoded query, building the one-line request log, and the answers WebServer::respond
 * gives for each page. A final test runs one live loopback exchange to check the deadline on a
 * request head. The Pages fixture loads two stocks into Quotes and pins the server's clock to a
 * fixed instant. It also records every operator push through a callback whose return value stands
 * for whether the user is logged in. Most tests call respond on a parsed request directly; only
 * the deadline test goes through listen and real sockets.
 */
#include "Log.h"
#include "Quotes.h"
#include "WebServer.h"

#include "stocklist/StockList.h"

#include <QSignalSpy>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>

#include <gtest/gtest.h>

#include <optional>

using namespace vantorel::service;

namespace {

// Upper bound for each wait on a socket signal. It is far above the 400 ms head deadline, so a
// slow machine does not fail the test.
constexpr int kWaitMs = 5000;

// Each case pairs a target with the path and query parseTarget must give. The query keeps its
// order, empty names and empty values, but drops empty segments between '&&'. A '+' turns into a
// space, so "x=%E5%BC%80+y" gives x = "开 y". A fragment ends the query even when it holds a '?'.
// An absolute http URL keeps only its path, or "/" when it has none.
TEST(RequestTarget, SplitsAndDecodesPathAndQuery) {
    using Query = QList<QPair<QString, QString>>;
    const struct {
        QByteArray target;
        QString path;
        Query query;
    } cases[] = {
        {"/", "/", {}},
        {"/WebSet.asp?MsgID=15", "/WebSet.asp", {{"MsgID", "15"}}},
        {"/a%20b?x=%E5%BC%80+y&&z&=v", "/a b", {{"x", "开 y"}, {"z", ""}, {"", "v"}}},
        {"/p?a=1#frag?b=2", "/p", {{"a", "1"}}},
        {"/p#frag", "/p", {}},
        {"/%E5%BC%80", "/开", {}},
        {"/q?title=a%7Cb", "/q", {{"title", "a|b"}}},
        {"http://127.0.0.1:4180/ad.asp?x=1", "/ad.asp", {{"x", "1"}}},
        {"http://127.0.0.1", "/", {}},
    };
    for (const auto& c : cases) {
        const auto request = parseTarget(c.target);
        ASSERT_TRUE(request) << c.target.toStdString();
        // The raw target is kept byte for byte beside the decoded parts.
        EXPECT_EQ(request->target, c.target);
        EXPECT_EQ(request->path, c.path) << c.target.toStdString();
        EXPECT_EQ(request->query, c.query) << c.target.toStdString();
    }
    // Refused targets: an empty one, the asterisk form, a path without a leading slash, an
    // unclosed IPv6 host and any scheme but http.
    for (const QByteArray bad : {"", "*", "nothing", "ad.asp", "http://[::1", "ftp://h/x"}) {
        EXPECT_FALSE(parseTarget(bad)) << bad.toStdString();
    }
}

// queryValue compares names without regard to case and returns the first match, so "GpID" gives
// "sh1". A missing name gives an empty string. header follows the same first-match, case-blind
// rule.
TEST(RequestTarget, FirstValueWinsAndNamesIgnoreCase) {
    auto request = parseTarget("/x?gpid=sh1&GpID=sh2");
    ASSERT_TRUE(request);
    EXPECT_EQ(request->queryValue("GpID"), "sh1");
    EXPECT_EQ(request->queryValue("other"), "");
    request->headers = {{"x-admin-token", "a"}, {"X-Admin-Token", "b"}};
    EXPECT_EQ(request->header("X-ADMIN-TOKEN"), "a");
}

// The line is "http", the prefix, the method, the target and the status joined as they are, so
// "%1" in a request stays literal rather than being substituted. Control bytes become '?'. A
// target over 200 characters keeps its first 200, then its full length: the 301-character case
// gives "/", 199 'a' and "...(301 chars)".
TEST(RequestLog, RequestTextIsJoinedNeverFormatted) {
    const struct {
        QByteArray method, target;
        QString line;
    } cases[] = {
        {"GET", "/%1%2?a=%3", "http p GET /%1%2?a=%3 -> 404"},
        {"G%1", "/x", "http p G%1 /x -> 404"},
        {"GET",
         "/a\x01\x7F"
         "b",
         "http p GET /a??b -> 404"},
        {"GET", "/" + QByteArray(300, 'a'),
         "http p GET /" + QString(199, u'a') + "...(301 chars) -> 404"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(requestLogLine("p", c.method, c.target, 404), c.line) << c.target.toStdString();
    }
}

class Pages : public ::testing::Test {
  protected:
    Pages() {
        vantorel::StockList list;
        list.rows = {{"sh600519", "贵州茅台", "GZMT", 2}, {"sh600004", "白云机场", "BYJC", 3}};
        quotes.addStocks(list, nullptr);
        // A fixed clock makes the date and time carried in the redirect predictable: 2024-03-05
        // and 09:30:01.
        server.now = [] { return QDateTime(QDate(2024, 3, 5), QTime(9, 30, 1)); };
    }
    // The token header is added only when token is non-null. A default QByteArray therefore sends
    // no header, while QByteArray("") sends an empty one; the push test relies on both.
    HttpResponse get(const QByteArray& target, const QByteArray& token = {},
                     const QByteArray& method = "GET") {
        auto request = parseTarget(target);
        EXPECT_TRUE(request);
        request->method = method;
        if (!token.isNull()) request->headers.append({QByteArray("X-Admin-Token"), token});
        return server.respond(*request);
    }
    // Unlike the server's own lookup, this compares header names exactly, with case. It returns
    // the first match or an empty array.
    static QByteArray header(const HttpResponse& r, const QByteArray& name) {
        for (const auto& [key, value] : r.headers)
            if (key == name) return value;
        return {};
    }

    Quotes quotes;
    QStringList pushed;
    bool loggedIn = true;
    // The push callback records "user|title|id" and answers with loggedIn, which each push case
    // sets before its request.
    WebServer server{quotes,
                     [this](const QString& a, const QString& t, const QString& n) {
                         pushed << a + u'|' + t + u'|' + n;
                         return loggedIn;
                     },
                     "s3cret", WebServer::Options{}};
};

// Page names match without regard to case ("/AD.ASP"). Any query is accepted on the send pages.
// Methods other than GET get 405 with plain text, and a stock query answers with a 302.
TEST_F(Pages, AnswerEachPathWithItsStatus) {
    const struct {
        QByteArray method, target;
        int status;
        QByteArray type;
    } cases[] = {
        {"GET", "/", 200, "text/html; charset=utf-8"},
        {"GET", "/AD.ASP", 200, "text/html; charset=utf-8"},
        {"GET", "/WebSet.asp?MsgID=x", 200, "text/html; charset=utf-8"},
        {"GET", "/SendG?anything", 200, "text/html; charset=utf-8"},
        {"GET", "/Quorvex.exe", 200, "application/octet-stream"},
        {"GET", "/nowhere", 404, "text/html; charset=utf-8"},
        {"POST", "/ad.asp", 405, "text/plain; charset=utf-8"},
        {"HEAD", "/", 405, "text/plain; charset=utf-8"},
        {"GET", "/RequestGpInfo.asp?GpID=sh600519", 302, "text/html; charset=utf-8"},
    };
    for (const auto& c : cases) {
        const HttpResponse r = get(c.target, {}, c.method);
        EXPECT_EQ(r.status, c.status) << c.method.toStdString() << " " << c.target.toStdString();
        EXPECT_EQ(r.contentType, c.type) << c.target.toStdString();
    }
    // A 405 names GET as the only allowed method.
    EXPECT_EQ(header(get("/", {}, "PUT"), "Allow"), "GET");
}

// An unknown code, an empty code or an unknown index is redirected to the error form of the
// matching send page. A known code matches without regard to case, here "SH600004". It yields nine
// '|'-separated fields in the redirect query: the stock's name, the fixed date and time, and an
// empty fifth field.
TEST_F(Pages, QueryAnswersTravelInTheRedirect) {
    const struct {
        QByteArray target, location;
    } cases[] = {
        {"/RequestGpInfo.asp?GpID=sh999999", "/SendG?ErrGpID"},
        {"/requestgpinfo.asp?gpid=", "/SendG?ErrGpID"},
        {"/RequestDaPan.asp?DaPan=s_sh000009", "/SendD?ErrGpID"},
    };
    for (const auto& c : cases) EXPECT_EQ(header(get(c.target), "Location"), c.location);

    const QUrl location = QUrl::fromEncoded(
        header(get("/RequestGpInfo.asp?GpID=SH600004&UserID=demo&PgRun=2"), "Location"),
        QUrl::StrictMode);
    EXPECT_EQ(location.path(), "/SendG");
    const QStringList fields = location.query(QUrl::FullyDecoded).split(u'|');
    ASSERT_EQ(fields.size(), 9);
    EXPECT_EQ(fields.mid(0, 3), (QStringList{"白云机场", "2024-03-05", "09:30:01"}));
    EXPECT_EQ(fields[4], "");
}

// Only the exact header value passes. A missing, empty, differently cased or padded token gets
// 403, and so does a token placed in the query. With the right token, a '|' in the title, a
// non-numeric id or an empty user gets 400 before the callback runs. A user the callback reports
// as not logged in gets 404. The final check on pushed shows that only the 404 case and the 200
// case reached the callback.
TEST_F(Pages, OperatorPushNeedsTheToken) {
    const struct {
        QByteArray target;
        std::optional<QByteArray> token;
        bool loggedIn;
        int status;
    } cases[] = {
        {"/admin/msg?user=demo&title=t&id=1", std::nullopt, true, 403},
        {"/admin/msg?user=demo&title=t&id=1", QByteArray(""), true, 403},
        {"/admin/msg?user=demo&title=t&id=1", QByteArray("s3creT"), true, 403},
        {"/admin/msg?user=demo&title=t&id=1", QByteArray("s3cret "), true, 403},
        {"/admin/msg?user=demo&title=t&id=1&token=s3cret", std::nullopt, true, 403},
        {"/admin/msg?user=demo&title=a%7Cb&id=1", QByteArray("s3cret"), true, 400},
        {"/admin/msg?user=demo&title=t&id=1x", QByteArray("s3cret"), true, 400},
        {"/admin/msg?user=&title=t&id=1", QByteArray("s3cret"), true, 400},
        {"/admin/msg?user=demo&title=t&id=1", QByteArray("s3cret"), false, 404},
        {"/admin/msg?user=demo&title=%E9%80%9A%E7%9F%A5&id=15", QByteArray("s3cret"), true, 200},
    };
    for (const auto& c : cases) {
        loggedIn = c.loggedIn;
        EXPECT_EQ(get(c.target, c.token.value_or(QByteArray())).status, c.status)
            << c.target.toStdString() << " " << c.token.value_or("(none)").toStdString();
    }
    EXPECT_EQ(pushed, (QStringList{"demo|t|1", "demo|通知|15"}));
}

// With an empty configured token even an empty header value is refused, and the push callback is
// never reached.
TEST(PagesWithoutToken, RefuseEveryPush) {
    Quotes quotes;
    bool called = false;
    WebServer server(
        quotes, [&](const QString&, const QString&, const QString&) { return called = true; },
        QByteArray(), WebServer::Options{});
    auto request = parseTarget("/admin/msg?user=demo&title=t&id=1");
    request->method = "GET";
    request->headers.append({QByteArray("X-Admin-Token"), QByteArray("")});
    EXPECT_EQ(server.respond(*request).status, 403);
    EXPECT_FALSE(called);
}

// A head that trickles in never goes quiet long enough for an idle time-out; the deadline on
// the whole head ends it, and others are served meanwhile.
TEST(WebServerDeadline, ATricklingHeadIsCutAndOthersAreServed) {
    Quotes quotes;
    WebServer::Options options;
    // A byte arrives every 100 ms, so no gap is long, yet the head passes 400 ms after a few
    // drips.
    options.headDeadlineMs = 400;
    WebServer server(quotes, {}, "t", options);
    QString error;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost, 0, &error)) << error.toStdString();

    QTcpSocket trickler;
    trickler.connectToHost(QHostAddress::LocalHost, server.port());
    ASSERT_TRUE(trickler.waitForConnected(kWaitMs));
    trickler.write("GET / HTTP/1.1\r\n");
    QTimer drip;
    QObject::connect(&drip, &QTimer::timeout, [&] { trickler.write("X"); });
    drip.start(100);
    QSignalSpy closed(&trickler, &QTcpSocket::disconnected);

    QTcpSocket normal;
    normal.connectToHost(QHostAddress::LocalHost, server.port());
    ASSERT_TRUE(normal.waitForConnected(kWaitMs));
    // This client sends a whole head while the other still trickles. Its 200 shows that one
    // stalled connection does not hold up the server.
    normal.write("GET /ad.asp HTTP/1.1\r\nHost: x\r\n\r\n");
    QSignalSpy answered(&normal, &QTcpSocket::readyRead);
    EXPECT_TRUE(answered.wait(kWaitMs));
    EXPECT_TRUE(normal.readAll().startsWith("HTTP/1.1 200 "));

    // Only the deadline on the whole head can close this connection, since it never sits idle.
    EXPECT_TRUE(closed.wait(kWaitMs)) << "the trickling connection is still open";
}

}  // namespace
