#pragma once

#include <cstdint>

namespace Korvo3D {

class RealTimeClock;

// Paces the host's fixed simulation steps: once per rendered frame the host asks how many
// steps are due and calls the engine's fixed-step callback that many times.
class FixedStepClock {
public:
    virtual ~FixedStepClock() = default;
    // The number of steps due now; they count as taken once returned.
    virtual int TakeDueSteps() = 0;
};

// Steps at a fixed rate of real time. The count is derived from the time since the first call
// rather than accumulated, so no rounding error builds up. When the host falls far behind (a
// stall, a debugger), at most maxStepsPerFrame are returned and the rest of the backlog is
// dropped, so a slow frame cannot snowball into ever longer catch-ups.
class RealTimeFixedStepClock final : public FixedStepClock {
public:
    RealTimeFixedStepClock(const RealTimeClock& clock, int stepsPerSecond, int maxStepsPerFrame = 10);
    int TakeDueSteps() override;

private:
    const RealTimeClock& _clock;
    int _stepsPerSecond;
    int _maxStepsPerFrame;
    bool _started = false;
    double _origin = 0;
    std::int64_t _stepsTaken = 0;
};

// Returns exactly the steps it was given: tests, and the headless backend that runs one step
// per frame as fast as it can.
class ManualFixedStepClock final : public FixedStepClock {
public:
    void AddSteps(int steps);
    int TakeDueSteps() override;

private:
    int _due = 0;
};

} // namespace Korvo3D
