#pragma once

// Conversions between a player's map of input values and the compact frame input.

#include "definitions/InputReferences.h"
#include "engine/history/FrameInput.h"
#include "input/InputEventsMap.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <utility>

namespace Korvo3D {

struct FluxExtensions {
    // The value of every reference in a frame (an axis its axis value, a button whether its bit
    // is set), written into events, which is emptied first but keeps its storage. Returns the
    // frame's menu option, none when it is NullSelectedOption. Null references are skipped.
    static std::optional<int8_t> GetInputEvents(std::span<const std::shared_ptr<InputReferences>> references,
                                                const FrameInput& frameInput, InputEventsMap& events);
    static std::pair<InputEventsMap, std::optional<int8_t>>
    GetInputEvents(std::span<const std::shared_ptr<InputReferences>> references, const FrameInput& frameInput);

    // What a frame keeps of a map: the last horizontal and the last vertical axis value (reduced
    // to -1, 0 or 1 when forceDigitalInput) and the bits of the held buttons. Buttons without a
    // bit (the diagonals) are dropped; the direction bits follow the axes.
    static FrameInput ToFrameInput(const InputEventsMap& inputs, std::optional<int8_t> selectedOption,
                                   bool forceDigitalInput);
};

} // namespace Korvo3D
