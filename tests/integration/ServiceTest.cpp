// vantorel-service end to end: the real executable on loopback, spoken to over UDP and HTTP.

#include "ServiceProcess.h"
#include "wire/Md5.h"

#include <QDeadlineTimer>
#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QNetworkDatagram>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTcpSocket>
#include <QTemporaryFile>
#include <QUdpSocket>
#include <QUrl>
#include <QUrlQuery>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include <sys/prctl.h>

#include <csignal>

namespace {

// A single bound in milliseconds for every wait in this file: datagram receipt, HTTP replies, TCP
// connects and child process exits.
constexpr int kWaitMs = 5000;

// Login datagrams are GBK bytes in both directions. send() encodes with gbk() and receive()
// decodes with fromGbk(), so Chinese account names and titles travel as the service gets them.
QByteArray gbk(const QString& text) {
    return QStringEncoder("GBK").encode(text);
}
QString fromGbk(const QByteArray& bytes) {
    return QStringDecoder("GBK").decode(bytes);
}

// Builds a client login datagram, Login|account|digest|version, hashing the plain password with
// Md5Digest so the cases can name passwords as typed. LoginAnswers shows that versions 10.08 and
// 10.090 are refused while 10.09 is accepted.
QString login(const QString& account, const QString& password, const QString& version = "10.09") {
    return QStringLiteral("Login|%1|%2|%3").arg(account, vantorel::Md5Digest(password), version);
}

using Service = vantorel::test::ServiceProcess;

// One client endpoint. It can answer every probe at once, as the client does, or with a token
// of its own; everything else is kept for receive().
class UdpClient {
  public:
    // None leaves probes in the inbox. Right sends each TestLogin datagram back unchanged. Wrong
    // sends it back with a 0 appended, which the probe test shows is not accepted as an answer.
    enum class Echo { None, Right, Wrong };

    explicit UdpClient(quint16 serverPort, Echo echo = Echo::None)
        : serverPort_(serverPort), echo_(echo) {
        // Port 0 lets the system choose a free loopback port, so every client is a separate
        // endpoint, as the displacement and probe tests need.
        socket_.bind(QHostAddress::LocalHost, 0);
        if (echo_ != Echo::None) {
            // Echoing clients answer probes whenever the event loop runs, for instance during
            // another client's wait or an HTTP request. They do not have to be inside their own
            // receive() to keep their session.
            QObject::connect(&socket_, &QUdpSocket::readyRead, &socket_, [this] { drain(true); });
        }
    }

    void send(const QString& text) { sendRaw(gbk(text)); }
    void sendRaw(const QByteArray& bytes) {
        socket_.writeDatagram(bytes, QHostAddress::LocalHost, serverPort_);
    }

    // The next datagram; probes are skipped unless asked for.
    std::optional<QString> receive(bool includeProbes = false, int timeoutMs = kWaitMs) {
        // One deadline covers the whole call, so skipping probes never restarts the timeout.
        const QDeadlineTimer deadline(timeoutMs);
        while (true) {
            // Collects waiting datagrams without echoing anything.
            drain(false);
            while (!inbox_.isEmpty()) {
                const QByteArray bytes = inbox_.takeFirst();
                // lastRaw is updated for every datagram taken, skipped probes included, so a test
                // can check the exact GBK bytes of the answer it just got.
                lastRaw = bytes;
                const QString text = fromGbk(bytes);
                // Probes are recognised by the TestLogin| prefix of the decoded text and dropped
                // unless includeProbes is set. Any other datagram is returned at once, leaving the
                // rest queued for the next call.
                if (includeProbes || !text.startsWith(QLatin1String("TestLogin|"))) return text;
            }
            if (deadline.hasExpired()) return std::nullopt;
            // The spy is connected before the pending check, so a datagram arriving between the
            // check and the wait still ends the wait. If one is already pending, the loop goes
            // straight back to drain.
            QSignalSpy spy(&socket_, &QUdpSocket::readyRead);
            if (!socket_.hasPendingDatagrams()) spy.wait(int(deadline.remainingTime()));
        }
    }

    QByteArray lastRaw;

  private:
    void drain(bool echo) {
        while (socket_.hasPendingDatagrams()) {
            const QByteArray bytes = socket_.receiveDatagram().data();
            if (echo && bytes.startsWith("TestLogin|")) {
                // Right returns the probe byte for byte; Wrong returns, say, TestLogin|abc as
                // TestLogin|abc0. Thanks to continue, echoed probes never reach the inbox.
                sendRaw(echo_ == Echo::Right ? bytes : bytes + "0");
                continue;
            }
            inbox_.append(bytes);
        }
    }

