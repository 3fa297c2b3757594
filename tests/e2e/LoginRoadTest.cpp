// The real client (models, views, UDP, SQLite, hidden browser) against the real service on
// loopback, driven through its widgets.

#include "ClientDriver.h"

#include "platform/qt/Application.h"
#include "platform/qt/FormView.h"
#include "platform/qt/Shell.h"
#include "platform/qt/SqliteDatabase.h"
#include "ui/message/FormMessage.h"

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTemporaryDir>
#include <QTest>
#include <QUdpSocket>
#include <QUrlQuery>

#include <gtest/gtest.h>

using namespace vantorel;
using vantorel::test::Client;
using vantorel::test::ServiceProcess;
using vantorel::test::typeText;

// Ticking the auto-login box before logging in is what the database checks at the end rely on: the
// row read back must record autoLogin as "Yes" and keep the account and its stored password value.
TEST(LoginRoad, GoodLoginReachesTheSearchPageAndIsSaved) {
    ServiceProcess service;
    ASSERT_TRUE(service.ready());
    Client client(service);
    QTest::mouseClick(client.widget("Chk_AutoLogin"), Qt::LeftButton);
    client.login("demo", "demo123");
    // Right after login the client may still show the login page's close button or already show
    // the search frame, so either passes here; only the wait below insists on the search frame.
    EXPECT_TRUE(client.shows("LoginClose_Bot") || client.shows("Frame_Search"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return client.shows("Frame_Search"); }, 5000));
    EXPECT_EQ(client.form().ctl("Info_UserName").text(), "帐号: demo");
    EXPECT_TRUE(client.form().shared.TempLoginOk);

    // A separate database handle opens the folder the client used, so these checks read what was
    // written to disk rather than what the form holds in memory.
    qt::SqliteDatabase db;
    ASSERT_TRUE(db.open(client.dir.path()));
    const auto row = db.readSystem();
    ASSERT_TRUE(row.has_value());
    EXPECT_EQ(row->autoLogin, "Yes");
    EXPECT_EQ(row->userName.value_or(""), "demo");
    EXPECT_EQ(row->passWord.value_or(""), "629FCAA26BBF4493BC58865E195D40F1");
}

TEST(LoginRoad, ASavedLoginComesBackAndTheServiceTakesItsDigest) {
    ServiceProcess service;
    ASSERT_TRUE(service.ready());
    QTemporaryDir folder;
    const QString digest = QStringLiteral("629FCAA26BBF4493BC58865E195D40F1");  // of "demo123"
    {
        // Both clients are built on the same folder, so the second one starts from whatever the
        // first saved there.
        Client first(service, 0, folder.path());
        QTest::mouseClick(first.widget("Chk_AutoLogin"), Qt::LeftButton);
        first.login("demo", "demo123");
        ASSERT_TRUE(QTest::qWaitFor([&] { return first.shows("Frame_Search"); }, 5000));
        // Closing through the window's own button should count exactly one exit; the end of the
        // scope then destroys the first client before the second starts.
        QTest::mouseClick(first.widget("Bot_Close"), Qt::LeftButton);
        EXPECT_EQ(first.exit.exits, 1);
    }  // the process has ended: its window, link and database are gone

    Client second(service, 0, folder.path());
    auto* account = qobject_cast<QLineEdit*>(second.widget("UserName_Txt"));
    auto* password = qobject_cast<QLineEdit*>(second.widget("PassWord_Txt"));
    auto* tick = qobject_cast<QCheckBox*>(second.widget("Chk_AutoLogin"));
    ASSERT_TRUE(account && password && tick);
    EXPECT_EQ(account->text(), "demo");
    // The password box holds the saved value itself, not the typed password, and masks it with one
    // asterisk for each of its 32 characters.
    EXPECT_EQ(password->text(), digest);
    EXPECT_EQ(password->displayText(), QString(32, u'*'));
    EXPECT_TRUE(tick->isChecked());

    password->setFocus();
    // Return in the password box starts the login with the restored values, without anything being
    // typed.
    QTest::keyClick(password, Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return second.shows("Frame_Search"); }, 5000));
    // Both starts sent the same request: the stored digest went out as it was saved.
    const QString request = "<- Login|demo|" + digest + "|10.09";
    // The same request line must appear twice in the service log: once from the first client's
    // typed password and once from the second client's restored value.
    EXPECT_TRUE(service.waitForOutput(request, true));
    EXPECT_EQ(service.log().count(request), 2) << service.log().toStdString();

    qt::SqliteDatabase db;
    ASSERT_TRUE(db.open(folder.path()));
    // value_or(SystemRow{}) avoids dereferencing an empty result; a missing row then fails as an
    // empty password instead of crashing the test.
    EXPECT_EQ(db.readSystem().value_or(SystemRow{}).passWord.value_or(""), digest);
}

TEST(LoginRoad, WrongPasswordAndLockedAccountShowTheirMessages) {
    ServiceProcess service;
    ASSERT_TRUE(service.ready());
    // Each case pairs an account with the status text it should produce; "locked" is given its own
    // password, and the other account gets "wrong".
    const std::pair<const char*, const char*> cases[] = {{"demo", "帐户与密码错误，请重试"},
                                                         {"locked", "账户状态异常，请联系销售商"}};
    for (auto [account, message] : cases) {
        Client client(service);
        client.login(account, account == QStringLiteral("locked") ? "locked123" : "wrong");
        (void)QTest::qWaitFor([&] { return client.status() == QString::fromUtf8(message); }, 5000);
        EXPECT_EQ(client.status(), QString::fromUtf8(message));
        EXPECT_TRUE(client.shows("LoginClose_Bot"));
        // After a refused login the PlayFlash timer must not be left running.
        EXPECT_FALSE(client.form().timer("PlayFlash").enabled());
    }
}

