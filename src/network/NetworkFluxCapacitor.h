#pragma once

#include "engine/core/FluxCapacitor.h"
#include "engine/history/FluxStates.h"
#include "network/NetworkMessages.h"
#include "network/PeerSession.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <vector>

namespace Korvo3D {

struct CharacterInfo;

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

    // How the match was decided: the frame whose step decided it, the winner and loser, and
    // the digest of the state after that frame.
    struct Decision {
        std::int64_t frame = 0;
        CharacterInfo* winner = nullptr;
        CharacterInfo* loser = nullptr;
        std::uint64_t digest = 0;
    };

    // The hub's session service must be the session already, connected: Initialize subscribes
    // to it, and its side decides the local player (the host plays player 1).
    NetworkFluxCapacitor(PeerSession& session, std::int64_t currentFrame, int maxHistoryLength);
    ~NetworkFluxCapacitor() override;
    NetworkFluxCapacitor(const NetworkFluxCapacitor&) = delete;
    NetworkFluxCapacitor& operator=(const NetworkFluxCapacitor&) = delete;

    bool IsNetworkGame() override;
    // Also once the game has ended on a frame not yet confirmed: a rollback may undo the end.
    bool AllowRollbacks() override;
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
    // The decision once this side holds both players' inputs up to its frame: no rollback can
    // undo it then. A decision on a predicted frame is not one yet.
    const std::optional<Decision>& confirmedDecision() const { return _confirmedDecision; }
    // The other side confirmed the same decision, with the same digest.
    bool decisionAgreed() const { return _decisionAgreed; }
    // After a desynchronization: the report holds both states, or was written without the
    // other side's (GiveUpOnReport).
    bool reportDone() const { return _reportWritten; }
    // Writes the report with what this side has, when the other side's state will not come.
    void GiveUpOnReport();
    // The desync report's file, once written.
    const std::filesystem::path& reportPath() const { return _reportPath; }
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
    void ProcessDecision(const StateDigestMessage& message);
    void CompareDecisions();
    void ProcessStateReport(StateReportMessage message);
    void Desynchronize(std::int64_t frame, std::uint64_t local, std::uint64_t remote);
    void WriteDesyncReport();
    // The state after a frame (the live one or the history's); none when no longer held.
    const FluxStates* StateAfter(std::int64_t frame);
    void KeepState(std::int64_t frame, const FluxStates& state);
    void OnGameEnds(CharacterInfo* winner, CharacterInfo* loser);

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
    // The states after the frames digested and not yet agreed: what a desync report lists.
    std::map<std::int64_t, FluxStates> _keptStates;
    FluxStates _scratch;
    // The decision as simulated: a rollback to its frame or before undoes it.
    std::optional<Decision> _decision;
    std::optional<Decision> _confirmedDecision;
    std::optional<StateDigestMessage> _remoteDecision;
    bool _decisionAgreed = false;
    // The other side's listing as it comes, and the frame it lists.
    std::int64_t _remoteListingFrame = -1;
    std::string _remoteListing;
    std::uint32_t _remoteListingTotal = 0;
    bool _remoteListingComplete = false;
    bool _reportWritten = false;
    std::filesystem::path _reportPath;
};

} // namespace Korvo3D