    QUdpSocket socket_;
    quint16 serverPort_;
    Echo echo_;
    // Datagrams collected by drain in arrival order and taken from the front by receive().
    QList<QByteArray> inbox_;
};

// status stays 0 when no HTTP status was received, as when the wait times out or the connection
// fails.
struct HttpResult {
    int status = 0;
    QByteArray contentType, location, body;
};

HttpResult httpGet(quint16 port, const QUrl& relative, const QByteArray& adminToken = {}) {
    QNetworkAccessManager manager;
    // NoProxy keeps any proxy set in the environment from handling loopback requests.
    manager.setProxy(QNetworkProxy::NoProxy);
    QNetworkRequest request(
        QUrl(QStringLiteral("http://127.0.0.1:%1").arg(port)).resolved(relative));
    // Manual redirects keep the 302 and its Location header for queryAnswer to inspect, instead of
    // fetching the target.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::ManualRedirectPolicy);
    // A null token sends no header at all, while an empty but non-null token sends the header with
    // an empty value. The refused cases in AdminMessageReachesTheSessionInGbk use both.
    if (!adminToken.isNull()) request.setRawHeader("X-Admin-Token", adminToken);
    // Declared after the manager, so the reply is deleted before the manager that created it.
    std::unique_ptr<QNetworkReply> reply(manager.get(request));
    // The spy exists before the isFinished check, so a reply finishing in between still ends the
    // wait.
    QSignalSpy finished(reply.get(), &QNetworkReply::finished);
    if (!reply->isFinished()) finished.wait(kWaitMs);
    HttpResult result;
    result.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    result.contentType = reply->rawHeader("Content-Type");
    result.location = reply->rawHeader("Location");
    result.body = reply->readAll();
    return result;
}

HttpResult httpGet(quint16 port, const QString& pathAndQuery) {
    return httpGet(port, QUrl(pathAndQuery));
}

// Sends a message through /admin/msg with user, title and id as query items, which QUrlQuery
// encodes. Chinese titles therefore reach the service as text. With no token given, the service's
// own adminToken is sent.
HttpResult adminMessage(const Service& service, const QString& account, const QString& title,
                        const QString& number, std::optional<QByteArray> token = std::nullopt) {
    QUrl url(QStringLiteral("/admin/msg"));
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("user"), account);
    query.addQueryItem(QStringLiteral("title"), title);
    query.addQueryItem(QStringLiteral("id"), number);
    url.setQuery(query);
    return httpGet(service.webPort, url, token.value_or(service.adminToken));
}

// Everything the server sends on one raw connection until it closes it.
QByteArray rawExchange(quint16 port, const QByteArray& request) {
    // Returns an empty array when the connect fails, which tests then see as a missing status
    // line.
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, port);
    if (!socket.waitForConnected(kWaitMs)) return {};
    socket.write(request);
    // The server closes the connection after its answer; waiting ends there.
    QByteArray answer;
    // Each read waits only for what remains of this one deadline, so a server that never closes
    // ends the loop after kWaitMs in all.
    const QDeadlineTimer deadline(kWaitMs);
    while (socket.waitForReadyRead(int(deadline.remainingTime()))) answer += socket.readAll();
    // The final readAll picks up any bytes still buffered when the last wait ended because the
    // connection closed.
    return answer + socket.readAll();
}

// Follows a query page's redirect and returns the answer fields, or the single error word.
QStringList queryAnswer(quint16 port, const QString& pathAndQuery, const char* sendPage) {
    // Expects a 302 whose Location parses in strict mode, points at sendPage, and carries the
    // whole answer as its query. An error comes back as a one-element list such as {ErrGpID}.
    const HttpResult result = httpGet(port, pathAndQuery);
    EXPECT_EQ(result.status, 302) << pathAndQuery.toStdString();
    const QUrl location = QUrl::fromEncoded(result.location, QUrl::StrictMode);
    EXPECT_TRUE(location.isValid()) << result.location.toStdString();
    EXPECT_EQ(location.path().toStdString(), sendPage);
    // FullyDecoded turns percent-encoded names back into text before splitting on the field
    // separator.
    return location.query(QUrl::FullyDecoded).split(u'|');
}

class ServiceTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // A probe interval of 60000 ms keeps probes away from the fixture's tests.
        // ServiceProbeTest starts its own service with a short interval.
        service = std::make_unique<Service>(QStringList{"--probe-interval", "60000"});
        ASSERT_TRUE(service->ready()) << service->log().toStdString();
    }
    void TearDown() override {
        // Prints the child's log only when the test has failed.
        if (HasFailure()) std::cerr << "service log:\n" << service->log().toStdString();
    }
    std::unique_ptr<Service> service;
};

TEST_F(ServiceTest, LoginAnswers) {
    const struct {
        QString datagram, answer;
    } cases[] = {
        {login("demo", "demo123"), "LoginOk"},
        {login("张三", "zhang3"), "LoginOk"},
        {login("demo", "wrong"), "Err|Password"},
        {QStringLiteral("Login|demo|%1|10.09").arg(vantorel::Md5Digest("demo123").toLower()),
         "Err|Password"},
        {login("test", "demo123"), "Err|Password"},
        {login("nobody", "demo123"), "Err|Password"},
        {login("locked", "locked123"), "Err|Style"},
        {login("locked", "wrong"), "Err|Password"},
        {login("demo", "demo123", "10.08"), "Err|ErrCode"},
        {login("nobody", "wrong", "10.090"), "Err|ErrCode"},
    };
    // Each case gets a new client, so a late answer cannot be taken for the next case's. The cases
    // show a lower-case digest refused, a wrong password on a locked account reported as a
    // password error rather than Style, and a bad version answered with ErrCode even when account
    // and password are also wrong.
    for (const auto& c : cases) {
        UdpClient client(service->loginPort);
        client.send(c.datagram);
        EXPECT_EQ(client.receive().value_or("(nothing)"), c.answer) << c.datagram.toStdString();
    }
}

TEST_F(ServiceTest, NewerLoginOfTheSameAccountDisplacesTheOlderOne) {
    UdpClient first(service->loginPort), second(service->loginPort);
    first.send(login("test", "test123"));
    ASSERT_EQ(first.receive().value_or(""), "LoginOk");
    second.send(login("test", "test123"));
    ASSERT_EQ(second.receive().value_or(""), "LoginOk");
    EXPECT_EQ(first.receive().value_or(""), "Err|Users");

    // Messages now reach the newer client only.
    EXPECT_EQ(adminMessage(*service, "test", "t", "1").status, 200);
    // A pushed message arrives as Msg|title|id.
    EXPECT_EQ(second.receive().value_or(""), "Msg|t|1");
    UdpClient third(service->loginPort);
    third.send(login("demo", "demo123"));
    ASSERT_EQ(third.receive().value_or(""), "LoginOk");
    // receive() returns the first datagram that is not a probe. If the admin message had also
    // reached the displaced client, it would be read here instead of LoginOk.
    first.send(login("demo", "demo123"));  // a datagram that surely gets an answer
    EXPECT_EQ(first.receive().value_or(""), "LoginOk") << "first got something else before";
}

TEST_F(ServiceTest, AdminMessageReachesTheSessionInGbk) {
    UdpClient client(service->loginPort);
    client.send(login("张三", "zhang3"));
    ASSERT_EQ(client.receive().value_or(""), "LoginOk");

    const HttpResult result = adminMessage(*service, "张三", "开盘提醒", "15");
    EXPECT_EQ(result.status, 200);
    EXPECT_EQ(result.body, "ok");
    EXPECT_EQ(client.receive().value_or(""), "Msg|开盘提醒|15");
    EXPECT_EQ(client.lastRaw, gbk("Msg|开盘提醒|15"));

    // Without the start-up token nobody pushes, not even to a session that exists.
    const QByteArray noHeader, wrongToken = QByteArray(service->adminToken).replace(0, 1, "x");
    // wrongToken replaces the first character of the real token, giving the right length but the
    // wrong value. noHeader is null, so no header is sent, unlike the empty-string case. A case
    // without a token sends the real one and is refused for its content.
    const struct {
        QString account, title, number;
        int status;
        std::optional<QByteArray> token;
    } refused[] = {
        {"张三", "开盘提醒", "15", 403, noHeader},
        {"张三", "开盘提醒", "15", 403, QByteArray("")},
        {"张三", "开盘提醒", "15", 403, wrongToken},
        {"张三", "开盘提醒", "15", 403, service->adminToken + "0"},
        {"demo", "开盘提醒", "15", 404, {}},  // not logged in
        {"张三", "a|b", "15", 400, {}},       // would add a field
        {"张三", "提醒", "x1", 400, {}},
        {"张三", "", "15", 400, {}},
        {"张三", "😀", "15", 400, {}},  // not in GBK
    };
    // Only statuses are checked here. The login after the loop confirms that no Msg datagram
    // reached the client, because receive() would return it before LoginOk.
    for (const auto& r : refused) {
        EXPECT_EQ(adminMessage(*service, r.account, r.title, r.number, r.token).status, r.status)
            << r.title.toStdString() << " " << r.token.value_or("(token)").toStdString();
    }
    client.send(login("张三", "zhang3"));  // nothing refused was sent before this answer
    EXPECT_EQ(client.receive().value_or(""), "LoginOk");
}

