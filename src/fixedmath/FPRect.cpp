/*
 * Converts a host rectangle to fixed point and measures how far a point lies from a rectangle,
 * using the stored corner points to pick the nearest edge or corner.
 */
#include "fixedmath/FPRect.h"

namespace FPLibrary {

FPRect::FPRect(const Korvo3D::Rect& rect)
    : x(Fix64::FromFloat(rect.x)), y(Fix64::FromFloat(rect.y)), width(Fix64::FromFloat(rect.width)),
      height(Fix64::FromFloat(rect.height)), xMax(Fix64::FromFloat(rect.x + rect.width)),
      yMax(Fix64::FromFloat(rect.y + rect.height)) {
    // RefreshPoints would recompute xMax and yMax from the converted fields and replace the host's
    // own sums.
    PlaceCorners();
}

Fix64 FPRect::DistanceToPoint(const FPVector& p) const {
    const Fix64 left = topLeft.x, right = topRight.x, top = topRight.y, bottom = bottomRight.y;
    // Beside the rectangle the distance is to its nearest edge; diagonally off it, to a corner.
    const auto toCorner = [&p](Fix64 cornerX, Fix64 cornerY) {
        return (p - FPVector(cornerX, cornerY, Fix64::Zero)).magnitude();
    };
    if (p.x < left) {
        if (p.y < top) {
            return toCorner(left, top);
        }
        // For corners (0, 0) and (4, 4), the point (-3, 8) is 3 left of and 4 below (0, 4), so its
        // distance is 5.
        return p.y <= bottom ? left - p.x : toCorner(left, bottom);
    }
    if (p.x <= right) {
        if (p.y < top) {
            return top - p.y;
        }
        return p.y > bottom ? p.y - bottom : Fix64::Zero;
    }
    if (p.y < top) {
        return toCorner(right, top);
    }
    return p.y <= bottom ? p.x - right : toCorner(right, bottom);
}

} // namespace FPLibrary
