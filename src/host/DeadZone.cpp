/*
 * Maps a raw stick position to one with the centre cut out, either by its length, which keeps the
 * direction, or on each axis alone.
 */
#include "host/DeadZone.h"

#include <algorithm>
#include <cmath>

namespace Korvo3D {

namespace {

// Distance d from centre rescaled: 0 at the zone's edge, 1 at full deflection.
float Rescale(float distance, float size) {
    // Apply returns early for sizes of 1 and above, so the divisor stays positive; the cap matters
    // for corners such as (1, 1), whose length is about 1.41.
    return std::min(1.0f, (distance - size) / (1.0f - size));
}

float ApplyToAxis(float value, float size) {
    return std::fabs(value) <= size ? 0.0f : std::copysign(Rescale(std::fabs(value), size), value);
}

} // namespace

Vector2 DeadZone::Apply(Vector2 stick) const {
    if (!(size > 0)) {
        return stick;
    }
    if (size >= 1) {
        return {};
    }
    if (shape == DeadZoneShape::PerAxis) {
        return {ApplyToAxis(stick.x, size), ApplyToAxis(stick.y, size)};
    }
    const float distance = std::hypot(stick.x, stick.y);
    if (distance <= size) {
        return {};
    }
    // With size 0.2, (0.6, 0) rescales to 0.5, a scale of about 0.83, giving (0.5, 0).
    const float scale = Rescale(distance, size) / distance;
    return {stick.x * scale, stick.y * scale};
}

} // namespace Korvo3D
