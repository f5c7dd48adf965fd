#pragma once

namespace Korvo3D {

// The host's real-time clock, in seconds from an arbitrary origin; it never goes back. Only
// presentation reads it (a few timed screen sequences and the host step pacing), never the
// simulation.
class RealTimeClock {
public:
    virtual ~RealTimeClock() = default;
    virtual double Now() const = 0;
};

// The machine's monotonic clock.
class SteadyRealTimeClock final : public RealTimeClock {
public:
    double Now() const override;
};

// A clock that moves only when told to: tests and the headless backend, where host time must
// be as reproducible as everything else.
class ManualRealTimeClock final : public RealTimeClock {
public:
    explicit ManualRealTimeClock(double start = 0) : _now(start) {}
    double Now() const override { return _now; }
    // Negative or non-finite amounts are ignored, so the clock stays monotonic.
    void Advance(double seconds);

private:
    double _now;
};

} // namespace Korvo3D
