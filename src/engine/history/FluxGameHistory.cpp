/*
 * Keeps a run of consecutive frames in a circular buffer, addressed by each frame's distance from
 * the first stored one. Lookups by frame go through GetFrameIndex's range check and then from
 * index to ring slot. SaveFrame and TrySetState both write through EntryToWrite, which appends or
 * overwrites but never leaves a gap. Saving drops nothing: in a limited history, room for new
 * frames comes from RemoveNextFrame or TryGoToFrame.
 */
#include "engine/history/FluxGameHistory.h"

#include "engine/history/FluxStateTracker.h"
#include "util/Exceptions.h"

#include <algorithm>

namespace Korvo3D {

namespace {

// The first ring of a history without a size limit; it doubles from there. Small, since a
// state is a few kilobytes and the frame loop trims the history every step.
constexpr std::size_t kUnlimitedInitialCapacity = 8;

// Frame numbers come from the network too: wrap instead of overflowing.
std::int64_t WrappingAdd(std::int64_t a, std::int64_t b) {
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(a) + static_cast<std::uint64_t>(b));
}

std::int64_t WrappingSub(std::int64_t a, std::int64_t b) {
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(a) - static_cast<std::uint64_t>(b));
}

std::string FrameOutOfRange(std::int64_t first, std::int64_t last) {
    std::string message = FluxGameHistory::FrameOutOfRangeMessage;
    auto replace = [&message](std::string_view placeholder, std::int64_t value) {
        // The message must hold the placeholder: find would otherwise give npos, and replace would
        // throw std::out_of_range.
        message.replace(message.find(placeholder), placeholder.size(), std::to_string(value));
    };
    replace("{0}", first);
    replace("{1}", last);
    return message;
}

} // namespace

void FluxGameHistory::Initialize(std::int64_t firstFrame, int maxBufferSize) {
    _firstStoredFrame = firstFrame;
    _maxBufferSize = maxBufferSize > 0 ? maxBufferSize : -1;
    _head = 0;
    _count = 0;
    const std::size_t capacity =
        _maxBufferSize > 0 ? static_cast<std::size_t>(_maxBufferSize) : kUnlimitedInitialCapacity;
    // The ring is never shrunk, so it may be longer than the size limit; IsBufferFull, not the
    // ring's length, then holds the limit.
    if (_ring.size() < capacity) {
        _ring.resize(capacity);
    }
}

std::int64_t FluxGameHistory::GetFrame(std::int64_t index) const {
    return WrappingAdd(_firstStoredFrame, index);
}

std::int64_t FluxGameHistory::GetIndex(std::int64_t frame) const {
    return WrappingSub(frame, _firstStoredFrame);
}

std::int64_t FluxGameHistory::GetFrameIndex(std::int64_t frame) const {
    const std::int64_t index = GetIndex(frame);
    return IsValidIndex(index) ? index : -1;
}

std::size_t FluxGameHistory::Slot(std::int64_t index) const {
    // The head is below the ring's size and the index at most equal to it, so one subtraction is
    // enough to wrap: with 8 slots, head 6 and index 3, 9 becomes slot 1.
    const std::size_t slot = _head + static_cast<std::size_t>(index);
    return slot < _ring.size() ? slot : slot - _ring.size();
}

void FluxGameHistory::Grow() {
    std::vector<StateAndInput> grown(std::max(kUnlimitedInitialCapacity, _ring.size() * 2));
    // Entry still reads through the old ring and head, so the entries land in frame order from
    // slot 0; the head may be reset only after this.
    for (std::int64_t index = 0; index < _count; ++index) {
        grown[static_cast<std::size_t>(index)] = std::move(Entry(index));
    }
    _ring = std::move(grown);
    _head = 0;
}

bool FluxGameHistory::TryGetState(std::int64_t frame, const FluxStates*& state) const {
    const StateAndInput* pair = nullptr;
    const bool found = TryGetStateAndInput(frame, pair);
    state = found ? &pair->state : nullptr;
    return found;
}

bool FluxGameHistory::TryGetInput(std::int64_t frame, FluxFrameInput& input) const {
    const StateAndInput* pair = nullptr;
    const bool found = TryGetStateAndInput(frame, pair);
    input = found ? pair->input : FluxFrameInput{};
    return found;
}

bool FluxGameHistory::TryGetStateAndInput(std::int64_t frame, const StateAndInput*& pair) const {
    const std::int64_t index = GetFrameIndex(frame);
    pair = index >= 0 ? &Entry(index) : nullptr;
    return pair != nullptr;
}

const FluxGameHistory::StateAndInput& FluxGameHistory::GetStateAndInput(std::int64_t frame) const {
    const StateAndInput* pair = nullptr;
    if (!TryGetStateAndInput(frame, pair)) {
        // In an empty history the last stored frame is one before the first, so the message may
        // read "between 5 and 4".
        throw ArgumentOutOfRangeException("frame", FrameOutOfRange(_firstStoredFrame, LastStoredFrame()));
    }
    return *pair;
}

FluxGameHistory::StateAndInput* FluxGameHistory::EntryToWrite(std::int64_t frame) {
    const std::int64_t index = GetIndex(frame);
    if (index == _count && !IsBufferFull()) {
        // Growing comes before the append: in a full ring the slot for index _count is the one
        // that holds entry 0.
        if (static_cast<std::size_t>(_count) == _ring.size()) {
            Grow();
        }
        return &Entry(_count++);
    }
    return IsValidIndex(index) ? &Entry(index) : nullptr;
}

bool FluxGameHistory::TrySetState(const FluxStates& state, const FluxFrameInput& input) {
    StateAndInput* entry = EntryToWrite(state.networkFrame);
    if (entry == nullptr) {
        return false;
    }
    entry->state = state;
    entry->input = input;
    return true;
}

bool FluxGameHistory::TrySetState(const StateAndInput& pair) {
    return TrySetState(pair.state, pair.input);
}

bool FluxGameHistory::RemoveNextFrame() {
    if (_count == 0) {
        return false;
    }
    // The dropped entry stays in its slot untouched, so that a later append reuses its storage.
    _head = Slot(1);
    --_count;
    _firstStoredFrame = GetFrame(1);
    return true;
}

bool FluxGameHistory::TryGoToFrame(std::int64_t frame) {
    if (frame < _firstStoredFrame) {
        return false;
    }
    while (_firstStoredFrame < frame && RemoveNextFrame()) {
    }
    // This changes something only when the loop ran out of entries: a history of frames 3 to 5
    // sent to 9 ends up empty, with 9 as the next frame it accepts.
    _firstStoredFrame = frame;
    return true;
}

void FluxGameHistory::SaveFrame(std::int64_t frame, const FluxFrameInput& inputs) {
    if (StateAndInput* entry = EntryToWrite(frame)) {
        FluxStateTracker::SaveGameState(entry->state, frame);
        entry->input = inputs;
    }
}

bool FluxGameHistory::LoadFrame(std::int64_t frame) {
    const FluxStates* state = nullptr;
    if (!TryGetState(frame, state)) {
        return false;
    }
    FluxStateTracker::LoadGameState(*state);
    return true;
}

} // namespace Korvo3D
