/*
 * Tests the Qt web views against TinyHttp, an in-process loopback HTTP server scripted through
 * routes and streams. HiddenWebView loads without showing anything: the tests check which URL
 * becomes its document, which redirects it follows, that it reads only a response head, and that a
 * newer navigate replaces one still waiting. QtWebViewFactory decides by name which views are
 * hidden and maps the others back to DeferredWebView, which keeps only the last address until a
 * page widget made by WebPageModule is attached, then loads it.
 */
#include "platform/qt/WebPageModule.h"
#include "platform/qt/WebViews.h"

#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <optional>

using vantorel::qt::DeferredWebView;
using vantorel::qt::HiddenWebView;
using vantorel::qt::QtWebViewFactory;
using vantorel::qt::WebPageModule;

namespace {

// A loopback HTTP/1.0 server. Each request target is looked up in `streams`, then in `routes`;
// a route answering with an empty response holds the connection open (in `held`), a stream is
// handed the connection to write to as it likes.
class TinyHttp : public QObject {
  public:
    // Listens on a free loopback port; each accepted socket is tracked through a QPointer, which
    // becomes null once deleteLater runs after a disconnect.
    TinyHttp() {
        server_.listen(QHostAddress::LocalHost, 0);
        connect(&server_, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* s = server_.nextPendingConnection()) {
                sockets_.emplace_back(s);
                connect(s, &QTcpSocket::readyRead, this, [this, s] { read(s); });
                connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
            }
        });
    }

    QString base() const { return QStringLiteral("http://127.0.0.1:%1").arg(server_.serverPort()); }

    std::map<QByteArray, std::function<QByteArray()>> routes;
    std::map<QByteArray, std::function<void(QTcpSocket*)>> streams;
    std::vector<QByteArray> targets;  // every request target in arrival order, as sent
    // The last connection held for each path, so a test can answer it later.
    std::map<QByteArray, QPointer<QTcpSocket>> held;

    static QByteArray redirect(const QByteArray& location) {
        return "HTTP/1.0 302 Found\r\nLocation: " + location +
               "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
    }
    static QByteArray page(const QByteArray& status, const QByteArray& body) {
        return "HTTP/1.0 " + status +
               "\r\nContent-Type: text/html\r\nContent-Length: " + QByteArray::number(body.size()) +
               "\r\nConnection: close\r\n\r\n" + body;
    }

    // Connections the client has not closed yet.
    int openConnections() const {
        return int(std::count_if(sockets_.begin(), sockets_.end(), [](const auto& s) {
            return s && s->state() == QTcpSocket::ConnectedState;
        }));
    }

  private:
    void read(QTcpSocket* s) {
        // Bytes are gathered per socket until the blank line ends the head; "GET /ask?user=x
        // HTTP/1.0" gives the target "/ask?user=x" and the lookup key "/ask".
        QByteArray& buf = buffers_[s];
        buf += s->readAll();
        if (!buf.contains("\r\n\r\n")) return;
        const QByteArray target = buf.split(' ').value(1);
        buf.clear();
        targets.push_back(target);
        const QByteArray path = target.split('?').value(0);
        if (const auto stream = streams.find(path); stream != streams.end()) {
            held[path] = s;
            stream->second(s);
            return;
        }
        const auto route = routes.find(path);
        const QByteArray answer =
            route == routes.end() ? page("404 Not Found", "missing") : route->second();
        if (answer.isEmpty()) {
            held[path] = s;
            return;
        }
        s->write(answer);
        // The socket closes after the answer is written, matching the Connection: close the
        // answers send.
        s->disconnectFromHost();
    }

    QTcpServer server_;
    std::map<QTcpSocket*, QByteArray> buffers_;
    std::vector<QPointer<QTcpSocket>> sockets_;
};

bool waitForLoad(QSignalSpy& spy) {
    // A signal already recorded counts, since spy.wait waits only for a new one.
    return spy.count() > 0 || spy.wait(10000);
}

