#pragma once

#include "app/MainControls.h"
#include "app/SharedState.h"
#include "app/Timer.h"
#include "platform/Ports.h"

namespace vantorel {

class Form;

// Edge docking with auto-hide and the hover highlighting that rides on the same 10 ms poll: a
// window that touches the left, right or top edge with the cursor inside docks there, slides out
// of sight when the cursor leaves it (a strip stays on the screen) and back when the cursor
// touches the strip.
class Docking {
  public:
    struct Timers {
        Timer& Timer3;  // the poll
        Timer& Timer1;  // slide out
        Timer& Timer2;  // slide in
    };

    Docking(Form& window, const MainControls& ui, SharedState& shared, Timers timers,
            CursorPort& cursor, ScreenPort& screen);

    // Ticks in a row that changed nothing before the poll rests, and its interval while it does.
    static constexpr int kIdleTicksBeforeRest = 50;
    static constexpr int kRestIntervalMs = 250;

    // False when the tick changed nothing (the usual case: the cursor is where it was).
    bool Timer3_Timer();
    // Something may have changed what the poll looks at (the cursor moved, an event ran): a
    // resting poll goes back to its 10 ms.
    void wake();
    // The desktop moved the window: wherever it stands now, it is no longer docked.
    void placedByDesktop();
    void Timer1_Timer() { slideTick(true); }
    void Timer2_Timer() { slideTick(false); }

  private:
    void slideTick(bool out);
    // Buttons and links under the cursor light up; cursor in twips. True when one changed.
    bool hoverStep(double cx, double cy);

    Form& window_;
    const MainControls& ui_;
    SharedState& shared_;
    Timers timers_;
    CursorPort& cursor_;
    ScreenPort& screen_;
    int idleTicks_ = 0;
};

}  // namespace vantorel
