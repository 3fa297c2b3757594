/*
 * Serves the demo pages and the query answers over HTTP by driving libmicrohttpd from the Qt event
 * loop. listen binds its own listening socket and starts the library in epoll mode without a
 * thread of its own. A QSocketNotifier on the library's epoll descriptor and runTimer_ both call
 * run, which lets the library do its pending work and re-arms the timer from the library's
 * timeout. WebServerCallbacks keeps one Connection per socket: created when it opens, given the
 * target once the request line arrives, marked answered once answer queues a reply, and deleted on
 * close. sweepTimer_ runs cutSlowHeads only while connections exist; respond routes GET paths to
 * the pages, the query answers or the token-checked /admin/msg.
 */
#include "WebServer.h"

#include "Log.h"
#include "LoginServer.h"
#include "Pages.h"
#include "Quotes.h"

#include <QRegularExpression>
#include <QUrl>

#include <microhttpd.h>

#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <cstring>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

namespace vantorel::service {

struct WebServer::Connection {
    // Stays -1 if the library reports no descriptor for the connection.
    int fd = -1;
    // Read from clock_ and compared with headDeadlineMs in cutSlowHeads.
    qint64 openedMs = 0;
    QString peer;
    QByteArray target;      // the request target, once its line has arrived
    bool answered = false;  // the pages have answered (or refused) the request
    bool cut = false;       // shut down for being too slow
};

namespace {

// Sets only status and body; the content type stays at HttpResponse's default.
HttpResponse html(const QByteArray& body, int status = 200) {
    HttpResponse response;
    response.status = status;
    response.body = body;
    return response;
}

// The answer travels in the query of the Location; every byte outside the unreserved set is
// percent-encoded as UTF-8, "|" included.
HttpResponse answerRedirect(const char* page, const QString& answer) {
    // The whole answer is the query, with no key: "ErrGpID" gives "/SendG?ErrGpID", "a|b" gives
    // "/SendG?a%7Cb", and each non-ASCII character becomes its UTF-8 bytes as %XX.
    return HttpResponse::redirect(QByteArray(page) + '?' + QUrl::toPercentEncoding(answer));
}

// QHostAddress takes only the address from the sockaddr, so the port is read by hand for each
// family; other families keep port 0.
QString peerOf(const sockaddr* address) {
    if (!address) return QStringLiteral("?");
    const QHostAddress host(address);
    quint16 port = 0;
    if (address->sa_family == AF_INET)
        port = ntohs(reinterpret_cast<const sockaddr_in*>(address)->sin_port);
    else if (address->sa_family == AF_INET6)
        port = ntohs(reinterpret_cast<const sockaddr_in6*>(address)->sin6_port);
    return host.toString() + u':' + QString::number(port);
}

// Compares without an early exit, so the time taken tells nothing about the token.
bool sameSecret(const QByteArray& a, const QByteArray& b) {
    // Inputs of different lengths return at once; only equal lengths run the full loop.
    if (a.size() != b.size()) return false;
    unsigned char diff = 0;
    // OR-ing the XOR of every byte pair leaves diff at zero only if all bytes match.
    for (qsizetype i = 0; i < a.size(); ++i) diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    return diff == 0;
}

// A listening TCP socket of our own, so a taken port is reported with its reason.
int listeningSocket(const QHostAddress& host, quint16 port, quint16* bound, QString* error) {
    // Any address that is not IPv6 goes through the IPv4 branch.
    sockaddr_storage address{};
    socklen_t length = 0;
    if (host.protocol() == QAbstractSocket::IPv6Protocol) {
        auto* in6 = reinterpret_cast<sockaddr_in6*>(&address);
        in6->sin6_family = AF_INET6;
        in6->sin6_port = htons(port);
        const Q_IPV6ADDR bytes = host.toIPv6Address();
        std::memcpy(&in6->sin6_addr, &bytes, sizeof bytes);
        length = sizeof *in6;
    } else {
        auto* in4 = reinterpret_cast<sockaddr_in*>(&address);
        in4->sin_family = AF_INET;
        in4->sin_port = htons(port);
        in4->sin_addr.s_addr = htonl(host.toIPv4Address());
        length = sizeof *in4;
    }
    // Non-blocking, so the library's accept in run cannot stall the event loop; close-on-exec
    // keeps the descriptor out of child processes.
    const int fd = ::socket(address.ss_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        *error = QString::fromLocal8Bit(std::strerror(errno));
        return -1;
    }
    // SO_REUSEADDR lets a restart bind while old connections linger in TIME_WAIT.
    const int on = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    // getsockname reads back the bound address, so for port 0 *bound receives the port the kernel
    // chose. Any failing step closes the socket and returns the errno text.
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
        ::listen(fd, SOMAXCONN) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        *error = QString::fromLocal8Bit(std::strerror(errno));
        ::close(fd);
        return -1;
    }
    *bound =
        ntohs(address.ss_family == AF_INET6 ? reinterpret_cast<sockaddr_in6*>(&address)->sin6_port
                                            : reinterpret_cast<sockaddr_in*>(&address)->sin_port);
    return fd;
}

// Each connection takes a descriptor: make room for them under the soft limit if the hard one
// allows, and hold fewer connections if it does not.
unsigned connectionsWithinDescriptorLimit(unsigned wanted) {
    constexpr rlim_t kOthers = 64;  // sockets, files and pipes of the rest of the service
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0) return wanted;
    // Example: wanted 1000 with a soft limit of 1024 is below 1064, so the soft limit is raised
    // toward 1064 within the hard limit and read back, since setrlimit may fail. With the hard
    // limit at 512 the result is 512-64 = 448 connections; at 128 or below it is 1.
    if (limit.rlim_cur != RLIM_INFINITY && limit.rlim_cur < wanted + kOthers) {
        limit.rlim_cur = limit.rlim_max == RLIM_INFINITY
                             ? wanted + kOthers
                             : std::min<rlim_t>(limit.rlim_max, wanted + kOthers);
        ::setrlimit(RLIMIT_NOFILE, &limit);
        ::getrlimit(RLIMIT_NOFILE, &limit);
    }
    if (limit.rlim_cur == RLIM_INFINITY || limit.rlim_cur >= wanted + kOthers) return wanted;
    return limit.rlim_cur > 2 * kOthers ? unsigned(limit.rlim_cur - kOthers) : 1;
}

}  // namespace

