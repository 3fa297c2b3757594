#include "ui/chrome/Dragging.h"

#include "app/Form.h"

#include <algorithm>

namespace vantorel {

Dragging::Dragging(Form& window, SharedState& shared, Timer& poll, ScreenPort& screen)
    : window_(window), shared_(shared), poll_(poll), screen_(screen) {}

void Dragging::mouseDown(int button, double x, double y) {
    if (button != kLeftButton) return;
    TempDragX = static_cast<qint16>(roundHalfEven(x));
    TempDragY = static_cast<qint16>(roundHalfEven(y));
    TempDragFlag = true;
}

void Dragging::mouseUp() {
    TempDragFlag = false;
}

void Dragging::mouseMove(int buttons, double x, double y) {
    if (!TempDragFlag) return;
    // The release can be lost (another program grabbed the pointer): a move without the left
    // button ends the drag as the release would have.
    if (!(buttons & kLeftButton)) {
        TempDragFlag = false;
        return;
    }
    // A 16-bit distance, but one that holds at its limit: a cursor far out on a second screen
    // must not wrap round to the other side and snap to the wrong edge.
    auto distance = [](double v) {
        return double(std::clamp(roundHalfEven(std::clamp(v, -1e9, 1e9)), -32768, 32767));
    };
    const double dx = distance(x - TempDragX);
    const double dy = distance(y - TempDragY);
    const ScreenInfo s = screen_.info();
    Form& w = window_;
    const float newLeft = static_cast<float>(w.left + dx);
    if (newLeft <= 0) {
        w.top = 0;
        w.left = 0;
        w.setHeight(s.heightTwips - 450);
        shared_.TempWindowPosition = QStringLiteral("左");
        return;
    }
    if (static_cast<float>(w.left + dx + w.width()) > s.widthTwips) {
        w.top = 0;
        w.left = s.widthTwips - w.width();
        w.setHeight(s.heightTwips - 450);
        shared_.TempWindowPosition = QStringLiteral("右");
        return;
    }
    w.left = newLeft;
    w.setHeight(8550);
    shared_.TempWindowPosition = QStringLiteral("中");
    poll_.setEnabled(true);
    if (w.top + dy > 0) {
        w.top += dy;
    } else {
        w.top = 0;
        shared_.TempWindowPosition = QStringLiteral("上");
    }
}

}  // namespace vantorel
