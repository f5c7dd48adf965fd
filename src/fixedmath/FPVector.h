#pragma once

#include "fixedmath/Fix64.h"

namespace FPLibrary {

// A 3D vector of Fix64 components: right is +x, up is +y, forward is +z.
struct FPVector {
    Fix64 x, y, z;

    constexpr FPVector() = default;
    constexpr FPVector(Fix64 x_, Fix64 y_, Fix64 z_) : x(x_), y(y_), z(z_) {}

    friend constexpr bool operator==(const FPVector& a, const FPVector& b) = default;
};

} // namespace FPLibrary
