/*
 * Desktop-facing pieces the program reaches through its ports: screen geometry, the pointer,
 * opening addresses, random numbers and exiting. Model coordinates are measured from the primary
 * screen's top left, so QtScreen::info and QtCursor::position both subtract that origin. QtScreen
 * follows the screens' geometry and calls onChanged, then afterEvent. QtCursor reports moves
 * through onMoved, from XInput raw motion on X11 and from its windows being entered or left.
 */
#include "platform/qt/Desktop.h"

#include "app/Bitmaps.h"

#include <QApplication>
#include <QCursor>
#include <QWidget>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QUrl>

#include <xcb/xcb.h>
#include <xcb/xinput.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>

namespace vantorel::qt {

// Without a primary screen the origin is (0,0).
QPoint modelOrigin() {
    const QScreen* primary = QGuiApplication::primaryScreen();
    return primary ? primary->geometry().topLeft() : QPoint();
}

QtScreen::QtScreen(QObject* parent) : QObject(parent) {
    // Screens present at start are followed here, later ones in the screenAdded handler.
    for (QScreen* screen : QGuiApplication::screens()) follow(screen);
    connect(qApp, &QGuiApplication::screenAdded, this, [this](QScreen* screen) {
        follow(screen);
        changed();
    });
    connect(qApp, &QGuiApplication::screenRemoved, this, &QtScreen::changed);
    connect(qApp, &QGuiApplication::primaryScreenChanged, this, &QtScreen::changed);
}

void QtScreen::follow(QScreen* screen) {
    connect(screen, &QScreen::geometryChanged, this, &QtScreen::changed);
    connect(screen, &QScreen::availableGeometryChanged, this, &QtScreen::changed);
}

void QtScreen::changed() {
    if (!onChanged) return;
    // onChanged may destroy this object; the guard keeps afterEvent from running on it then.
    QPointer<QtScreen> self(this);
    onChanged();
    if (self && afterEvent) afterEvent();
}

ScreenInfo QtScreen::info() const {
    ScreenInfo s;
    s.twipsPerPixelX = kTwipsPerPixel;
    const QScreen* primary = QGuiApplication::primaryScreen();
    // Without a primary screen only the scale is filled in.
    if (!primary) return s;
    const QPoint origin = primary->geometry().topLeft();
    // A screen 1920 pixels wide is 28800 twips at 15 twips per pixel.
    s.widthTwips = static_cast<double>(primary->geometry().width()) * kTwipsPerPixel;
    s.heightTwips = static_cast<double>(primary->geometry().height()) * kTwipsPerPixel;
    // Turns a rectangle into exclusive right and bottom edges relative to the primary screen. With
    // the origin at (1920,0), a 1920x1080 screen at (0,0) gives (-1920,0,0,1080).
    auto relative = [&](const QRect& r) {
        const QRect m = r.translated(-origin);
        return PixelRect{m.x(), m.y(), m.x() + m.width(), m.y() + m.height()};
    };
    const PixelRect work = relative(primary->availableGeometry());
    s.workLeft = work.left;
    s.workTop = work.top;
    s.workRight = work.right;
    s.workBottom = work.bottom;
    // The primary work area comes first in workAreas, then those of the other screens.
    s.workAreas.push_back(work);
    for (const QScreen* screen : QGuiApplication::screens())
        if (screen != primary) s.workAreas.push_back(relative(screen->availableGeometry()));
    return s;
}

QtCursor::QtCursor(QObject* parent) : QObject(parent) {
    qApp->installEventFilter(this);
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* c = x11 ? x11->connection() : nullptr;
    // Without an X11 connection, only the enter and leave filter works and reportsMoves stays
    // false.
    if (!c) return;
    const xcb_query_extension_reply_t* ext = xcb_get_extension_data(c, &xcb_input_id);
    if (!ext || !ext->present) return;
    // Raw events reach a root-window listener whoever has the pointer grabbed from XInput 2.1
    // on; the toolkit has negotiated its version on this connection already (asking again for
    // a different one can be refused), so what the server offers is all that is asked.
    xcb_generic_error_t* versionError = nullptr;
    auto* version =
        xcb_input_xi_query_version_reply(c, xcb_input_xi_query_version(c, 2, 4), &versionError);
    // free on a null pointer does nothing, so the error and the reply are freed whether or not
    // they came.
    std::free(versionError);
    const bool recent = version && (version->major_version > 2 ||
                                    (version->major_version == 2 && version->minor_version >= 1));
    std::free(version);
    if (!recent) return;
    // The request wants a mask header followed by its one 32-bit mask word; the struct lays them
    // out back to back.
    struct {
        xcb_input_event_mask_t head;
        uint32_t mask;
    } select{{XCB_INPUT_DEVICE_ALL_MASTER, 1}, XCB_INPUT_XI_EVENT_MASK_RAW_MOTION};
    const xcb_screen_t* root = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    if (!root) return;
    xcb_generic_error_t* error =
        xcb_request_check(c, xcb_input_xi_select_events_checked(c, root->root, 1, &select.head));
    if (error) {
        std::free(error);
        return;
    }
    // Non-zero from here on, which turns on reportsMoves and lets raw motion through the filter.
    xinputOpcode_ = ext->major_opcode;
    qApp->installNativeEventFilter(this);
}

QtCursor::~QtCursor() {
    if (xinputOpcode_ && qApp) qApp->removeNativeEventFilter(this);
}

bool QtCursor::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    if (eventType != "xcb_generic_event_t") return false;
    const auto* e = static_cast<const xcb_generic_event_t*>(message);
    // The low seven bits carry the event type; the top bit only marks events sent by another
    // client.
    if ((e->response_type & 0x7f) != XCB_GE_GENERIC) return false;
    const auto* ge = static_cast<const xcb_ge_generic_event_t*>(message);
    // The extension opcode tells XInput's generic events from those of other extensions.
    if (ge->extension == xinputOpcode_ && ge->event_type == XCB_INPUT_RAW_MOTION && onMoved)
        onMoved();
    return false;  // the toolkit may want it too
}

