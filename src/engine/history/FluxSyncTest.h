#pragma once

#include "engine/history/FluxStates.h"

namespace Korvo3D {
struct GlobalInfo;
}

#include <cstdint>
#include <string>
#include <vector>

namespace Korvo3D {

// The sync test: after every simulated frame, the state of `frames` frames back is loaded and
// those frames are simulated again with the same inputs. Every state the second run saves, and
// the state it ends in, must equal the first run's, field for field; the first difference is
// reported with its frame. A match that passes rolls back exactly at every depth up to
// `frames`, which is what network play relies on.
class FluxSyncTest {
public:
    // The deepest test: every frame it goes back keeps a whole state in the frame history and
    // another in the test, and costs a frame of simulation per step. Ten seconds of frames is
    // far beyond any rollback of network play.
    static constexpr int MaxFrames = 600;

    // The frame loop keeps the history the test needs from then on; its buffers must have been
    // made big enough (Prepare), or every check fails at once saying so; so does a test of more
    // than MaxFrames.
    explicit FluxSyncTest(int frames);

    // Before the hub is created: sizes the history and input buffers for `frames` frames back.
    static void Prepare(GlobalInfo& config, int frames);
    // The buffer size a test of `frames` frames needs.
    static int BufferSizeFor(int frames);

    // Call after each fixed step. False on the first mismatch (see failure()); frames too close
    // to the start of the history are skipped.
    bool Check();

    int frames() const { return _frames; }
    std::int64_t checkedFrames() const { return _checked; }
    // "frame <n>: <field path>" of the first difference; empty while there is none.
    const std::string& failure() const { return _failure; }

private:
    int RetainedFrames() const;
    bool Compare(std::int64_t frame, const FluxStates& first, const FluxStates& again);

    int _frames;
    std::int64_t _checked = 0;
    std::string _failure;
    std::vector<FluxStates> _firstRun; // the first run's saved states of the frames simulated again
    FluxStates _live;
    FluxStates _again;
};

} // namespace Korvo3D
