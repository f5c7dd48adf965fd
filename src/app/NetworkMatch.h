#pragma once

#include "app/HeadlessMatch.h"
#include "host/PacketTransport.h"
#include "network/LinkConditioner.h"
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
    // The match is played until the state after this frame is confirmed on both sides (a
    // multiple of the digest interval).
    std::int64_t frames = 1800;
    // Where a desync report goes.
    std::filesystem::path reportDirectory;
    // Real time allowed for the peer's hello.
    std::int64_t connectTimeoutMs = 10000;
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

    // One step at the given time; false once the match is over (played to its frames, or the
    // session ended).
    bool Step(std::int64_t nowMs);

    // The digest of the state after the last frame, once confirmed.
    std::optional<std::uint64_t> finalDigest() const;
    DisconnectReason disconnectReason() const;
    // "frames 1800, digest ..." or the reason the match ended without one.
    std::string FinalLine() const;
    std::string StatisticsText(std::int64_t elapsedMs) const;
    PeerSession& session() const { return *_session; }
    NetworkFluxCapacitor& frameLoop() const;
    HeadlessMatch& match() const { return *_match; }

private:
    NetworkMatch() = default;

    std::unique_ptr<HeadlessMatch> _match;
    PeerSession* _session = nullptr;
    std::int64_t _frames = 0;
    std::int64_t _lingerStartMs = -1;
    bool _over = false;
};

} // namespace Korvo3D
