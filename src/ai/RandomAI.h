#pragma once

#include "ai/FightersView.h"
#include "host/HostRandom.h"
#include "input/AbstractInputController.h"

#include <functional>
#include <limits>

namespace Korvo3D {

class RealTimeClock;
struct AIDistanceBehaviour;
struct AIOptions;

// The default computer opponent: every inputFrequency seconds of real time it presses random
// directions and attack buttons for one rendered frame, with probabilities taken from the band
// of the fighters' distance; in between it releases everything.
//
// It owns its random source and reads time from the clock it is given, so that the same seed
// and the same clock readings always give the same presses (a headless run advances a manual
// clock by the step length, and its replays repeat). Nothing it does enters simulated state.
class RandomAI : public AbstractInputController {
public:
    using OptionsSource = std::function<const AIOptions*()>;

    // The clock must outlive this opponent. Without options or fighters it stays neutral.
    RandomAI(const RealTimeClock& clock, int seed, OptionsSource options = {}, FightersViewSource fighters = {});

    // When the last decision was taken (clock seconds); negative infinity before the first sampling.
    double timeLastDecision = -std::numeric_limits<double>::infinity();

    // Restarts the random source: the presses from here on depend on the seed only.
    void Seed(int seed) { _random.Initialize(seed); }
    void SetOptions(OptionsSource options) { _options = std::move(options); }
    void SetFighters(FightersViewSource fighters) { _fighters = std::move(fighters); }

    void Initialize(std::span<const std::shared_ptr<InputReferences>> references) override;
    void DoUpdate() override;
    // One random decision for the reference.
    InputEvents ReadInput(const InputReferences* reference) override;

    // The band of a distance in percent: the first one holding it, else the one reaching
    // furthest (the last of equals); null for no bands.
    static const AIDistanceBehaviour* BandFor(const AIOptions& options, int distance);
    // The distance in whole percent, halves to even.
    static int DistancePercent(float normalizedDistance);

protected:
    // Uniform in [0, 1).
    float Draw();
    HostRandom& Random() { return _random; }
    const AIOptions* Options() const { return _options ? _options() : nullptr; }

private:
    FPLibrary::Fix64 DrawAxis(float positive, float negative);

    const RealTimeClock& _clock;
    HostRandom _random;
    OptionsSource _options;
    FightersViewSource _fighters;
};

} // namespace Korvo3D
