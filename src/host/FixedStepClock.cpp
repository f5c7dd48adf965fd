/*
 * Turns elapsed time or hand-queued steps into the count a frame should run, each clock keeping
 * its own tally between calls.
 */
#include "host/FixedStepClock.h"

#include "host/RealTimeClock.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <utility>

namespace Korvo3D {

RealTimeFixedStepClock::RealTimeFixedStepClock(const RealTimeClock& clock, int stepsPerSecond, int maxStepsPerFrame)
    : _clock(clock), _stepsPerSecond(stepsPerSecond), _maxStepsPerFrame(maxStepsPerFrame) {
    assert(stepsPerSecond > 0 && maxStepsPerFrame > 0);
}

int RealTimeFixedStepClock::TakeDueSteps() {
    const double now = _clock.Now();
    // The first call sets the origin, so it returns 0 and time spent before it is not owed.
    if (!_started) {
        _started = true;
        _origin = now;
    }
    const auto reached = static_cast<std::int64_t>(std::floor((now - _origin) * _stepsPerSecond));
    // At 60 steps per second, 0.5 s reaches 30; with 5 already counted, 25 are due, of which a
    // limit of 10 returns 10 and drops 15. A clock that steps back gives 0.
    const std::int64_t due = std::max<std::int64_t>(0, reached - _stepsTaken);
    const std::int64_t taken = std::min<std::int64_t>(due, _maxStepsPerFrame);
    // The dropped backlog counts as taken, so the next frame starts from now.
    _stepsTaken += due;
    return static_cast<int>(taken);
}

void ManualFixedStepClock::AddSteps(int steps) {
    assert(steps >= 0);
    _due += steps;
}

int ManualFixedStepClock::TakeDueSteps() {
    return std::exchange(_due, 0);
}

} // namespace Korvo3D