// The library's callbacks, with the exact signatures it calls.
struct WebServerCallbacks {
    // Only the method is used; the target comes from the URI log callback, kept in the Connection.
    // A false answer makes the library drop the connection.
    static MHD_Result request(void* self, MHD_Connection* connection, const char*,
                              const char* method, const char*, const char*, size_t*, void**) {
        return static_cast<WebServer*>(self)->answer(connection, method) ? MHD_YES : MHD_NO;
    }

    // The library calls this when the request line has been parsed, before request; the raw
    // target, query included, is copied into the socket's Connection. No per-request context is
    // returned.
    static void* target(void*, const char* target, MHD_Connection* connection) {
        const MHD_ConnectionInfo* info =
            MHD_get_connection_info(connection, MHD_CONNECTION_INFO_SOCKET_CONTEXT);
        if (info && info->socket_context && target) {
            static_cast<WebServer::Connection*>(info->socket_context)->target = target;
        }
        return nullptr;
    }

    static void connection(void* self, MHD_Connection* connection, void** context,
                           MHD_ConnectionNotificationCode event) {
        auto* server = static_cast<WebServer*>(self);
        // Creates the Connection on open; the library hands it back as the socket context to
        // answer, target and the close branch below.
        if (event == MHD_CONNECTION_NOTIFY_STARTED) {
            auto* c = new WebServer::Connection;
            c->openedMs = server->clock_.elapsed();
            if (const auto* fd =
                    MHD_get_connection_info(connection, MHD_CONNECTION_INFO_CONNECTION_FD))
                c->fd = fd->connect_fd;
            if (const auto* address =
                    MHD_get_connection_info(connection, MHD_CONNECTION_INFO_CLIENT_ADDRESS))
                c->peer = peerOf(address->client_addr);
            server->connections_.insert(c);
            *context = c;
            // The sweep only runs while at least one connection is open.
            if (!server->sweepTimer_.isActive()) server->sweepTimer_.start();
            return;
        }
        auto* c = static_cast<WebServer::Connection*>(*context);
        if (!c) return;
        if (!c->answered && !c->cut) {
            // The library refused the head itself (malformed, too large) or the client left.
            logLine(QStringLiteral("http ") + c->peer +
                    QStringLiteral(" closed without a request") +
                    (c->target.isEmpty()
                         ? QString()
                         : QStringLiteral(": ") + excerpt(QString::fromUtf8(c->target), 200)));
        }
        // Leaving the set before delete keeps cutSlowHeads from reaching a freed record.
        server->connections_.erase(c);
        delete c;
        *context = nullptr;
        if (server->connections_.empty()) server->sweepTimer_.stop();
    }