bool QtCursor::eventFilter(QObject* watched, QEvent* event) {
    const auto type = event->type();
    if ((type == QEvent::Enter || type == QEvent::Leave) && watched->isWidgetType() &&
        static_cast<QWidget*>(watched)->isWindow()) {
        // Only a change between inside and outside is reported, so moving between the program's
        // windows fires once per actual crossing.
        const bool left = type == QEvent::Leave;
        if (left != outside_) {
            outside_ = left;
            if (onMoved) onMoved();
        }
    }
    return false;
}

void QtCursor::position(int& x, int& y) const {
    const QPoint global = QCursor::pos();
    // A position inside a visible window while the pointer is known to be outside is the stale
    // one, so it reads as kAway.
    if (outside_) {
        for (const QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && w->frameGeometry().contains(global)) {
                x = y = kAway;
                return;
            }
    }
    const QPoint p = global - modelOrigin();
    x = p.x();
    y = p.y();
}

void DesktopOpener::open(const QString& url) {
    const QUrl u(url, QUrl::TolerantMode);
    if (!u.isValid() || u.isEmpty()) return;
    QDesktopServices::openUrl(u);  // false without a browser: nothing the user could act on
}

ClockRandom::ClockRandom() {
    reseedFromClock();
}

void ClockRandom::reseedFromClock() {
    // The clock's tick count since the epoch, so each reseed starts a different sequence.
    engine_.seed(
        static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count()));
}

double ClockRandom::next() {
    // 53 random bits scaled down: never reaches 1, unlike some generate_canonical builds.
    return static_cast<double>(engine_() >> 11) * 0x1.0p-53;
}

void ImmediateExit::exitNow() {
    // Runs first, since _Exit skips destructors and atexit handlers.
    if (beforeExit) beforeExit();
    std::cout.flush();
    std::cerr.flush();
    // _Exit need not flush C streams, so every open one is flushed here.
    std::fflush(nullptr);
    std::_Exit(0);
}

}  // namespace vantorel::qt
