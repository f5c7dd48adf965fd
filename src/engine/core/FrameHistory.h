#pragma once

#include "engine/history/FluxFrameInput.h"

#include <cstdint>

namespace Korvo3D {

// Where the frame loop keeps the state of every frame it applies, with the inputs the frame is
// simulated with, so that a rollback can go back to it. The frame loop installs the snapshot
// history (FluxGameHistory); this base keeps nothing.
class FrameHistory {
public:
    virtual ~FrameHistory() = default;

    // Empties the history; it starts at the frame and keeps at most maxBufferSize frames
    // (below 1: no limit).
    virtual void Initialize(std::int64_t /*firstFrame*/, int /*maxBufferSize*/) {}
    // Saves the state at the start of the frame with its inputs (replacing a frame saved
    // before, after a rollback).
    virtual void SaveFrame(std::int64_t /*frame*/, const FluxFrameInput& /*inputs*/) {}
    // Puts the game back in the state saved for the frame; false, with nothing changed, when
    // the frame is not held.
    virtual bool LoadFrame(std::int64_t /*frame*/) { return false; }
    virtual bool IsEmpty() const { return true; }
    virtual std::int64_t FirstStoredFrame() const { return 0; }
    // Drops the oldest frame; false when there is none.
    virtual bool RemoveNextFrame() { return false; }
};

} // namespace Korvo3D
