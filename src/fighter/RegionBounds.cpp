/*
 * Merges the circles of the non-null regions into one box, working in Fix64 and converting to
 * float only for the returned Rect. Without a controls script, a default FPVector stands in for
 * the root.
 */
#include "fighter/RegionBounds.h"

#include "definitions/HitBox.h"
#include "fighter/HitBoxesFighter.h"
#include "fighter/HitBoxesScript.h"

#include <algorithm>

namespace Korvo3D {

using FPLibrary::Fix64;
using FPLibrary::FPVector;

Rect RegionBounds::Bounds() const {
    const FPVector root = _hitBoxes.controlsScript != nullptr ? _hitBoxes.controlsScript->RootPosition() : FPVector();
    bool any = false;
    Fix64 left, bottom, right, top;
    for (const auto& region : _hitBoxes.hitBoxes) {
        if (region == nullptr) {
            continue;
        }
        const FPVector centre = root + region->mappedPosition;
        const Fix64 radius = region->_radius;
        // The first region replaces the default corners, which would otherwise take part in the
        // minimum and maximum. A centre x of 6 with radius 0.5 gives left 5.5 and right 6.5.
        left = any ? std::min(left, centre.x - radius) : centre.x - radius;
        bottom = any ? std::min(bottom, centre.y - radius) : centre.y - radius;
        right = any ? std::max(right, centre.x + radius) : centre.x + radius;
        top = any ? std::max(top, centre.y + radius) : centre.y + radius;
        any = true;
    }
    return any ? Rect{left.AsFloat(), bottom.AsFloat(), right.AsFloat(), top.AsFloat()} : Rect{};
}

} // namespace Korvo3D
