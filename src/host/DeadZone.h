#pragma once

#include "fixedmath/Vector2.h"

namespace Korvo3D {

enum class DeadZoneShape {
    Radial = 0,  // on the stick's distance from centre: no direction is favoured
    PerAxis = 1, // on each axis alone: easier to hold a pure horizontal or vertical
};

// The centre region of an analog stick that reads as centred, so that a worn or drifting stick
// never reaches the controllers as input (in digital mode any non-zero value is a full press).
// Outside the zone values are rescaled to start from 0 at its edge and still reach 1.
struct DeadZone {
    DeadZoneShape shape = DeadZoneShape::Radial;
    // Fraction of full deflection; 0 (or less, or not a number) disables it, 1 or more
    // swallows everything.
    float size = 0.2f;

    Vector2 Apply(Vector2 stick) const;
};

} // namespace Korvo3D