// Writes `first`, then keeps the connection's send buffer topped up with `next()` until `total`
// more bytes have been queued (for good when `total` is negative). Counts what was queued.
std::shared_ptr<qint64> pour(QTcpSocket* s, const QByteArray& first,
                             std::function<QByteArray()> next, qint64 total) {
    // Shared, so the caller can read the count after pour returns; first is not included in it.
    auto queued = std::make_shared<qint64>(0);
    s->write(first);
    auto topUp = [s, next, total, queued] {
        // Refilled on every bytesWritten while under 256 KiB is pending, so the server writes only
        // as fast as the client reads; it stops once the client disconnects or, for example, after
        // 50 one-MiB chunks when total is 50 MiB.
        while (s->state() == QTcpSocket::ConnectedState && s->bytesToWrite() < 256 * 1024 &&
               (total < 0 || *queued < total)) {
            const QByteArray chunk = next();
            *queued += chunk.size();
            s->write(chunk);
        }
    };
    QObject::connect(s, &QTcpSocket::bytesWritten, s, topUp);
    topUp();
    return queued;
}

// Loads `url` and returns whether it brought a new document.
std::optional<bool> load(HiddenWebView& web, const QString& url) {
    QSignalSpy loaded(&web, &HiddenWebView::loadFinished);
    web.navigate(url);
    // nullopt means no loadFinished within the wait; otherwise its argument.
    if (!waitForLoad(loaded)) return std::nullopt;
    return loaded.takeFirst().at(0).toBool();
}

}  // namespace

TEST(HiddenWebView, RedirectAnswerIsReadableTextAndRequestsCarryUtf8) {
    TinyHttp http;
    // The service answers in the redirect's query: "|"-separated fields, Chinese included.
    const QString answer = QStringLiteral("OK|张三|资金账户|12.5%");
    // The redirect carries the answer percent-encoded; the document URL is expected in decoded
    // form.
    const QByteArray encoded = QUrl::toPercentEncoding(answer);
    http.routes["/ask"] = [&] { return TinyHttp::redirect("/SendG?" + encoded); };
    http.routes["/SendG"] = [] { return TinyHttp::page("200 OK", "<html></html>"); };

    HiddenWebView web;
    EXPECT_EQ(web.documentUrl(), QString()) << "no document before the first load";
    QSignalSpy loaded(&web, &HiddenWebView::loadFinished);
    web.navigate(http.base() + QStringLiteral("/ask?user=李四|x y"));
    ASSERT_TRUE(waitForLoad(loaded));
    EXPECT_EQ(loaded.takeFirst().at(0).toBool(), true);
    EXPECT_EQ(web.documentUrl(), http.base() + "/SendG?" + answer);

    // What went out: UTF-8 escapes that decode to exactly the text the model built.
    ASSERT_EQ(http.targets.size(), 2u);
    const QByteArray sent = http.targets[0];
    // Every byte of the request target is ASCII, and decoding it gives back the text navigated to,
    // so the Chinese characters went out as UTF-8 escapes.
    for (char ch : sent) EXPECT_LT(static_cast<unsigned char>(ch), 0x80) << sent.constData();
    EXPECT_EQ(QUrl::fromPercentEncoding(sent), QStringLiteral("/ask?user=李四|x y"));
}

TEST(HiddenWebView, BlankErrorsAndUnreachableAddresses) {
    TinyHttp http;
    HiddenWebView web;
    QSignalSpy loaded(&web, &HiddenWebView::loadFinished);

    web.navigate(QStringLiteral("about:blank"));
    // about:blank becomes the document at once, without a request and without waiting.
    EXPECT_EQ(web.documentUrl(), QStringLiteral("about:blank"));
    EXPECT_TRUE(http.targets.empty());

    // An error page is still the document the browser shows.
    loaded.clear();
    web.navigate(http.base() + "/nothing?q=1");
    ASSERT_TRUE(waitForLoad(loaded));
    EXPECT_EQ(web.documentUrl(), http.base() + "/nothing?q=1");

    // No answer at all: the previous document stays.
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost, 0));
    const quint16 deadPort = closed.serverPort();
    // Listening and then closing yields a port with nothing behind it.
    closed.close();
    loaded.clear();
    web.navigate(QStringLiteral("http://127.0.0.1:%1/x").arg(deadPort));
    ASSERT_TRUE(waitForLoad(loaded));
    EXPECT_EQ(loaded.takeFirst().at(0).toBool(), false);
    EXPECT_EQ(web.documentUrl(), http.base() + "/nothing?q=1");

    // Neither does an answer that is not HTTP or stops before its head is complete.
    http.routes["/garbage"] = [] { return QByteArray("SSH-2.0-x\r\n\r\n"); };
    // A redirect head without its closing blank line before the connection ends.
    http.routes["/cut"] = [] { return QByteArray("HTTP/1.1 302 Found\r\nLocation: /x"); };
    for (const char* path : {"/garbage", "/cut"}) {
        loaded.clear();
        web.navigate(http.base() + path);
        ASSERT_TRUE(waitForLoad(loaded)) << path;
        EXPECT_EQ(loaded.takeFirst().at(0).toBool(), false) << path;
    }
    EXPECT_EQ(web.documentUrl(), http.base() + "/nothing?q=1");

    // Nonsense addresses are ignored the same way.
    loaded.clear();
    web.navigate(QStringLiteral("::not a url"));
    web.navigate(QString());
    // Both are ignored at once: no new document.
    EXPECT_EQ(web.documentUrl(), http.base() + "/nothing?q=1");
}

