/*
 * Drives a two-player rollback match over a peer session. Received messages wait in a queue until
 * the step processes them; remote input is then confirmed in the remote player's buffer, and local
 * input is sent again until the other side acknowledges it. Once a frame is confirmed for both
 * players, its state is digested at fixed intervals and compared with the other side's digest. The
 * end of the match is compared in the same way. The first mismatch sets _desynchronization, which
 * stops further comparison, sends this side's state listing and leads to a written report.
 */
#include "network/NetworkFluxCapacitor.h"

#include "definitions/GlobalInfo.h"
#include "engine/core/Korvo.h"
#include "engine/history/FluxGameHistory.h"
#include "engine/history/FluxStateTracker.h"
#include "engine/history/FluxStates.h"
#include "engine/history/FluxStatesDigest.h"
#include "host/Log.h"
#include "network/StateListing.h"
#include "util/Delegate.h"

#include <algorithm>
#include <fstream>
#include <numeric>

namespace Korvo3D {

using FPLibrary::Fix64;

namespace {

const NetworkOptions& Options() {
    return *Korvo::config->networkOptions;
}

std::string Hex(std::uint64_t value) {
    // Sixteen hex digits and the terminating zero.
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
    return text;
}

using GameEndsHandler = Delegate<void(CharacterInfo*, CharacterInfo*)>;

// States kept for a report: a few digest intervals' worth is more than the peer lags behind.
constexpr std::size_t KeptStates = 8;

} // namespace

std::int64_t NetworkFluxCapacitor::Statistics::dropped() const {
    // The 64-bit starting value sets the type of the sum; a plain 0 would add up in int.
    return std::accumulate(drops.begin(), drops.end(), std::int64_t{0});
}

// The server is player 1 and the other side player 2, so 3 minus the local number gives the remote
// one: 3 - 1 = 2, 3 - 2 = 1.
NetworkFluxCapacitor::NetworkFluxCapacitor(PeerSession& session, std::int64_t currentFrame, int maxHistoryLength)
    : FluxCapacitor(currentFrame, maxHistoryLength), _session(session), _localPlayer(session.IsServer() ? 1 : 2),
      _remotePlayer(3 - _localPlayer) {
    Korvo::OnGameEnds.Add(GameEndsHandler::Of<&NetworkFluxCapacitor::OnGameEnds>(this));
}

NetworkFluxCapacitor::~NetworkFluxCapacitor() {
    // The handler holds a pointer to this object, so it has to be gone before the object is, or
    // the next game end would call into freed memory.
    Korvo::OnGameEnds.Remove(GameEndsHandler::Of<&NetworkFluxCapacitor::OnGameEnds>(this));
}

void NetworkFluxCapacitor::OnGameEnds(CharacterInfo* winner, CharacterInfo* loser) {
    // Raised while the deciding frame is simulated, perhaps on predicted input.
    if (!_confirmedDecision) {
        // Until the decision is confirmed, a later call replaces an earlier one. The digest stays
        // 0 here, since the frame is still being simulated; DigestConfirmedFrames fills it in.
        _decision = Decision{Korvo::currentFrame, winner, loser, 0};
    }
}

WireOptions NetworkFluxCapacitor::wireOptions() const {
    const NetworkOptions& options = Options();
    return WireOptions{Korvo::config->inputOptions->forceDigitalInput, options.networkMessageSize,
                       options.desynchronizationRecovery, std::max(1, options.maxBufferSize)};
}

bool NetworkFluxCapacitor::IsNetworkGame() {
    return PlayerManager().AreThereRemoteCharacters();
}

bool NetworkFluxCapacitor::AllowRollbacks() {
    // A held decision keeps rollbacks allowed when the game no longer runs: it may rest on
    // predicted input, and then the deciding frames have to be simulated again.
    return Options().allowRollBacks && (Korvo::simulated.gameRunning || _decision.has_value()) && IsNetworkGame();
}

int NetworkFluxCapacitor::NetworkFrameDelay() {
    if (_session.Connections() < 1) {
        return FluxCapacitor::NetworkFrameDelay();
    }
    const NetworkOptions& options = Options();
    return options.frameDelayType == NetworkFrameDelay::Auto ? GetOptimalFrameDelay() : options.defaultFrameDelay;
}

int NetworkFluxCapacitor::GetOptimalFrameDelay() {
    return GetOptimalFrameDelay(_session.GetLastPing());
}

int NetworkFluxCapacitor::GetOptimalFrameDelay(int ping) {
    const NetworkOptions& options = Options();
    return OptimalFrameDelay(ping, Korvo::fps, options.minFrameDelay, options.maxFrameDelay);
}

// ceiling(ping * 0.0005 / (1 / fps)) + 1.
int OptimalFrameDelay(std::int64_t pingMs, int fps, int minimum, int maximum) {
    const int low = std::max(0, minimum);
    // std::clamp needs its lower bound not to exceed the upper one, so a maximum configured below
    // the minimum is raised to it.
    const int high = std::max(low, maximum);
    if (fps <= 0) {
        return low;
    }
    // A round trip beyond a minute is as good as lost: the delay is the largest anyway.
    const auto ping = static_cast<int>(std::clamp<std::int64_t>(pingMs, 0, 60000));
    // The raw value is the 0.0005 of the formula, which halves the ping and turns it into seconds.
    // A ping of 90 ms at 60 fps is 0.045 s one way, or 2.7 frames; the ceiling is 3 and the result
    // 4, if the limits allow it. Fixed-point arithmetic keeps floating-point rounding out of the
    // result.
    const Fix64 half = Fix64(ping) * Fix64::FromRaw(2147483);
    const Fix64 frames = Fix64::Ceiling(half / (Fix64(1) / Fix64(fps)));
    return static_cast<int>(std::clamp<std::int64_t>(frames.AsLong() + 1, low, high));
}

void NetworkFluxCapacitor::OnMessageReceived(MultiplayerAPI::Bytes bytes) {
    // Only queued here: everything is processed in the step.
    if (_receivedNetworkMessages.size() >= 4096) {
        // With 4096 messages waiting, it is the new one that is lost, and it is counted under
        // Oversize.
        Drop(MessageDrop::Oversize);
        return;
    }
    _receivedNetworkMessages.emplace_back(bytes.begin(), bytes.end());
}

void NetworkFluxCapacitor::ProcessReceivedNetworkMessages() {
    const WireOptions options = wireOptions();
    // Nothing called from this loop may add to the queue, because a growing vector would
    // invalidate the iteration. The queue is emptied once, after the loop.
    for (const std::vector<std::uint8_t>& bytes : _receivedNetworkMessages) {
        if (bytes.empty()) {
            Drop(MessageDrop::Empty);
            continue;
        }
        // The first byte selects the parser, which gets the whole message and returns either the
        // message or the reason to drop it.
        switch (static_cast<NetworkMessageType>(bytes[0])) {
        case NetworkMessageType::InputBuffer:
            if (auto parsed = ParseInputBufferMessage(bytes, options)) {
                ProcessInputBufferMessage(*parsed.message);
            } else {
                Drop(parsed.drop);
            }
            break;
        case NetworkMessageType::StateDigest:
        case NetworkMessageType::MatchDecided:
            if (auto parsed = ParseStateDigestMessage(bytes)) {
                if (parsed.message->type == NetworkMessageType::MatchDecided) {
                    ProcessDecision(*parsed.message);
                } else {
                    ProcessStateDigest(*parsed.message);
                }
            } else {
                Drop(parsed.drop);
            }
            break;
        case NetworkMessageType::StateReport:
            if (auto parsed = ParseStateReportMessage(bytes)) {
                ProcessStateReport(std::move(*parsed.message));
            } else {
                Drop(parsed.drop);
            }
            break;
        default:
            // The seed messages and the small digest are never sent by this game.
            Drop(MessageDrop::UnknownType);
            break;
        }
    }
    _receivedNetworkMessages.clear();
}

void NetworkFluxCapacitor::ProcessInputBufferMessage(const InputBufferMessage& message) {
    const int remote = _remotePlayer;
    if (message.playerIndex != remote) {
        Drop(MessageDrop::WrongSender);
        return;
    }
    FluxPlayerManager& players = PlayerManager();
    const FluxPlayerInputBuffer& local = players.GetPlayer(_localPlayer)->inputBuffer();
    FluxPlayerInputBuffer& buffer = players.GetPlayer(remote)->inputBuffer();
    // Nobody can acknowledge input that was never sent.
    if (message.nextExpectedFrame > local.FirstFrame() + local.Count()) {
        Drop(MessageDrop::FrameOutOfRange);
        return;
    }
    const std::int64_t lastConfirmed = buffer.GetLastFrameWithConfirmedInput();
    // The sender starts from the frame we asked for: a later first frame would leave a hole.
    if (!message.inputBuffer.empty() && message.inputBuffer.front().first > lastConfirmed + 1) {
        Drop(MessageDrop::Gap);
        return;
    }
    // The acknowledgement counts even if the input turns out to be old or absent below. It never
    // moves back, so a message that arrives late can't make SendNetworkMessages start from an
    // earlier frame again.
    _remotePlayerNextExpectedFrame = std::max(_remotePlayerNextExpectedFrame, message.nextExpectedFrame);
    if (message.inputBuffer.empty() || message.inputBuffer.back().first <= lastConfirmed) {
        if (!message.inputBuffer.empty()) {
            Drop(MessageDrop::Stale);
        }
        return;
    }
    // Frames confirmed already are never processed again: that would reset their predictions
    // without a rollback. The frames the sender left out repeat the input before them.
    auto confirm = [&](std::int64_t frame, const FrameInput& input) {
        if (frame > lastConfirmed) {
            players.TrySetConfirmedInput(remote, frame, input);
        }
    };
    for (std::size_t i = 0; i < message.inputBuffer.size(); ++i) {
        const auto& [frame, input] = message.inputBuffer[i];
        if (i > 0) {
            const auto& [previousFrame, previousInput] = message.inputBuffer[i - 1];
            // Entries for frames 5 and 8 give frames 6 and 7 the input of 5, and then 8 its own.
            // This undoes the thinning in SendNetworkMessages.
            for (std::int64_t gap = previousFrame + 1; gap < frame; ++gap) {
                confirm(gap, previousInput);
            }
        }
        confirm(frame, input);
    }
}

void NetworkFluxCapacitor::ProcessStateDigest(const StateDigestMessage& message) {
    if (message.playerIndex != _remotePlayer) {
        Drop(MessageDrop::WrongSender);
        return;
    }
    // Digests are made at multiples of the interval, so another frame could never find its
    // partner. CompareDigests erases the entries that agree; the size limit bounds those still
    // waiting for this side.
    if (message.currentFrame % DigestInterval != 0 || _remoteDigests.size() > 1024) {
        Drop(MessageDrop::FrameOutOfRange);
        return;
    }
    _remoteDigests[message.currentFrame] = message.digest;
    CompareDigests(message.currentFrame);
}

void NetworkFluxCapacitor::CompareDigests(std::int64_t frame) {
    const auto local = _localDigests.find(frame);
    const auto remote = _remoteDigests.find(frame);
    // Called when either side's digest comes in, so the first of the two finds no partner and
    // returns; the second does the comparison. After a mismatch no more frames are compared, and
    // the states kept for the report stay put.
    if (local == _localDigests.end() || remote == _remoteDigests.end() || _desynchronization) {
        return;
    }
    if (local->second != remote->second) {
        Desynchronize(frame, local->second, remote->second);
        return;
    }
    _lastAgreedFrame = std::max(_lastAgreedFrame, frame);
    _remoteDigests.erase(remote);
    // upper_bound makes the erased range include the agreed frame itself. The local digest stays,
    // as ConfirmedDigest may still be asked for it.
    _keptStates.erase(_keptStates.begin(), _keptStates.upper_bound(frame));
}

void NetworkFluxCapacitor::ProcessDecision(const StateDigestMessage& message) {
    if (message.playerIndex != _remotePlayer) {
        Drop(MessageDrop::WrongSender);
        return;
    }
    if (_remoteDecision) {
        // The match is decided once.
        Drop(MessageDrop::Stale);
        return;
    }
    // Held until this side has confirmed its own decision; CompareDecisions is called again then.
    _remoteDecision = message;
    CompareDecisions();
}

void NetworkFluxCapacitor::CompareDecisions() {
    if (!_confirmedDecision || !_remoteDecision || _desynchronization || _decisionAgreed) {
        return;
    }
    const Decision& local = *_confirmedDecision;
    if (_remoteDecision->currentFrame == local.frame && _remoteDecision->digest == local.digest) {
        _decisionAgreed = true;
        return;
    }
    // Both were confirmed, so either a frame before the earlier one already differs, or the
    // state after it does. The earlier frame is the one both sides can name.
    const std::int64_t frame = std::min(local.frame, _remoteDecision->currentFrame);
    // A digest of 0 means not known. If this side decided at frame 300 and the other at 310, frame
    // 300 is reported with the local digest and 0 for the remote one.
    Desynchronize(frame, frame == local.frame ? local.digest : 0,
                  frame == _remoteDecision->currentFrame ? _remoteDecision->digest : 0);
}

// Both sides stop here: each sends the listing of its state after the frame and writes the
// report once the other's has come. The session stays open for that; the runner ends it.
void NetworkFluxCapacitor::Desynchronize(std::int64_t frame, std::uint64_t local, std::uint64_t remote) {
    // The state may not have been kept, so it is fetched while the current frame or the history
    // still has it. KeepState evicts the lowest frame when full, which can be this one, so the
    // lookup below is made afresh and may find nothing.
    if (!_keptStates.contains(frame)) {
        if (const FluxStates* state = StateAfter(frame)) {
            KeepState(frame, *state);
        }
    }
    const auto kept = _keptStates.find(frame);
    if (local == 0 && kept != _keptStates.end()) {
        local = FluxStatesDigest(kept->second);
    }
    // Set before anything is sent, so the comparisons already see that the match has parted.
    _desynchronization = Desynchronization{frame, local, remote};
    Log::Error("Desynchronized at frame " + std::to_string(frame) + ": " + Hex(local) + " here, " + Hex(remote) +
               " on the other side");
    const std::string listing =
        kept != _keptStates.end() ? StateListing(kept->second) : std::string("(the state is no longer held)\n");
    for (const auto& piece : SerializeStateReport(_localPlayer, frame, listing)) {
        _session.SendReliableMessage(piece);
    }
    // The other side's listing may have come first. If it fitted in a single piece,
    // ProcessStateReport marked it complete before calling this method and returns right after, so
    // the report has to be written here.
    if (_remoteListingComplete && _remoteListingFrame == frame) {
        WriteDesyncReport();
    }
}

void NetworkFluxCapacitor::ProcessStateReport(StateReportMessage message) {
    if (message.playerIndex != _remotePlayer) {
        Drop(MessageDrop::WrongSender);
        return;
    }
    if (message.offset == 0 && message.currentFrame != _remoteListingFrame) {
        // A listing begins (the first desynchronization is the only one reported).
        if (_remoteListingFrame >= 0) {
            Drop(MessageDrop::Stale);
            return;
        }
        // The frame and total of the first piece are what the later pieces are held to.
        _remoteListingFrame = message.currentFrame;
        _remoteListingTotal = message.total;
        _remoteListing.clear();
    }
    // Pieces come in order on the reliable channel; anything else has no place.
    if (message.currentFrame != _remoteListingFrame || message.total != _remoteListingTotal ||
        message.offset != _remoteListing.size() || _remoteListingComplete) {
        Drop(MessageDrop::Gap);
        return;
    }
    // The offset equals the length held so far: with 1000 bytes here, a piece gets this far only
    // with offset 1000. Appending therefore keeps the text whole without sorting.
    _remoteListing += message.piece;
    _remoteListingComplete = _remoteListing.size() == _remoteListingTotal;
    if (!_desynchronization) {
        // The other side found a mismatch this side has not seen (it compared what this side
        // has not): stop at its frame too.
        const std::int64_t frame = _remoteListingFrame;
        const auto local = _localDigests.find(frame);
        const auto remote = _remoteDigests.find(frame);
        const bool decided = _confirmedDecision && _confirmedDecision->frame == frame;
        // The local digest comes from the regular digests, or from the confirmed decision if it
        // fell on this frame. Failing both it is 0, and Desynchronize computes it from the state
        // if that is still held.
        Desynchronize(frame, local != _localDigests.end() ? local->second : (decided ? _confirmedDecision->digest : 0),
                      remote != _remoteDigests.end() ? remote->second : 0);
        return;
    }
    // The two sides may have stopped at different frames, and listings of different frames can't
    // be compared.
    if (_remoteListingComplete && _desynchronization && _desynchronization->frame == _remoteListingFrame) {
        WriteDesyncReport();
    }
}

void NetworkFluxCapacitor::GiveUpOnReport() {
    // For a caller that stops waiting for the other side's listing: the report is written with
    // what has arrived. A report written earlier is left as it is.
    if (_desynchronization && !_reportWritten) {
        WriteDesyncReport();
    }
}

void NetworkFluxCapacitor::WriteDesyncReport() {
    // Set even when no directory is given, so that GiveUpOnReport doesn't try again.
    _reportWritten = true;
    if (reportDirectory.empty() || !_desynchronization) {
        return;
    }
    const Desynchronization& desync = *_desynchronization;
    const auto kept = _keptStates.find(desync.frame);
    const std::string local = kept != _keptStates.end() ? StateListing(kept->second) : std::string();
    const bool remoteHere = _remoteListingComplete && _remoteListingFrame == desync.frame;
    std::error_code error;
    std::filesystem::create_directories(reportDirectory, error);
    // The player number in the name keeps two sides that share a directory from writing over each
    // other's report.
    _reportPath = reportDirectory /
                  ("desync-frame-" + std::to_string(desync.frame) + "-player-" + std::to_string(_localPlayer) + ".txt");
    std::ofstream out(_reportPath);
    const std::string here = "player " + std::to_string(_localPlayer);
    const std::string there = "player " + std::to_string(_remotePlayer);
    out << "Desynchronized after frame " << desync.frame << "\n"
        << here << " (this side) digest " << Hex(desync.local) << "\n"
        << there << " (the other side) digest " << Hex(desync.remote) << "\n\n";
    // The fields are compared only when both listings are at hand. Otherwise the report says which
    // one is absent and still goes on to the state it has and the log.
    if (!remoteHere) {
        out << "The other side's state did not arrive.\n\n";
    } else if (local.empty()) {
        out << "This side's state is no longer held.\n\n";
    } else {
        const auto differences = CompareListings(local, _remoteListing);
        out << "Fields that differ (" << here << " | " << there << "):\n";
        for (const ListingDifference& difference : differences) {
            out << difference.path << ": " << difference.here << " | " << difference.there << "\n";
        }
        if (_remoteListing.size() >= MaxStateReportBytes) {
            out << "(the other side's state was cut at " << MaxStateReportBytes << " bytes)\n";
        }
        out << "\n";
    }
    out << "State of " << here << " after frame " << desync.frame << ":\n" << local << "\n";
    if (remoteHere) {
        out << "State of " << there << " after frame " << desync.frame << ":\n" << _remoteListing << "\n";
    }
    out << "Synchronization log:\n" << _debugInfo;
    Log::Error("Desync report written to " + _reportPath.string());
}

void NetworkFluxCapacitor::CheckOutgoingNetworkMessages(std::int64_t currentFrame) {
    // ApplyInputs does this as well. _lastDigestFrame and _confirmedDecision carry over between
    // calls, so no frame is digested and sent twice as a regular digest.
    DigestConfirmedFrames();
    if (_session.connected()) {
        // Recorded only while connected, so the last figure remains for the statistics after the
        // session ends.
        _statistics.frameDelay = NetworkFrameDelay();
    }
    // At most one message per step, however far behind the frames are.
    const NetworkOptions& options = Options();
    if (options.inputMessageFrequency == NetworkInputMessageFrequency::EveryFrame) {
        SendNetworkMessages();
        return;
    }
    bool changed = false;
    if (const int local = _localPlayer; local >= 1) {
        std::optional<FrameInput> previous;
        std::optional<FrameInput> current;
        // A change of input goes out at once instead of waiting for the countdown. Both frames
        // need a known input; if either has none, the countdown alone decides.
        changed = PlayerManager().TryGetInput(local, currentFrame - 1, previous) &&
                  PlayerManager().TryGetInput(local, currentFrame, current) && previous && current &&
                  *previous != *current;
    }
    // The decrement stands first so that it happens whether or not the input changed.
    // SendNetworkMessages restarts the countdown only if it sends; otherwise the next step tries
    // again.
    if (--_timeToNetworkMessage <= 0 || changed) {
        SendNetworkMessages();
    }
}

void NetworkFluxCapacitor::SendNetworkMessages() {
    const int local = _localPlayer;
    FluxPlayer* player = PlayerManager().GetPlayer(local);
    if (player == nullptr) {
        return;
    }
    const NetworkOptions& options = Options();
    const FluxPlayerInputBuffer& buffer = player->inputBuffer();
    // Starts at the first frame the other side has not acknowledged. Input in a lost message is
    // thus repeated in the next one, with no separate resend.
    buffer.GetConfirmedInputBuffer(_remotePlayerNextExpectedFrame, _outgoing);
    if (options.onlySendInputChanges && _outgoing.size() > 1) {
        // The first, each change, and the last.
        std::size_t kept = 1;
        // Inputs A A B B B on frames 10 to 14 shrink to 10 A, 12 B, 14 B. The receiver fills in 11
        // and 13; the last entry is needed to tell it how far the input reaches. Writing in place
        // works because kept never passes i.
        for (std::size_t i = 1; i < _outgoing.size(); ++i) {
            if (i + 1 == _outgoing.size() || _outgoing[i].second != _outgoing[kept - 1].second) {
                _outgoing[kept++] = _outgoing[i];
            }
        }
        _outgoing.resize(kept);
    }
    if (_outgoing.empty()) {
        return;
    }
    // The next expected frame is this side's acknowledgement: the receiver stores it and starts
    // its own next message there.
    InputBufferMessage message{local, buffer.FirstFrame(), PlayerManager().GetNextExpectedFrame(), {}};
    message.inputBuffer.assign(_outgoing.begin(), _outgoing.end());
    _session.SendNetworkMessage(Serialize(message, wireOptions()));
    switch (options.inputMessageFrequency) {
    case NetworkInputMessageFrequency::EveryFrame:
        _timeToNetworkMessage = 1;
        break;
    case NetworkInputMessageFrequency::EveryOtherFrame:
        _timeToNetworkMessage = 2;
        break;
    case NetworkInputMessageFrequency::EveryFewFrames:
        // A delay of 8 frames sends on every second step; below 8 the division gives 1 or 0, and
        // the result is every step.
        _timeToNetworkMessage = std::max(1, NetworkFrameDelay() / 4);
        break;
    }
}

void NetworkFluxCapacitor::ReadInputs(std::int64_t frameDelay, bool allowRollbacks) {
    const int local = _localPlayer;
    FluxPlayer* player = PlayerManager().GetPlayer(local);
    // Taken before the base class reads input, so that the loop below can tell which frames were
    // confirmed by that call.
    const std::int64_t before = player != nullptr ? player->inputBuffer().GetLastFrameWithConfirmedInput() : 0;
    FluxCapacitor::ReadInputs(frameDelay, allowRollbacks);
    if (player == nullptr) {
        return;
    }
    // The local player plays what the remote device will see of its input.
    const WireOptions options = wireOptions();
    const std::int64_t after = player->inputBuffer().GetLastFrameWithConfirmedInput();
    // Frames before the buffer's first are no longer stored, so the loop doesn't start below it.
    for (std::int64_t frame = std::max(before + 1, player->inputBuffer().FirstFrame()); frame <= after; ++frame) {
        std::optional<FrameInput> input;
        if (PlayerManager().TryGetInput(local, frame, input) && input) {
            const FrameInput wire = WireInput(*input, options);
            // Only input that changes on its way through the wire format is written back. Left as
            // it was, it would be simulated here in a form the other side never receives, and the
            // two states would part.
            if (wire != *input) {
                PlayerManager().TrySetConfirmedInput(local, frame, wire, true);
            }
        }
    }
}

void NetworkFluxCapacitor::Rollback(std::int64_t currentFrame, std::int64_t rollbackFrame,
                                    std::int64_t lastFrameWithConfirmedInputs) {
    FluxPlayerManager& players = PlayerManager();
    // Both players' predictions are replaced before RollbackTo, because the frames simulated again
    // must run on the confirmed input.
    for (std::int64_t frame = rollbackFrame; frame <= lastFrameWithConfirmedInputs; ++frame) {
        players.TryOverridePredictionWithConfirmedInput(1, frame);
        players.TryOverridePredictionWithConfirmedInput(2, frame);
    }
    // What the frames from here decided is simulated again.
    if (_decision && _decision->frame >= rollbackFrame) {
        _decision.reset();
    }
    // A long rollback is spread over steps: the rest is simulated one frame per step.
    const std::int64_t behind = currentFrame - std::min(rollbackFrame, _remotePlayerNextExpectedFrame - 1);
    // With the current frame at 100, a rollback to 90 and the other side expecting 81, the
    // distance is 100 - 80 = 20, so 10 frames are allowed unless maxFastForwards is higher.
    // Halving the distance lets a side that is far behind catch up faster.
    const std::int64_t frames = std::max<std::int64_t>(Options().maxFastForwards, behind / 2);
    if (!RollbackTo(rollbackFrame, lastFrameWithConfirmedInputs, std::max<std::int64_t>(1, frames))) {
        ++_statistics.failedRollbacks;
        _debugInfo += "\n\nRollback from frame " + std::to_string(currentFrame) + " to frame " +
                      std::to_string(rollbackFrame) +
                      "\nFailed because the specified frame is no longer stored in the Game History.\n\n";
        return;
    }
    ++_statistics.rollbacks;
    // Only rollbacks that succeeded enter the depths, so the percentiles leave out the failed
    // ones.
    _statistics.rollbackDepths.push_back(currentFrame - rollbackFrame);
}

void NetworkFluxCapacitor::ForceDisconnection(std::string_view cause) {
    if (!cause.empty()) {
        Log::Error(std::string(cause));
    }
    // The reason is chosen by comparing the whole text; any other cause, an empty one included, is
    // sent as Desynchronized.
    _session.Disconnect(cause == RollbackNotAllowedMessage ? DisconnectReason::RollbackRefused
                                                           : DisconnectReason::Desynchronized);
}

void NetworkFluxCapacitor::ApplyInputs(std::int64_t currentFrame, std::int64_t lastSynchronizedFrame) {
    FluxCapacitor::ApplyInputs(currentFrame, lastSynchronizedFrame);
    DigestConfirmedFrames();
}

// The digest of a frame is that of the state after it, the snapshot of the next frame. Only
// confirmed frames count (a predicted one may still change and would raise false alarms), and a
// frame whose prediction was right is confirmed without being simulated again: its snapshot is
// taken from the history.
void NetworkFluxCapacitor::DigestConfirmedFrames() {
    // If a rollback to frame 50 is pending, 50 and later still hold wrong predictions, so the
    // states count as synchronized through 49. Without one, the last frame with confirmed input is
    // the limit.
    const std::int64_t rollbackFrame = PlayerManager().GetFirstFrameWhereRollbackIsRequired();
    const std::int64_t lastSynchronized =
        rollbackFrame >= 0 ? rollbackFrame - 1 : PlayerManager().GetLastFrameWithConfirmedInput();
    // Confirmed input isn't enough: the frame must have been simulated too. The state after frame
    // 59 exists once the current frame is 60.
    auto confirmed = [&](std::int64_t frame) { return frame <= lastSynchronized && frame + 1 <= Korvo::currentFrame; };
    if (_decision && !_confirmedDecision && confirmed(_decision->frame)) {
        // If the state can't be had, _confirmedDecision stays unset and the next call tries again.
        if (const FluxStates* state = StateAfter(_decision->frame)) {
            Decision decision = *_decision;
            decision.digest = FluxStatesDigest(*state);
            KeepState(decision.frame, *state);
            _confirmedDecision = decision;
            _session.SendReliableMessage(Serialize(
                StateDigestMessage{_localPlayer, decision.frame, decision.digest, NetworkMessageType::MatchDecided}));
            CompareDecisions();
        }
    }
    // The other side's deciding frame is confirmed here and decided nothing: the states parted.
    if (_remoteDecision && !_confirmedDecision && !_desynchronization && confirmed(_remoteDecision->currentFrame) &&
        (!_decision || _decision->frame > _remoteDecision->currentFrame)) {
        // A decision of this side's own at or before that frame doesn't get here; CompareDecisions
        // judges it once it is confirmed. If the state is gone the digest remains 0, for not
        // known.
        const std::int64_t frame = _remoteDecision->currentFrame;
        std::uint64_t digest = 0;
        if (const FluxStates* state = StateAfter(frame)) {
            digest = FluxStatesDigest(*state);
            KeepState(frame, *state);
        }
        Desynchronize(frame, digest, _remoteDecision->digest);
        return;
    }
    for (;;) {
        // The first digest is for the frame DigestInterval, not for frame 0. The loop catches up
        // on several intervals if many frames were confirmed at once.
        const std::int64_t frame = _lastDigestFrame < 0 ? DigestInterval : _lastDigestFrame + DigestInterval;
        // Nothing after the decision: the other side stops there.
        if (!confirmed(frame) || (_confirmedDecision && frame > _confirmedDecision->frame)) {
            return;
        }
        // Advanced before the lookup: otherwise the continue for a missing state would try the
        // same frame forever.
        _lastDigestFrame = frame;
        const FluxStates* state = StateAfter(frame);
        if (state == nullptr) {
            // Trimmed away before it was confirmed: nothing to compare for this frame.
            continue;
        }
        const std::uint64_t digest = FluxStatesDigest(*state);
        KeepState(frame, *state);
        _localDigests[frame] = digest;
        // Sent before the comparison, so the other side gets the digest and can find a mismatch
        // itself.
        _session.SendReliableMessage(Serialize(StateDigestMessage{_localPlayer, frame, digest}));
        CompareDigests(frame);
    }
}

const FluxStates* NetworkFluxCapacitor::StateAfter(std::int64_t frame) {
    // The state after the latest simulated frame is the live one, so it is saved into _scratch.
    // The pointer returned is good only until the next such call overwrites it; KeepState makes a
    // copy.
    if (frame + 1 == Korvo::currentFrame) {
        FluxStateTracker::SaveGameState(_scratch, Korvo::currentFrame);
        return &_scratch;
    }
    const auto* history = dynamic_cast<const FluxGameHistory*>(&History());
    const FluxStates* stored = nullptr;
    if (history != nullptr && history->TryGetState(frame + 1, stored) && stored != nullptr) {
        return stored;
    }
    return nullptr;
}

void NetworkFluxCapacitor::KeepState(std::int64_t frame, const FluxStates& state) {
    _keptStates[frame] = state;
    // The map is ordered by frame, so the oldest state goes first.
    while (_keptStates.size() > KeptStates) {
        _keptStates.erase(_keptStates.begin());
    }
}

bool NetworkFluxCapacitor::AwaitsOwnDigest() const {
    // The last key is the highest frame the other side has sent a digest for that is still
    // unmatched. If it is past this side's last digest, there is a comparison yet to come.
    return !_remoteDigests.empty() && _remoteDigests.rbegin()->first > _lastDigestFrame;
}

std::optional<std::uint64_t> NetworkFluxCapacitor::ConfirmedDigest(std::int64_t frame) const {
    const auto found = _localDigests.find(frame);
    // Holds the regular interval digests only; the digest of a deciding frame is kept with the
    // decision.
    return found != _localDigests.end() ? std::optional(found->second) : std::nullopt;
}

} // namespace Korvo3D
