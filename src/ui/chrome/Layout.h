#pragma once

#include "app/MainControls.h"
#include "app/SharedState.h"

namespace vantorel {

class Form;

// The layout pass and the skin of the main window: every control of every page placed from the
// window's size, visible or not, so a page shown later is already in place.
class Layout {
  public:
    Layout(Form& window, const MainControls& ui, const SharedState& shared);

    // Runs inside every change of the window's width or height.
    void Form_Resize();
    // The window's clip region for its current size: corners rounded by an ellipse in pixels.
    static void ApplyRoundRegion(Form& window, int ellipseWidth, int ellipseHeight);

  private:
    void placeLoginPage(double W, double H);
    void placeFrame(double W, double H);
    void placeLoadingPages(double W);
    void placeLoggedInPages(double W, double H);

    Form& window_;
    const MainControls& ui_;
    const SharedState& shared_;
};

}  // namespace vantorel