    static void log(void*, const char* format, va_list args) {
        char text[512];
        // vsnprintf truncates at 511 characters; the format comes from the library, and trimmed
        // drops its trailing newline.
        std::vsnprintf(text, sizeof text, format, args);
        logLine(QStringLiteral("http: ") + QString::fromLocal8Bit(text).trimmed());
    }
};

WebServer::WebServer(const Quotes& quotes, PushMessage push, QByteArray adminToken, Options options,
                     QObject* parent)
    : QObject(parent),
      quotes_(quotes),
      push_(std::move(push)),
      adminToken_(std::move(adminToken)),
      options_(options) {
    // Started here so openedMs values are milliseconds since construction.
    clock_.start();
    // Single-shot: run re-arms it after every pass with the library's own timeout.
    runTimer_.setSingleShot(true);
    connect(&runTimer_, &QTimer::timeout, this, &WebServer::run);
    // A tenth of the head deadline, at least 50 ms: a 5000 ms deadline sweeps every 500 ms, so a
    // slow head is cut at most about 500 ms late.
    sweepTimer_.setInterval(std::max(50, options_.headDeadlineMs / 10));
    connect(&sweepTimer_, &QTimer::timeout, this, &WebServer::cutSlowHeads);
}

WebServer::~WebServer() {
    if (daemon_) MHD_stop_daemon(daemon_);  // closes every connection and calls back for each
}

bool WebServer::listen(const QHostAddress& host, quint16 port, QString* error) {
    QString why;
    const int fd = listeningSocket(host, port, &port_, &why);
    if (fd < 0) {
        if (error) *error = why;
        return false;
    }
    // Worked through connectionsWithinDescriptorLimit, so the cap may come out below
    // options_.maxConnections.
    const unsigned maxConnections = connectionsWithinDescriptorLimit(options_.maxConnections);
    // The library's inactivity time-out ends a connection that goes quiet; the head deadline
    // (cutSlowHeads) ends one that trickles.
    const unsigned idleSeconds = unsigned(std::max(1, (options_.headDeadlineMs + 999) / 1000));
    // Port 0 because the library takes the prepared socket. Example for the time-out:
    // headDeadlineMs 2500 gives (2500+999)/1000 = 3 s, and 0 gives 1 s. The memory limit makes the
    // library refuse oversized heads itself; those closes are logged by the connection callback.
    daemon_ = MHD_start_daemon(
        MHD_USE_EPOLL | MHD_USE_ERROR_LOG, 0, nullptr, nullptr, &WebServerCallbacks::request, this,
        MHD_OPTION_EXTERNAL_LOGGER, &WebServerCallbacks::log, this, MHD_OPTION_LISTEN_SOCKET, fd,
        MHD_OPTION_CONNECTION_LIMIT, maxConnections, MHD_OPTION_CONNECTION_TIMEOUT, idleSeconds,
        MHD_OPTION_CONNECTION_MEMORY_LIMIT, options_.connectionMemory, MHD_OPTION_NOTIFY_CONNECTION,
        &WebServerCallbacks::connection, this, MHD_OPTION_URI_LOG_CALLBACK,
        &WebServerCallbacks::target, this, MHD_OPTION_END);
    // The epoll descriptor is needed for the notifier; without it the start counts as failed and
    // the daemon and socket are released.
    const MHD_DaemonInfo* info =
        daemon_ ? MHD_get_daemon_info(daemon_, MHD_DAEMON_INFO_EPOLL_FD) : nullptr;
    if (!info) {
        if (daemon_) MHD_stop_daemon(daemon_);
        daemon_ = nullptr;
        ::close(fd);
        if (error) *error = QStringLiteral("the HTTP library did not start");
        return false;
    }
    // The epoll descriptor turns readable when any of the library's sockets has events, which
    // wakes run.
    notifier_ = new QSocketNotifier(info->epoll_fd, QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &WebServer::run);
    // One pass at once accepts anything already waiting and arms runTimer_ from the first timeout.
    run();
    return true;
}

