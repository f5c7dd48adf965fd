#pragma once

namespace Korvo3D {

// Host float rotation for presentation; identity is (0, 0, 0, 1).
struct Quaternion {
    float x = 0, y = 0, z = 0, w = 1;
    friend constexpr bool operator==(const Quaternion&, const Quaternion&) = default;
};

} // namespace Korvo3D
