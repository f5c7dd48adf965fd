#pragma once

#include "app/HeadlessMatch.h"
#include "host/PacketTransport.h"
#include "network/LinkConditioner.h"
#include "network/NetplayStatistics.h"
#include "network/PeerSession.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Korvo3D {

class NetworkFluxCapacitor;

struct NetworkMatchOptions {
    // Both sides must be set up alike (the hello compares them); the frame cap is not used.
    HeadlessMatchOptions match;
    // The host plays player 1, the client player 2.
    NetworkState role = NetworkState::Server;
    LinkFaults faults;
    // The conditioner's seed; the host's and the client's differ by themselves.
    std::uint64_t faultSeed = 1;
    // Must agree with the peer's.
    std::string password;
    // The match is played to its decision, confirmed on both sides; at most until the state
    // after this frame is (a multiple of the digest interval). 0: the match's frame cap.
    std::int64_t frames = 0;
    // Where a desync report goes.
    std::filesystem::path reportDirectory;
    // Real time allowed for the peer's hello.
    std::int64_t connectTimeoutMs = 10000;
    // Called with the clock's time while waiting for the peer: where a host announces itself.
    std::function<void(std::int64_t nowMs)> whileWaiting;
};

// One side of a network match without a window: a headless match whose remote player's input
// comes over the transport, with the network frame loop. The caller gives the time of each
// step (the real clock, or a test's steps).
class NetworkMatch {
public:
    struct CreateResult {
        std::unique_ptr<NetworkMatch> match;
        std::vector<std::string> errors;
    };
    // Builds the match and waits (polling the transport, with the given clock) for the peer.
    static CreateResult Create(NetworkMatchOptions options, PacketTransport& transport,
                               const std::function<std::int64_t()>& clockMs);
    ~NetworkMatch();

    // One step at the given time; false once the match is over: decided (or played to its
    // frames) and agreed on both sides, desynchronized and reported, or the session ended.
    bool Step(std::int64_t nowMs);

    // The digest of the state the match ended in, once both sides agree on it.
    std::optional<std::uint64_t> finalDigest() const;
    // The match was decided and both sides agree on how.
    bool decided() const;
    DisconnectReason disconnectReason() const;
    // The headless match's last line ("result: winner player 1 (...), rounds 2, frames 4872,
    // digest ..."), the same on both sides, or the reason the match ended without one.
    std::string FinalLine() const;
    NetplayStatistics Statistics(std::int64_t elapsedMs) const;
    PeerSession& session() const { return *_session; }
    NetworkFluxCapacitor& frameLoop() const;
    HeadlessMatch& match() const { return *_match; }

private:
    NetworkMatch() = default;

    std::unique_ptr<HeadlessMatch> _match;
    PeerSession* _session = nullptr;
    bool Finished() const;
    std::int64_t _frames = 0;
    std::int64_t _startFrame = 0;
    std::int64_t _lingerStartMs = -1;
    bool _over = false;
};

} // namespace Korvo3D
