#pragma once

#include "app/SharedState.h"
#include "app/Timer.h"
#include "platform/Ports.h"

namespace vantorel {

class Form;

// Dragging the window by its title bar, snapping to the side edges (stretched to the screen's
// height) and to the top edge.
class Dragging {
  public:
    Dragging(Form& window, SharedState& shared, Timer& poll, ScreenPort& screen);

    // Mouse events on the title images; x and y in twips inside the image, `buttons` held.
    void mouseDown(int button, double x, double y);
    void mouseMove(int buttons, double x, double y);
    void mouseUp();

  private:
    Form& window_;
    SharedState& shared_;
    Timer& poll_;
    ScreenPort& screen_;
    bool TempDragFlag = false;
    qint16 TempDragX = 0;
    qint16 TempDragY = 0;
};

}  // namespace vantorel
