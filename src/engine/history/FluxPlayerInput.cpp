/*
 * Copies one of a frame's two inputs over the other, so that after a successful call both are
 * present and the same; a missing source changes nothing.
 */
#include "engine/history/FluxPlayerInput.h"

#include <type_traits>

namespace Korvo3D {

static_assert(std::is_trivially_copyable_v<FluxPlayerInput>, "the input history holds plain values");

bool FluxPlayerInput::ConfirmPredictedInput() {
    if (!PredictedInput) {
        return false;
    }
    ConfirmedInput = PredictedInput;
    return true;
}

bool FluxPlayerInput::OverridePredictionWithConfirmedInput() {
    if (!ConfirmedInput) {
        return false;
    }
    PredictedInput = ConfirmedInput;
    return true;
}

} // namespace Korvo3D
