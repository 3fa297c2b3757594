/*
 * Implements the two kinds of web view the factory hands out. HiddenWebView runs each navigation
 * as a raw HTTP/1.1 GET over a QTcpSocket or QSslSocket and feeds at most a head's worth of bytes
 * to ResponseHeadReader. It follows same-origin redirects by opening a new socket and drops the
 * old connection before every new request, so only the latest load reports. DeferredWebView keeps
 * the address until a page widget is attached, then drives the widget through its "url" property.
 */
#include "platform/qt/WebViews.h"

#include "platform/qt/ResponseHead.h"

#include <QGuiApplication>
#include <QOpenGLWidget>
#include <QSslSocket>
#include <QTcpSocket>

#include <algorithm>

namespace vantorel::qt {

namespace {
const QString kBlank = QStringLiteral("about:blank");
}

QString readableUrl(const QUrl& url) {
    if (url.isEmpty()) return {};
    // about: addresses come back whole, so about:blank reads back exactly as written.
    if (url.scheme() == QLatin1String("about")) return url.toString();
    QString text = url.adjusted(QUrl::RemoveQuery | QUrl::RemoveFragment | QUrl::RemoveUserInfo)
                       .toString(QUrl::PrettyDecoded);
    // Only the query is fully decoded, so escaped text in it comes back as plain characters:
    // ?a=%7C reads as ?a=|.
    if (url.hasQuery()) text += QLatin1Char('?') + url.query(QUrl::FullyDecoded);
    return text;
}

QUrl requestUrl(const QString& text) {
    return QUrl(text.trimmed(), QUrl::TolerantMode);
}

// ---- HiddenWebView ---------------------------------------------------------------------------

namespace {

bool sameOrigin(const QUrl& a, const QUrl& b) {
    const int defaultPort = a.scheme() == QLatin1String("https") ? 443 : 80;
    return a.scheme() == b.scheme() && a.host().compare(b.host(), Qt::CaseInsensitive) == 0 &&
           a.port(defaultPort) == b.port(defaultPort);
}

}  // namespace

HiddenWebView::HiddenWebView(QObject* parent) : QObject(parent) {}

HiddenWebView::~HiddenWebView() {
    dropConnection();
}

void HiddenWebView::navigate(const QString& url) {
    // Only the latest address counts; its predecessor's answer must never show.
    dropConnection();
    // about:blank needs no network and reports a new, blank document at once; the connection
    // dropped above keeps any earlier load silent.
    if (url.trimmed().compare(kBlank, Qt::CaseInsensitive) == 0) {
        document_ = kBlank;
        emit loadFinished(true);
        return;
    }
    const QUrl target = requestUrl(url);
    const QString scheme = target.scheme();
    if (!target.isValid() || target.host().isEmpty() ||
        (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
        emit loadFinished(false);  // nothing a plain HTTP client can load; the old document stays
        return;
    }
    // origin_ is fixed and redirects_ reset only on a fresh navigation, never on a redirect hop.
    origin_ = target;
    redirects_ = 0;
    request(target);
}

void HiddenWebView::request(const QUrl& url) {
    current_ = url;
    // A fresh reader for each request, so a redirect's head is not counted against the next
    // response's limit.
    reader_ = ResponseHeadReader();

    const bool tls = url.scheme() == QLatin1String("https");
    if (tls && !QSslSocket::supportsSsl()) {
        // Without TLS support an https load ends at once with no answer.
        finish(false);
        return;
    }
    QTcpSocket* socket = tls ? new QSslSocket(this) : new QTcpSocket(this);
    socket_ = socket;
    // Qt stops reading from the connection once this much waits in its buffer.
    socket->setReadBufferSize(kMaxHeadBytes);

    QByteArray target =
        url.toEncoded(QUrl::RemoveScheme | QUrl::RemoveAuthority | QUrl::RemoveFragment);
    if (!target.startsWith('/')) target.prepend('/');
    const QByteArray host =
        url.adjusted(QUrl::RemoveUserInfo).authority(QUrl::FullyEncoded).toUtf8();
    const QByteArray message = "GET " + target + " HTTP/1.1\r\nHost: " + host +
                               "\r\nAccept: */*\r\nConnection: close\r\n\r\n";
    // Written only once connected, or for https once the handshake is done, as the connections
    // below arrange.
    auto send = [socket, message] { socket->write(message); };

    connect(socket, &QTcpSocket::readyRead, this, &HiddenWebView::readHead);
    // Refused, reset, closed before a whole head, or a TLS handshake that failed. What arrived
    // before the end still counts.
    auto ended = [this] {
        readHead();
        // readHead may already have finished the load and cleared socket_; this check keeps
        // loadFinished from firing twice.
        if (socket_) finish(false);
    };
    connect(socket, &QTcpSocket::errorOccurred, this, ended);
    connect(socket, &QTcpSocket::disconnected, this, ended);
    // An address without a port takes the scheme's default: 443 for https and 80 otherwise.
    const quint16 port = quint16(url.port(tls ? 443 : 80));
    if (tls) {
        auto* ssl = static_cast<QSslSocket*>(socket);
        connect(ssl, &QSslSocket::encrypted, this, send);
        ssl->connectToHostEncrypted(url.host(), port);
    } else {
        connect(socket, &QTcpSocket::connected, this, send);
        socket->connectToHost(url.host(), port);
    }
}

void HiddenWebView::readHead() {
    if (!socket_) return;
    // Never more than the head's limit is read; the body is left unread and dropped with the
    // connection.
    switch (reader_.feed(socket_->read(reader_.room()))) {
        case ResponseHeadReader::State::Reading:
            return;
        case ResponseHeadReader::State::Failed:
            finish(false);
            return;
        case ResponseHeadReader::State::Answered:
            answered(reader_.status(), reader_.location());
            return;
    }
}

void HiddenWebView::answered(int status, const QByteArray& location) {
    // Any HTTP answer is a document, error statuses included.
    if (!isRedirect(status) || location.isEmpty()) {
        finish(true);
        return;
    }
    QUrl next = QUrl::fromEncoded(location);
    if (!next.isValid()) {
        finish(false);
        return;
    }
    // Relative locations such as /SendG?x resolve against the address just asked for, not against
    // the origin.
    next = current_.resolved(next);
    // The answer comes from the service itself; a redirect anywhere else is no answer.
    if (++redirects_ > kMaxRedirects || !sameOrigin(next, origin_)) {
        finish(false);
        return;
    }
    // The old socket must go before request() replaces socket_, or its signals could still finish
    // this load.
    dropConnection();
    request(next);
}

void HiddenWebView::finish(bool newDocument) {
    dropConnection();
    // Only a successful load moves document_; a failed one leaves the previous address for
    // documentUrl().
    if (newDocument) document_ = readableUrl(current_);
    emit loadFinished(newDocument);
}

void HiddenWebView::dropConnection() {
    reader_ = ResponseHeadReader();
    // socket_ is cleared first so that signals raised by abort() find no socket and do nothing;
    // deleteLater waits because this may run inside that socket's own signal.
    if (QTcpSocket* socket = socket_) {
        socket_ = nullptr;
        socket->disconnect(this);
        socket->abort();
        socket->deleteLater();
    }
}

// ---- DeferredWebView -------------------------------------------------------------------------

DeferredWebView::DeferredWebView(std::shared_ptr<Registry> registry)
    : registry_(std::move(registry)) {
    // Registers itself so the factory's visible() can map a WebView pointer back to this view; the
    // destructor removes the entry.
    if (registry_) (*registry_)[this] = this;
}

DeferredWebView::~DeferredWebView() {
    if (registry_) registry_->erase(this);
}

void DeferredWebView::navigate(const QString& url) {
    pending_ = url;
    // Without a widget the address only waits in pending_, and the latest one wins.
    if (!view_) return;
    if (url.trimmed().compare(kBlank, Qt::CaseInsensitive) == 0)
        load(QUrl(kBlank));
    else
        load(requestUrl(url));
}

void DeferredWebView::load(const QUrl& url) {
    view_->setProperty("url", url);
}

QString DeferredWebView::documentUrl() const {
    // Before attach, this reports the address last asked for rather than a loaded one.
    if (!view_) return pending_;
    return readableUrl(view_->property("url").toUrl());
}

QWidget* DeferredWebView::view() const {
    return view_;
}

void DeferredWebView::attach(QWidget* page) {
    view_ = page;
    // Replays the waiting address onto the new widget; attaching nullptr just leaves later
    // navigations pending.
    if (view_ && !pending_.isEmpty()) navigate(pending_);
}

void prepareWindowForWebViews(QWidget* window) {
    const QString name = QStringLiteral("webViewSurface");
    // A window that already exists cannot gain the GPU path this way, and a window that already
    // has a marker gets no second one.
    if (window->testAttribute(Qt::WA_WState_Created) ||
        window->findChild<QOpenGLWidget*>(name, Qt::FindDirectChildrenOnly))
        return;
    // A platform that draws nowhere shows no blink, and Qt's offscreen one crashes flushing a
    // window composed through OpenGL once a web page joins it.
    if (QGuiApplication::platformName() == QLatin1String("offscreen") ||
        QGuiApplication::platformName() == QLatin1String("minimal"))
        return;
    // The window owns the hidden marker and deletes it along with itself.
    auto* marker = new QOpenGLWidget(window);
    marker->setObjectName(name);
    marker->hide();
}

std::unique_ptr<WebView> QtWebViewFactory::create(const QString& name) {
    // Hidden views are never registered, so visible() returns nullptr for them.
    if (name == QLatin1String("WebBrowser1")) return std::make_unique<HiddenWebView>();
    return std::make_unique<DeferredWebView>(registry_);
}

DeferredWebView* QtWebViewFactory::visible(const WebView* view) const {
    const auto found = registry_->find(view);
    return found == registry_->end() ? nullptr : found->second;
}

}  // namespace vantorel::qt
