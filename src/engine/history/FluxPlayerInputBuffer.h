#pragma once

#include "engine/history/FluxPlayerInput.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace Korvo3D {

// One player's input history: a sliding window of contiguous frames from FirstFrame on, each
// with a predicted and a confirmed input. Inputs are added at the end (possibly ahead of the
// last frame, leaving empty frames between) and dropped only from the front.
//
// The entries live in a ring. With a size limit the ring is allocated once, at that size, when
// the buffer is initialised (and kept by later initialisations that fit), so reading, confirming
// and trimming allocate nothing. Without a limit the ring doubles when it is full.
class FluxPlayerInputBuffer {
public:
    // A frame and its confirmed input.
    using ConfirmedInput = std::pair<int64_t, FrameInput>;

    explicit FluxPlayerInputBuffer(int64_t firstFrame = 0, int32_t maxBufferSize = -1) {
        Initialize(firstFrame, maxBufferSize);
    }

    // Empties the buffer and starts it at firstFrame. A maximum size below 1 means no limit (-1).
    void Initialize() { Initialize(0); }
    void Initialize(int64_t firstFrame) { Initialize(firstFrame, -1); }
    void Initialize(int64_t firstFrame, int32_t maxBufferSize);

    int64_t FirstFrame() const { return _firstFrame; }
    int32_t MaxBufferSize() const { return _maxBufferSize; }
    int32_t Count() const { return _count; }
    int64_t LastFrame() const;
    bool IsEmpty() const { return _count == 0; }
    bool IsFull() const { return _maxBufferSize >= 1 && _count == _maxBufferSize; }

    // Frame f is entry f - FirstFrame; the entry is stored when 0 <= index < Count.
    int64_t GetIndex(int64_t frame) const;
    int64_t GetFrame(int64_t index) const;
    // Entry index; an index out of range throws ArgumentOutOfRangeException.
    const FluxPlayerInput& operator[](int64_t index) const;

    // False (input empty) when the frame is not stored; true with the entry's input, which may
    // be empty, when it is.
    bool TryGetInput(int64_t frame, std::optional<FrameInput>& input) const;
    // False (flag false) when the frame is not stored; true with the entry's answer when it is.
    bool TryCheckIfInputIsConfirmed(int64_t frame, bool& confirmed) const;
    bool TryCheckIfInputIsPredicted(int64_t frame, bool& predicted) const;
    bool TryCheckIfInputIsReady(int64_t frame, bool& ready) const;

    // Stores the input, adding empty frames up to this one. False for a frame before FirstFrame
    // and when the buffer fills up before reaching it.
    bool TrySetPredictedInput(int64_t frame, FrameInput input);
    bool TrySetConfirmedInput(int64_t frame, FrameInput input, bool overridePrediction = false);
    // True whenever the frame is stored, even without a prediction to confirm.
    bool TryConfirmPredictedInput(int64_t frame);
    bool TryOverridePredictionWithConfirmedInput(int64_t frame);
    // A frame that is not stored throws ArgumentOutOfRangeException.
    bool ArePredictedAndConfirmedInputsEqual(int64_t frame) const;

    // The first frame whose confirmed input is not what was predicted (or was not predicted at
    // all): the frame a rollback must start from. -1 when there is none.
    int64_t GetFirstFrameWhereRollbackIsRequired() const;
    // The last frame of the unbroken run from FirstFrame of frames that have such an input
    // (FirstFrame - 1 when the first frame has none).
    int64_t GetLastFrameWithConfirmedInput() const;
    int64_t GetLastFrameWithPredictedInput() const;
    int64_t GetLastFrameWithReadyInput() const;

    // Drops the oldest frame; false when the buffer is empty.
    bool RemoveNextInput();
    // Drops frames until the buffer starts at frame; false for a frame before FirstFrame. When
    // frame lies past the last stored frame the buffer ends up empty, starting at frame.
    bool RemoveInputsUntilFrame(int64_t frame);

    // The frames from firstFrame on (from FirstFrame when earlier) with their confirmed inputs,
    // up to the first frame that has none.
    std::vector<ConfirmedInput> GetConfirmedInputBuffer(int64_t firstFrame = 0) const;
    // The same into a list the caller keeps, so that sending every step allocates nothing.
    void GetConfirmedInputBuffer(int64_t firstFrame, std::vector<ConfirmedInput>& result) const;
    // The inputs (or the predictions) from FirstFrame on, up to the first frame without one.
    std::vector<FrameInput> GetInputBuffer() const;
    std::vector<FrameInput> GetPredictedInputBuffer() const;

private:
    // The stored entry of a frame, or null.
    const FluxPlayerInput* Find(int64_t frame) const;
    // The entry of a frame at or after FirstFrame, appending empty frames up to it; null when
    // the frame is before FirstFrame or the buffer is full before reaching it.
    FluxPlayerInput* Reach(int64_t frame);
    FluxPlayerInput& Entry(int64_t index) { return _ring[Slot(index)]; }
    const FluxPlayerInput& Entry(int64_t index) const { return _ring[Slot(index)]; }
    std::size_t Slot(int64_t index) const;
    void Grow();
    // The frame before the first entry that fails the test; LastFrame when none does.
    template <class Test> int64_t LastFrameWhere(Test test) const;
    template <class Select> std::vector<FrameInput> Collect(Select select) const;

    int64_t _firstFrame = 0;
    int32_t _maxBufferSize = -1;
    std::vector<FluxPlayerInput> _ring;
    std::size_t _head = 0;
    int32_t _count = 0;
};

} // namespace Korvo3D
