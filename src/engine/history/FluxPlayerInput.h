#pragma once

#include "engine/history/FrameInput.h"

#include <optional>

namespace Korvo3D {

// One frame of one player's input history: the input the frame was (or will be) simulated with
// while it is a guess, and the input that really happened once it is known. Local inputs are
// both at once; a remote player's prediction is confirmed later from the network.
struct FluxPlayerInput {
    std::optional<FrameInput> PredictedInput;
    std::optional<FrameInput> ConfirmedInput;

    FluxPlayerInput() = default;
    explicit FluxPlayerInput(std::optional<FrameInput> predicted, std::optional<FrameInput> confirmed = std::nullopt)
        : PredictedInput(predicted), ConfirmedInput(confirmed) {}

    // The confirmed input when there is one, else the prediction (possibly none).
    std::optional<FrameInput> GetInput() const { return ConfirmedInput ? ConfirmedInput : PredictedInput; }
    bool IsInputConfirmed() const { return ConfirmedInput.has_value(); }
    bool IsInputPredicted() const { return PredictedInput.has_value(); }
    bool IsInputReady() const { return IsInputConfirmed() || IsInputPredicted(); }
    // Both absent, or both present and equal.
    bool ArePredictedAndConfirmedInputsEqual() const { return PredictedInput == ConfirmedInput; }
    // Takes the prediction as the confirmed input; false, changing nothing, without a prediction.
    bool ConfirmPredictedInput();
    // Replaces the prediction by the confirmed input; false, changing nothing, without one.
    bool OverridePredictionWithConfirmedInput();

    friend bool operator==(const FluxPlayerInput&, const FluxPlayerInput&) = default;
};

} // namespace Korvo3D
