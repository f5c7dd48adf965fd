#pragma once

#include "engine/core/FluxCapacitor.h"
#include "network/NetworkMessages.h"
#include "network/PeerSession.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <vector>

namespace Korvo3D {

// The frames of input delay for a round trip: half the round trip in frames, rounded up, and
// one more, within [minimum, maximum]; fixed-point arithmetic throughout. A negative round trip
// counts as 0, no frame rate gives the minimum, and a maximum below the minimum is the minimum.
int OptimalFrameDelay(std::int64_t pingMs, int fps, int minimum, int maximum);

// The frame loop of a network match: exchanges the local player's confirmed input with the
// peer, predicts the remote player by repeating its last known input, rolls back and simulates
// again when a prediction was wrong, keeps the faster device from running away, and compares
// the digest of the state after every DigestInterval-th confirmed frame with the peer's.
class NetworkFluxCapacitor final : public FluxCapacitor {
public:
    static constexpr std::int64_t DigestInterval = 30;

    struct Statistics {
        std::int64_t rollbacks = 0;
        std::int64_t failedRollbacks = 0;
        // The frame delay of the last step played connected.
        int frameDelay = 0;
        std::vector<std::int64_t> rollbackDepths;
        std::array<std::int64_t, MessageDropCount> drops{};
        std::int64_t dropped() const;
    };

    struct Desynchronization {
        std::int64_t frame = 0;
        std::uint64_t local = 0;
        std::uint64_t remote = 0;
    };

    // The hub's session service must be the session already, connected: Initialize subscribes
    // to it, and its side decides the local player (the host plays player 1).
    NetworkFluxCapacitor(PeerSession& session, std::int64_t currentFrame, int maxHistoryLength);

    bool IsNetworkGame() override;
    int NetworkFrameDelay() override;
    int GetOptimalFrameDelay() override;
    int GetOptimalFrameDelay(int ping) override;
    void ProcessReceivedNetworkMessages() override;
    void CheckOutgoingNetworkMessages(std::int64_t currentFrame) override;
    void Rollback(std::int64_t currentFrame, std::int64_t rollbackFrame,
                  std::int64_t lastFrameWithConfirmedInputs) override;
    void ForceDisconnection(std::string_view cause) override;
    void OnMessageReceived(MultiplayerAPI::Bytes bytes) override;
    void ReadInputs(std::int64_t frameDelay, bool allowRollbacks) override;
    void ApplyInputs(std::int64_t currentFrame, std::int64_t lastSynchronizedFrame) override;

    // The digest of the state after a confirmed frame that was a multiple of DigestInterval.
    std::optional<std::uint64_t> ConfirmedDigest(std::int64_t frame) const;
    std::int64_t lastDigestFrame() const { return _lastDigestFrame; }
    // The last frame whose digest the peer's matched.
    std::int64_t lastAgreedFrame() const { return _lastAgreedFrame; }
    // The peer's digest of a frame has come that this side has not digested yet.
    bool AwaitsOwnDigest() const;
    const std::optional<Desynchronization>& desynchronization() const { return _desynchronization; }
    const Statistics& statistics() const { return _statistics; }
    WireOptions wireOptions() const;
    // Where a desync report goes; none: nowhere.
    std::filesystem::path reportDirectory;

private:
    void SendNetworkMessages();
    void ProcessInputBufferMessage(const InputBufferMessage& message);
    void ProcessStateDigest(const StateDigestMessage& message);
    void CompareDigests(std::int64_t frame);
    void DigestConfirmedFrames();
    void Drop(MessageDrop drop) { ++_statistics.drops[static_cast<std::size_t>(drop)]; }
    void WriteDesyncReport() const;

    PeerSession& _session;
    // Fixed for the match, also once the session has ended.
    int _localPlayer;
    int _remotePlayer;
    std::vector<std::vector<std::uint8_t>> _receivedNetworkMessages;
    std::vector<FluxPlayerInputBuffer::ConfirmedInput> _outgoing;
    std::map<std::int64_t, std::uint64_t> _localDigests;
    std::map<std::int64_t, std::uint64_t> _remoteDigests;
    std::int64_t _lastDigestFrame = -1;
    std::int64_t _lastAgreedFrame = -1;
    std::optional<Desynchronization> _desynchronization;
    Statistics _statistics;
};

} // namespace Korvo3D
