#pragma once

#include "platform/Ports.h"

#include <QAbstractNativeEventFilter>
#include <QObject>
#include <QPoint>

#include <functional>
#include <random>

class QScreen;

namespace vantorel::qt {

// Where the models' coordinates start: the primary screen's top left corner, in the desktop's
// logical pixels.
QPoint modelOrigin();

// The screens, measured from the primary one: its size in twips at 15 per pixel and every work
// area in pixels. Follows the desktop's screens and says when they change.
class QtScreen : public QObject, public ScreenPort {
    Q_OBJECT
  public:
    explicit QtScreen(QObject* parent = nullptr);
    ScreenInfo info() const override;

    // Runs after each onChanged call, so the shell can bring the windows up to date.
    std::function<void()> afterEvent;

  private:
    void follow(QScreen* screen);
    void changed();
};

// The cursor, read from the desktop. On X11 it also hears every move of the pointer (XInput 2
// raw motion on the root window), so a poll of it may rest while it stands still.
//
// Under XWayland the X server knows the pointer only while it is over an X window: once it goes
// to a window of another (Wayland) program, the position read stays where it was last seen, on
// the edge of ours. A position still inside one of the program's windows after the pointer left
// them all is such a stale one, and reads as far away.
class QtCursor : public QObject, public CursorPort, public QAbstractNativeEventFilter {
    Q_OBJECT
  public:
    // What a stale position reads as: outside every window and screen.
    static constexpr int kAway = -1000000;

    explicit QtCursor(QObject* parent = nullptr);
    ~QtCursor() override;

    void position(int& x, int& y) const override;
    bool reportsMoves() const override { return xinputOpcode_ != 0; }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    int xinputOpcode_ = 0;  // 0: moves are not heard
    bool outside_ = false;  // the pointer left the program's windows and has not come back
};

// Hands addresses to the desktop's browser; a desktop without one just ignores them.
class DesktopOpener : public ExternalOpener {
  public:
    void open(const QString& url) override;
};

class ClockRandom : public RandomPort {
  public:
    ClockRandom();
    void reseedFromClock() override;
    double next() override;

  private:
    std::mt19937_64 engine_;
};

// Ends the process on the spot: no destructors, no event loop.
class ImmediateExit : public ProcessPort {
  public:
    void exitNow() override;

    // What must not outlive the process although no destructor runs (the folder's lock).
    std::function<void()> beforeExit;
};

}  // namespace vantorel::qt
