#pragma once

#include "fixedmath/Fix64.h"

namespace FPLibrary {

// A 2D vector of Fix64 components.
struct FPVector2 {
    Fix64 x, y;

    constexpr FPVector2() = default;
    constexpr FPVector2(Fix64 x_, Fix64 y_) : x(x_), y(y_) {}

    friend constexpr bool operator==(const FPVector2& a, const FPVector2& b) = default;
};

} // namespace FPLibrary
