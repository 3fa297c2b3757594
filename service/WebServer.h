#pragma once

#include "HttpRequest.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QObject>
#include <QSocketNotifier>
#include <QTimer>

#include <functional>
#include <unordered_set>

struct MHD_Daemon;
struct MHD_Connection;

namespace vantorel::service {

class Quotes;

// The web side: pages for the client's embedded browsers, the two query pages and the
// operator's push. libmicrohttpd reads the requests and writes the answers; it runs on this
// thread's event loop (its epoll descriptor is watched like any socket), so the pages and the
// login server are only ever touched from one thread. One request per connection.
class WebServer : public QObject {
    Q_OBJECT
  public:
    // Sends "Msg|title|number" to a logged-in account; false when it has no session.
    using PushMessage =
        std::function<bool(const QString& account, const QString& title, const QString& number)>;

    struct Options {
        // A connection must deliver its whole request head within this time of opening.
        int headDeadlineMs = 10000;
        // Connections held at once; more wait in the listen queue.
        unsigned maxConnections = 1000;
        // Bytes for one connection's request head and answer headers.
        size_t connectionMemory = 32 * 1024;
    };

    // `adminToken` is what an operator push over HTTP must carry in its X-Admin-Token header;
    // empty turns the push over HTTP off.
    WebServer(const Quotes& quotes, PushMessage push, QByteArray adminToken, Options options,
              QObject* parent = nullptr);
    ~WebServer() override;

    bool listen(const QHostAddress& host, quint16 port, QString* error);
    quint16 port() const { return port_; }

    HttpResponse respond(const HttpRequest& request) const;

    std::function<QDateTime()> now = [] { return QDateTime::currentDateTime(); };

  private:
    friend struct WebServerCallbacks;
    struct Connection;

    // Answers the request of a connection whose head is complete; false on a library error.
    bool answer(MHD_Connection* connection, const char* method);
    void run();
    void cutSlowHeads();
    HttpResponse adminMessage(const HttpRequest& request) const;

    const Quotes& quotes_;
    PushMessage push_;
    QByteArray adminToken_;
    Options options_;
    MHD_Daemon* daemon_ = nullptr;
    quint16 port_ = 0;
    QSocketNotifier* notifier_ = nullptr;
    QTimer runTimer_;    // when the library next wants to run without socket activity
    QTimer sweepTimer_;  // looks for heads past their deadline
    QElapsedTimer clock_;
    std::unordered_set<Connection*> connections_;
};

// The log line of one answered request.
QString requestLogLine(const QString& peer, const QByteArray& method, const QByteArray& target,
                       int status);

}  // namespace vantorel::service
