/*
 * Samples real time on each update and, once the interval has passed, draws one decision for each
 * input reference; updates in between write neutral input. ReadInput finds the band for the
 * fighters' distance and compares draws with that band's probabilities. The draws share one random
 * source, so their number and order decide what a seed reproduces.
 */
#include "ai/RandomAI.h"

#include "definitions/AIOptions.h"
#include "host/RealTimeClock.h"

#include <algorithm>
#include <cmath>

namespace Korvo3D {

namespace {

// Relies on Button1 to Button12 being consecutive enumerators.
bool IsAttackButton(ButtonPress button) {
    return button >= ButtonPress::Button1 && button <= ButtonPress::Button12;
}

} // namespace

RandomAI::RandomAI(const RealTimeClock& clock, int seed, OptionsSource options, FightersViewSource fighters)
    : _clock(clock), _random(seed), _options(std::move(options)), _fighters(std::move(fighters)) {}

void RandomAI::Initialize(std::span<const std::shared_ptr<InputReferences>> references) {
    timeLastDecision = -std::numeric_limits<double>::infinity();
    AbstractInputController::Initialize(references);
}

void RandomAI::DoUpdate() {
    if (!hasReferences()) {
        return;
    }
    const double now = _clock.Now();
    // The first sampling only starts the interval: the difference below is then 0, so a positive
    // inputFrequency gives no decision yet.
    if (std::isinf(timeLastDecision)) {
        timeLastDecision = now;
    }
    const AIOptions* options = _options ? _options() : nullptr;
    // With an inputFrequency of 0.5 and the last decision at 10.0, the next one falls on the first
    // update at 10.5 or later.
    const bool decide = options != nullptr && now - timeLastDecision >= static_cast<double>(options->inputFrequency);
    if (decide) {
        timeLastDecision = now;
    }
    inputs().clear();
    for (const std::shared_ptr<InputReferences>& reference : inputReferences()) {
        inputs().Set(reference.get(), decide ? ReadInput(reference.get()) : InputEvents::Default);
    }
}

InputEvents RandomAI::ReadInput(const InputReferences* reference) {
    const AIOptions* options = _options ? _options() : nullptr;
    const std::optional<FightersView> view = _fighters ? _fighters(player()) : std::nullopt;
    if (reference == nullptr || options == nullptr || !view) {
        return InputEvents::Default;
    }
    const AIDistanceBehaviour* band = BandFor(*options, DistancePercent(view->normalizedDistance));
    if (band == nullptr) {
        return InputEvents::Default;
    }
    const bool opponentDown = view->opponentState == PossibleStates::Down;
    const bool mayMove = options->moveWhenEnemyIsDown || !opponentDown;
    switch (reference->inputType) {
    case InputType::HorizontalAxis:
        // When movement is not allowed nothing is drawn either, so the random sequence does not
        // advance for this axis.
        return InputEvents(mayMove ? FPLibrary::Fix64(view->Facing()) *
                                         DrawAxis(band->movingForwardProbability, band->movingBackProbability)
                                   : FPLibrary::Fix64());
    case InputType::VerticalAxis:
        return InputEvents(mayMove ? DrawAxis(band->jumpingProbability, band->crouchProbability) : FPLibrary::Fix64());
    case InputType::Button:
        break;
    }
    if ((!opponentDown || options->attackWhenEnemyIsDown) && IsAttackButton(reference->engineRelatedButton)) {
        return InputEvents(Draw() < band->attackProbability);
    }
    return InputEvents::Default;
}

const AIDistanceBehaviour* RandomAI::BandFor(const AIOptions& options, int distance) {
    const AIDistanceBehaviour* furthest = nullptr;
    for (const std::shared_ptr<AIDistanceBehaviour>& band : options.distanceBehaviour) {
        if (!band) {
            continue;
        }
        // Both ends belong to the band, so with bands 0 to 30 and 30 to 60 a distance of 30 takes
        // whichever is listed first.
        if (band->proximityRangeBegins <= distance && distance <= band->proximityRangeEnds) {
            return band.get();
        }
        // Serves distances that lie in a gap or beyond the bands: with 0 to 30 and 50 to 80, a
        // distance of 40 ends up with the second.
        if (furthest == nullptr || band->proximityRangeEnds >= furthest->proximityRangeEnds) {
            furthest = band.get();
        }
    }
    return furthest;
}

int RandomAI::DistancePercent(float normalizedDistance) {
    // NaN (a broken view) counts as no distance rather than poisoning the conversion.
    const float clamped = std::isnan(normalizedDistance) ? 0.0f : std::clamp(normalizedDistance, 0.0f, 1.0f);
    const float percent = 100.0f * clamped;
    // In the default rounding mode 0.125 becomes 12.5 and then 12, while 0.375 becomes 37.5 and
    // then 38.
    return static_cast<int>(std::nearbyint(percent));
}

float RandomAI::Draw() {
    // 24 bits fit a float exactly: every value is equally likely and 1 is never reached, so a
    // probability of 1 always fires and 0 never does.
    return static_cast<float>(_random.Next() >> 7) * (1.0f / 16777216.0f);
}

FPLibrary::Fix64 RandomAI::DrawAxis(float positive, float negative) {
    // The positive draw first: the order is part of what a seed reproduces.
    const int up = Draw() < positive ? 1 : 0;
    // Drawn even when the first draw succeeded, and two successes cancel to 0: with 0.5 and 0.5
    // the axis stays neutral half of the time.
    const int down = Draw() < negative ? 1 : 0;
    return FPLibrary::Fix64(up - down);
}

} // namespace Korvo3D
