#pragma once

// Ports that do nothing: where a machine has no tray, no web engine, no browser to open links
// in, or a test needs none, the behaviour still has a port to call.

#include "platform/Ports.h"

namespace vantorel {

class NoScreen : public ScreenPort {
  public:
    ScreenInfo info() const override { return {}; }
};

class NoCursor : public CursorPort {
  public:
    void position(int& x, int& y) const override { x = y = 0; }
};

class NoLink : public DatagramLink {
  public:
    void configure(const QString&, quint16) override {}
    void send(const QByteArray&) override {}
};

// A browser that never loads anything: its document stays empty.
class NoWebView : public WebView {
  public:
    void navigate(const QString&) override {}
    QString documentUrl() const override { return {}; }
};

class NoWebViews : public WebViewFactory {
  public:
    std::unique_ptr<WebView> create(const QString&) override {
        return std::make_unique<NoWebView>();
    }
};

class NoDatabase : public LocalDatabase {
  public:
    bool open(const QString&) override { return false; }
    std::optional<SystemRow> readSystem() override { return std::nullopt; }
    bool saveLogin(const QString&, const QString&, const QString&) override { return false; }
    std::vector<StockRow> favourites() override { return {}; }
    SearchResult search(const QString&, int) override { return {}; }
    SearchResult searchInitials(const QString&, int) override { return {}; }
};

class NoOpener : public ExternalOpener {
  public:
    void open(const QString&) override {}
};

class NoTray : public TrayPort {
  public:
    bool add(const QString&, std::vector<MenuEntry>) override { return false; }
    void remove() override {}
    bool present() const override { return false; }
    void popupMenu() override {}
};

class NoRandom : public RandomPort {
  public:
    void reseedFromClock() override {}
    double next() override { return 0; }
};

class NoExit : public ProcessPort {
  public:
    void exitNow() override {}
};

// Every text is as wide as nothing: labels keep their design widths.
class NoTextMetrics : public TextMetrics {
  public:
    int widthPixels(const QString&, const FontSpec&) const override { return 0; }
};

}  // namespace vantorel
