#pragma once

#include "engine/core/Korvo.h"
#include "fixedmath/Fix64.h"

namespace Korvo3D {

// floor(numerator / denominator seconds x fps) steps, counted in whole numbers: a fixed-point
// 0.8 lies just below 0.8, and 0.8 x 60 would floor to 47 steps instead of 48. While the step
// length is not positive (paused) a delay is one step, as every delayed action's.
inline int ScreenDelaySteps(int numerator, int denominator) {
    if (Korvo::fixedDeltaTime() <= FPLibrary::Fix64(0)) {
        return 1;
    }
    return Korvo::fps * numerator / denominator;
}

} // namespace Korvo3D