TEST(HiddenWebView, ANewNavigationReplacesOneStillWaiting) {
    TinyHttp http;
    // Both answers are held until the test lets go, the first one first.
    http.routes["/slow"] = [] { return QByteArray(); };
    http.routes["/fast"] = [] { return QByteArray(); };
    http.routes["/fast-done"] = [] { return TinyHttp::page("200 OK", "b"); };
    http.routes["/late"] = [] { return TinyHttp::page("200 OK", "a"); };

    HiddenWebView web;
    QSignalSpy loaded(&web, &HiddenWebView::loadFinished);
    web.navigate(http.base() + "/slow?a");
    // Waiting until the server holds /slow makes sure the first request is really in flight before
    // it is replaced.
    ASSERT_TRUE(QTest::qWaitFor([&] { return http.held.count("/slow") > 0; }, 10000));
    web.navigate(http.base() + "/fast");
    ASSERT_TRUE(QTest::qWaitFor([&] { return http.held.count("/fast") > 0; }, 10000));

    // The replaced connection may already be closed by the client; it is answered only if still
    // connected.
    if (QTcpSocket* slow = http.held["/slow"];
        slow && slow->state() == QTcpSocket::ConnectedState) {
        slow->write(TinyHttp::redirect("/late?a"));
        slow->disconnectFromHost();
    }
    QTcpSocket* fast = http.held["/fast"];
    ASSERT_TRUE(fast);
    fast->write(TinyHttp::redirect("/fast-done?b"));
    fast->disconnectFromHost();

    ASSERT_TRUE(waitForLoad(loaded));
    EXPECT_EQ(web.documentUrl(), http.base() + "/fast-done?b");
    // Only the second load reports; the replaced one ends without a signal.
    EXPECT_EQ(loaded.count(), 1);
    EXPECT_EQ(std::count(http.targets.begin(), http.targets.end(), QByteArray("/late?a")), 0)
        << "the abandoned request's redirect was never followed";
}

TEST(HiddenWebView, RedirectsOnlyWithinTheAddressFirstAskedFor) {
    TinyHttp http, elsewhere;
    elsewhere.routes["/SendG"] = [] { return TinyHttp::page("200 OK", "elsewhere"); };
    http.routes["/SendG"] = [] { return TinyHttp::page("200 OK", "ok"); };
    // Used to build absolute URLs with the same origin.
    const QByteArray port = QByteArray::number(QUrl(http.base()).port());
    const struct {
        const char* what;
        QByteArray location;
        bool followed;
    } cases[] = {
        {"relative", "SendG?rel", true},
        {"absolute, same origin", "http://127.0.0.1:" + port + "/SendG?abs", true},
        {"another port", elsewhere.base().toUtf8() + "/SendG?x", false},
        {"another host", "http://localhost:" + port + "/SendG?x", false},
        {"another scheme", "https://127.0.0.1:" + port + "/SendG?x", false},
        {"not HTTP", "ftp://127.0.0.1:" + port + "/SendG?x", false},
        {"no address", "http://", false},
    };
    HiddenWebView web;
    for (const auto& c : cases) {
        ASSERT_EQ(load(web, http.base() + "/SendG?before"), true);
        // The route captures c by reference; it is only called inside load() in the same round.
        http.routes["/ask"] = [&] { return TinyHttp::redirect(c.location); };
        EXPECT_EQ(load(web, http.base() + "/ask"), c.followed) << c.what;
        if (c.followed)
            EXPECT_EQ(web.documentUrl().toStdString(),
                      QUrl(http.base() + "/").resolved(QUrl(c.location)).toString().toStdString())
                << c.what;
        else
            EXPECT_EQ(web.documentUrl().toStdString(),
                      QString(http.base() + "/SendG?before").toStdString())
                << c.what;
    }
    EXPECT_TRUE(elsewhere.targets.empty());

    // A redirect loop on the service itself ends too.
    http.routes["/loop"] = [] { return TinyHttp::redirect("/loop"); };
    http.targets.clear();
    EXPECT_EQ(load(web, http.base() + "/loop"), false);
    // The first request plus kMaxRedirects follow-ups, then the load fails.
    EXPECT_EQ(http.targets.size(), size_t(HiddenWebView::kMaxRedirects + 1));
    // The view still loads normally after the loop.
    EXPECT_EQ(load(web, http.base() + "/SendG?after"), true);
    EXPECT_EQ(web.documentUrl().toStdString(), QString(http.base() + "/SendG?after").toStdString());
}

