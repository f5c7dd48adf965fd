/*
 * Checks that simulating frames again gives the same states as the first time. Prepare enlarges
 * the configured buffer, the constructor sets how many frames the loop retains and records any
 * setup failure, and Check then compares the two runs. Each check copies the first run's states
 * out of the history, rolls back, and lets Compare judge the saved frames in order and the end
 * state last. The failure text is shared by all of them: once set, it makes every later check
 * fail.
 */
#include "engine/history/FluxSyncTest.h"

#include "definitions/GlobalInfo.h"
#include "definitions/NetworkOptions.h"
#include "engine/core/FluxCapacitor.h"
#include "engine/core/Korvo.h"
#include "engine/history/FluxGameHistory.h"
#include "engine/history/FluxStateTracker.h"
#include "engine/history/FluxStatesDigest.h"

#include <algorithm>
#include <cassert>

namespace Korvo3D {

FluxSyncTest::FluxSyncTest(int frames) : _frames(std::clamp(frames, 1, MaxFrames)) {
    _firstRun.resize(static_cast<std::size_t>(_frames));
    if (frames > MaxFrames) {
        _failure =
            "a sync test goes back at most " + std::to_string(MaxFrames) + " frames, not " + std::to_string(frames);
        return;
    }
    if (!Korvo::fluxCapacitor) {
        _failure = "no frame loop to test";
        return;
    }
    Korvo::fluxCapacitor->retainedFrames = RetainedFrames();
    const auto* history = dynamic_cast<const FluxGameHistory*>(&Korvo::fluxCapacitor->History());
    // A maximum of zero or less skips the size comparison. A test of 10 frames needs 10 + 1 + 8 =
    // 19.
    if (history == nullptr || (history->MaxBufferSize() > 0 && history->MaxBufferSize() < BufferSizeFor(_frames))) {
        _failure = "the frame history holds too few frames for a sync test of " + std::to_string(_frames) +
                   " frames (it needs " + std::to_string(BufferSizeFor(_frames)) + ")";
    }
}

void FluxSyncTest::Prepare(GlobalInfo& config, int frames) {
    if (!config.networkOptions) {
        config.networkOptions = std::make_shared<NetworkOptions>();
    }
    int& size = config.networkOptions->maxBufferSize;
    // Only ever raises the size, so a larger configured buffer is kept.
    size = std::max(size, BufferSizeFor(std::clamp(frames, 1, MaxFrames)));
}

// The retained frames, the frame in progress and room for the inputs read ahead of it.
int FluxSyncTest::BufferSizeFor(int frames) {
    constexpr int kReadAhead = 8;
    return frames + 1 + kReadAhead;
}

// The trimming at the start of a step keeps the previous frame and the retained ones; after the
// step the frame `frames` back must still be held.
int FluxSyncTest::RetainedFrames() const {
    return _frames - 1;
}

bool FluxSyncTest::Check() {
    // Also stops a test built without a frame loop before the dereference below.
    if (!_failure.empty()) {
        return false;
    }
    FluxCapacitor& loop = *Korvo::fluxCapacitor;
    loop.retainedFrames = RetainedFrames();
    auto* history = dynamic_cast<FluxGameHistory*>(&loop.History());
    assert(history != nullptr && "the sync test needs the frame loop's own history");
    const std::int64_t current = Korvo::currentFrame;
    const std::int64_t from = current - _frames;
    if (history == nullptr || !history->IsValidFrame(from)) {
        return true;
    }
    // The states the second run saves again over the first run's.
    for (std::int64_t frame = from + 1; frame < current; ++frame) {
        // With 3 frames at current frame 10, from is 7, and frames 8 and 9 go to slots 0 and 1;
        // the state at 10 goes to _live.
        _firstRun[static_cast<std::size_t>(frame - from - 1)] = history->GetState(frame);
    }
    // Must come before the rollback, which replaces the running state.
    FluxStateTracker::SaveGameState(_live, current);
    if (!loop.RollbackTo(from, current - 1)) {
        return true;
    }
    for (std::int64_t frame = from + 1; frame < current; ++frame) {
        if (!Compare(frame, _firstRun[static_cast<std::size_t>(frame - from - 1)], history->GetState(frame))) {
            return false;
        }
    }
    FluxStateTracker::SaveGameState(_again, current);
    if (!Compare(current, _live, _again)) {
        return false;
    }
    // Counts completed comparisons only; the early returns above pass without counting.
    ++_checked;
    return true;
}

bool FluxSyncTest::Compare(std::int64_t frame, const FluxStates& first, const FluxStates& again) {
    // The digest alone decides, so states that differ only in presentation floats pass. The
    // costlier search for a field path runs only after a mismatch.
    if (FluxStatesDigest(first) == FluxStatesDigest(again)) {
        return true;
    }
    const std::string field = FirstDifference(first, again);
    _failure = "frame " + std::to_string(frame) + ": " + (field.empty() ? "digest" : field);
    return false;
}

} // namespace Korvo3D
