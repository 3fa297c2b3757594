/*
 * Wraps one Xlib display. The constructor opens it, requires XTEST, selects substructure events on
 * the root and records the windows already there. pump() then turns create, map, unmap and destroy
 * events into the counts in records_, and waitUntil alternates Qt events, pump() and short polls
 * on the connection socket. State queries go to the server directly, input is faked through XTEST
 * and flushed at once, and window manager requests are client messages to the root, with probe_ as
 * a private window for time stamps and round trips.
 */
#include "XConnection.h"

#include <QCoreApplication>
#include <QDeadlineTimer>

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <poll.h>

#include <algorithm>

namespace vantorel::test {

namespace {

// Windows come and go while a test looks at them: a request about a window that is gone fails
// and the query reports "no answer" instead of ending the test process.
int ignoreErrors(Display*, XErrorEvent*) {
    // Returning 0 lets Xlib carry on; the failing call then returns a failure status, which the
    // queries here check.
    return 0;
}

// The server hands out ids in blocks per client; with -maxclients 256 (which the desktop session
// asks for) the low 21 bits number one client's resources.
constexpr XWindow kResourceMask = 0x1fffff;

}  // namespace

XConnection::XConnection(const QString& display) {
    // The handler is process-wide: it covers every Xlib connection in the test process, not only
    // this one.
    XSetErrorHandler(ignoreErrors);
    display_ = XOpenDisplay(display.toLocal8Bit().constData());
    if (!display_) return;
    int event = 0, error = 0, major = 0, minor = 0;
    // Without XTEST the input methods cannot work, so the connection counts as not open.
    if (!XTestQueryExtension(display_, &event, &error, &major, &minor)) {
        XCloseDisplay(display_);
        display_ = nullptr;
        return;
    }
    root_ = DefaultRootWindow(display_);
    // clientBase() masks these bits off. Example: 0x4a00007 gives 0x4a00000.
    resourceMask_ = kResourceMask;
    // SubstructureNotify on the root brings the create, map, unmap and destroy events of its
    // children; pump() ignores the property changes.
    XSelectInput(display_, root_, SubstructureNotifyMask | PropertyChangeMask);
    // Windows that exist already are recorded without their history.
    for (XWindow w : children(root_)) {
        XWindowAttributes a;
        if (!XGetWindowAttributes(display_, w, &a)) continue;
        TopLevelRecord r;
        r.id = w;
        r.overrideRedirect = a.override_redirect;
        r.createdSize = QSize(a.width, a.height);
        records_[w] = r;
    }
    // The round trip puts the selection in place before the constructor returns.
    XSync(display_, False);
}

XConnection::~XConnection() {
    if (display_) XCloseDisplay(display_);
}

QSize XConnection::screenSize() const {
    const int screen = DefaultScreen(display_);
    return QSize(DisplayWidth(display_, screen), DisplayHeight(display_, screen));
}

void XConnection::flush() {
    XFlush(display_);
}

void XConnection::sync() {
    XSync(display_, False);
    pump();
}

// ---- events ----------------------------------------------------------------------------------

void XConnection::watch(XWindow w) {
    // StructureNotify delivers the window's own MapNotify and UnmapNotify, whose event field
    // equals the window; that is the copy pump() counts.
    XSelectInput(display_, w, StructureNotifyMask | PropertyChangeMask);
    // The window may have been mapped before the selection reached the server: a map that
    // happened unseen still counts, once. A MapNotify generated before the query below was
    // answered carries an older serial and is that same map.
    const unsigned long query = NextRequest(display_);
    XWindowAttributes a;
    if (XGetWindowAttributes(display_, w, &a) && a.map_state == IsViewable) {
        TopLevelRecord& r = records_[w];
        // Only a window with no counted map gets the unseen one, so watching a window twice never
        // counts it twice.
        if (r.maps == 0) {
            r.maps = 1;
            r.seenMappedAt = query;
        }
    }
}

void XConnection::pump() {
    // XPending flushes and reads what has arrived without blocking, so the loop ends as soon as
    // the queue is empty.
    while (XPending(display_) > 0) {
        XEvent e;
        XNextEvent(display_, &e);
        switch (e.type) {
            case CreateNotify: {
                // Only children of the root become records; windows inside frames are not tracked.
                if (e.xcreatewindow.parent != root_) break;
                TopLevelRecord& r = records_[e.xcreatewindow.window];
                r.id = e.xcreatewindow.window;
                r.overrideRedirect = e.xcreatewindow.override_redirect;
                r.createdSize = QSize(e.xcreatewindow.width, e.xcreatewindow.height);
                // Watched at once so that its own map events are selected; watch() also catches a
                // map that happened before the selection.
                watch(r.id);
                break;
            }
            case MapNotify: {
                // Reported to the window itself and to its parent: count the window's own copy.
                const XWindow w = e.xmap.window;
                auto found = records_.find(w);
                if (found == records_.end()) break;
                TopLevelRecord& r = found->second;
                if (e.xmap.event != w) break;
                // A map older than the query that already counted it is that same map. A
                // seenMappedAt of 0 means no query counted one.
                if (r.seenMappedAt != 0 && e.xany.serial < r.seenMappedAt) break;
                ++r.maps;
                break;
            }
            case UnmapNotify: {
                const XWindow w = e.xunmap.window;
                auto found = records_.find(w);
                if (found == records_.end()) break;
                // As with maps, only the window's own copy counts, so the root's copy of the same
                // unmap is not counted a second time.
                if (e.xunmap.event == w) ++found->second.unmaps;
                break;
            }
            case DestroyNotify: {
                auto found = records_.find(e.xdestroywindow.window);
                // Destroyed records stay in the map, so topLevels() keeps their history.
                if (found != records_.end()) found->second.destroyed = true;
                break;
            }
            default:
                break;
        }
    }
}

bool XConnection::waitUntil(const std::function<bool()>& condition, int timeoutMs) {
    const QDeadlineTimer deadline(timeoutMs);
    while (true) {
        QCoreApplication::processEvents();
        pump();
        // The condition is checked before the deadline, so a timeout of 0 still tests it once
        // after one pump.
        if (condition()) return true;
        if (deadline.hasExpired()) return false;
        // Sleeps until the X socket is readable or 20 ms pass, never past the deadline; the cap
        // lets changes on the Qt side be rechecked while X is quiet. Example: with 7 ms left it
        // polls for 7 ms.
        pollfd fd{ConnectionNumber(display_), POLLIN, 0};
        ::poll(&fd, 1, static_cast<int>(std::min<qint64>(20, deadline.remainingTime())));
    }
}

// ---- state -----------------------------------------------------------------------------------

unsigned long XConnection::atom(const char* name) const {
    // Passing False creates the atom when no client has used the name yet, so every name gets a
    // number.
    return XInternAtom(display_, name, False);
}

std::vector<unsigned long> XConnection::property(XWindow w, const char* name) const {
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::vector<unsigned long> out;
    // Reads at most 1024 32-bit units; for a longer property the remainder, counted in after, is
    // dropped.
    if (XGetWindowProperty(display_, w, atom(name), 0, 1024, False, AnyPropertyType, &type, &format,
                           &count, &after, &data) != Success)
        return out;
    // A missing property (data null) or any format other than 32 gives an empty result.
    if (data && format == 32) {
        const auto* values = reinterpret_cast<const unsigned long*>(data);  // Xlib widens to long
        out.assign(values, values + count);
    }
    if (data) XFree(data);
    return out;
}

std::vector<XWindow> XConnection::children(XWindow w) const {
    Window rootReturn = 0, parentReturn = 0;
    Window* list = nullptr;
    unsigned int count = 0;
    std::vector<XWindow> out;
    // A window that is gone fails the query and gives an empty list.
    if (!XQueryTree(display_, w, &rootReturn, &parentReturn, &list, &count)) return out;
    out.assign(list, list + count);
    if (list) XFree(list);
    return out;
}

XWindow XConnection::parent(XWindow w) const {
    Window rootReturn = 0, parentReturn = 0;
    Window* list = nullptr;
    unsigned int count = 0;
    // Gives 0 for a window that is gone; the child list is only freed.
    if (!XQueryTree(display_, w, &rootReturn, &parentReturn, &list, &count)) return 0;
    if (list) XFree(list);
    return parentReturn;
}

XWindow XConnection::topLevelAncestor(XWindow w) const {
    while (w) {
        const XWindow p = parent(w);
        // Stops one level below the root. If p is the root, w is the top-level; if p is 0, a
        // window on the way vanished and the result is 0. The root itself has parent 0 and so
        // gives 0.
        if (p == root_ || p == 0) return p == 0 ? 0 : w;
        w = p;
    }
    return 0;
}

long XConnection::pid(XWindow w) const {
    const auto values = property(w, "_NET_WM_PID");
    // Only the first value counts. A property in another format also gives -1.
    return values.empty() ? -1 : static_cast<long>(values.front());
}

QRect XConnection::geometry(XWindow w) const {
    XWindowAttributes a;
    if (!XGetWindowAttributes(display_, w, &a)) return {};
    int x = 0, y = 0;
    Window child = 0;
    // Translating the window's origin to the root gives its position on screen, with any frame
    // offset included; the attributes' own x and y are relative to the parent.
    if (!XTranslateCoordinates(display_, w, root_, 0, 0, &x, &y, &child)) return {};
    return QRect(x, y, a.width, a.height);
}

bool XConnection::viewable(XWindow w) const {
    XWindowAttributes a;
    return XGetWindowAttributes(display_, w, &a) && a.map_state == IsViewable;
}

WmState XConnection::wmState(XWindow w) const {
    const auto values = property(w, "WM_STATE");
    if (values.empty()) return WmState::Absent;
    // The first 32-bit value is the state; the cast keeps any number, including values the enum
    // does not name.
    return static_cast<WmState>(values.front());
}

QStringList XConnection::netWmState(XWindow w) const {
    QStringList out;
    for (unsigned long a : property(w, "_NET_WM_STATE")) {
        char* name = XGetAtomName(display_, a);
        if (!name) continue;
        QString text = QString::fromLatin1(name);
        XFree(name);
        out << text.remove(QStringLiteral("_NET_WM_STATE_"));
    }
    return out;
}

XWindow XConnection::activeWindow() const {
    const auto values = property(root_, "_NET_ACTIVE_WINDOW");
    // 0 when nothing sets the property on the root.
    return values.empty() ? 0 : values.front();
}

std::vector<XWindow> XConnection::clientList(bool stacking) const {
    const auto values =
        property(root_, stacking ? "_NET_CLIENT_LIST_STACKING" : "_NET_CLIENT_LIST");
    return {values.begin(), values.end()};
}

QRect XConnection::workArea() const {
    const auto values = property(root_, "_NET_WORKAREA");
    // Needs x, y, width and height; with fewer values it falls back to the whole screen. Only the
    // first four values, those of the first desktop, are read.
    if (values.size() < 4) return QRect(QPoint(0, 0), screenSize());
    return QRect(int(values[0]), int(values[1]), int(values[2]), int(values[3]));
}

XWindow XConnection::selectionOwner(const char* selection) const {
    return XGetSelectionOwner(display_, atom(selection));
}

std::vector<XWindow> XConnection::windowsOfPid(long wanted) const {
    std::vector<XWindow> out;
    std::vector<XWindow> todo{root_};
    while (!todo.empty()) {
        const XWindow w = todo.back();
        todo.pop_back();
        // Depth-first over the whole tree, with the root excluded. Each window costs a property
        // round trip. Because pid() gives -1 without the property, asking for -1 returns every
        // window that has none.
        if (w != root_ && pid(w) == wanted) out.push_back(w);
        for (XWindow c : children(w)) todo.push_back(c);
    }
    return out;
}

QImage XConnection::grab(const QRect& area) const {
    const QRect clipped = area.intersected(QRect(QPoint(0, 0), screenSize()));
    // The part outside the screen is cut off, and an area wholly off screen gives a null image.
    if (clipped.isEmpty()) return {};
    XImage* image = XGetImage(display_, root_, clipped.x(), clipped.y(), clipped.width(),
                              clipped.height(), AllPlanes, ZPixmap);
    if (!image) return {};
    QImage out(clipped.size(), QImage::Format_RGB32);
    for (int y = 0; y < clipped.height(); ++y)
        for (int x = 0; x < clipped.width(); ++x)
            out.setPixel(x, y, static_cast<QRgb>(XGetPixel(image, x, y) | 0xff000000u));
    XDestroyImage(image);
    return out;
}

// ---- input -----------------------------------------------------------------------------------

void XConnection::moveTo(QPoint p) {
    // Absolute motion on the default screen; CurrentTime lets the server stamp the event.
    XTestFakeMotionEvent(display_, DefaultScreen(display_), p.x(), p.y(), CurrentTime);
    flush();
}

void XConnection::press(int button) {
    XTestFakeButtonEvent(display_, static_cast<unsigned>(button), True, CurrentTime);
    flush();
}

void XConnection::release(int button) {
    XTestFakeButtonEvent(display_, static_cast<unsigned>(button), False, CurrentTime);
    flush();
}

void XConnection::click(QPoint p, int button) {
    moveTo(p);
    press(button);
    release(button);
}

void XConnection::wheel(int steps) {
    // Buttons 4 and 5 are the wheel under X: 5 for positive steps, 4 for negative. Example: -3
    // sends three press and release pairs of button 4; 0 sends only a flush.
    const unsigned button = steps > 0 ? 5 : 4;
    for (int i = 0; i < std::abs(steps); ++i) {
        XTestFakeButtonEvent(display_, button, True, CurrentTime);
        XTestFakeButtonEvent(display_, button, False, CurrentTime);
    }
    flush();
}

namespace {

KeySym keysymOf(QChar c) {
    const char16_t u = c.unicode();
    // Latin-1 characters have keysyms equal to their code.
    return u >= 0x20 && u < 0x7f ? KeySym(u) : NoSymbol;
}

}  // namespace

void XConnection::type(const QString& text) {
    // Looked up once; the left shift key is held around characters that sit on a key's second
    // level.
    const KeyCode shift = XKeysymToKeycode(display_, XK_Shift_L);
    for (QChar c : text) {
        const KeySym sym = keysymOf(c);
        if (sym == NoSymbol) continue;
        const KeyCode code = XKeysymToKeycode(display_, sym);
        // A character that no key produces is skipped.
        if (!code) continue;
        // Shifted when the keysym is the key's second level.
        const bool shifted = XkbKeycodeToKeysym(display_, code, 0, 0) != sym;
        if (shifted) XTestFakeKeyEvent(display_, shift, True, CurrentTime);
        XTestFakeKeyEvent(display_, code, True, CurrentTime);
        XTestFakeKeyEvent(display_, code, False, CurrentTime);
        if (shifted) XTestFakeKeyEvent(display_, shift, False, CurrentTime);
    }
    flush();
}

void XConnection::key(const char* keys) {
    // "Shift+Home": modifiers held around the last key.
    std::vector<KeyCode> codes;
    // Shift and Control map to their left-hand keys, and the other parts are keysym names as
    // given. Example: "Shift+Home" presses Shift_L, then Home, then releases Home and Shift_L.
    for (const QString& name : QString::fromLatin1(keys).split(u'+')) {
        const QString sym =
            name == u"Shift" || name == u"Control" ? name + QStringLiteral("_L") : name;
        const KeyCode code =
            XKeysymToKeycode(display_, XStringToKeysym(sym.toLatin1().constData()));
        // An unknown name sends nothing at all, not even the modifiers already looked up.
        if (!code) return;
        codes.push_back(code);
    }
    // All presses go first and the releases follow in reverse order, so the modifiers stay held
    // around the last key.
    for (KeyCode code : codes) XTestFakeKeyEvent(display_, code, True, CurrentTime);
    for (auto c = codes.rbegin(); c != codes.rend(); ++c)
        XTestFakeKeyEvent(display_, *c, False, CurrentTime);
    flush();
}

// ---- window manager requests -----------------------------------------------------------------

void XConnection::requestMove(XWindow w, QPoint to) {
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = w;
    e.xclient.message_type = XInternAtom(display_, "_NET_MOVERESIZE_WINDOW", False);
    e.xclient.format = 32;
    // Static gravity, x and y given, from a pager (source 2).
    e.xclient.data.l[0] = StaticGravity | (1 << 8) | (1 << 9) | (2 << 12);
    e.xclient.data.l[1] = to.x();
    e.xclient.data.l[2] = to.y();
    // Sent to the root with the redirect mask, where the window manager listens; the target window
    // is named only inside the message.
    XSendEvent(display_, root_, False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
    flush();
}

void XConnection::iconify(XWindow w) {
    // XIconifyWindow sends the ICCCM WM_CHANGE_STATE request to the root, leaving the iconifying
    // itself to the window manager.
    XIconifyWindow(display_, w, DefaultScreen(display_));
    flush();
}

unsigned long XConnection::serverTime() {
    // The time stamp of a property change the connection makes itself.
    if (!probe_) probe_ = XCreateSimpleWindow(display_, root_, 0, 0, 1, 1, 0, 0, 0);
    XSelectInput(display_, probe_, PropertyChangeMask);
    XSync(display_, False);
    XEvent e;
    // Drains queued property events of the probe, so the wait below picks up the event of this
    // change and not an earlier one.
    while (XCheckWindowEvent(display_, probe_, PropertyChangeMask, &e)) {
    }  // older changes carry older times
    // Appending zero bytes leaves the value as it is but still produces a PropertyNotify carrying
    // the server's time.
    XChangeProperty(display_, probe_, atom("VANTOREL_TEST_TIME"), XA_STRING, 8, PropModeAppend,
                    nullptr, 0);
    // Blocks without a timeout until that event arrives.
    XWindowEvent(display_, probe_, PropertyChangeMask, &e);
    return e.xproperty.time;
}

void XConnection::activate(XWindow w) {
    // A request stamped with the current time: a window manager that prevents focus stealing
    // refuses requests older than the user's last click.
    const unsigned long now = serverTime();
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = w;
    e.xclient.message_type = atom("_NET_ACTIVE_WINDOW");
    e.xclient.format = 32;
    e.xclient.data.l[0] = 2;  // from a pager: the user asked for it
    e.xclient.data.l[1] = static_cast<long>(now);
    XSendEvent(display_, root_, False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
    flush();
}

bool XConnection::syncWithWindowManager(int timeoutMs) {
    // Asking for a window's frame extents is answered with a property the manager sets: once it
    // is there, every request before it has been handled.
    if (!probe_) probe_ = XCreateSimpleWindow(display_, root_, 0, 0, 1, 1, 0, 0, 0);
    XSelectInput(display_, probe_, PropertyChangeMask);
    // Deleting it first keeps a value left by an earlier call from ending the wait at once.
    XDeleteProperty(display_, probe_, atom("_NET_FRAME_EXTENTS"));
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = probe_;
    e.xclient.message_type = atom("_NET_REQUEST_FRAME_EXTENTS");
    e.xclient.format = 32;
    XSendEvent(display_, root_, False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
    flush();
    // Each check is a round trip for the property. The result is false when nothing answers in
    // time, as without a window manager.
    return waitUntil([&] { return !property(probe_, "_NET_FRAME_EXTENTS").empty(); }, timeoutMs);
}

XWindow XConnection::createWindow(const QRect& where, const QString& title) {
    const int screen = DefaultScreen(display_);
    const Window w = XCreateSimpleWindow(
        display_, root_, where.x(), where.y(), static_cast<unsigned>(where.width()),
        static_cast<unsigned>(where.height()), 0, BlackPixel(display_, screen),
        WhitePixel(display_, screen));
    const QByteArray name = title.toUtf8();
    XStoreName(display_, w, name.constData());
    XSizeHints hints{};
    // The US flags mark position and size as chosen by the user, so the window manager is asked to
    // keep them rather than place the window itself.
    hints.flags = USPosition | USSize;
    hints.x = where.x();
    hints.y = where.y();
    hints.width = where.width();
    hints.height = where.height();
    XSetWMNormalHints(display_, w, &hints);
    XWMHints wm{};
    wm.flags = InputHint;
    // InputHint with input True lets the window manager give the window focus, which activate()
    // relies on.
    wm.input = True;
    XSetWMHints(display_, w, &wm);
    // Mapped at once; as a child of the root it appears in topLevels() once pump() reads its
    // CreateNotify.
    XMapWindow(display_, w);
    flush();
    return w;
}

void XConnection::destroyWindow(XWindow w) {
    XDestroyWindow(display_, w);
    flush();
}

}  // namespace vantorel::test
