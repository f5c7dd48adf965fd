#pragma once

#include "fixedmath/Fix64.h"

namespace FPLibrary {

// A rotation as a quaternion of Fix64 components; identity is (0, 0, 0, 1).
struct FPQuaternion {
    Fix64 x, y, z, w;

    constexpr FPQuaternion() = default;
    constexpr FPQuaternion(Fix64 x_, Fix64 y_, Fix64 z_, Fix64 w_) : x(x_), y(y_), z(z_), w(w_) {}

    friend constexpr bool operator==(const FPQuaternion& a, const FPQuaternion& b) = default;
};

} // namespace FPLibrary