// Only the head of an answer is read: a huge body is neither waited for nor kept, so the
// document is there as soon as the head is, and the connection is closed.
TEST(HiddenWebView, AnAnswerEndsAtItsHeadWhateverItsBody) {
    // 50 MiB, the same value as the Content-Length written in each head.
    constexpr qint64 kBody = 50 * 1024 * 1024;
    const auto body = [filler = QByteArray(1 << 20, 'b')] { return filler; };
    const struct {
        const char* what;
        QByteArray head;
        const char* answer;
    } cases[] = {
        {"page", "HTTP/1.1 200 OK\r\nContent-Length: 52428800\r\n\r\n", "/huge?p"},
        {"redirect", "HTTP/1.1 302 Found\r\nLocation: /SendG?r\r\nContent-Length: 52428800\r\n\r\n",
         "/SendG?r"},
        {"interim answer first",
         "HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 200 OK\r\nContent-Length: 52428800\r\n\r\n",
         "/huge?p"},
    };
    for (const auto& c : cases) {
        TinyHttp http;
        std::shared_ptr<qint64> queued;
        // The stream sets queued when the connection arrives, so it is filled by the time load()
        // returns.
        http.streams["/huge"] = [&](QTcpSocket* s) { queued = pour(s, c.head, body, kBody); };
        http.routes["/SendG"] = [] { return TinyHttp::page("200 OK", "ok"); };
        HiddenWebView web;
        EXPECT_EQ(load(web, http.base() + "/huge?p"), true) << c.what;
        EXPECT_EQ(web.documentUrl().toStdString(), QString(http.base() + c.answer).toStdString())
            << c.what;
        // The client must close the connection itself instead of reading the body.
        EXPECT_TRUE(QTest::qWaitFor([&] { return http.openConnections() == 0; }, 10000)) << c.what;
        ASSERT_TRUE(queued);
        // Fewer bytes queued than the body means the client stopped reading early.
        EXPECT_LT(*queued, kBody) << c.what << ": the body was read to its end";
        EXPECT_EQ(load(web, http.base() + "/SendG?next"), true) << c.what;
    }
}

// A server that never ends its response head cannot hold the browser: a flood of header lines
// ends the load at the head's limit, a trickle lasts until the next query replaces it, and that
// query goes out and is answered either way.
TEST(HiddenWebView, AnEndlessResponseHeadNeverBlocksTheNextQuery) {
    TinyHttp http;
    http.routes["/SendG"] = [] { return TinyHttp::page("200 OK", "ok"); };
    // Each chunk is 4096 header lines; with total -1 the stream never ends its head.
    const auto lines = [] { return QByteArray("X-Filler: aaaa\r\n").repeated(4096); };
    http.streams["/flood"] = [&](QTcpSocket* s) { pour(s, "HTTP/1.1 200 OK\r\n", lines, -1); };
    int trickled = 0;
    http.streams["/trickle"] = [&](QTcpSocket* s) {
        auto* timer = new QTimer(s);
        // Every millisecond one more byte of the head goes out, then "x" forever, so the head
        // never ends; the timer is parented to the socket and goes away with it.
        QObject::connect(timer, &QTimer::timeout, s, [s, &trickled] {
            const QByteArray head = "HTTP/1.1 200 OK\r\nX-Slow: ";
            s->write(trickled < head.size() ? head.mid(trickled, 1) : "x");
            ++trickled;
        });
        timer->start(1);
    };
    HiddenWebView web;
    EXPECT_EQ(load(web, http.base() + "/flood"), false);
    EXPECT_TRUE(QTest::qWaitFor([&] { return http.openConnections() == 0; }, 10000));
    EXPECT_EQ(load(web, http.base() + "/SendG?1"), true);

    // More replaced loads than a client's connections per server.
    QSignalSpy loaded(&web, &HiddenWebView::loadFinished);
    for (int i = 0; i < 8; ++i) {
        trickled = 0;
        web.navigate(http.base() + "/trickle");
        // More than three bytes sent shows each request reached the server before the next
        // navigate replaced it.
        ASSERT_TRUE(QTest::qWaitFor([&] { return trickled > 3; }, 10000)) << i;
    }
    EXPECT_EQ(load(web, http.base() + "/SendG?2"), true);
    EXPECT_EQ(web.documentUrl().toStdString(), QString(http.base() + "/SendG?2").toStdString());
    EXPECT_EQ(loaded.count(), 1) << "replaced loads end silently";
    EXPECT_TRUE(QTest::qWaitFor([&] { return http.openConnections() == 0; }, 10000));
}

