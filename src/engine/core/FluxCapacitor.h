#pragma once

#include "engine/core/FrameHistory.h"
#include "engine/core/MultiplayerAPI.h"
#include "engine/history/FluxPlayerManager.h"
#include "fixedmath/Fix64.h"
#include "host/SceneObject.h"
#include "input/InputEventsMap.h"
#include "util/Handle.h"

#include <array>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace Korvo3D {

class ControlsScript;
struct CharacterInfo;
struct FluxGameReplay;
struct FluxStates;

// The frame loop: advances the match by exactly one simulation frame per fixed step. Each step
// reads both players' input of the frame into the input history, and, once both are there,
// applies the frame: saves its state, runs the round timer, the fighters, the spawned objects,
// the camera, the end-of-round check and the delayed actions, steps the HUD and the screens,
// and moves the frame counter on. It also owns the round flow: knock-out, time over, the
// decision of the round and of the match, and the next round, all driven by synchronized
// delayed actions so that a rollback replays them.
//
// Network play (received messages, rollback, pacing, synchronisation checks) lives in the
// overridable operations marked as such; here they report a local game and do nothing.
class FluxCapacitor : public Handled {
public:
    static constexpr std::string_view PlayerIndexOutOfRangeMessage =
        "The Player Index is {0}, but it should be in the [{1}, {2}] range.";
    static constexpr std::string_view NetworkMessageFromUnexpectedPlayerMessage =
        "The Network Message was sent by {0}, but it was expected to be sent by {1}.";
    static constexpr std::string_view RollbackNotAllowedMessage =
        "Game Desynchronized because a rollback was required, but not allowed.";

    FluxCapacitor() : FluxCapacitor(0) {}
    explicit FluxCapacitor(std::int64_t currentFrame) : FluxCapacitor(currentFrame, -1) {}
    FluxCapacitor(std::int64_t currentFrame, int maxHistoryLength);
    FluxCapacitor(const FluxCapacitor&) = delete;
    FluxCapacitor& operator=(const FluxCapacitor&) = delete;
    virtual ~FluxCapacitor();

    // A saved game state; cleared whenever a match is built.
    std::shared_ptr<FluxStates> savedState;
    // Frames of history and input kept beyond what the game itself may roll back to, for local
    // rollbacks such as the sync test's. The history's buffer must hold them.
    int retainedFrames = 0;

    // The frames' states and inputs; a FluxGameHistory unless another one was put in.
    FrameHistory& History() { return *_history; }
    // Puts in another history (none: a new FluxGameHistory again).
    void SetHistory(std::unique_ptr<FrameHistory> history);
    FluxPlayerManager& PlayerManager() { return _playerManager; }
    virtual bool AllowRollbacks();
    virtual int NetworkFrameDelay();

    virtual void Initialize() { Initialize(0); }
    virtual void Initialize(std::int64_t currentFrame) { Initialize(currentFrame, -1); }
    virtual void Initialize(std::int64_t currentFrame, int maxHistoryLength);

    // One fixed step of the host.
    void DoFixedUpdate();
    // Simulates one frame (also each re-simulated frame of a rollback).
    virtual void ApplyInputs(std::int64_t currentFrame, std::int64_t lastSynchronizedFrame);
    // Goes back to a frame that the history holds and simulates again each frame from there up
    // to the current frame (at most maxFrames of them; the others are simulated one per step as
    // usual), with the inputs the players' buffers hold now, so corrected predictions count.
    // Meanwhile Korvo::isResimulating is set, so that sounds are not played twice. False, with
    // nothing changed, when the frame is not before the current frame or when the history or
    // an input buffer no longer holds it (the inputs of the frame before it are needed too).
    bool RollbackTo(std::int64_t frame, std::int64_t lastSynchronizedFrame,
                    std::int64_t maxFrames = std::numeric_limits<std::int64_t>::max());
    // No rollback goes back to a frame saved so far (nor to the one being applied): a match has
    // been left since, and its objects and steps are not in those states.
    void ForgetFramesSoFar();
    // A match has just been built: no rollback goes back to before it, nor to its first frame,
    // in which the fighters first meet (as no rollback reaches the first frame of a new loop).
    void BeginMatchHistory();
    // The first frame a rollback may go back to.
    std::int64_t firstReachableFrame() const { return _firstReachableFrame; }
    // Starts from the replay's state, with its two input buffers as the players' buffers;
    // nothing for no replay or a replay without both buffers.
    virtual void StartReplay(const FluxGameReplay* replay);
    // Records a menu option for the player's next frame read; players other than 1 and 2 are
    // ignored.
    virtual void RequestOptionSelection(int player, std::int8_t option);
    std::optional<std::int8_t> PendingOptionSelection(int player) const;