void WebServer::run() {
    MHD_run(daemon_);
    MHD_UNSIGNED_LONG_LONG wait = 0;
    // Example: a 250 ms timeout starts the timer at 250 ms; longer waits are capped at 60000 ms.
    // Without a timeout the timer stops and only the notifier wakes run.
    if (MHD_get_timeout(daemon_, &wait) == MHD_YES) {
        runTimer_.start(int(std::min<MHD_UNSIGNED_LONG_LONG>(wait, 60000)));
    } else {
        runTimer_.stop();
    }
}

void WebServer::cutSlowHeads() {
    const qint64 now = clock_.elapsed();
    bool cutAny = false;
    for (Connection* c : connections_) {
        // Example: a 5000 ms deadline and openedMs 1000 skip at now 5999 and cut at 6000. Answered
        // or already-cut connections are never cut again.
        if (c->answered || c->cut || now - c->openedMs < options_.headDeadlineMs) continue;
        // Shutting the socket down (not closing it) lets the library see the end and close
        // the connection itself; the descriptor stays its own until then.
        logLine(QStringLiteral("http ") + c->peer +
                QStringLiteral(" dropped: no request head in ") +
                QString::number(options_.headDeadlineMs) + QStringLiteral(" ms"));
        ::shutdown(c->fd, SHUT_RDWR);
        c->cut = true;
        cutAny = true;
    }
    // The library runs at once so it sees the ended sockets in this pass.
    if (cutAny) run();
}

// The library may call this more than once per request; the first call answers and later ones only
// return true.
bool WebServer::answer(MHD_Connection* connection, const char* method) {
    Connection* c = nullptr;
    if (const auto* info = MHD_get_connection_info(connection, MHD_CONNECTION_INFO_SOCKET_CONTEXT))
        c = static_cast<Connection*>(info->socket_context);
    if (c && c->answered) return true;  // the rest of a body nobody asked for

    // Without a Connection record the target is empty and is passed to parseTarget as such.
    const QByteArray target = c ? c->target : QByteArray();
    HttpResponse response;
    std::optional<HttpRequest> request = parseTarget(target);
    if (!request) {
        response = HttpResponse::text(400, QStringLiteral("bad request target\n"));
    } else {
        request->method = method;
        // Copies every request header in arrival order into the request; a null value becomes
        // empty.
        MHD_get_connection_values(
            connection, MHD_HEADER_KIND,
            [](void* list, MHD_ValueKind, const char* key, const char* value) {
                static_cast<HttpRequest*>(list)->headers.append(
                    {QByteArray(key), QByteArray(value ? value : "")});
                return MHD_YES;
            },
            &*request);
        response = respond(*request);
    }
    // Marked before the reply is queued, so cutSlowHeads and the close callback treat the request
    // as handled even if queuing fails.
    if (c) c->answered = true;
    logLine(requestLogLine(c ? c->peer : QStringLiteral("?"), method, target, response.status));

    // MUST_COPY gives the library its own copy, since response.body is destroyed when this method
    // returns.
    MHD_Response* reply = MHD_create_response_from_buffer(
        size_t(response.body.size()), const_cast<char*>(response.body.constData()),
        MHD_RESPMEM_MUST_COPY);
    if (!reply) return false;
    // Content-Type is sent with any body or a 200 status; an empty reply with another status gets
    // none.
    if (!response.body.isEmpty() || response.status == 200)
        MHD_add_response_header(reply, "Content-Type", response.contentType.constData());
    for (const auto& [name, value] : response.headers)
        MHD_add_response_header(reply, name.constData(), value.constData());
    MHD_add_response_header(reply, "Cache-Control", "no-store");
    // One request per connection, matching the single target and answered flag a Connection holds.
    MHD_add_response_header(reply, "Connection", "close");
    const MHD_Result queued = MHD_queue_response(connection, unsigned(response.status), reply);
    // Once queued, the library keeps its own reference, so the local one is released at once.
    MHD_destroy_response(reply);
    return queued == MHD_YES;
}

