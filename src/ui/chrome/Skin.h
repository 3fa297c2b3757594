#pragma once

#include "app/Rgb.h"

namespace vantorel {

// The colours of the window's skin, in one place.
inline constexpr Rgb kSkin{38, 38, 38};   // the dark background of the window
inline constexpr Rgb kField{24, 24, 24};  // inner field of the login boxes
inline constexpr Rgb kWhite{255, 255, 255};
inline constexpr Rgb kBlack{0, 0, 0};
inline constexpr Rgb kYellow{255, 255, 0};
inline constexpr Rgb kOrange{255, 125, 0};  // the web-site link under the mouse
inline constexpr Rgb kGrey{128, 128, 128};  // search box border, result page rules
inline constexpr Rgb kCyan{0, 200, 255};    // the "version too old" link
inline constexpr Rgb kRowHover{200, 200, 200};
inline constexpr Rgb kRowSelected{60, 60, 60};
inline constexpr Rgb kResultRed{255, 0, 0};
inline constexpr Rgb kResultBlue{0, 0, 255};
inline constexpr Rgb kResultGreen{0, 128, 0};

}  // namespace vantorel
