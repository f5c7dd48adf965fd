/*
 * Maps frame numbers to positions in a ring and keeps the two in step as frames are added at the
 * end and dropped from the front. A frame becomes an index by subtracting the first frame, and
 * Slot turns the index into a ring position by adding the head. Storing an input goes through
 * Reach, which appends missing entries; queries, confirming and overriding go through Find, which
 * appends nothing. Slots outside the counted window may hold old entries, so the count decides
 * what is stored.
 */
#include "engine/history/FluxPlayerInputBuffer.h"

#include "util/Exceptions.h"

#include <algorithm>
#include <limits>
#include <string>

namespace Korvo3D {

namespace {

// The first ring of a buffer without a size limit; it doubles from there.
constexpr std::size_t kUnlimitedInitialCapacity = 64;

// Frame numbers come from the network too: wrap instead of overflowing.
int64_t WrappingAdd(int64_t a, int64_t b) {
    // Signed overflow is undefined in C++, while unsigned arithmetic wraps, hence the casts.
    return static_cast<int64_t>(static_cast<uint64_t>(a) + static_cast<uint64_t>(b));
}

int64_t WrappingSub(int64_t a, int64_t b) {
    // With first frame -1, the largest int64_t frame wraps to a negative index, which Find and
    // Reach turn down like a frame before the window.
    return static_cast<int64_t>(static_cast<uint64_t>(a) - static_cast<uint64_t>(b));
}

} // namespace

void FluxPlayerInputBuffer::Initialize(int64_t firstFrame, int32_t maxBufferSize) {
    _firstFrame = firstFrame;
    _maxBufferSize = maxBufferSize < 1 ? -1 : maxBufferSize;
    _head = 0;
    _count = 0;
    const std::size_t capacity =
        _maxBufferSize >= 1 ? static_cast<std::size_t>(_maxBufferSize) : kUnlimitedInitialCapacity;
    // The ring never shrinks here, so it can be larger than the limit; IsFull therefore compares
    // the count with the limit and not with the ring size. Old entries in a kept ring are not
    // cleared, because Reach resets each slot as it takes it into use.
    if (_ring.size() < capacity) {
        _ring.assign(capacity, FluxPlayerInput{});
    }
}

int64_t FluxPlayerInputBuffer::GetIndex(int64_t frame) const {
    return WrappingSub(frame, _firstFrame);
}

int64_t FluxPlayerInputBuffer::GetFrame(int64_t index) const {
    return WrappingAdd(_firstFrame, index);
}

int64_t FluxPlayerInputBuffer::LastFrame() const {
    // An empty buffer gives the frame before the first one.
    return GetFrame(_count - 1);
}

const FluxPlayerInput& FluxPlayerInputBuffer::operator[](int64_t index) const {
    // Checked against the count, not the ring size, since a slot beyond the count can still hold a
    // dropped frame.
    if (index < 0 || index >= _count) {
        throw ArgumentOutOfRangeException("index", "Index " + std::to_string(index) +
                                                       " is outside the input buffer of " + std::to_string(_count) +
                                                       " entries.");
    }
    return Entry(index);
}

std::size_t FluxPlayerInputBuffer::Slot(int64_t index) const {
    // One subtraction is enough because the head lies inside the ring and the index is at most the
    // ring size. In a ring of 64 with the head at 62, index 3 gives 65 and so slot 1.
    const std::size_t slot = _head + static_cast<std::size_t>(index);
    return slot < _ring.size() ? slot : slot - _ring.size();
}

const FluxPlayerInput* FluxPlayerInputBuffer::Find(int64_t frame) const {
    const int64_t index = GetIndex(frame);
    return index >= 0 && index < _count ? &Entry(index) : nullptr;
}

// With first frame 10 and two entries, reaching frame 14 (index 4) appends frames 12, 13 and 14.
// Under a limit of 4 it appends 12 and 13, then returns null, and those two empty frames stay. The
// pointer is good only until the ring is next replaced.
FluxPlayerInput* FluxPlayerInputBuffer::Reach(int64_t frame) {
    const int64_t index = GetIndex(frame);
    // The upper bound keeps the count, an int32_t, from overflowing.
    if (index < 0 || index >= std::numeric_limits<int32_t>::max()) {
        return nullptr;
    }
    while (index >= _count) {
        // Tested before growing: Initialize makes the ring at least as large as the limit, so a
        // limited buffer fills up before it would need a larger ring.
        if (IsFull()) {
            return nullptr;
        }
        if (static_cast<std::size_t>(_count) == _ring.size()) {
            Grow();
        }
        // The slot may still hold a dropped frame's inputs, which would otherwise appear as this
        // frame's.
        Entry(_count++) = FluxPlayerInput{};
    }
    return &Entry(index);
}

// Entries are copied in index order, oldest first, so the wrapped ring is unrolled and the head
// must return to 0. The old head is needed by Entry until the copying is done.
void FluxPlayerInputBuffer::Grow() {
    std::vector<FluxPlayerInput> grown(std::max(kUnlimitedInitialCapacity, _ring.size() * 2));
    for (int32_t index = 0; index < _count; ++index) {
        grown[static_cast<std::size_t>(index)] = Entry(index);
    }
    _ring = std::move(grown);
    _head = 0;
}

bool FluxPlayerInputBuffer::TryGetInput(int64_t frame, std::optional<FrameInput>& input) const {
    const FluxPlayerInput* entry = Find(frame);
    input = entry ? entry->GetInput() : std::nullopt;
    return entry != nullptr;
}

bool FluxPlayerInputBuffer::TryCheckIfInputIsConfirmed(int64_t frame, bool& confirmed) const {
    const FluxPlayerInput* entry = Find(frame);
    confirmed = entry && entry->IsInputConfirmed();
    return entry != nullptr;
}

bool FluxPlayerInputBuffer::TryCheckIfInputIsPredicted(int64_t frame, bool& predicted) const {
    const FluxPlayerInput* entry = Find(frame);
    predicted = entry && entry->IsInputPredicted();
    return entry != nullptr;
}

bool FluxPlayerInputBuffer::TryCheckIfInputIsReady(int64_t frame, bool& ready) const {
    const FluxPlayerInput* entry = Find(frame);
    ready = entry && entry->IsInputReady();
    return entry != nullptr;
}

bool FluxPlayerInputBuffer::TrySetPredictedInput(int64_t frame, FrameInput input) {
    FluxPlayerInput* entry = Reach(frame);
    if (entry) {
        entry->PredictedInput = input;
    }
    return entry != nullptr;
}

// Overriding the prediction makes both inputs match, so the frame no longer asks for a rollback.
// Without it, an earlier differing prediction is kept and GetFirstFrameWhereRollbackIsRequired can
// report the frame.
bool FluxPlayerInputBuffer::TrySetConfirmedInput(int64_t frame, FrameInput input, bool overridePrediction) {
    FluxPlayerInput* entry = Reach(frame);
    if (entry) {
        entry->ConfirmedInput = input;
        if (overridePrediction) {
            entry->PredictedInput = input;
        }
    }
    return entry != nullptr;
}

bool FluxPlayerInputBuffer::TryConfirmPredictedInput(int64_t frame) {
    // Find is used instead of Reach so that an unknown frame is not created; the cast is valid
    // because this method is not const.
    auto* entry = const_cast<FluxPlayerInput*>(Find(frame));
    if (entry) {
        entry->ConfirmPredictedInput();
    }
    return entry != nullptr;
}

bool FluxPlayerInputBuffer::TryOverridePredictionWithConfirmedInput(int64_t frame) {
    auto* entry = const_cast<FluxPlayerInput*>(Find(frame));
    if (entry) {
        entry->OverridePredictionWithConfirmedInput();
    }
    return entry != nullptr;
}

bool FluxPlayerInputBuffer::ArePredictedAndConfirmedInputsEqual(int64_t frame) const {
    const FluxPlayerInput* entry = Find(frame);
    if (!entry) {
        throw ArgumentOutOfRangeException("frame", "Frame " + std::to_string(frame) + " is not in the input buffer.");
    }
    return entry->ArePredictedAndConfirmedInputsEqual();
}

int64_t FluxPlayerInputBuffer::GetFirstFrameWhereRollbackIsRequired() const {
    // Unconfirmed frames are passed over and do not end the search: if frame 11 is only predicted
    // and frame 12 is confirmed with a different input, the result is 12.
    for (int32_t index = 0; index < _count; ++index) {
        const FluxPlayerInput& entry = Entry(index);
        if (entry.IsInputConfirmed() && !entry.ArePredictedAndConfirmedInputsEqual()) {
            return GetFrame(index);
        }
    }
    return -1;
}

template <class Test> int64_t FluxPlayerInputBuffer::LastFrameWhere(Test test) const {
    for (int32_t index = 0; index < _count; ++index) {
        if (!test(Entry(index))) {
            // With first frame 100 and index 2 the first to fail, this gives 101; a failure at
            // index 0 gives 99, the same as for an empty buffer.
            return GetFrame(index - 1);
        }
    }
    return LastFrame();
}

int64_t FluxPlayerInputBuffer::GetLastFrameWithConfirmedInput() const {
    return LastFrameWhere([](const FluxPlayerInput& entry) { return entry.IsInputConfirmed(); });
}

int64_t FluxPlayerInputBuffer::GetLastFrameWithPredictedInput() const {
    return LastFrameWhere([](const FluxPlayerInput& entry) { return entry.IsInputPredicted(); });
}

int64_t FluxPlayerInputBuffer::GetLastFrameWithReadyInput() const {
    return LastFrameWhere([](const FluxPlayerInput& entry) { return entry.IsInputReady(); });
}

bool FluxPlayerInputBuffer::RemoveNextInput() {
    if (IsEmpty()) {
        return false;
    }
    // Head, count and first frame move together, so each remaining frame keeps its entry while its
    // index drops by one. The dropped entry is left in its slot.
    _head = Slot(1);
    --_count;
    _firstFrame = GetFrame(1);
    return true;
}

bool FluxPlayerInputBuffer::RemoveInputsUntilFrame(int64_t frame) {
    if (frame < _firstFrame) {
        return false;
    }
    // Stops at the requested frame or when nothing is left, so the work is bounded by the stored
    // entries and not by the distance. With frames 10 to 12 stored and 1000 requested, three
    // removals leave the first frame at 13 and the assignment below moves it to 1000.
    while (_firstFrame < frame && RemoveNextInput()) {
    }
    // Past the last stored frame: an empty buffer that starts where it was asked to.
    _firstFrame = frame;
    return true;
}

void FluxPlayerInputBuffer::GetConfirmedInputBuffer(int64_t firstFrame, std::vector<ConfirmedInput>& result) const {
    // Clearing keeps the vector's capacity, which is what lets a reused list avoid allocating.
    result.clear();
    for (int64_t index = firstFrame <= _firstFrame ? 0 : GetIndex(firstFrame); index < _count; ++index) {
        const FluxPlayerInput& entry = Entry(index);
        if (!entry.ConfirmedInput) {
            break;
        }
        result.emplace_back(GetFrame(index), *entry.ConfirmedInput);
    }
}

std::vector<FluxPlayerInputBuffer::ConfirmedInput>
FluxPlayerInputBuffer::GetConfirmedInputBuffer(int64_t firstFrame) const {
    std::vector<ConfirmedInput> result;
    GetConfirmedInputBuffer(firstFrame, result);
    return result;
}

// Stopping at the first gap keeps positions aligned with frames: element i belongs to frame
// FirstFrame + i.
template <class Select> std::vector<FrameInput> FluxPlayerInputBuffer::Collect(Select select) const {
    std::vector<FrameInput> result;
    for (int32_t index = 0; index < _count; ++index) {
        const std::optional<FrameInput> input = select(Entry(index));
        if (!input) {
            break;
        }
        result.push_back(*input);
    }
    return result;
}

std::vector<FrameInput> FluxPlayerInputBuffer::GetInputBuffer() const {
    // Confirmed inputs take precedence entry by entry, so the list can mix confirmed and predicted
    // ones.
    return Collect([](const FluxPlayerInput& entry) { return entry.GetInput(); });
}

std::vector<FrameInput> FluxPlayerInputBuffer::GetPredictedInputBuffer() const {
    return Collect([](const FluxPlayerInput& entry) { return entry.PredictedInput; });
}

} // namespace Korvo3D
