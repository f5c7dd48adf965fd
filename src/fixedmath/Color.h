#pragma once

namespace Korvo3D {

// Red, green, blue, alpha in 0..1; presentation only.
struct Color {
    float r = 0, g = 0, b = 0, a = 0;
    friend constexpr bool operator==(const Color&, const Color&) = default;
};

} // namespace Korvo3D
