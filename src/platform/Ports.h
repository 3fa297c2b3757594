#pragma once

// The ways the behaviour library reaches the world. Every port has a real adapter in
// src/platform/qt/ and a do-nothing one in NullPorts.h, so the behaviour never checks for a
// missing port; the tests share one library of fakes.

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

namespace vantorel {

// What an adapter throws when the outside world fails it mid-way. Start-up skips a step that
// fails this way; nothing else is caught.
class PortFailure : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// A rectangle of screen pixels, right and bottom exclusive.
struct PixelRect {
    int left = 0, top = 0, right = 0, bottom = 0;
    friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

// The primary screen's size in twips and the desktop work areas in pixels. Everything is
// measured from the primary screen's top left corner, wherever the other screens are.
struct ScreenInfo {
    double widthTwips = 0, heightTwips = 0;
    int twipsPerPixelX = 15;
    int workLeft = 0, workTop = 0, workRight = 0, workBottom = 0;  // the primary screen's
    std::vector<PixelRect> workAreas;  // every screen's, the primary's first
};

class ScreenPort {
  public:
    virtual ~ScreenPort() = default;
    virtual ScreenInfo info() const = 0;
    // Called when screens come, go, or change their size or work area.
    std::function<void()> onChanged;
};

class CursorPort {
  public:
    virtual ~CursorPort() = default;
    // Cursor position in screen pixels; (0, 0) when it cannot be read.
    virtual void position(int& x, int& y) const = 0;
    // Whether onMoved is called whenever the cursor moves, anywhere on the screen. Only then may
    // a poll of the cursor rest while it finds nothing to do.
    virtual bool reportsMoves() const { return false; }
    std::function<void()> onMoved;
};

// One UDP endpoint talking to one remote peer. Nothing is bound until the first send; from then
// on the local port is kept.
class DatagramLink {
  public:
    virtual ~DatagramLink() = default;
    virtual void configure(const QString& remoteHost, quint16 remotePort) = 0;
    virtual void send(const QByteArray& datagram) = 0;
    // Called for every datagram that arrives; `fromPeer` says whether its source is the
    // configured remote host and port (the adapter knows how addresses compare).
    std::function<void(const QByteArray& data, bool fromPeer)> onDatagram;
};

// An embedded browser. Geometry and visibility are the owning control's; this is the content.
class WebView {
  public:
    virtual ~WebView() = default;
    // Starts loading; a later call replaces a load in progress.
    virtual void navigate(const QString& url) = 0;
    // Address of the loaded document after redirects; empty before the first document.
    virtual QString documentUrl() const = 0;
};

class WebViewFactory {
  public:
    virtual ~WebViewFactory() = default;
    // `name` is the control's name ("WebAD", "WebBrowser1", "WebQuestion", "WebSet").
    virtual std::unique_ptr<WebView> create(const QString& name) = 0;
};

struct StockRow {
    QString gpId, gpName;
};

// The [System] row. Columns that hold NULL are empty optionals.
struct SystemRow {
    QString autoLogin;
    std::optional<QString> userName, passWord;
};

struct SearchResult {
    std::vector<StockRow> rows;  // at most the limit asked for, in the database's order
    int total = 0;               // every matching row
};

class LocalDatabase {
  public:
    virtual ~LocalDatabase() = default;
    // Opens the database file in the application directory; false when it cannot.
    virtual bool open(const QString& appDir) = 0;
    // The first row of [System]; nullopt when the table cannot be read or is empty.
    virtual std::optional<SystemRow> readSystem() = 0;
    // Sets AutoLogin, PassWord and UserName of the first row (one is inserted when none exists).
    virtual bool saveLogin(const QString& autoLogin, const QString& passWord,
                           const QString& userName) = 0;
    virtual std::vector<StockRow> favourites() = 0;
    // Rows of [QzSj] whose GpID or GpName contains `text`; "%" and "_" in it are wildcards,
    // ASCII letters match either case.
    virtual SearchResult search(const QString& text, int limit) = 0;
    // Rows of [QzSj] whose pinyin initials contain `letters` (ASCII letters, either case); none
    // where the table has no initials.
    virtual SearchResult searchInitials(const QString& letters, int limit) = 0;
};

class ExternalOpener {
  public:
    virtual ~ExternalOpener() = default;
    // Opens the address in the user's browser without waiting.
    virtual void open(const QString& url) = 0;
};

struct MenuEntry {
    QString caption;
    std::function<void()> action;
};

class TrayPort {
  public:
    virtual ~TrayPort() = default;
    // Adds the icon with its tip and the menu it pops up; false when there is no tray.
    virtual bool add(const QString& tip, std::vector<MenuEntry> menu) = 0;
    virtual void remove() = 0;
    // Whether the icon is in a tray now (a tray may come or go while the program runs).
    virtual bool present() const = 0;
    // Pops up the menu at the cursor; a chosen entry's action has run when this returns.
    virtual void popupMenu() = 0;
    // 1 for the left button, 2 for the right one.
    std::function<void(int button)> onActivated;
};

class RandomPort {
  public:
    virtual ~RandomPort() = default;
    virtual void reseedFromClock() = 0;
    virtual double next() = 0;  // uniform in [0, 1)
};

class ProcessPort {
  public:
    virtual ~ProcessPort() = default;
    // Ends the process at once; no further handler runs.
    virtual void exitNow() = 0;
};

// How a control's text is written, as far as its width goes.
struct FontSpec {
    QString name;  // empty: the window's default font
    double points = 9;
    bool bold = false;
    friend bool operator==(const FontSpec&, const FontSpec&) = default;
};

class TextMetrics {
  public:
    virtual ~TextMetrics() = default;
    // Width in pixels of the widest line of `text` ("\r\n", "\r" and "\n" break lines) as the
    // screen draws it.
    virtual int widthPixels(const QString& text, const FontSpec& font) const = 0;
};

// Where the service lives; constants of the program with overrides for development.
struct ServiceAddress {
    QString loginHost = QStringLiteral("127.0.0.1");
    quint16 loginPort = 4116;
    QString webBase = QStringLiteral("http://127.0.0.1:4180");
};

// Every port the window models use. All references are valid for the models' whole life.
struct Platform {
    ScreenPort& screen;
    CursorPort& cursor;
    DatagramLink& link;
    WebViewFactory& webViews;
    LocalDatabase& database;
    ExternalOpener& opener;
    TrayPort& tray;
    RandomPort& random;
    ProcessPort& process;
    TextMetrics& metrics;
    QString appDir;
    ServiceAddress service;
};

}  // namespace vantorel
