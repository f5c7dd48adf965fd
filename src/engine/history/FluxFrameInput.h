#pragma once

#include "engine/history/FrameInput.h"

namespace Korvo3D {

// The inputs one frame was simulated with, kept beside its saved state.
struct FluxFrameInput {
    FrameInput Player1PreviousInput;
    FrameInput Player1CurrentInput;
    FrameInput Player2PreviousInput;
    FrameInput Player2CurrentInput;

    friend bool operator==(const FluxFrameInput&, const FluxFrameInput&) = default;
};

} // namespace Korvo3D
