// The real client against the real service on the roads the service decides: the answers of the
// stock query and the liveness probes.

#include "ClientDriver.h"

#include <gtest/gtest.h>

using namespace vantorel;
using vantorel::test::Client;
using vantorel::test::ServiceProcess;

namespace {

constexpr int kWaitMs = 5000;

// Runs the event loop until `done` holds. QTRY_* would report a failure to QTest, which gtest
// never hears of, and return from the test as if it had passed.
template <typename Done>
bool waitUntil(Done done, int timeoutMs = kWaitMs) {
    return QTest::qWaitFor(done, timeoutMs);
}

// The shipped stock list without one code, so the client can ask for a stock the service does
// not know.
QString stockListWithout(const QTemporaryDir& dir, const QByteArray& code) {
    QFile in(QStringLiteral(VANTOREL_SOURCE_DIR "/data/stocks.csv"));
    QFile out(dir.filePath("stocks.csv"));
    if (!in.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly)) return {};
    for (const QByteArray& line : in.readAll().split('\n')) {
        if (!line.startsWith(code + ',')) out.write(line + '\n');
    }
    return out.fileName();
}

}  // namespace

TEST(ServiceRoad, QueryErrorsShowTheirMessagesAndAGoodQueryStillFillsTheResult) {
    QTemporaryDir data;
    const QString stocks = stockListWithout(data, "sz000002");
    ASSERT_FALSE(stocks.isEmpty());
    ServiceProcess service({"--stocks", stocks});
    ASSERT_TRUE(service.ready()) << service.log().toStdString();
    Client client(service);
    client.login("demo", "demo123");
    ASSERT_TRUE(waitUntil([&] { return client.shows("Frame_Search"); }));

    const struct {
        const char* code;
        const char* message;
    } errors[] = {
        {"sz000002", "没有找到匹配的信息"},    // in the client's list, unknown to the service
        {"sh600036", "股票停盘或服务器忙碌"},  // the account's allowance is used up
        {"sz000858", "股票停盘或服务器忙碌"},
        {"sh600004", "当前股票处于停盘中"},  // a level without its percentage
        {"sz000063", "当前股票处于停盘中"},
    };
    for (const auto& e : errors) {
        client.query(QString::fromLatin1(e.code));
        ASSERT_TRUE(client.shows("SearchClose_Bot")) << e.code << ": no query went out";
        const QString message = QString::fromUtf8(e.message);
        EXPECT_TRUE(waitUntil([&] { return client.text("Login_Txt") == message; }))
            << e.code << " shows " << client.text("Login_Txt").toStdString();
        EXPECT_TRUE(client.shows("Login_Txt")) << e.code;
        EXPECT_FALSE(client.shows("Frame_results")) << e.code;
        EXPECT_EQ(client.text("SearchGp_Name"), QStringLiteral("暂无数据")) << e.code;
        QTest::mouseClick(client.widget("SearchClose_Bot"), Qt::LeftButton);
        ASSERT_TRUE(client.shows("Frame_Search")) << e.code;
    }

    client.query(QStringLiteral("sh600519"));
    ASSERT_TRUE(waitUntil([&] { return client.shows("Frame_results"); }))
        << client.text("Login_Txt").toStdString();
    EXPECT_EQ(client.text("SearchGp_Name"), QStringLiteral("贵州茅台"));
    EXPECT_EQ(client.text("SearchGp_ID"), QStringLiteral("SH600519"));
    EXPECT_TRUE(client.text("SearchGp_UpMoney").startsWith("RMB: "));
    EXPECT_TRUE(client.text("SearchGp_UpNum").endsWith("%"));
    EXPECT_GT(client.text("SearchGp_UpNum").size(), 1);
}

TEST(ServiceRoad, TheClientAnswersProbesAndIsForgottenWhenItStops) {
    // Short rounds, but five misses in a row (two seconds) before the session ends: the first
    // seconds after a login keep the client's thread busy with its web views.
    ServiceProcess service({"--probe-interval", "400", "--probe-misses", "5"}, true);
    ASSERT_TRUE(service.ready()) << service.log().toStdString();
    auto client = std::make_unique<Client>(service);
    client->login("demo", "demo123");
    ASSERT_TRUE(waitUntil([&] { return client->shows("Frame_Search"); }));

    // Eight answered rounds are well past the five that would end a silent session.
    const auto echoes = [&] { return service.log().count(QStringLiteral(" <- TestLogin|")); };
    EXPECT_TRUE(waitUntil([&] { return echoes() >= 8; }, 20000)) << service.log().toStdString();
    service.process().write("list\n");
    EXPECT_TRUE(service.waitForOutput(QStringLiteral("demo 127.0.0.1:"), false));
    EXPECT_FALSE(service.log().contains(QStringLiteral("forgotten")))
        << service.log().toStdString();
    EXPECT_TRUE(client->shows("Frame_Search"));

    client.reset();  // its socket closes; the probes go nowhere
    EXPECT_TRUE(service.waitForOutput(QStringLiteral("session demo 127.0.0.1:"), true))
        << service.log().toStdString();
    EXPECT_TRUE(service.log().contains(QStringLiteral("forgotten after 5 unanswered probes")));
    service.process().write("list\n");
    EXPECT_TRUE(service.waitForOutput(QStringLiteral("0 session(s)"), false));
}
