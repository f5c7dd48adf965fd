#pragma once

#include "fixedmath/FPVector.h"
#include "fixedmath/Fix64.h"
#include "fixedmath/Rect.h"

namespace FPLibrary {

// An axis-aligned rectangle in the x-y plane, used by the hit-box tests. "Top" is the smaller y.
// The corner points are derived from x, y, width and height by RefreshPoints; the tests read
// the corners, so a moved rectangle must be refreshed before it is tested.
struct FPRect {
    FPVector topRight, topLeft, bottomRight, bottomLeft;
    Fix64 x, y, width, height, xMax, yMax;

    constexpr FPRect() = default;
    constexpr FPRect(Fix64 x_, Fix64 y_, Fix64 width_, Fix64 height_) : x(x_), y(y_), width(width_), height(height_) {
        RefreshPoints();
    }
    // Every value converted from the host rectangle's own (xMax and yMax included).
    explicit FPRect(const Korvo3D::Rect& rect);

    constexpr void MoveTo(const FPVector& point) {
        x = point.x;
        y = point.y;
        RefreshPoints();
    }
    constexpr void RefreshPoints() {
        xMax = x + width;
        yMax = y + height;
        PlaceCorners();
    }
    // True when the interiors overlap: rectangles that only share an edge do not intersect.
    constexpr bool Intersects(const FPRect& other) const {
        return other.topLeft.x < topRight.x && topLeft.x < other.topRight.x && other.topLeft.y < bottomLeft.y &&
               topLeft.y < other.bottomLeft.y;
    }
    // Distance from the rectangle to p (0 inside or on the edge); p's z counts towards corners.
    Fix64 DistanceToPoint(const FPVector& p) const;

    friend constexpr bool operator==(const FPRect& a, const FPRect& b) = default;

private:
    constexpr void PlaceCorners() {
        topLeft = FPVector(x, y, Fix64::Zero);
        topRight = FPVector(xMax, y, Fix64::Zero);
        bottomLeft = FPVector(x, yMax, Fix64::Zero);
        bottomRight = FPVector(xMax, yMax, Fix64::Zero);
    }
};

} // namespace FPLibrary
