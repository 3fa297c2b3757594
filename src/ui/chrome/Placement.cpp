/*
 * Keeps the window within reach after start-up and after screen changes. Both checks ask whether
 * enough of the window's title strip overlaps some work area, and otherwise move the window near
 * the top-right corner. A window docked on the right is carried along with a change of screen
 * width, and a slid-out docked window is left alone.
 */
#include "ui/chrome/Placement.h"

#include "app/Form.h"

#include <algorithm>
#include <cmath>

namespace vantorel {

Placement::Placement(Form& window, SharedState& shared, ScreenPort& screen)
    : window_(window), shared_(shared), screen_(screen) {}

bool Placement::reachable(double left, double top, double width, const ScreenInfo& screen) {
    // Twips become pixels, and the title strip must overlap one single work area by at least the
    // title's width and height.
    const double l = left / kTwipsPerPixel, t = top / kTwipsPerPixel;
    const double r = (left + width) / kTwipsPerPixel, b = (top + kTitleTwips) / kTwipsPerPixel;
    for (const PixelRect& area : screen.workAreas) {
        const double w = std::min(r, double(area.right)) - std::max(l, double(area.left));
        const double h = std::min(b, double(area.bottom)) - std::max(t, double(area.top));
        if (w >= kTitleWidthPixels && h >= kTitleHeightPixels) return true;
    }
    return false;
}

void Placement::placeAtDefault() {
    window_.top = 450;
    window_.left = screen_.info().widthTwips - window_.width() - 450;
}

void Placement::ensureReachable() {
    const ScreenInfo s = screen_.info();
    screenWidth_ = s.widthTwips;
    // A machine that reports no screen at all gives nothing to measure against.
    if (s.workAreas.empty() || reachable(window_.left, window_.top, window_.width(), s)) return;
    placeAtDefault();
}

void Placement::screensChanged() {
    const ScreenInfo s = screen_.info();
    const bool docked = shared_.TempWindowPosition != u"中";
    // A window docked on the right follows the screen's edge. Going from 28800 to 38400 twips wide
    // moves it right by 9600.
    if (shared_.TempWindowPosition == u"右" && screenWidth_ > 0)
        window_.left += s.widthTwips - screenWidth_;
    screenWidth_ = s.widthTwips;
    // A slid-out docked window lies mostly off the screen by design, so the test would wrongly
    // move it.
    if (docked && shared_.TempWindowCtrl == u"是") return;
    if (s.workAreas.empty() || reachable(window_.left, window_.top, window_.width(), s)) return;
    placeAtDefault();
    shared_.TempWindowPosition = QStringLiteral("中");
}

}  // namespace vantorel