TEST_F(ServiceTest, MalformedDatagramFloodIsIgnored) {
    // The junk covers empty, short, extra-field, wrongly cased, non-GBK and truncated datagrams.
    // The last one passes its length of 13 so the embedded NUL and the bytes after it are kept.
    const QByteArray junk[] = {
        QByteArray(),
        "Login",
        "Login|demo",
        "Login|demo|" + vantorel::Md5Digest("demo123").toLatin1(),
        "Login|demo|x|10.09|extra",
        "LOGIN|demo|x|10.09",
        "TestLogin|",
        "TestLogin|123",
        "Hello|world",
        "|||",
        "\xff\xfe\x81",        // not GBK
        "Login|\x81|x|10.09",  // truncated GBK character
        QByteArray("Login|\0demo|x", 13),
    };
    UdpClient client(service->loginPort);
    for (int round = 0; round < 100; ++round) {
        for (const QByteArray& datagram : junk) client.sendRaw(datagram);
    }
    client.sendRaw(QByteArray(65507, 'A'));  // the largest datagram there is
    // The flood may overflow the socket buffer, and UDP may drop the login with it.
    std::optional<QString> answer;
    // Up to five logins with a one-second wait each. Probes are not skipped, so any datagram ends
    // the loop and the check below demands LoginOk.
    for (int attempt = 0; attempt < 5 && !answer; ++attempt) {
        client.send(login("demo", "demo123"));
        answer = client.receive(true, 1000);
    }
    EXPECT_EQ(answer.value_or("(nothing)"), "LoginOk");
    // The process must still be running after the flood.
    EXPECT_EQ(service->process().state(), QProcess::Running);
}

TEST(ServiceProbeTest, ClientsThatDoNotEchoTheLatestProbeAreForgotten) {
    // With probes every 150 ms and 3 misses allowed, silent and wrongToken are dropped while
    // echoing, which returns every probe unchanged, keeps its session.
    Service service({"--probe-interval", "150", "--probe-misses", "3"});
    ASSERT_TRUE(service.ready()) << service.log().toStdString();

    UdpClient echoing(service.loginPort, UdpClient::Echo::Right), silent(service.loginPort),
        wrongToken(service.loginPort, UdpClient::Echo::Wrong);
    echoing.send(login("demo", "demo123"));
    silent.send(login("test", "test123"));
    wrongToken.send(login("张三", "zhang3"));
    ASSERT_EQ(echoing.receive().value_or(""), "LoginOk");
    ASSERT_EQ(silent.receive().value_or(""), "LoginOk");
    ASSERT_EQ(wrongToken.receive().value_or(""), "LoginOk");

    // silent never answers, so its first probe can be read and checked: TestLogin| followed by one
    // run of word characters.
    const QString probe = silent.receive(true).value_or("");
    EXPECT_TRUE(QRegularExpression("^TestLogin\\|\\w+$").match(probe).hasMatch())
        << probe.toStdString();
    // The service logs a session line for each forgotten account.
    EXPECT_TRUE(service.waitForOutput("session test ", true));
    EXPECT_TRUE(service.waitForOutput("session 张三 ", true));
    // Forgotten accounts get 404, like accounts that never logged in, while demo's session still
    // takes a message.
    EXPECT_EQ(adminMessage(service, "test", "t", "1").status, 404);
    EXPECT_EQ(adminMessage(service, "张三", "t", "1").status, 404);
    EXPECT_EQ(adminMessage(service, "demo", "t", "1").status, 200);
    EXPECT_EQ(echoing.receive().value_or(""), "Msg|t|1");
    // The absence of a session line for demo shows the echoing client was never dropped.
    EXPECT_FALSE(service.log().contains("session demo ")) << service.log().toStdString();
}

