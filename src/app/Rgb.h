#pragma once

namespace vantorel {

// A colour as the design writes it: red, green and blue from 0 to 255.
struct Rgb {
    int r = 0, g = 0, b = 0;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

}  // namespace vantorel