TEST(LoginRoad, NoServerTimesOutAfterFiveSeconds) {
    ServiceProcess service;  // for the web pages only
    ASSERT_TRUE(service.ready());
    // Binding to port 0 lets the system pick a free local port; nothing ever reads from it, so the
    // client's requests go unanswered.
    QUdpSocket silent;  // a bound port that never answers
    ASSERT_TRUE(silent.bind(QHostAddress::LocalHost, 0));
    Client client(service, silent.localPort());
    QElapsedTimer waited;
    waited.start();
    client.login("demo", "demo123");
    (void)QTest::qWaitFor([&] { return client.status() == QStringLiteral("连接超时，请重试。"); },
                          8000);
    EXPECT_EQ(client.status(), QStringLiteral("连接超时，请重试。"));
    // 4900 rather than 5000 leaves a little slack for timer granularity, while the 8000 ms wait
    // above leaves room on the other side.
    EXPECT_GE(waited.elapsed(), 4900);
    EXPECT_TRUE(client.shows("LoginClose_Bot"));
}

TEST(LoginRoad, ASecondLoginTakesTheFirstBackAndMessagesArrive) {
    ServiceProcess service;
    ASSERT_TRUE(service.ready());
    Client first(service);
    first.login("demo", "demo123");
    ASSERT_TRUE(QTest::qWaitFor([&] { return first.shows("Frame_Search"); }, 5000));

    QNetworkAccessManager http;
    // push calls the service's admin message endpoint with the admin token header and returns the
    // HTTP status, or -1 if no reply finishes within 5 s.
    auto push = [&](const QString& user) {
        QUrl url(service.webBase() + "/admin/msg");
        QUrlQuery q;
        q.addQueryItem("user", user);
        q.addQueryItem("title", "系统通知");
        q.addQueryItem("id", "15");
        url.setQuery(q);
        QNetworkRequest request(url);
        request.setRawHeader("X-Admin-Token", service.adminToken);
        // The unique_ptr deletes the reply on both return paths.
        std::unique_ptr<QNetworkReply> reply(http.get(request));
        if (!QTest::qWaitFor([&] { return reply->isFinished(); }, 5000)) return -1;
        return reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    };
    EXPECT_EQ(push("demo"), 200);
    // The message window appears only after the pushed message arrives, so the test waits for it,
    // then checks both the form model and the visible Qt view the shell made for it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return first.form().messageWindow() != nullptr; }, 5000));
    FormMessage* message = first.form().messageWindow();
    EXPECT_EQ(message->ctl("NewsBt").text(), "系统通知");
    EXPECT_TRUE(message->visible);
    ASSERT_NE(first.app->shell().view(*message), nullptr);
    EXPECT_TRUE(first.app->shell().view(*message)->isVisible());

    // A second client logs into the same account; the first should be sent back to the login page
    // with its status set and its timer stopped.
    Client second(service);
    second.login("demo", "demo123");
    ASSERT_TRUE(QTest::qWaitFor([&] { return second.shows("Frame_Search"); }, 5000));
    (void)QTest::qWaitFor([&] { return first.status() == QStringLiteral("有另一用户在异地登录"); },
                          5000);
    EXPECT_EQ(first.status(), QStringLiteral("有另一用户在异地登录"));
    EXPECT_TRUE(first.shows("LoginClose_Bot"));
    EXPECT_FALSE(first.shows("Frame_Search"));
    EXPECT_FALSE(first.form().timer("PlayFlash").enabled());
}

TEST(LoginRoad, SearchAndQueryFillTheResultPage) {
    ServiceProcess service;
    ASSERT_TRUE(service.ready());
    Client client(service);
    client.login("张三", "zhang3");
    ASSERT_TRUE(QTest::qWaitFor([&] { return client.shows("Frame_Search"); }, 5000));
    QWidget* box = client.widget("SearchForm_Text");
    QTest::mouseClick(box, Qt::LeftButton);
    box->setFocus();
    // Typing into the search box fills the table with matches as it goes, with no Return needed;
    // row 1 is the first match.
    typeText(box, "茅台");
    ASSERT_GE(client.form().table().rowCount(), 1);
    EXPECT_EQ(client.form().ctl("GpName", 1).text(), "贵州茅台");
    // Down selects the first row and Return copies its code into the box; the second Return then
    // runs the query and switches to the results frame.
    QTest::keyClick(box, Qt::Key_Down);
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_EQ(client.form().ctl("SearchForm_Text").text(), "sh600519");
    QTest::keyClick(box, Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return client.shows("Frame_results"); }, 5000));
    EXPECT_EQ(client.form().ctl("SearchGp_Name").text(), "贵州茅台");
    EXPECT_EQ(client.form().ctl("SearchGp_ID").text(), "SH600519");
    EXPECT_TRUE(client.form().ctl("SearchGp_UpMoney").text().startsWith("RMB: "));
    EXPECT_TRUE(client.form().ctl("SearchGp_Info").text().startsWith("　　"));

    QTest::mouseClick(client.widget("ToolsTree_Bot", 1), Qt::LeftButton);
    // Picking the Shanghai index through the tools tree overwrites the same result fields, and for
    // an index the ID field is left empty.
    QTest::mouseClick(client.widget("SearchDapan_shanghai"), Qt::LeftButton);
    (void)QTest::qWaitFor(
        [&] { return client.form().ctl("SearchGp_Name").text() == QStringLiteral("上证指数"); },
        5000);
    EXPECT_EQ(client.form().ctl("SearchGp_Name").text(), QStringLiteral("上证指数"));
    EXPECT_TRUE(client.shows("Frame_results"));
    EXPECT_EQ(client.form().ctl("SearchGp_ID").text(), "");
}
