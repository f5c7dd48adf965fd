#pragma once

#include "engine/core/FrameHistory.h"
#include "engine/history/FluxFrameInput.h"
#include "engine/history/FluxStates.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Korvo3D {

// The frames a rollback can still return to: for each, the state at its start and the inputs
// it was simulated with. Entry i belongs to frame FirstStoredFrame() + i.
//
// The entries live in a ring allocated once at the size limit when the history is initialised
// (and kept by later initialisations that fit); a save overwrites an entry in place, reusing
// the storage an earlier frame left in it, so that the frame loop's save every frame allocates
// nothing once each entry has held a frame of the match. Without a size limit the ring doubles
// when it is full.
class FluxGameHistory : public FrameHistory {
public:
    struct StateAndInput {
        FluxStates state;
        FluxFrameInput input;
    };

    static constexpr const char* FrameOutOfRangeMessage = "The frame value should be between {0} and {1}.";

    FluxGameHistory() { Initialize(); }

    void Initialize() { Initialize(0); }
    void Initialize(std::int64_t firstFrame) { Initialize(firstFrame, -1); }
    // A size limit of 0 or below means none.
    void Initialize(std::int64_t firstFrame, int maxBufferSize) override;

    std::int64_t FirstStoredFrame() const override { return _firstStoredFrame; }
    std::int64_t LastStoredFrame() const { return GetFrame(_count - 1); }
    std::int64_t MaxBufferSize() const { return _maxBufferSize; }
    std::int64_t Count() const { return _count; }
    bool IsBufferEmpty() const { return _count == 0; }
    // Only with a size limit.
    bool IsBufferFull() const { return _maxBufferSize > 0 && _count >= _maxBufferSize; }
    bool IsEmpty() const override { return IsBufferEmpty(); }

    // Frame and index conversions; all 64-bit, so that no distant frame aliases a stored one.
    std::int64_t GetFrame(std::int64_t index) const;
    std::int64_t GetIndex(std::int64_t frame) const;
    // The index of the frame's entry; -1 when it is not stored.
    std::int64_t GetFrameIndex(std::int64_t frame) const;
    bool IsValidIndex(std::int64_t index) const { return index >= 0 && index < _count; }
    bool IsValidFrame(std::int64_t frame) const { return GetFrameIndex(frame) >= 0; }

    // False (null, or the empty input) when the frame is not stored. The pointers stay valid
    // until the history changes.
    bool TryGetState(std::int64_t frame, const FluxStates*& state) const;
    bool TryGetInput(std::int64_t frame, FluxFrameInput& input) const;
    bool TryGetStateAndInput(std::int64_t frame, const StateAndInput*& pair) const;
    // A frame that is not stored throws ArgumentOutOfRangeException on "frame", naming the
    // first and last stored frames.
    const FluxStates& GetState(std::int64_t frame) const { return GetStateAndInput(frame).state; }
    const FluxFrameInput& GetInput(std::int64_t frame) const { return GetStateAndInput(frame).input; }
    const StateAndInput& GetStateAndInput(std::int64_t frame) const;

    // The state's frame (networkFrame) is appended when it is the one after the last stored
    // frame and the buffer is not full, and overwrites its entry when stored; otherwise false
    // and nothing changes.
    bool TrySetState(const FluxStates& state, const FluxFrameInput& input);
    bool TrySetState(const StateAndInput& pair);
    // Drops older entries until the history starts at the frame; false for a frame before it.
    // A frame past the last stored one leaves the history empty, starting at that frame.
    bool TryGoToFrame(std::int64_t frame);
    bool RemoveNextFrame() override;

    // The frame loop's save: the running game's state, taken straight into the frame's entry.
    void SaveFrame(std::int64_t frame, const FluxFrameInput& inputs) override;
    bool LoadFrame(std::int64_t frame) override;

private:
    // The entry a save of the frame writes into (appended when the frame is the next one), or
    // null when the frame can be neither appended nor overwritten.
    StateAndInput* EntryToWrite(std::int64_t frame);
    StateAndInput& Entry(std::int64_t index) { return _ring[Slot(index)]; }
    const StateAndInput& Entry(std::int64_t index) const { return _ring[Slot(index)]; }
    std::size_t Slot(std::int64_t index) const;
    void Grow();

    std::int64_t _firstStoredFrame = 0;
    std::int64_t _maxBufferSize = -1;
    std::vector<StateAndInput> _ring;
    std::size_t _head = 0;
    std::int64_t _count = 0;
};

} // namespace Korvo3D
