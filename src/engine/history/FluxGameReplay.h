#pragma once

#include "engine/history/FluxPlayerInputBuffer.h"
#include "engine/history/FluxStates.h"

#include <optional>

namespace Korvo3D {

// A recorded match: the state it starts from and both players' inputs from there on.
struct FluxGameReplay {
    FluxStates InitialState;
    std::optional<FluxPlayerInputBuffer> Player1InputBuffer;
    std::optional<FluxPlayerInputBuffer> Player2InputBuffer;
};

} // namespace Korvo3D
