#pragma once

#include "fixedmath/FPVector.h"

namespace FPLibrary {

// An axis-aligned rectangle of Fix64 values used by the hit-box tests; "top" is the smaller y.
// The corner points are cached: RefreshPoints() after changing x, y, width or height.
struct FPRect {
    FPVector topRight, topLeft, bottomRight, bottomLeft;
    Fix64 x, y, width, height, xMax, yMax;

    constexpr void RefreshPoints() {
        xMax = x + width;
        yMax = y + height;
        topLeft = FPVector(x, y, Fix64());
        topRight = FPVector(xMax, y, Fix64());
        bottomLeft = FPVector(x, yMax, Fix64());
        bottomRight = FPVector(xMax, yMax, Fix64());
    }

    friend constexpr bool operator==(const FPRect& a, const FPRect& b) = default;
};

} // namespace FPLibrary
