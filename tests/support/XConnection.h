#pragma once

// A test's own connection to an X server: reads window state (geometry, map state, the window
// manager's properties), drives input through the XTEST extension and records the life of every
// top-level window (created, mapped, unmapped, destroyed) from the moment it was opened.
//
// Xlib stays inside the .cpp: its macros (None, Bool, Status, KeyPress …) clash with Qt and
// GoogleTest, so windows travel as plain numbers here.

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <memory>
#include <vector>

struct _XDisplay;

namespace vantorel::test {

using XWindow = unsigned long;

// What the connection saw of one child of the root window since it was opened.
struct TopLevelRecord {
    XWindow id = 0;
    bool overrideRedirect = false;
    QSize createdSize;  // as the creating client asked
    int maps = 0;
    int unmaps = 0;
    bool destroyed = false;
    unsigned long seenMappedAt = 0;  // serial of the query that found it mapped already
};

enum class WmState { Absent = -1, Withdrawn = 0, Normal = 1, Iconic = 3 };

class XConnection {
  public:
    explicit XConnection(const QString& display);
    ~XConnection();
    XConnection(const XConnection&) = delete;
    XConnection& operator=(const XConnection&) = delete;

    bool isOpen() const { return display_ != nullptr; }
    XWindow root() const { return root_; }
    QSize screenSize() const;

    // ---- events ----
    // Reads every event that has arrived and updates the records.
    void pump();
    // Calls `condition` until it holds or `timeoutMs` passed, pumping X events (and Qt events,
    // so child processes' output is read) in between. No fixed pause: it waits on the X
    // connection in short slices.
    bool waitUntil(const std::function<bool()>& condition, int timeoutMs);
    // Every window created as a child of the root since this connection was opened, by id.
    const std::map<XWindow, TopLevelRecord>& topLevels() const { return records_; }
    // Round trip: everything requested so far has reached the server; pending events are read.
    void sync();

    // ---- state ----
    std::vector<XWindow> children(XWindow w) const;
    XWindow parent(XWindow w) const;  // 0 when the window is gone
    // The child of the root that holds `w` (its window-manager frame, or `w` itself).
    XWindow topLevelAncestor(XWindow w) const;
    long pid(XWindow w) const;  // _NET_WM_PID, -1 without one
    // The window's place on the screen (root coordinates) and size; null when it is gone.
    QRect geometry(XWindow w) const;
    bool viewable(XWindow w) const;
    WmState wmState(XWindow w) const;
    // _NET_WM_STATE as atom names without the prefix: "ABOVE", "HIDDEN" …
    QStringList netWmState(XWindow w) const;
    XWindow activeWindow() const;
    // _NET_CLIENT_LIST, or _NET_CLIENT_LIST_STACKING bottom to top.
    std::vector<XWindow> clientList(bool stacking = false) const;
    // _NET_WORKAREA of the first desktop; the whole screen without one.
    QRect workArea() const;
    XWindow selectionOwner(const char* selection) const;
    // A 32-bit property (CARDINAL, WINDOW, ATOM …) as numbers; empty when it is not there.
    std::vector<unsigned long> property(XWindow w, const char* name) const;
    // Windows anywhere in the tree whose _NET_WM_PID is `pid`.
    std::vector<XWindow> windowsOfPid(long pid) const;
    // The X client that created `w`: windows share it when they come from one connection.
    XWindow clientBase(XWindow w) const { return w & ~resourceMask_; }

    // A piece of the screen as the user sees it (root coordinates).
    QImage grab(const QRect& area) const;

    // ---- input, through XTEST: the server sees it as a real mouse and keyboard ----
    void moveTo(QPoint p);
    void press(int button = 1);
    void release(int button = 1);
    void click(QPoint p, int button = 1);
    // Positive steps turn the wheel towards the user (down), negative away from the user.
    void wheel(int steps);
    // Printable ASCII as key strokes (shift for upper case and symbols).
    void type(const QString& text);
    // One key by its keysym name ("Return", "Down"), with modifiers before it ("Shift+Home").
    void key(const char* keys);

    // ---- requests to the window manager, as a pager or task bar sends them ----
    void iconify(XWindow w);
    // Asks the window manager to move a window's frame, as a pager or a keyboard move would.
    void requestMove(XWindow w, QPoint to);
    void activate(XWindow w);
    // Returns once the window manager has handled everything sent to it before, the input it
    // holds back included: a window manager that focuses on click holds each press until it
    // has looked at it, while key strokes pass on at once.
    bool syncWithWindowManager(int timeoutMs = 10000);

    // ---- a window of the test's own: another X client to switch to ----
    XWindow createWindow(const QRect& where, const QString& title);
    void destroyWindow(XWindow w);

  private:
    void watch(XWindow w);
    unsigned long atom(const char* name) const;
    void flush();
    unsigned long serverTime();

    ::_XDisplay* display_ = nullptr;
    XWindow root_ = 0;
    XWindow resourceMask_ = 0x1fffff;
    XWindow probe_ = 0;  // an unmapped window to ask the window manager about
    std::map<XWindow, TopLevelRecord> records_;
};

}  // namespace vantorel::test
