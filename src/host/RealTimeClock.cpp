/*
 * Reads the steady clock as fractional seconds, and moves the manual clock forward by positive,
 * finite amounts only.
 */
#include "host/RealTimeClock.h"

#include <chrono>
#include <cmath>

namespace Korvo3D {

double SteadyRealTimeClock::Now() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void ManualRealTimeClock::Advance(double seconds) {
    if (std::isfinite(seconds) && seconds > 0) {
        _now += seconds;
    }
}

} // namespace Korvo3D
