#pragma once

namespace Korvo3D {

// A float rectangle (x, y, width, height); presentation only.
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    friend constexpr bool operator==(const Rect&, const Rect&) = default;
};

} // namespace Korvo3D
