/*
 * Advances the match one fixed step at a time and carries a round from its timer to its end and
 * the next start. A step stores both players' inputs, trims what no rollback needs, then applies
 * the frame if its inputs are ready: the state is saved first, and the timer, fighters, spawned
 * objects, camera and delayed actions follow. Rolling back loads a saved frame and applies the
 * buffered inputs again, so whatever must survive it lives in the hub's state and the input
 * buffers. The round flow is a chain of synchronized delayed actions, each scheduling the next,
 * which therefore rewinds along with the match.
 */
#include "engine/core/FluxCapacitor.h"
#include "host/Scene.h"

#include "definitions/CharacterInfo.h"
#include "definitions/GameGUI.h"
#include "definitions/GlobalInfo.h"
#include "engine/core/Korvo.h"
#include "engine/core/KorvoScreen.h"
#include "engine/history/FluxExtensions.h"
#include "engine/history/FluxGameHistory.h"
#include "engine/history/FluxGameReplay.h"
#include "engine/history/FluxStateTracker.h"
#include "engine/history/FluxValidation.h"
#include "engine/history/MrFusion.h"
#include "fighter/CameraFade.h"
#include "fighter/CameraScript.h"
#include "fighter/ControlsScript.h"
#include "fighter/PhysicsScript.h"
#include "fighter/ProjectileMoveScript.h"
#include "host/Log.h"
#include "input/KorvoController.h"

#include <algorithm>
#include <limits>