    virtual void ReadInputs(std::int64_t frameDelay, bool allowRollbacks);
    virtual void ExecuteLocalDelayedActions();
    virtual void ExecuteSynchronizedDelayedActions();
    virtual void UpdateTimer();
    virtual void UpdatePlayer(int player, std::int64_t currentFrame, std::int64_t lastSynchronizedFrame,
                              const InputEventsMap& previousInputs, const InputEventsMap& currentInputs);
    virtual void UpdateInstantiatedObjects(std::int64_t currentFrame, std::int64_t lastSynchronizedFrame);
    virtual void UpdateGUI(const InputEventsMap& player1PreviousInputs, const InputEventsMap& player1CurrentInputs,
                           std::optional<std::int8_t> player1SelectedOption,
                           const InputEventsMap& player2PreviousInputs, const InputEventsMap& player2CurrentInputs,
                           std::optional<std::int8_t> player2SelectedOption);
    virtual void OnRoundBegin(int round);
    virtual void OnRoundEnds(CharacterInfo* winner, CharacterInfo* loser);

    // ---- Network play ----
    virtual bool IsNetworkGame();
    virtual int GetOptimalFrameDelay() { return 0; }
    virtual int GetOptimalFrameDelay(int /*ping*/) { return 0; }
    virtual void ProcessReceivedNetworkMessages() {}
    virtual void CheckOutgoingNetworkMessages(std::int64_t /*currentFrame*/) {}
    virtual void Rollback(std::int64_t /*currentFrame*/, std::int64_t /*rollbackFrame*/,
                          std::int64_t /*lastFrameWithConfirmedInputs*/) {}
    virtual void ForceDisconnection(std::string_view cause);
    virtual void GenerateDebugLog(std::int64_t /*currentFrame*/, std::int64_t /*lastSynchronizedFrame*/,
                                  const FluxFrameInput& /*inputs*/) {}
    virtual void OnMessageReceived(MultiplayerAPI::Bytes /*bytes*/) {}

    // ---- Round flow ----
    void CheckEndRoundConditions();
    void ReturnTimeScale();
    void EndRound();
    void SetWinner(ControlsScript* winner);
    void NewRound();
    void StartNewRound();
    void KillCam();

    std::int64_t maxCurrentFrameValue() const { return _maxCurrentFrameValue; }
    std::int64_t remotePlayerNextExpectedFrame() const { return _remotePlayerNextExpectedFrame; }

protected:
    // The synchronisation log.
    std::string _debugInfo;
    int _desynchronizations = 0;
    std::int64_t _remotePlayerNextExpectedFrame = 0;
    bool _rollbackBalancingApplied = false;
    std::int64_t _timeToNetworkMessage = 0;

private:
    // One player's input maps of the frame being applied. Kept from frame to frame so that
    // filling them allocates nothing.
    struct PlayerFrame {
        InputEventsMap previousInputs;
        InputEventsMap currentInputs;
        std::optional<std::int8_t> selectedOption;
    };

    // Where the last synchronized frame comes from: the first frame needing a rollback (R), the
    // last frame confirmed for both players (C) and the last synchronized frame (S).
    struct SynchronizedFrames {
        std::int64_t rollbackFrame;
        std::int64_t lastConfirmedFrame;
        std::int64_t lastSynchronizedFrame;
    };

    SynchronizedFrames GetSynchronizedFrames() const;
    void ForgetSpentObjects(std::int64_t oldestFrame);
    void TrimHistory(std::int64_t currentFrame, std::int64_t lastSynchronizedFrame);
    void ApplyRollbackOrDisconnect(std::int64_t currentFrame, const SynchronizedFrames& frames);
    bool TakesRollbackBalancingPause(std::int64_t currentFrame, std::int64_t frameDelay);
    FrameInput BufferedInput(int player, std::int64_t frame) const;
    // The player's buffer has no input of the frame yet.
    bool AwaitsInput(int player, std::int64_t frame) const;
    void ConvertInputs(int player, const FrameInput& previous, const FrameInput& current);
    void TimeOver();
    template <auto Step> void Schedule(FPLibrary::Fix64 seconds);
    void SubscribeToHub();
    void UnsubscribeFromHub();

    std::unique_ptr<FrameHistory> _history;
    std::int64_t _firstReachableFrame = 0;
    // A frame is being applied: its state is saved already.
    bool _applying = false;
    FluxPlayerManager _playerManager;
    std::int64_t _maxCurrentFrameValue;
    std::array<std::optional<std::int8_t>, 2> _selectedOptions;
    std::array<PlayerFrame, 2> _frames;
    // The service OnMessageReceived listens to, with its object: once that is gone (the hub's
    // object is being destroyed) there is nothing left to unsubscribe from.
    MultiplayerAPI* _subscribedService = nullptr;
    SceneObjectHandle _subscribedServiceObject;
};

} // namespace Korvo3D
