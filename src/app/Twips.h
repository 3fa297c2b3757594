#pragma once

#include "platform/Ports.h"

#include <cmath>

namespace vantorel {

// Window geometry is in twips; the screen has 15 of them to a pixel.
inline constexpr int kTwipsPerPixel = 15;

// Rounds like the design's integer conversions: to nearest, halves to the even neighbour.
inline int roundHalfEven(double v) {
    return static_cast<int>(std::nearbyint(v));
}

// Height in twips of the screen strip below the work area (the task bar when it sits at the
// bottom); 0 when the work area reaches the bottom of the screen.
inline qint16 GetTaskbarHeight(const ScreenInfo& s) {
    const double tpp = s.twipsPerPixelX;
    const double h = (s.heightTwips / tpp - s.workBottom) * tpp;
    return static_cast<qint16>(roundHalfEven(h));
}

}  // namespace vantorel