// Every page, the 404 included, must answer with its status, the stated content type and a
// non-empty body.
TEST_F(ServiceTest, PagesAnswerWithTheirContentType) {
    const QByteArray htmlType = "text/html; charset=utf-8";
    const struct {
        QString path;
        int status;
        QByteArray type;
    } cases[] = {
        {"/", 200, htmlType},
        {"/ad.asp", 200, htmlType},
        {"/WebSet.asp?MsgID=15", 200, htmlType},
        {"/WebSet.asp?MsgID=oops", 200, htmlType},
        {"/Question.asp", 200, htmlType},
        {"/Computer.asp", 200, htmlType},
        {"/Reg.asp", 200, htmlType},
        {"/BusinessRePass.asp", 200, htmlType},
        {"/SendG?x", 200, htmlType},
        {"/SendD", 200, htmlType},
        {"/Quorvex.exe", 200, "application/octet-stream"},
        {"/missing.asp", 404, htmlType},
    };
    for (const auto& c : cases) {
        const HttpResult result = httpGet(service->webPort, c.path);
        EXPECT_EQ(result.status, c.status) << c.path.toStdString();
        EXPECT_EQ(result.contentType, c.type) << c.path.toStdString();
        EXPECT_FALSE(result.body.isEmpty()) << c.path.toStdString();
    }
    // The message page shows the text of its number, and something for unknown numbers.
    const QByteArray fifteen = httpGet(service->webPort, QString("/WebSet.asp?MsgID=15")).body;
    const QByteArray unknown = httpGet(service->webPort, QString("/WebSet.asp?MsgID=9999")).body;
    // Message 15 and the unknown 9999 must yield different pages.
    EXPECT_NE(fifteen, unknown);
    // The ad page, decoded as UTF-8, must contain at least one character in U+4E00 to U+9FFF.
    EXPECT_TRUE(QString::fromUtf8(httpGet(service->webPort, QString("/ad.asp")).body)
                    .contains(QRegularExpression("[\\x{4e00}-\\x{9fff}]")));
}

TEST_F(ServiceTest, StockQueryRedirectsWithTheAnswer) {
    // A stock answer has nine fields: name, date, time, five prices with two decimals, and a text
    // with <br><br>. Fields 3, 5 and 6 are pressure, current and support. Fields 4 and 7 are
    // percentage distances from current: pressure 11.00 with current 10.00 gives 10.00.
    const QRegularExpression price("^\\d+\\.\\d\\d$");
    const struct {
        QString code, name;
    } stocks[] = {{"sh600519", "贵州茅台"}, {"SZ000001", "平安银行"}};
    // The codes are given in lower and upper case, and both must resolve.
    for (const auto& s : stocks) {
        const QString path = "/RequestGpInfo.asp?GpID=" + s.code + "&UserID=demo&PgRun=3";
        const QStringList f = queryAnswer(service->webPort, path, "/SendG");
        ASSERT_EQ(f.size(), 9) << f.join('|').toStdString();
        EXPECT_EQ(f[0], s.name);
        EXPECT_TRUE(QRegularExpression("^\\d{4}-\\d\\d-\\d\\d$").match(f[1]).hasMatch())
            << f[1].toStdString();
        EXPECT_TRUE(QRegularExpression("^\\d\\d:\\d\\d:\\d\\d$").match(f[2]).hasMatch())
            << f[2].toStdString();
        // The 0.011 tolerance in the percentage checks allows for each value being rounded to two
        // decimals.
        for (int i : {3, 4, 5, 6, 7}) {
            EXPECT_TRUE(price.match(f[i]).hasMatch()) << i << ": " << f[i].toStdString();
        }
        const double pressure = f[3].toDouble(), current = f[5].toDouble(),
                     support = f[6].toDouble();
        EXPECT_GT(pressure, current);
        EXPECT_GT(current, support);
        // A second query for the same code must repeat fields 3 to 7, mid(3, 5), so the levels
        // cannot depend on the time of the query.
        EXPECT_NEAR(f[4].toDouble(), (pressure - current) / current * 100, 0.011);
        EXPECT_NEAR(f[7].toDouble(), (current - support) / current * 100, 0.011);
        EXPECT_TRUE(f[8].contains("<br><br>"));
        // The levels depend on the code only.
        EXPECT_EQ(queryAnswer(service->webPort, path, "/SendG").mid(3, 5), f.mid(3, 5));
    }

    // A suspended stock keeps its levels but leaves field 4 empty.
    const QStringList suspended = queryAnswer(
        service->webPort, "/RequestGpInfo.asp?GpID=sh600004&UserID=demo&PgRun=1", "/SendG");
    ASSERT_EQ(suspended.size(), 9);
    EXPECT_EQ(suspended[0], "白云机场");
    // Only the percentage beside the pressure level is missing; the levels are still there.
    EXPECT_TRUE(suspended[4].isEmpty());
    for (int i : {3, 5, 6, 7}) {
        EXPECT_TRUE(price.match(suspended[i]).hasMatch())
            << i << ": " << suspended[i].toStdString();
    }
    EXPECT_GT(suspended[3].toDouble(), suspended[5].toDouble());

    // A missing GpID is answered like an empty or unknown one, with ErrGpID alone.
    const struct {
        QString query, answer;
    } errors[] = {
        {"GpID=sh999999&UserID=demo&PgRun=1", "ErrGpID"},
        {"GpID=&UserID=demo&PgRun=1", "ErrGpID"},
        {"UserID=demo", "ErrGpID"},
        {"GpID=sh600036&UserID=demo&PgRun=1", "ErrGpMoney"},
    };
    for (const auto& e : errors) {
        EXPECT_EQ(queryAnswer(service->webPort, "/RequestGpInfo.asp?" + e.query, "/SendG"),
                  QStringList{e.answer})
            << e.query.toStdString();
    }
}

