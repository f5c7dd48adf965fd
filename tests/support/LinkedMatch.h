#pragma once

// Both sides of a network match in one process over an in-memory link, each on its own thread
// (the hub is per thread), stepping in lockstep so that a step is the same 1/60 s of link time
// on both.

#include "app/NetworkMatch.h"
#include "network/NetworkFluxCapacitor.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Korvo3D::test_support {

struct SideResult {
    std::vector<std::string> errors;
    std::string finalLine;
    std::optional<std::uint64_t> digest;
    DisconnectReason reason = DisconnectReason::None;
    NetworkFluxCapacitor::Statistics statistics;
    PeerSession::Traffic traffic;
    std::int64_t steps = 0;
    // The thread's processor time of each step, and whether a rollback ran in it.
    std::vector<std::int64_t> stepCpuNs;
    std::vector<bool> stepRolledBack;
};

struct LinkedMatch {
    LinkFaults faults;
    // The match is played to its decision, at most this many frames (0: the frame cap).
    std::int64_t frames = 0;
    // One round keeps a whole match short.
    std::int32_t rounds = 1;
    std::int32_t seed = 11;
    std::int64_t timeoutMs = PeerSession::DefaultTimeoutMs;
    std::filesystem::path reportDirectory;
    // Called on the client's thread before each of its steps: where a test hands its frame loop
    // raw messages as if from the host, or changes its state.
    std::function<void(NetworkFluxCapacitor& loop, std::int64_t step)> hostile;
    // Measures each step's processor time (SideResult::stepCpuNs).
    bool measureSteps = false;

    // The host's result, then the client's.
    std::array<SideResult, 2> Play();
};

} // namespace Korvo3D::test_support
