#pragma once

#include "app/HeadlessMatch.h"
#include "host/PacketTransport.h"
#include "host/enet/EnetTransport.h"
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
class EnetDatagramSocket;
class HeldTransport;
class LanAnnouncer;
class LanSearcher;

// Hosting or joining a network match over ENet, polled once a frame and never blocking, until
// the peer is there: what the network screens drive (and the headless program). Then
// NetworkMatch::Create plays the match over transport().
class NetworkMatchSetup {
public:
    struct Opened {
        std::unique_ptr<NetworkMatchSetup> setup;
        std::string error;
    };
    struct Announcing {
        std::string broadcastAddress;
        std::uint16_t discoveryPort = 0;
    };
    // Listens on the address and port (0: one the system picks, port()); announcing, the match
    // is announced on the local network every second until the peer comes.
    static Opened Host(const std::string& address, std::uint16_t port, std::optional<Announcing> announce);
    static Opened Join(const std::string& address, std::uint16_t port);
    ~NetworkMatchSetup();

    // Announces when it is time and notices the peer; what the peer sends meanwhile is kept
    // for the match.
    void Poll(std::int64_t nowMs);
    bool peerArrived() const;
    std::uint16_t port() const;
    PacketTransport& transport();
    // Says goodbye to the peer when the match is over.
    void Close();

private:
    NetworkMatchSetup();
    static Opened Over(EnetTransport::Opened opened);
    std::unique_ptr<EnetTransport> _enet;
    std::unique_ptr<HeldTransport> _held;
    std::unique_ptr<EnetDatagramSocket> _socket;
    std::unique_ptr<LanAnnouncer> _announcer;
};

// Listening for matches announced on the local network, polled once a frame; each match heard
// is handed to onMatchFound once.
class LanMatchSearch {
public:
    struct Opened {
        std::unique_ptr<LanMatchSearch> search;
        std::string error;
    };
    // On every interface, at the discovery port (0: one the system picks, port()).
    static Opened Open(std::uint16_t discoveryPort);
    ~LanMatchSearch();

    void Poll(std::int64_t nowMs);
    std::uint16_t port() const;
    LanSearcher& searcher() { return *_searcher; }

private:
    LanMatchSearch();
    std::unique_ptr<EnetDatagramSocket> _socket;
    std::unique_ptr<LanSearcher> _searcher;
};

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