TEST_F(ServiceTest, IndexQueryRedirectsWithEightFields) {
    const struct {
        QString daPan, name;
        // wideRange: support 3000 and pressure 3400 give 400 / 3000, about 13.3%, which counts as
        // wide.
        bool wideRange;  // (pressure - support) / support above 12%
    } cases[] = {{"s_sh000001", "上证指数", true}, {"s_sh000002", "深证成指", false}};
    for (const auto& c : cases) {
        const QStringList f =
            queryAnswer(service->webPort,
                        "/RequestDaPan.asp?DaPan=" + c.daPan + "&UserID=demo&PgRun=2", "/SendD");
        ASSERT_EQ(f.size(), 8) << f.join('|').toStdString();
        EXPECT_EQ(f[0], c.name);
        const double pressure = f[3].toDouble(), current = f[5].toDouble(),
                     support = f[6].toDouble();
        EXPECT_GT(pressure, current);
        EXPECT_GT(current, support);
        // Index answers keep pressure, current and support at fields 3, 5 and 6, as stock answers
        // do.
        EXPECT_EQ((pressure - support) / support > 0.12, c.wideRange) << c.daPan.toStdString();
    }
    // An unknown index answers ErrGpID even without UserID and PgRun.
    EXPECT_EQ(queryAnswer(service->webPort, "/RequestDaPan.asp?DaPan=s_sh999999", "/SendD"),
              QStringList{"ErrGpID"});
}

TEST_F(ServiceTest, ErrorAnswersArriveWholeBeforeTheConnectionCloses) {
    const QByteArray bigBody(256 * 1024, 'x');
    // Each request must get a status line starting with the given code, and a body exactly as long
    // as its Content-Length, before the server closes. The cases include a 64 KB target (414), a
    // 64 KB header (431), HTTP/1.0 answered as HTTP/1.1, and an absolute-form target.
    const struct {
        QByteArray request, statusLine;
    } cases[] = {
        {"GET nothing HTTP/1.1\r\n\r\n", "HTTP/1.1 400 "},
        {"GET / HTTP/1.1\r\nno colon here\r\n\r\n", "HTTP/1.1 400 "},
        {"GET / HTTP/1.1 extra\r\n\r\n", "HTTP/1.1 400 "},
        {"POST /ad.asp HTTP/1.1\r\nContent-Length: 0\r\n\r\n", "HTTP/1.1 405 "},
        // The body is never read: the answer must still come through, not a reset.
        {"POST /ad.asp HTTP/1.1\r\nContent-Length: " + QByteArray::number(bigBody.size()) +
             "\r\n\r\n" + bigBody,
         "HTTP/1.1 405 "},
        {"GET /" + QByteArray(64 * 1024, 'a'), "HTTP/1.1 414 "},
        {"GET / HTTP/1.1\r\nX: " + QByteArray(64 * 1024, 'b') + "\r\n\r\n", "HTTP/1.1 431 "},
        {"GET /ad.asp HTTP/3.0\r\n\r\n", "HTTP/1.1 505 "},
        {"GET /ad.asp HTTP/1.0\r\n\r\n", "HTTP/1.1 200 "},
        {"GET http://127.0.0.1/ad.asp HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n", "HTTP/1.1 200 "},
        // Not a request line at all: closed without an answer.
        {"hello\r\n\r\n", ""},
    };
    // Five rounds, so answers keep arriving whole after many connections have been opened and
    // closed.
    for (int round = 0; round < 5; ++round) {
        for (const auto& c : cases) {
            const QByteArray answer = rawExchange(service->webPort, c.request);
            EXPECT_TRUE(answer.startsWith(c.statusLine)) << c.request.left(40).toStdString();
            // left(headEnd + 2) keeps the CRLF of the last header line, so a pattern with CRLF on
            // both sides can match even the final header.
            const qsizetype headEnd = answer.indexOf("\r\n\r\n");
            const QRegularExpression length("\r\nContent-Length: (\\d+)\r\n",
                                            QRegularExpression::CaseInsensitiveOption);
            const auto match = length.match(QString::fromLatin1(answer.left(headEnd + 2)));
            if (c.statusLine.isEmpty()) {
                EXPECT_TRUE(answer.isEmpty()) << answer.left(80).toStdString();
                continue;
            }
            ASSERT_TRUE(match.hasMatch()) << answer.left(200).toStdString();
            // The body is everything after the blank line: 150 bytes with the head ending at 100
            // leave 150 - 100 - 4 = 46.
            EXPECT_EQ(answer.size() - headEnd - 4, match.captured(1).toLongLong())
                << c.request.left(40).toStdString();
        }
    }
}