namespace Korvo3D {

using FPLibrary::Fix64;

namespace {

// 0.01 with the exact bits the round timer has always used.
constexpr Fix64 OneHundredth = Fix64::FromRaw(42949672);

// A player without a controller gets an empty span, so the input conversion still runs and simply
// has no references to map.
std::span<const std::shared_ptr<InputReferences>> ReferencesOf(int player) {
    const AbstractInputController* controller = Korvo::GetController(player);
    if (controller == nullptr) {
        return {};
    }
    return controller->inputReferences();
}

// A fighter's life as a share of its full life.
Fix64 LifeRatio(const ControlsScript& fighter) {
    // Dividing by the fighter's own full life lets fighters with different totals be compared: 500
    // of 1000 and 400 of 800 both give 0.5, a draw when time runs out.
    return fighter.currentLifePoints / Fix64(fighter.myInfo->lifePoints);
}

bool IsKnockedOut(const ControlsScript& fighter) {
    return fighter.currentLifePoints == Fix64(0);
}

bool IsGrounded(const ControlsScript& fighter) {
    // A fighter without physics counts as grounded; otherwise EndRound would wait for a landing
    // that cannot come.
    return fighter.myPhysicsScript == nullptr || fighter.myPhysicsScript->IsGrounded();
}

void EndFighterRound(ControlsScript& fighter) {
    fighter.KillCurrentMove();
    fighter.ResetDrainStatus(true);
    // Projectiles are flagged here and stay on the list; UpdatePlayer takes them off once they
    // report themselves destroyed.
    for (ProjectileMoveScript* projectile : fighter.projectiles) {
        if (projectile != nullptr) {
            projectile->destroyMe = true;
        }
    }
}

bool IsProjectileGone(const ProjectileMoveScript* projectile) {
    return projectile == nullptr || projectile->IsDestroyed(); // IsDestroyed also asks the object
}

void LockInputsAndMovements() {
    Korvo::simulated.lockMovements = true;
    Korvo::simulated.lockInputs = true;
}

// The screen is taken as a reference to the hub's own pointer, so that an option which closes the
// screen and clears that pointer is noticed before the screen is stepped.
void StepScreen(KorvoScreen*(&screen), const std::array<std::optional<std::int8_t>, 2>& options,
                const InputEventsMap& p1Previous, const InputEventsMap& p1Current, const InputEventsMap& p2Previous,
                const InputEventsMap& p2Current) {
    for (int player = 1; player <= 2; ++player) {
        const auto& option = options[static_cast<std::size_t>(player - 1)];
        if (option && screen != nullptr) {
            screen->SelectOption(*option, player);
        }
    }
    // A chosen option may have closed the screen.
    if (screen != nullptr) {
        screen->DoFixedUpdate(p1Previous, p1Current, p2Previous, p2Current);
    }
}

} // namespace

// The history object and the hooks have to be in place before Initialize runs, since it
// initializes both the history and the player manager. With no configuration loaded, the last hook
// answers that digital input is forced.
FluxCapacitor::FluxCapacitor(std::int64_t currentFrame, int maxHistoryLength)
    : _history(std::make_unique<FluxGameHistory>()), _maxCurrentFrameValue(std::numeric_limits<std::int64_t>::min()) {
    _playerManager.SetHooks(FluxPlayerHooks{
        [](int player) -> AbstractInputController* { return Korvo::GetController(player); },
        [] { return Korvo::GetRemotePlayer(); },
        [] { return Korvo::config == nullptr || Korvo::config->inputOptions->forceDigitalInput; },
    });
    Initialize(currentFrame, maxHistoryLength);
}

FluxCapacitor::~FluxCapacitor() {
    UnsubscribeFromHub();
}

void FluxCapacitor::SetHistory(std::unique_ptr<FrameHistory> history) {
    // A null history is replaced by a fresh FluxGameHistory, because the rest of the class uses
    // _history without testing it. The object passed in is taken as it stands: Initialize is not
    // run on it here.
    _history = history ? std::move(history) : std::make_unique<FluxGameHistory>();
}

// Goes back to a saved frame and simulates forward to the frame the loop had reached, or until
// maxFrames frames are done. From frame 100 back to 95, five frames catch up; with maxFrames at 3
// the loop is left at 98 and the result is still true, so a caller with a small limit must check
// the frame counter.
bool FluxCapacitor::RollbackTo(std::int64_t frame, std::int64_t lastSynchronizedFrame, std::int64_t maxFrames) {
    const std::int64_t currentFrame = Korvo::currentFrame;
    const std::int64_t firstInput = std::max(_playerManager.player1().inputBuffer().FirstFrame(),
                                             _playerManager.player2().inputBuffer().FirstFrame());
    // Both buffers must start before the target frame, since ApplyInputs also reads the input of
    // the frame before it: returning to 95 needs input from 94. LoadFrame stands last because it
    // replaces the running state, which must not happen when another condition refuses the
    // rollback.
    if (frame >= currentFrame || frame < _firstReachableFrame || firstInput >= frame || !_history->LoadFrame(frame)) {
        return false;
    }
    const bool wasResimulating = Korvo::isResimulating;
    // While this is set, ApplyInputs leaves out local delays and screens, which have already run
    // for these frames. The earlier value is put back afterwards, so a call made during another
    // resimulation does not end it.
    Korvo::isResimulating = true;
    for (std::int64_t simulated = 0; simulated < maxFrames && Korvo::currentFrame < currentFrame; ++simulated) {
        ApplyInputs(Korvo::currentFrame, lastSynchronizedFrame);
    }
    Korvo::isResimulating = wasResimulating;
    return true;
}

void FluxCapacitor::ForgetFramesSoFar() {
    // While a frame is applied its state is saved already: the next frame is the first one not.
    _firstReachableFrame = _applying ? Korvo::currentFrame + 1 : Korvo::currentFrame;
}

// Sets the limit one frame further than ForgetFramesSoFar does. Called between frames at 40, it
// makes 41 the first frame RollbackTo accepts; called while frame 40 is being applied, it makes it
// 42.
void FluxCapacitor::BeginMatchHistory() {
    ForgetFramesSoFar();
    ++_firstReachableFrame;
}

// The buffers are copied out of the replay, so playing on changes the loop's copies and the same
// replay can be started again. A replay missing either buffer is refused before the state is
// touched.
void FluxCapacitor::StartReplay(const FluxGameReplay* replay) {
    if (replay == nullptr || !replay->Player1InputBuffer || !replay->Player2InputBuffer) {
        return;
    }
    FluxStateTracker::LoadGameState(replay->InitialState);
    _playerManager.player1().inputBuffer() = *replay->Player1InputBuffer;
    _playerManager.player2().inputBuffer() = *replay->Player2InputBuffer;
}

// Governs the rollbacks that the loop starts by itself for late input. RollbackTo does not ask it,
// so a local rollback is possible while this is false.
bool FluxCapacitor::AllowRollbacks() {
    return Korvo::config->networkOptions->allowRollBacks && Korvo::simulated.gameRunning && IsNetworkGame();
}

int FluxCapacitor::NetworkFrameDelay() {
    const NetworkOptions& options = *Korvo::config->networkOptions;
    if (!options.applyFrameDelayOffline) {
        return 0;
    }
    return options.frameDelayType == NetworkFrameDelay::Auto ? options.minFrameDelay : options.defaultFrameDelay;
}

bool FluxCapacitor::IsNetworkGame() {
    // Until network play exists there is no remote player to wait for: every game is local.
    return false;
}

// Puts the loop, the history and both input buffers on the same starting frame; if they differed,
// the first inputs read would not line up with the frames being applied. A maxHistoryLength of -1
// means the configured buffer size, which is itself -1 when no configuration is loaded.
void FluxCapacitor::Initialize(std::int64_t currentFrame, int maxHistoryLength) {
    _debugInfo = "PLAYER " + std::to_string(Korvo::GetLocalPlayer()) + " - SYNCHRONIZATION LOG\n\n\n";
    const int maxBufferSize = Korvo::config != nullptr ? Korvo::config->networkOptions->maxBufferSize : -1;
    if (maxHistoryLength == -1) {
        maxHistoryLength = maxBufferSize;
    }
    savedState.reset();
    _maxCurrentFrameValue = std::numeric_limits<std::int64_t>::min();
    _history->Initialize(currentFrame, maxHistoryLength);
    _firstReachableFrame = currentFrame;
    _remotePlayerNextExpectedFrame = currentFrame;
    _rollbackBalancingApplied = false;
    _timeToNetworkMessage = 0;
    _desynchronizations = 0;
    // The buffers start where the loop does, so that the first frames read can be stored.
    _playerManager.Initialize(currentFrame, maxBufferSize);
    Korvo::currentFrame = currentFrame;
    SubscribeToHub();
}

void FluxCapacitor::SubscribeToHub() {
    // Initialize may run more than once, and the hub's service may have changed in between.
    // Unsubscribing first takes the callback off the service remembered from last time before that
    // pointer is overwritten.
    UnsubscribeFromHub();
    Korvo::OnRoundEnds.Replace(Delegate<void(CharacterInfo*, CharacterInfo*)>::Of<&FluxCapacitor::OnRoundEnds>(this));
    Korvo::OnRoundBegins.Replace(Delegate<void(int)>::Of<&FluxCapacitor::OnRoundBegin>(this));
    _subscribedService = Korvo::multiplayerAPI();
    if (_subscribedService != nullptr) {
        _subscribedServiceObject = _subscribedService->sceneObject().handle();
        _subscribedService->OnMessageReceived.Replace(
            Delegate<void(MultiplayerAPI::Bytes)>::Of<&FluxCapacitor::OnMessageReceived>(this));
    }
}

void FluxCapacitor::UnsubscribeFromHub() {
    Korvo::OnRoundEnds.Remove(Delegate<void(CharacterInfo*, CharacterInfo*)>::Of<&FluxCapacitor::OnRoundEnds>(this));
    Korvo::OnRoundBegins.Remove(Delegate<void(int)>::Of<&FluxCapacitor::OnRoundBegin>(this));
    // The service is kept as a plain pointer, so it is followed only while the handle of its scene
    // object, stored beside it, still tests true.
    if (_subscribedService != nullptr && _subscribedServiceObject) {
        _subscribedService->OnMessageReceived.Remove(
            Delegate<void(MultiplayerAPI::Bytes)>::Of<&FluxCapacitor::OnMessageReceived>(this));
    }
    _subscribedService = nullptr;
    _subscribedServiceObject = SceneObjectHandle();
}

// ---- One step ----

void FluxCapacitor::DoFixedUpdate() {
    const std::int64_t frame = Korvo::currentFrame;
    const std::int64_t frameDelay = NetworkFrameDelay();
    const bool allowRollbacks = AllowRollbacks();
    const bool networkGame = IsNetworkGame();

    if (!networkGame) {
        ReadInputs(frameDelay, allowRollbacks);
    } else {
        ProcessReceivedNetworkMessages();
        // A pausing step returns before inputs are read or a frame is applied, so the frame
        // counter stays where it is. Outgoing messages are still checked, so the pause does not
        // hold them up.
        if (TakesRollbackBalancingPause(frame, frameDelay)) {
            CheckOutgoingNetworkMessages(frame);
            return;
        }
        ReadInputs(frameDelay, allowRollbacks);
        CheckOutgoingNetworkMessages(frame);
    }

    SynchronizedFrames frames = GetSynchronizedFrames();
    // Trimming comes before _remotePlayerNextExpectedFrame moves on, so it works with the value
    // the previous step left and keeps slightly more instead of less.
    TrimHistory(frame, frames.lastSynchronizedFrame);
    if (!networkGame) {
        _remotePlayerNextExpectedFrame = frames.lastSynchronizedFrame + 1;
    } else {
        ApplyRollbackOrDisconnect(frame, frames);
    }

    // A rollback may have changed both the synchronized frames and the hub's frame counter, so
    // both are read again instead of using the values from the top of the step. If the inputs are
    // not ready, nothing is applied and the next step tries the same frame again.
    frames = GetSynchronizedFrames();
    bool ready = false;
    if (_playerManager.TryCheckIfInputIsReady(Korvo::currentFrame, ready) && ready) {
        ApplyInputs(Korvo::currentFrame, frames.lastSynchronizedFrame);
        _rollbackBalancingApplied = false;
    }
}

// A negative rollback frame means that none is needed. With a rollback required at 57 and input
// confirmed up to 60, the last synchronized frame is 56, the one before the first doubtful frame;
// without a rollback it is 60.
FluxCapacitor::SynchronizedFrames FluxCapacitor::GetSynchronizedFrames() const {
    const std::int64_t rollbackFrame = _playerManager.GetFirstFrameWhereRollbackIsRequired();
    const std::int64_t lastConfirmedFrame = _playerManager.GetLastFrameWithConfirmedInput();
    return {rollbackFrame, lastConfirmedFrame, rollbackFrame >= 0 ? rollbackFrame - 1 : lastConfirmedFrame};
}

void FluxCapacitor::TrimHistory(std::int64_t currentFrame, std::int64_t lastSynchronizedFrame) {
    // Every frame that a rollback may still return to stays: at least the previous frame, and
    // as many more as local rollbacks (the sync test) ask for.
    auto removable = [&](std::int64_t firstFrame) {
        // With the current frame 100, the last synchronized frame 99 and retainedFrames 0, frames
        // up to 97 may go and 98 stays. With retainedFrames 5 the oldest one kept is 93. A frame
        // the remote player is still expected to send stays in either case.
        return firstFrame < currentFrame - 1 - retainedFrames &&
               firstFrame < lastSynchronizedFrame - 1 - retainedFrames && firstFrame < _remotePlayerNextExpectedFrame;
    };
    for (FluxPlayer* player : {&_playerManager.player1(), &_playerManager.player2()}) {
        FluxPlayerInputBuffer& buffer = player->inputBuffer();
        // The removal is part of the condition so that a buffer which refuses to drop its first
        // entry ends the loop instead of spinning on it.
        while (!buffer.IsEmpty() && removable(buffer.FirstFrame()) && buffer.RemoveNextInput()) {
        }
    }
    while (!_history->IsEmpty() && removable(_history->FirstStoredFrame()) && _history->RemoveNextFrame()) {
    }
    ForgetSpentObjects(_history->IsEmpty() ? currentFrame : _history->FirstStoredFrame());
}

// A spawned object whose life ended by the oldest frame a rollback can return to is in no saved
// state any more: it is destroyed and its record dropped, so a long match does not pile up
// hidden effects.
void FluxCapacitor::ForgetSpentObjects(std::int64_t oldestFrame) {
    std::erase_if(Korvo::instantiatedObjects, [oldestFrame](const InstantiatedSceneObject& record) {
        // The limit is inclusive: with 98 as the oldest frame, an object whose life ended at 98
        // goes and one ending at 99 stays. Records without an end frame are kept, and a record
        // whose object is already gone is dropped without a Destroy.
        if (!record.destructionFrame || *record.destructionFrame > oldestFrame) {
            return false;
        }
        if (SceneObject* object = record.sceneObject.Get()) {
            object->scene().Destroy(object);
        }
        return true;
    });
    // A projectile let go here may still be on its fighter's list when the fighters have not
    // been stepped since its life ran out (a pause): it leaves the list before the host
    // releases it.
    for (ControlsScript* fighter : {Korvo::p1ControlsScript, Korvo::p2ControlsScript}) {
        if (fighter != nullptr) {
            std::erase_if(fighter->projectiles, [](const ProjectileMoveScript* projectile) {
                return projectile == nullptr || projectile->sceneObject().destroyed();
            });
        }
    }
}

void FluxCapacitor::ApplyRollbackOrDisconnect(std::int64_t currentFrame, const SynchronizedFrames& frames) {
    // A doubtful frame at or after the current one has not been simulated yet, so its input can
    // still be corrected without going back.
    if (frames.rollbackFrame < 0 || frames.rollbackFrame >= currentFrame) {
        return;
    }
    if (AllowRollbacks()) {
        Rollback(currentFrame, frames.rollbackFrame, frames.lastConfirmedFrame);
        return;
    }
    if (Korvo::config->debugOptions->desyncErrorLog) {
        _debugInfo += "\n\nCurrent Frame: " + std::to_string(currentFrame) +
                      " | Rollback Frame: " + std::to_string(frames.rollbackFrame);
    }
    ForceDisconnection(RollbackNotAllowedMessage);
}

// Decides whether to sit out one step so that a remote player who lags behind can catch up. The
// estimate is the frame delay plus the last frame received: with a delay of 2 and frame 91
// expected next, received is 92. At 60 fps and a margin of 4, frame 120 pauses in any mode but
// Disabled, as it is a multiple of 60 and 92 + 2 lies below it.
bool FluxCapacitor::TakesRollbackBalancingPause(std::int64_t currentFrame, std::int64_t frameDelay) {
    const std::int64_t received = frameDelay + _remotePlayerNextExpectedFrame - 1;
    const std::int64_t margin = std::max<std::int64_t>(frameDelay, GetOptimalFrameDelay());
    const std::int64_t fps = Korvo::fps;
    // The step is tested before the modulo because fps / 4 and fps / 2 are integer divisions, and
    // a very low fps would make them zero.
    auto multipleOf = [currentFrame](std::int64_t step) { return step > 0 && currentFrame % step == 0; };
    const NetworkRollbackBalancing mode = Korvo::config->networkOptions->rollbackBalancing;

    // More than a second behind pauses in every mode and ignores _rollbackBalancingApplied, so it
    // repeats until newer remote input arrives. With received at 92 and 60 fps this starts at
    // frame 153.
    bool pause = received + fps < currentFrame;
    // The flag allows one balancing pause per applied frame. A pause leaves the frame number as it
    // was, so without the flag the same multiple would match at the next step and the loop could
    // stay on it.
    if (!pause && !_rollbackBalancingApplied && mode != NetworkRollbackBalancing::Disabled) {
        pause = multipleOf(fps) && received + margin / 2 < currentFrame;
    }
    if (!pause && !_rollbackBalancingApplied && mode == NetworkRollbackBalancing::Aggressive) {
        // Aggressive mode looks more often the further behind the remote player is. With received
        // at 92, a margin of 4 and 60 fps, frame 105 already pauses: it is a multiple of 15 and 92
        // + 8 lies below it.
        pause = (multipleOf(fps / 4) && received + 2 * margin < currentFrame) ||
                (received + margin < currentFrame && multipleOf(fps / 2)) ||
                (multipleOf(fps) && received + margin / 2 < currentFrame);
    }
    if (pause) {
        if (Korvo::config->debugOptions->desyncErrorLog) {
            _debugInfo += "\n\nGame paused for one frame (Rollback Balancing Algorithm)\n\n";
        }
        _rollbackBalancingApplied = true;
    }
    return pause;
}

// A player's controller takes its sample (the human's devices and the computer's decision,
// merged) right before the loop reads a frame of that player it has not stored yet, once per
// step: what was pressed before the step is in the frame the step simulates. A frame already
// stored (a replay, the frames a delay filled ahead, a stalled network frame) takes no sample,
// so a computer opponent thinks once per frame it plays.
void FluxCapacitor::ReadInputs(std::int64_t frameDelay, bool allowRollbacks) {
    std::array<bool, 2> sampled{};
    // Both ends are included: a delay of 0 reads just the current frame, a delay of 2 reads the
    // current frame and the four after it.
    for (std::int64_t i = 0; i <= 2 * frameDelay; ++i) {
        for (int player = 1; player <= 2; ++player) {
            const std::int64_t frame = Korvo::currentFrame + i;
            bool& done = sampled[static_cast<std::size_t>(player - 1)];
            if (!done && AwaitsInput(player, frame)) {
                if (AbstractInputController* controller = Korvo::GetController(player)) {
                    controller->DoFixedUpdate();
                }
                done = true;
            }
            auto& option = _selectedOptions[static_cast<std::size_t>(player - 1)];
            // A requested option stays pending until a read reports success, then it is cleared at
            // once, so that the later frames of this same loop do not store it again.
            if (_playerManager.ReadInputs(player, frame, option, allowRollbacks)) {
                option.reset();
            }
        }
    }
}

// A frame the player manager cannot answer for counts as awaiting input, the same as one it
// reports as not ready.
bool FluxCapacitor::AwaitsInput(int player, std::int64_t frame) const {
    bool ready = false;
    return !_playerManager.TryCheckIfInputIsReady(player, frame, ready) || !ready;
}

// One option is held per player, so a second request before the next successful read replaces the
// first. Other player numbers are ignored.
void FluxCapacitor::RequestOptionSelection(int player, std::int8_t option) {
    if (player == 1 || player == 2) {
        _selectedOptions[static_cast<std::size_t>(player - 1)] = option;
    }
}

std::optional<std::int8_t> FluxCapacitor::PendingOptionSelection(int player) const {
    if (player != 1 && player != 2) {
        return std::nullopt;
    }
    return _selectedOptions[static_cast<std::size_t>(player - 1)];
}

// ---- One frame ----

FrameInput FluxCapacitor::BufferedInput(int player, std::int64_t frame) const {
    // The lookup can fail, or succeed with an empty value; both give a neutral input with no
    // option selected. This covers the frame before the first one stored, which ApplyInputs asks
    // for as the previous input.
    std::optional<FrameInput> input;
    if (_playerManager.TryGetInput(player, frame, input) && input) {
        return *input;
    }
    return FrameInput(FrameInput::NullSelectedOption);
}

// Fills the player's two maps of the frame. The option selected in this frame is the current
// input's, when it differs from the previous input's.
void FluxCapacitor::ConvertInputs(int player, const FrameInput& previous, const FrameInput& current) {
    PlayerFrame& frame = _frames[static_cast<std::size_t>(player - 1)];
    const auto references = ReferencesOf(player);
    const auto previousOption = FluxExtensions::GetInputEvents(references, previous, frame.previousInputs);
    const auto currentOption = FluxExtensions::GetInputEvents(references, current, frame.currentInputs);
    // An option carried by two frames in a row is acted on once: nothing then 3 selects 3, while 3
    // then 3 selects nothing.
    frame.selectedOption = currentOption && currentOption != previousOption ? currentOption : std::nullopt;
}

void FluxCapacitor::ApplyInputs(std::int64_t currentFrame, std::int64_t lastSynchronizedFrame) {
    // ForgetFramesSoFar reads this flag: a match step that calls it from inside the frame has to
    // exclude the frame being applied as well.
    _applying = true;
    const FluxFrameInput inputs{BufferedInput(1, currentFrame - 1), BufferedInput(1, currentFrame),
                                BufferedInput(2, currentFrame - 1), BufferedInput(2, currentFrame)};
    ConvertInputs(1, inputs.Player1PreviousInput, inputs.Player1CurrentInput);
    ConvertInputs(2, inputs.Player2PreviousInput, inputs.Player2CurrentInput);
    // Seeding from the frame number gives a frame the same random sequence each time it is
    // simulated, whatever was drawn before it.
    Korvo::hostRandom.Initialize(static_cast<int>(currentFrame));
    // Saved before anything is stepped, so the stored state is the one the frame starts from, and
    // loading it allows this very frame to be applied again.
    _history->SaveFrame(currentFrame, inputs);
    if (lastSynchronizedFrame < currentFrame) {
        GenerateDebugLog(currentFrame, lastSynchronizedFrame, inputs);
    }

    PlayerFrame& p1 = _frames[0];
    PlayerFrame& p2 = _frames[1];
    // While paused, the match and its synchronized delays stand still, yet the frame counter and
    // the screens below go on, so a screen can still react to input.
    if (!Korvo::isPaused()) {
        UpdateTimer();
        UpdatePlayer(1, currentFrame, lastSynchronizedFrame, p1.previousInputs, p1.currentInputs);
        UpdatePlayer(2, currentFrame, lastSynchronizedFrame, p2.previousInputs, p2.currentInputs);
        UpdateInstantiatedObjects(currentFrame, lastSynchronizedFrame);
        if (Korvo::cameraScript != nullptr) {
            Korvo::cameraScript->DoFixedUpdate();
        }
        // Checked after both fighters and the objects have stepped, so a knockout from this frame
        // is seen at once. Synchronized actions come last, so one scheduled by this check already
        // loses its first step in the same frame.
        if (Korvo::simulated.gameRunning && !Korvo::simulated.pauseTimer) {
            CheckEndRoundConditions();
        }
        ExecuteSynchronizedDelayedActions();
    }
    // What lies outside the saved state (local delays, screens) runs once per real frame, never again while frames are
    // simulated a second time.
    if (!Korvo::isResimulating) {
        ExecuteLocalDelayedActions();
        UpdateGUI(p1.previousInputs, p1.currentInputs, p1.selectedOption, p2.previousInputs, p2.currentInputs,
                  p2.selectedOption);
    }
    // Resimulating older frames does not lower this value: it keeps the highest frame applied
    // since Initialize.
    _maxCurrentFrameValue = std::max(_maxCurrentFrameValue, currentFrame);
    Korvo::currentFrame = currentFrame + 1;
    _applying = false;
    // Runs once the counter has moved on and _applying is cleared, so the validation finds the
    // loop between two frames.
    FluxValidation::AfterFrame();
}

void FluxCapacitor::ExecuteLocalDelayedActions() {
    CountDownDelayedActions(Korvo::delayedLocalActions);
}
void FluxCapacitor::ExecuteSynchronizedDelayedActions() {
    CountDownDelayedActions(Korvo::delayedSynchronizedActions);
}

void FluxCapacitor::UpdatePlayer(int player, std::int64_t /*currentFrame*/, std::int64_t /*lastSynchronizedFrame*/,
                                 const InputEventsMap& previousInputs, const InputEventsMap& currentInputs) {
    ControlsScript* fighter = Korvo::GetControlsScript(player);
    if (fighter == nullptr) {
        return;
    }
    fighter->StepAnimationControls();
    fighter->DoFixedUpdate(previousInputs, currentInputs);
    // Filtered after the fighter's step, so projectiles that ended during it leave the list in the
    // same frame.
    std::erase_if(fighter->projectiles, IsProjectileGone);
}

void FluxCapacitor::UpdateInstantiatedObjects(std::int64_t currentFrame, std::int64_t /*lastSynchronizedFrame*/) {
    // By index over the records present now: objects spawned by a stepped behaviour are first
    // visited at the next frame, and the list may grow while it is walked.
    const std::size_t count = Korvo::instantiatedObjects.size();
    for (std::size_t i = 0; i < count && i < Korvo::instantiatedObjects.size(); ++i) {
        SceneObject* object = Korvo::instantiatedObjects[i].sceneObject.Get();
        if (object == nullptr) {
            continue;
        }
        if (MrFusion* tracker = Korvo::instantiatedObjects[i].tracker(); tracker != nullptr && object->activeSelf()) {
            tracker->UpdateBehaviours();
        }
        // The record is looked up again by index because a behaviour stepped above may have
        // spawned objects and moved the list's storage.
        const InstantiatedSceneObject& record = Korvo::instantiatedObjects[i];
        if (record.destructionFrame && record.sceneObject) {
            // Works in both directions: an object is hidden when its life is over and shown again
            // when a rollback returns to a frame in which it was alive. That is why it is not
            // destroyed here but in ForgetSpentObjects.
            object->SetActive(record.IsAliveAt(currentFrame));
        }
    }
}

void FluxCapacitor::UpdateGUI(const InputEventsMap& player1PreviousInputs, const InputEventsMap& player1CurrentInputs,
                              std::optional<std::int8_t> player1SelectedOption,
                              const InputEventsMap& player2PreviousInputs, const InputEventsMap& player2CurrentInputs,
                              std::optional<std::int8_t> player2SelectedOption) {
    if (CameraFade* fade = CameraFade::instance()) {
        fade->DoFixedUpdate();
    }
    const std::array<std::optional<std::int8_t>, 2> options{player1SelectedOption, player2SelectedOption};
    // The battle GUI goes first, and both screens receive the same selected options. The current
    // screen is looked up after that step, so a change made by the battle GUI takes effect in this
    // frame.
    StepScreen(Korvo::battleGUI, options, player1PreviousInputs, player1CurrentInputs, player2PreviousInputs,
               player2CurrentInputs);
    StepScreen(Korvo::currentScreen, options, player1PreviousInputs, player1CurrentInputs, player2PreviousInputs,
               player2CurrentInputs);
}

void FluxCapacitor::OnRoundBegin(int /*round*/) {
    _desynchronizations = 0;
}

void FluxCapacitor::OnRoundEnds(CharacterInfo* /*winner*/, CharacterInfo* /*loser*/) {
    if (Korvo::config->debugOptions->desyncErrorLog && _desynchronizations > 0 && !_debugInfo.empty()) {
        Log::Warning(_debugInfo);
    }
    _desynchronizations = 0;
}

void FluxCapacitor::ForceDisconnection(std::string_view cause) {
    Log::Error(std::string(cause));
}

// ---- Round flow ----

template <auto Step> void FluxCapacitor::Schedule(Fix64 seconds) {
    // A step scheduled here also needs an entry in the known actions of DelayedAction.cpp; without
    // one it is identified as Unnamed, and leaving a match would not recognise it as a match
    // action.
    Korvo::DelaySynchronizedAction(Action::Of<Step>(this), seconds);
}

void FluxCapacitor::UpdateTimer() {
    const RoundOptions& rounds = *Korvo::config->roundOptions;
    if (rounds.hasTimer && Korvo::simulated.timer > Fix64(0) && !Korvo::simulated.pauseTimer) {
        const bool frozen = Korvo::gameMode == GameMode::TrainingRoom || Korvo::gameMode == GameMode::ChallengeMode ||
                            Korvo::config->trainingModeOptions->freezeTime;
        if (!frozen) {
            // A _timerSpeed of 100 takes off very nearly one fixedDeltaTime per step, and 200
            // takes off twice as much.
            Korvo::simulated.timer -= (rounds._timerSpeed * OneHundredth) * Korvo::fixedDeltaTime();
        }
        // The whole-second counter follows the timer down and announces each change: at 98.99 with
        // the counter on 99 it drops to 98 and fires, while exactly 99 does nothing yet. It falls
        // by at most one per step.
        if (Korvo::simulated.timer < Fix64(Korvo::simulated.intTimer)) {
            --Korvo::simulated.intTimer;
            Korvo::FireTimer(Korvo::simulated.timer);
        }
    }
    if (Korvo::simulated.timer < Fix64(0)) {
        // Clamping to exactly zero matters because the test for time over below compares for
        // equality.
        Korvo::simulated.timer = 0;
    }
    if (Korvo::simulated.intTimer < 0) {
        Korvo::simulated.intTimer = 0;
    }
    // TimeOver locks movements, and this test on the lock keeps it from running again in the
    // frames that follow while the timer still stands at zero.
    if (Korvo::simulated.timer == Fix64(0) && Korvo::p1ControlsScript != nullptr &&
        Korvo::p2ControlsScript != nullptr && !Korvo::simulated.lockMovements) {
        TimeOver();
    }
}

// Decides the round by share of life left. Both fighters must exist, which UpdateTimer checks
// before calling. Equal shares count as a draw: neither fighter is given a win, and a new round
// follows.
void FluxCapacitor::TimeOver() {
    const Fix64 player1Ratio = LifeRatio(*Korvo::p1ControlsScript);
    const Fix64 player2Ratio = LifeRatio(*Korvo::p2ControlsScript);
    Korvo::PauseTimer();
    LockInputsAndMovements();
    Korvo::FireTimeOver();
    if (player1Ratio == player2Ratio) {
        Korvo::FireAlert(Korvo::Language().draw, nullptr);
        Korvo::DelaySynchronizedAction(Action::Of<&FluxCapacitor::NewRound>(this), 1);
        return;
    }
    SetWinner(player1Ratio > player2Ratio ? Korvo::p1ControlsScript : Korvo::p2ControlsScript);
}

// ApplyInputs asks this only while the timer is not paused, so the PauseTimer call below keeps one
// knockout from being announced and scheduled again in each later frame.
void FluxCapacitor::CheckEndRoundConditions() {
    ControlsScript* p1 = Korvo::p1ControlsScript;
    ControlsScript* p2 = Korvo::p2ControlsScript;
    if (p1 == nullptr || p2 == nullptr || (!IsKnockedOut(*p1) && !IsKnockedOut(*p2))) {
        return;
    }
    const RoundOptions& rounds = *Korvo::config->roundOptions;
    Korvo::FireAlert(Korvo::Language().ko, nullptr);
    for (ControlsScript* fighter : {p1, p2}) {
        if (IsKnockedOut(*fighter)) {
            Korvo::PlaySound(fighter->myInfo->deathSound);
        }
    }
    Korvo::PauseTimer();
    if (!rounds.allowMovementEnd) {
        LockInputsAndMovements();
    }
    if (!rounds.slowMotionKO) {
        Schedule<&FluxCapacitor::EndRound>(Fix64(1));
        return;
    }
    Korvo::simulated.timeScale = Korvo::simulated.timeScale * rounds._slowMoSpeed;
    Schedule<&FluxCapacitor::ReturnTimeScale>(rounds._slowMoTimer);
    // The wait grows as the motion slows: at a speed of 0.2 the round ends after 5 seconds instead
    // of 1. The speed must not be zero, as it is the divisor.
    Schedule<&FluxCapacitor::EndRound>(Fix64(1) / rounds._slowMoSpeed);
}

void FluxCapacitor::ReturnTimeScale() {
    // Returns to the configured game speed, not to the scale that was in force before the
    // knockout.
    Korvo::simulated.timeScale = Korvo::config->_gameSpeed;
}

void FluxCapacitor::EndRound() {
    ControlsScript* p1 = Korvo::p1ControlsScript;
    ControlsScript* p2 = Korvo::p2ControlsScript;
    if (p1 == nullptr || p2 == nullptr) {
        return;
    }
    // A fighter may still be in the air from the final hit. The check repeats every half second
    // until both are down, and the locks, the clean-up and the verdict wait for it.
    if (!IsGrounded(*p1) || !IsGrounded(*p2)) {
        Schedule<&FluxCapacitor::EndRound>(Fix64::Half);
        return;
    }
    LockInputsAndMovements();
    EndFighterRound(*p1);
    EndFighterRound(*p2);
    // Life is read afresh here, not carried over from the knockout: if the second fighter also
    // dropped to zero while the round was ending, the result is a draw.
    const bool p1Out = IsKnockedOut(*p1);
    const bool p2Out = IsKnockedOut(*p2);
    if (p1Out && p2Out) {
        Korvo::FireAlert(Korvo::Language().draw, nullptr);
        Schedule<&FluxCapacitor::NewRound>(Korvo::config->roundOptions->_newRoundDelay);
    } else if (p1Out) {
        SetWinner(p2);
    } else if (p2Out) {
        SetWinner(p1);
    }
}

void FluxCapacitor::SetWinner(ControlsScript* winner) {
    const RoundOptions& rounds = *Korvo::config->roundOptions;
    // Counted before the events fire, so listeners to the round's end see the new score.
    ++winner->roundsWon;
    Korvo::FireRoundEnds(winner->myInfo, winner->opInfo);
    // The division is an integer one, so a majority is needed: of 3 rounds 2 wins end the game, of
    // 5 rounds 3, and of a single round 1. A running challenge ends with its first win.
    if (winner->roundsWon > rounds.totalRounds / 2 || winner->IsRunningChallenge()) {
        winner->SetMoveToOutro();
        Schedule<&FluxCapacitor::KillCam>(rounds._endGameDelay);
        Korvo::FireGameEnds(winner->myInfo, winner->opInfo);
        return;
    }
    Schedule<&FluxCapacitor::NewRound>(rounds._newRoundDelay);
}

void FluxCapacitor::NewRound() {
    for (ControlsScript* fighter : {Korvo::p1ControlsScript, Korvo::p2ControlsScript}) {
        if (fighter != nullptr) {
            fighter->potentialBlock = false;
        }
    }
    if (!Korvo::config->roundOptions->resetPositions) {
        Schedule<&FluxCapacitor::StartNewRound>(Fix64(2));
    } else {
        // The screen fades out to the round colour over the first half of the round fade.
        const GameGUI& gui = *Korvo::config->gameGUI;
        CameraFade::StartAlphaFade(gui.roundFadeColor, false, gui.roundFadeDuration / Fix64(2), Fix64::Zero);
        // The same half duration as the fade above, so positions are reset when the screen is
        // covered: a fade of 1 second gives 0.5 out, the reset, then 0.5 back in.
        Schedule<&FluxCapacitor::StartNewRound>(gui.roundFadeDuration / Fix64(2));
    }
    if (Korvo::p1ControlsScript != nullptr && Korvo::p1ControlsScript->IsRunningChallenge()) {
        Korvo::p1ControlsScript->RestartChallenge();
    }
}

void FluxCapacitor::StartNewRound() {
    ++Korvo::simulated.currentRound;
    // The timer has to be refilled before movements are unlocked at the end: with the timer still
    // at zero and the lock off, UpdateTimer would declare time over at once.
    Korvo::ResetTimer();
    if (Korvo::p1ControlsScript != nullptr) {
        Korvo::p1ControlsScript->ResetData(true);
    }
    if (Korvo::p2ControlsScript != nullptr) {
        Korvo::p2ControlsScript->ResetData(false);
    }
    if (Korvo::config->roundOptions->resetPositions && Korvo::cameraScript != nullptr) {
        // The screen fades back in over the second half of the round fade.
        const GameGUI& gui = *Korvo::config->gameGUI;
        CameraFade::StartAlphaFade(gui.roundFadeColor, true, gui.roundFadeDuration / Fix64(2), Fix64::Zero);
        Korvo::cameraScript->ResetCam();
    }
    Korvo::simulated.lockInputs = true;
    Korvo::ResetRoundCast();
    Korvo::CastNewRound();
    // Inputs stay locked at this point whatever the configuration says; allowMovementStart frees
    // the movements alone. Being set last, this overrides whatever the calls above left in the
    // flag.
    Korvo::simulated.lockMovements = !Korvo::config->roundOptions->allowMovementStart;
}

void FluxCapacitor::KillCam() {
    if (Korvo::cameraScript != nullptr) {
        // Only raises a flag on the camera script, so nothing moves at this point.
        Korvo::cameraScript->killCamMove = true;
    }
}

} // namespace Korvo3D