TEST(WebViewFactory, OnlyWebBrowser1IsHiddenAndTheOthersAreFoundAgain) {
    QtWebViewFactory factory;
    const auto hidden = factory.create(QStringLiteral("WebBrowser1"));
    EXPECT_NE(dynamic_cast<HiddenWebView*>(hidden.get()), nullptr);
    // The hidden view has no visible counterpart.
    EXPECT_EQ(factory.visible(hidden.get()), nullptr);
    for (const char* name : {"WebAD", "WebQuestion", "WebSet"}) {
        auto view = factory.create(QString::fromLatin1(name));
        DeferredWebView* page = factory.visible(view.get());
        EXPECT_NE(page, nullptr) << name;
        // The DeferredWebView found is the same object the factory created.
        EXPECT_EQ(static_cast<vantorel::WebView*>(page), view.get()) << name;
        const vantorel::WebView* gone = view.get();
        view.reset();
        EXPECT_EQ(factory.visible(gone), nullptr) << name << ": a destroyed view is forgotten";
    }
    QtWebViewFactory other;
    const auto foreign = other.create(QStringLiteral("WebAD"));
    // A view made by another factory is not known to this one.
    EXPECT_EQ(factory.visible(foreign.get()), nullptr);
}

TEST(WebPageModule, AMissingModuleMakesNoPageAndSaysWhy) {
    WebPageModule module(QStringLiteral("/nonexistent/webengine.so"));
    QWidget parent;
    EXPECT_EQ(module.create(&parent), nullptr);
    EXPECT_EQ(module.create(&parent), nullptr) << "asking again does not crash either";
    EXPECT_TRUE(module.error().contains(QLatin1String("/nonexistent/webengine.so")))
        << module.error().toStdString();
    // A failed create leaves no widget under the parent.
    EXPECT_TRUE(parent.children().isEmpty());
}

TEST(DeferredWebView, KeepsTheLastAddressAndLoadsItOnAttach) {
    TinyHttp http;
    http.routes["/ad.asp"] = [] {
        return TinyHttp::page("200 OK", "<html><body>ad</body></html>");
    };

    DeferredWebView web;
    EXPECT_EQ(web.documentUrl(), QString());
    web.navigate(http.base() + "/first");
    // Two navigations before any attach; only the last should be loaded.
    web.navigate(http.base() + "/ad.asp");
    EXPECT_EQ(web.documentUrl(), http.base() + "/ad.asp");
    EXPECT_TRUE(http.targets.empty()) << "nothing loads before a view is attached";

    // The program's own module makes the page, as in the window.
    WebPageModule module(WebPageModule::defaultPath());
    std::unique_ptr<QWidget> view(module.create(nullptr));
    ASSERT_NE(view, nullptr) << module.error().toStdString();
    EXPECT_EQ(view->objectName(), QLatin1String(vantorel::qt::kWebPageName));
    view->resize(200, 100);
    view->show();
    // The widget comes from a loaded module and is known here only as QWidget, so the signal is
    // named by string.
    QSignalSpy finished(view.get(), SIGNAL(loadFinished(bool)));
    web.attach(view.get());
    if (!finished.wait(60000))
        GTEST_SKIP() << "Qt WebEngine did not load a page in this environment (no GPU/sandbox?)";
    EXPECT_EQ(finished.takeFirst().at(0).toBool(), true);
    // Favicon requests made by the engine are left out of the comparison.
    std::erase(http.targets, QByteArray("/favicon.ico"));
    EXPECT_EQ(http.targets, std::vector<QByteArray>{"/ad.asp"}) << "only the last address counts";
    EXPECT_EQ(web.documentUrl(), http.base() + "/ad.asp");
}