// %1, %2 and %3 in the target must appear in the log exactly as sent, and the request is answered
// with 404.
TEST_F(ServiceTest, RequestTextIsNeverALogFormat) {
    EXPECT_EQ(rawExchange(service->webPort, "GET /%1%2?a=%3 HTTP/1.1\r\n\r\n").left(12),
              "HTTP/1.1 404");
    EXPECT_TRUE(service->waitForOutput(" GET /%1%2?a=%3 -> 404", true));
}

// Connections that never finish their request head, some of them trickling, do not keep the
// service from answering everybody else.
TEST_F(ServiceTest, AnswersWhileTwoHundredConnectionsAreSlow) {
    // Two hundred connections each send a request head without its closing blank line and stay
    // open.
    std::vector<std::unique_ptr<QTcpSocket>> slow;
    for (int i = 0; i < 200; ++i) {
        auto socket = std::make_unique<QTcpSocket>();
        socket->connectToHost(QHostAddress::LocalHost, service->webPort);
        ASSERT_TRUE(socket->waitForConnected(kWaitMs)) << i;
        // The head stops after one header line, so the service keeps waiting for more.
        socket->write("GET /ad.asp HTTP/1.1\r\nHost: x\r\n");
        socket->flush();
        slow.push_back(std::move(socket));
    }
    for (int round = 0; round < 3; ++round) {
        // round % 2 picks the even sockets in rounds 0 and 2 and the odd ones in round 1, so half
        // of them trickle one byte each round.
        for (size_t i = round % 2; i < slow.size(); i += 2) {
            slow[i]->write("X");
            slow[i]->flush();
        }
        // Between the trickles, twenty ordinary requests must each be answered.
        for (int i = 0; i < 10; ++i) {
            EXPECT_EQ(httpGet(service->webPort, QString("/ad.asp")).status, 200) << round << i;
            // The stock query without UserID still redirects, as the 302 shows.
            EXPECT_EQ(httpGet(service->webPort, QString("/RequestGpInfo.asp?GpID=sh600519")).status,
                      302)
                << round << i;
        }
    }
    for (const auto& socket : slow) {
        EXPECT_EQ(socket->state(), QAbstractSocket::ConnectedState) << "the head is not late yet";
    }
}

// Runs the executable directly. It must print the digest of abc in upper case plus a newline and
// exit with 0.
TEST(ServiceCommandLineTest, DigestOptionPrintsTheUpperCaseDigest) {
    QProcess process;
    process.start(VANTOREL_BIN_DIR "/vantorel-service", {"--digest", "abc"});
    ASSERT_TRUE(process.waitForFinished(kWaitMs));
    EXPECT_EQ(process.exitCode(), 0);
    EXPECT_EQ(process.readAllStandardOutput(), "900150983CD24FB0D6963F7D28E17F72\n");
}

// A second service given the first one's login port, and then its web port, must exit with 1,
// print no READY and report cannot listen.
TEST(ServiceCommandLineTest, RefusesToStartWhenAPortIsTaken) {
    Service first;
    ASSERT_TRUE(first.ready());
    for (const QStringList& ports : {QStringList{"--login-port", QString::number(first.loginPort)},
                                     QStringList{"--web-port", QString::number(first.webPort)}}) {
        QProcess second;
        // stdin comes from the null device rather than being left open to the test.
        second.setStandardInputFile(QProcess::nullDevice());
        // Port 0 for the other port, so only the taken port can make the start fail.
        second.start(VANTOREL_BIN_DIR "/vantorel-service",
                     QStringList{"--login-port", "0", "--web-port", "0"} + ports);
        ASSERT_TRUE(second.waitForFinished(kWaitMs)) << ports.join(' ').toStdString();
        EXPECT_EQ(second.exitCode(), 1);
        EXPECT_FALSE(second.readAllStandardOutput().contains("READY"));
        EXPECT_TRUE(second.readAllStandardError().contains("cannot listen"));
    }
}