HttpResponse WebServer::respond(const HttpRequest& request) const {
    // Only an exact "GET" is served; HEAD and the rest get 405 with an Allow header.
    if (request.method != "GET") {
        HttpResponse response = HttpResponse::text(405, QStringLiteral("GET only\n"));
        response.headers.append(qMakePair(QByteArray("Allow"), QByteArray("GET")));
        return response;
    }
    // Page names compare case-insensitively, as on the server the pages were written for.
    const QString path = request.path.toLower();
    if (path == QLatin1String("/")) return html(homePage());
    if (path == QLatin1String("/ad.asp")) return html(adPage());
    if (path == QLatin1String("/webset.asp")) {
        bool ok = false;
        // " 8 " trims to 8; a missing or non-numeric MsgID fails toInt, and the page gets no
        // number.
        const int number = request.queryValue(QStringLiteral("MsgID")).trimmed().toInt(&ok);
        return html(messagePage(ok ? std::optional<int>(number) : std::nullopt));
    }
    if (path == QLatin1String("/question.asp")) return html(questionPage());
    if (path == QLatin1String("/computer.asp")) return html(calculatorPage());
    if (path == QLatin1String("/reg.asp")) return html(registerPage());
    if (path == QLatin1String("/businessrepass.asp")) return html(recoverPage());
    if (path == QLatin1String("/quorvex.exe")) {
        HttpResponse response;
        response.contentType = "application/octet-stream";
        response.body = downloadFile();
        // The attachment disposition makes a browser save the body under the given name rather
        // than show it.
        response.headers.append(qMakePair(QByteArray("Content-Disposition"),
                                          QByteArray("attachment; filename=\"Quorvex.exe\"")));
        return response;
    }
    if (path == QLatin1String("/requestgpinfo.asp")) {
        // The answer appears only in the redirect's Location; the follow-up request to /SendG gets
        // the blank page.
        return answerRedirect(
            "/SendG", quotes_.stockAnswer(request.queryValue(QStringLiteral("GpID")), now()));
    }
    if (path == QLatin1String("/requestdapan.asp")) {
        return answerRedirect(
            "/SendD", quotes_.indexAnswer(request.queryValue(QStringLiteral("DaPan")), now()));
    }
    if (path == QLatin1String("/sendg") || path == QLatin1String("/sendd")) {
        return html(blankPage());
    }
    if (path == QLatin1String("/admin/msg")) return adminMessage(request);
    return html(notFoundPage(), 404);
}

HttpResponse WebServer::adminMessage(const HttpRequest& request) const {
    // Without the token a page in the operator's own browser could push to every session.
    if (adminToken_.isEmpty() || !sameSecret(request.header("X-Admin-Token"), adminToken_)) {
        return HttpResponse::text(
            403, QStringLiteral("the X-Admin-Token header must carry the token the service "
                                "printed at start-up\n"));
    }
    const QString account = request.queryValue(QStringLiteral("user"));
    const QString title = request.queryValue(QStringLiteral("title"));
    const QString number = request.queryValue(QStringLiteral("id"));
    // One to nine digits, so no sign, spaces or leading "+".
    static const QRegularExpression numberPattern(QStringLiteral("^[0-9]{1,9}$"));
    // Only the title is checked with isFieldText; the account is used only to look up the session
    // and never goes into the datagram.
    if (account.isEmpty() || title.isEmpty() || !LoginServer::isFieldText(title) ||
        !numberPattern.match(number).hasMatch()) {
        return HttpResponse::text(
            400, QStringLiteral("usage: /admin/msg?user=ACCOUNT&title=TITLE&id=NUMBER "
                                "(title in GBK range, without \"|\")\n"));
    }
    // A missing push callback and an account without a session both answer 404.
    if (!push_ || !push_(account, title, number)) {
        return HttpResponse::text(404, QStringLiteral("not logged in"));
    }
    return HttpResponse::text(200, QStringLiteral("ok"));
}

QString requestLogLine(const QString& peer, const QByteArray& method, const QByteArray& target,
                       int status) {
    // The method is read as Latin-1, so each byte maps to one character; excerpt caps the method
    // at 10 and the target at 200 characters.
    return QStringLiteral("http ") + peer + u' ' + excerpt(QString::fromLatin1(method), 10) + u' ' +
           excerpt(QString::fromUtf8(target), 200) + QStringLiteral(" -> ") +
           QString::number(status);
}

}  // namespace vantorel::service
