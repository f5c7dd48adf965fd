#pragma once

#include "engine/core/MultiplayerAPI.h"
#include "network/PeerSession.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Korvo3D {

class LanMatchSearch;
class NetworkMatchSetup;
class DummyInputController;

// How the local-network service reaches the network beyond the options.
struct LanSessionSettings {
    // Where a hosted match is announced and where a search listens (tests: 127.0.0.1 and a
    // port the system picks).
    std::string broadcastAddress = "255.255.255.255";
    // Negative: networkOptions.lanDiscoveryPort.
    int discoveryPort = -1;
    // Real time allowed for a join to reach its host.
    std::int64_t joinTimeoutMs = 5000;
    // The pack both devices must play.
    std::uint64_t packIdentity = 0;
    // The real clock in milliseconds; a test may give its own.
    std::function<std::int64_t()> clockMs;
};

// The local-network session service of a game session: hosts a match (listening at the
// request's port and announcing it), joins one by address, searches the local network for
// announced matches, and once the peer's hello has agreed plays the match over a PeerSession
// with the network frame loop, the remote side's input coming from the peer. Polled once per
// step by the game session, never blocking; its events are raised from Poll.
class LanSessionService final : public MultiplayerAPI {
public:
    explicit LanSessionService(LanSessionSettings settings);
    ~LanSessionService() override;

    void Poll();

    int Connections() const override;
    float SendRate() const override { return _sendRate; }
    void SetSendRate(float seconds) override { _sendRate = seconds; }
    void DisconnectFromMatch() override { Leave(); }
    void DestroyMatch() override { Leave(); }
    NetworkState GetConnectionState() const override;
    int GetLastPing() const override;
    bool SendNetworkMessage(Bytes bytes) override;

    void CreateMatch(const MatchCreationRequest& request) override;
    void JoinMatch(const MatchInformation& match, const std::string& password) override;
    void StartSearchingMatches(int startPage, int pageSize, const std::string& filter) override;
    void StopSearchingMatches() override;

    // The port a hosted match listens at (the system's pick for port 0), and the one a search
    // listens at; 0 without either.
    std::uint16_t hostPort() const;
    std::uint16_t searchPort() const;
    // Why the last match ended (None while it goes on or before one).
    DisconnectReason lastReason() const { return _lastReason; }
    PeerSession* peer() const { return _peer; }

private:
    enum class Stage { Idle, Hosting, Joining, Connecting, Playing };
    std::int64_t Now() const;
    void StartPeer();
    void Connected();
    void PeerLost();
    void Leave();
    void EndMatch();
    void OnPeerDisconnection();
    void OnPeerMessage(Bytes bytes);

    LanSessionSettings _settings;
    float _sendRate = 0;
    Stage _stage = Stage::Idle;
    NetworkState _role = NetworkState::Disconnected;
    std::int64_t _startedMs = 0;
    std::unique_ptr<NetworkMatchSetup> _setup;
    std::unique_ptr<LanMatchSearch> _search;
    std::vector<MatchInformation> _heard;
    std::int64_t _searchStartMs = 0;
    std::int64_t _lastSearchPollMs = 0;
    PeerSession* _peer = nullptr;
    DummyInputController* _remote = nullptr;
    bool _peerLost = false;
    DisconnectReason _lastReason = DisconnectReason::None;
};

} // namespace Korvo3D