// The comment and the empty line give no warning, and the trailing CRs are accepted. The seven
// warnings come from the bad digest, the missing status, frozen, the empty name, the lower-case
// digest, the name GBK cannot carry and the repeated alpha. Only alpha loads, hence 1 accounts.
TEST(ServiceCommandLineTest, BrokenAccountLinesAreSkippedWithAWarning) {
    QTemporaryFile accounts;
    ASSERT_TRUE(accounts.open());
    const QByteArray digest = vantorel::Md5Digest("pw").toLatin1();
    const QByteArrayList lines = {
        "\xEF\xBB\xBF# comment\r",
        "",
        "alpha|" + digest + "|active\r",
        "beta|XYZ|active",
        "gamma|" + digest,
        "delta|" + digest + "|frozen",
        "|" + digest + "|active",
        "eps|" + digest.toLower() + "|active",
        "\xF0\x9F\x98\x80|" + digest + "|active",  // an account name GBK cannot carry
        "alpha|" + vantorel::Md5Digest("other").toLatin1() + "|active",
    };
    // Lines are joined with LF only, so the CRs in the list are the only carriage returns in the
    // file.
    accounts.write(lines.join('\n'));
    accounts.close();

    Service service({"--accounts", accounts.fileName()});
    ASSERT_TRUE(service.ready()) << service.log().toStdString();
    // Waits for the load summary before counting warnings, so all of them are in the log.
    ASSERT_TRUE(service.waitForOutput("1 accounts", true)) << service.log().toStdString();
    // Exactly seven: neither the comment nor the empty line may warn.
    EXPECT_EQ(service.log().count("warning: "), 7) << service.log().toStdString();
    const struct {
        QString datagram, answer;
    } cases[] = {
        {login("alpha", "pw"), "LoginOk"},
        {login("alpha", "other"), "Err|Password"},  // the first line of a duplicate stays
        {login("gamma", "pw"), "Err|Password"},
        {login("delta", "pw"), "Err|Password"},
        {login("eps", "pw"), "Err|Password"},
    };
    for (const auto& c : cases) {
        UdpClient client(service.loginPort);
        client.send(c.datagram);
        EXPECT_EQ(client.receive().value_or("(nothing)"), c.answer) << c.datagram.toStdString();
    }
}

// Operator commands go to the running service on its stdin, and their replies are read from its
// log.
TEST(ServiceCommandLineTest, OperatorCommandsOnStdin) {
    Service service(QStringList{}, true);
    ASSERT_TRUE(service.ready()) << service.log().toStdString();
    UdpClient client(service.loginPort);
    client.send(login("demo", "demo123"));
    ASSERT_EQ(client.receive().value_or(""), "LoginOk");

    // msg takes the account, then the last word as the id and the words between as the title,
    // spaces kept: msg demo 收盘 提醒 7 sends Msg|收盘 提醒|7.
    service.process().write("msg demo 收盘 提醒 7\n");
    EXPECT_EQ(client.receive().value_or(""), "Msg|收盘 提醒|7");
    // list prints each session as its account and address.
    service.process().write("list\n");
    EXPECT_TRUE(service.waitForOutput("demo 127.0.0.1:", false));
    // An unknown command prints the list of commands.
    service.process().write("bogus\n");
    EXPECT_TRUE(service.waitForOutput("commands:", false));
    // kick sends Err|Users to the client and removes the session, so the admin push below gets
    // 404.
    service.process().write("kick demo\n");
    EXPECT_EQ(client.receive().value_or(""), "Err|Users");
    EXPECT_TRUE(service.waitForOutput("kicked demo", false));
    EXPECT_EQ(adminMessage(service, "demo", "t", "1").status, 404);

    // The end of stdin ends the console, not the service.
    service.process().closeWriteChannel();
    // A new login is still answered after stdin closes, and the process is still running.
    client.send(login("demo", "demo123"));
    EXPECT_EQ(client.receive().value_or(""), "LoginOk");
    EXPECT_EQ(service.process().state(), QProcess::Running);
}

}  // namespace
