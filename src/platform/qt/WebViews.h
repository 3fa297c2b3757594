#pragma once

#include "platform/Ports.h"
#include "platform/qt/ResponseHead.h"

#include <QObject>
#include <QPointer>
#include <QUrl>

#include <memory>
#include <unordered_map>

class QTcpSocket;
class QWidget;

namespace vantorel::qt {

// How the model reads an address: scheme://host:port/path?query with the query exactly as the
// server wrote it (percent escapes decoded, Chinese and "|" included), so answers carried in a
// redirect's query string can be split as text.
QString readableUrl(const QUrl& url);

// The address text the model builds, as a request URL: non-ASCII travels as UTF-8 escapes.
QUrl requestUrl(const QString& text);

// The invisible browser the program only uses to ask the service things: plain HTTP GETs whose
// final address after redirects is the answer. No page is rendered and no script runs.
//
// It talks HTTP itself rather than through QNetworkAccessManager, whose network thread can be kept
// busy for good by a server that streams an endless response head, so that no later request goes
// out. Here every load is one socket on the caller's thread: at most a response head's worth of
// bytes is ever held, no body is read, redirects must stay on the scheme, host and port of the
// address asked for, and a replaced load's socket is closed at once. A load has no time-out, as
// the user cancels a query by leaving its page; a silent server holds one socket until then.
class HiddenWebView : public QObject, public WebView {
    Q_OBJECT
  public:
    // A response head longer than this (all interim heads included) ends the load.
    static constexpr qsizetype kMaxHeadBytes = ResponseHeadReader::kMaxHeadBytes;
    static constexpr int kMaxRedirects = 20;

    explicit HiddenWebView(QObject* parent = nullptr);
    ~HiddenWebView() override;

    void navigate(const QString& url) override;
    QString documentUrl() const override { return document_; }

  signals:
    // The latest navigation ended: with a new document (documentUrl() changed to it) or without
    // one (no answer; the previous document stays).
    void loadFinished(bool newDocument);

  private:
    void request(const QUrl& url);
    void readHead();
    void answered(int status, const QByteArray& location);
    void finish(bool newDocument);
    void dropConnection();

    QPointer<QTcpSocket> socket_;
    QUrl origin_;   // where the load started; redirects may not leave it
    QUrl current_;  // the address the open socket asks for
    int redirects_ = 0;
    ResponseHeadReader reader_;
    QString document_;
};

// A visible page. The page widget behind it (see WebPageModule) only exists once its window has
// been shown (creating one earlier delays the window's first paint); until then the last address
// asked for is kept and loaded on attach.
class DeferredWebView : public WebView {
  public:
    // Views of one factory, so a window can find the page behind a browser control.
    using Registry = std::unordered_map<const WebView*, DeferredWebView*>;

    explicit DeferredWebView(std::shared_ptr<Registry> registry = nullptr);
    ~DeferredWebView() override;

    void navigate(const QString& url) override;
    QString documentUrl() const override;

    // Hands over the widget that shows the pages; the caller keeps owning it.
    void attach(QWidget* page);
    QWidget* view() const;

  private:
    void load(const QUrl& url);

    QPointer<QWidget> view_;
    QString pending_;
    std::shared_ptr<Registry> registry_;
};

// Web views draw through Qt's GPU path, which a window gets only when it is created: a view that
// arrives in a window created without it makes Qt replace the native window (unmapped, destroyed,
// a new one mapped: a visible blink). Called before the window is first shown, this gives it that
// path from the start, through a hidden OpenGL widget, which asks for the same path without
// loading the web engine; a window that exists already is left alone.
void prepareWindowForWebViews(QWidget* window);

// WebBrowser1 is the hidden one; every other name gets a visible page.
class QtWebViewFactory : public WebViewFactory {
  public:
    std::unique_ptr<WebView> create(const QString& name) override;
    // The visible page behind a view this factory made; nullptr for the hidden browser and for
    // views it did not make.
    DeferredWebView* visible(const WebView* view) const;

  private:
    std::shared_ptr<DeferredWebView::Registry> registry_ =
        std::make_shared<DeferredWebView::Registry>();
};

}  // namespace vantorel::qt
