#pragma once

#include "app/SharedState.h"
#include "platform/Ports.h"

namespace vantorel {

class Form;

// Keeps the main window where the user can reach it: a position saved on a screen that is gone,
// or on a larger one, would otherwise restore a window no edge, tray click or drag can bring
// back. A docked window follows a change of the screen's width at its right edge.
class Placement {
  public:
    // How much of the title bar must lie on a work area for the window to count as reachable.
    static constexpr int kTitleWidthPixels = 40;
    static constexpr int kTitleHeightPixels = 5;
    static constexpr double kTitleTwips = 390;

    Placement(Form& window, SharedState& shared, ScreenPort& screen);

    // The top right corner of the primary screen, 450 twips in from both edges.
    void placeAtDefault();
    // A window whose title is not on any work area goes to the default place.
    void ensureReachable();
    // The screens changed: a window docked at the right edge stays at it, a slid-out docked
    // window stays docked, anything else that became unreachable goes to the default place.
    void screensChanged();

    static bool reachable(double left, double top, double width, const ScreenInfo& screen);

  private:
    Form& window_;
    SharedState& shared_;
    ScreenPort& screen_;
    double screenWidth_ = 0;  // twips, as last seen
};

}  // namespace vantorel
