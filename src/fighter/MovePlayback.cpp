/*
 * Runs a fighter's moves frame by frame, with one current move and one stored move waiting to
 * follow it. Button presses, casts and the current move's follow-ups fill the store. resolveMove
 * lets the stored move in when buffer, links and stance conditions agree, ending the old move with
 * KillCurrentMove before SetMove installs the next. ReadMove advances the current move by one
 * step: it casts due events, applies invincibility, block areas and links, checks hits, and ends
 * the move at its last frame. The executions counter tells a replaced move from the one that was
 * running.
 */
#include "fighter/MovePlayback.h"

#include "definitions/CharacterInfo.h"
#include "definitions/GlobalInfo.h"
#include "definitions/MoveInfo.h"
#include "engine/core/Korvo.h"
#include "fighter/AuthoredRecord.h"
#include "fighter/ControlsState.h"
#include "fighter/HitAttacker.h"
#include "fighter/HitBoxesScript.h"
#include "fighter/HitReception.h"
#include "fighter/HitReceptionState.h"
#include "fighter/MoveSetFighter.h"
#include "fighter/MoveSetScript.h"
#include "fighter/PhysicsScript.h"
#include "fighter/ProjectileMoveScript.h"
#include "host/Log.h"

#include <cstdint>

namespace Korvo3D {

using FPLibrary::Fix64;

namespace {

// With no config, moves chain through their links alone and a buffered move gets no waiting time.
ExecutionBufferType BufferType() {
    return Korvo::config ? Korvo::config->executionBufferType : ExecutionBufferType::OnlyMoveLinks;
}

int BufferTime() {
    return Korvo::config ? Korvo::config->executionBufferTime : 0;
}

bool IsJumping(PossibleStates state) {
    return state == PossibleStates::NeutralJump || state == PossibleStates::ForwardJump ||
           state == PossibleStates::BackJump;
}

// Compares names, so a different MoveInfo of the same name also counts as linked. Null entries are
// skipped.
bool LinksTo(const FrameLink& link, std::string_view name) {
    for (const MoveInfo* m : link.linkableMoves) {
        if (m && m->moveName == name) {
            return true;
        }
    }
    return false;
}

// Casts each due event of one list once; `casted` remembers it by index for this execution.
template <class Event, class Cast>
void CastDue(const std::vector<std::shared_ptr<Event>>& events, PlayingMove::Flags& casted, int frame, Cast cast) {
    // An event is due at or after its frame, not just on it, so one that was jumped over is still
    // cast: a move started at frame 5 casts its frame 3 event on its first step. Entries from
    // kMaxTracked on have no flag to remember them and are not cast.
    for (std::size_t i = 0; i < events.size() && i < PlayingMove::kMaxTracked; ++i) {
        if (events[i] && !casted[i] && events[i]->castingFrame <= frame) {
            casted[i] = true;
            cast(*events[i]);
        }
    }
}

// One step of a move's clock in frames. The step length is 1/fps rounded down, so dt × fps
// falls a few raw units short of a frame and a move would end one step late; rounding the
// product to 1/65536 of a frame gives whole frames back and keeps every authored fraction.
Fix64 FrameStep() {
    const Fix64 exact = Korvo::_fixedDeltaTime * Fix64(Korvo::fps);
    // Adding half of 0x10000 and clearing the low 16 bits rounds to the nearest multiple. At 60
    // fps the step is 71582788 raw units; times 60 that is 4294967280, 16 short of a whole frame,
    // and the rounding gives 4294967296, exactly one frame.
    const auto raw = static_cast<std::uint64_t>(exact.RawValue()) + 0x8000u;
    return Fix64::FromRaw(static_cast<std::int64_t>(raw & ~std::uint64_t{0xFFFF}));
}

} // namespace

void MovePlayback::resolveMove() {
    // A physics freeze also stops the buffer's clock, so a stored move does not run out while it
    // lasts.
    if (_fighter.PhysicsFrozen()) {
        return;
    }
    if (state.storedMoveTime > Fix64::Zero) {
        state.storedMoveTime -= Korvo::_fixedDeltaTime;
    }
    if (state.storedMoveTime <= Fix64::Zero && state.storedMove) {
        state.storedMoveTime = Fix64::Zero;
        if (BufferType() != ExecutionBufferType::NoBuffer) {
            state.storedMove.reset();
        }
    }
    // Comes after the expiry test, which could otherwise drop the follow-up, since it brings no
    // buffer time of its own. A move already stored by the player or a cast takes precedence over
    // it.
    if (state.currentMove && !state.storedMove && _fighter.OpponentAlive()) {
        state.storedMove = _moveSet.GetNextMove(*state.currentMove);
    }
    if (!state.storedMove || !MayStartStoredMove()) {
        return;
    }
    // Copied after MayStartStoredMove, which may have written a startup frame into the stored
    // move, and before the old move is ended.
    std::optional<PlayingMove> next = state.storedMove;
    KillCurrentMove();
    SetMove(next);
    // The store is emptied even when SetMove turned the move down because of block stun, so the
    // move is not tried again.
    state.storedMove.reset();
    state.storedMoveTime = Fix64::Zero;
}

bool MovePlayback::MayStartStoredMove() {
    PlayingMove& stored = *state.storedMove;
    const std::string& name = stored.Info().moveName;
    bool skipConditions = false;
    // While a move runs, the stored one must first be found by SearchMove from the current move,
    // whatever the buffer type.
    if (state.currentMove) {
        if (!MoveSetScript::SearchMove(name, *state.currentMove)) {
            return false;
        }
    }
    if (state.currentMove && BufferType() == ExecutionBufferType::OnlyMoveLinks) {
        const auto& links = state.currentMove->Info().frameLinks;
        bool seenCancelable = false;
        // Links count from the first cancelable one onward, in list order. Each counted link may
        // lift the stance conditions, and if several lead to the stored move the last one sets its
        // startup frame.
        for (std::size_t i = 0; i < links.size() && i < PlayingMove::kMaxTracked; ++i) {
            seenCancelable = seenCancelable || state.currentMove->cancelable[i];
            if (!seenCancelable) {
                continue;
            }
            skipConditions = skipConditions || links[i]->ignorePlayerConditions;
            if (LinksTo(*links[i], name)) {
                // Frames count from 0: a link cannot start its move before the first.
                const int startup = links[i]->nextMoveStartupFrame;
                // The authored frame counts from 1: 5 starts the move at frame 4, while 1 and 0
                // both start it at frame 0.
                stored.overrideStartupFrame = startup > 0 ? startup - 1 : 0;
            }
        }
        if (!seenCancelable) {
            return false;
        }
    } else if (BufferType() != ExecutionBufferType::AnyMove) {
        if (state.currentMove) {
            return false;
        }
        // With no move running, a stored move starts only while it is fresh. With a buffer of 10
        // frames it needs at least 8 frames of time left, which holds for the first two steps
        // after the press; from the third it is refused. A buffer of 2 frames or less sets no such
        // limit.
        if (state.storedMoveTime < Fix64(BufferTime() - 2) / Fix64(Korvo::fps)) {
            return false;
        }
    }
    // A link that ignores player conditions skips the stance check; otherwise the fighter must
    // meet the move's own conditions at this moment, not at the time of the press.
    return skipConditions || MoveSetScript::ValidateMoveStances(*stored.Info().selfConditions, _fighter);
}

bool MovePlayback::testMoveExecution(std::span<const ButtonPress> buttonPresses, bool /*inputUp*/) {
    // Finding a move only buffers it. True means that the buttons matched, and resolveMove still
    // decides whether the move starts.
    auto move = _moveSet.GetMove(buttonPresses, Fix64::Zero, CurrentMove(), false, false);
    if (!move) {
        return false;
    }
    Buffer(*move);
    return true;
}

void MovePlayback::Buffer(const PlayingMove& move) {
    // A newer press replaces the waiting move and restarts the clock: 10 frames at 60 fps give 1/6
    // s.
    state.storedMove = move;
    state.storedMoveTime = Fix64(BufferTime()) / Fix64(Korvo::fps);
}

void MovePlayback::CastMove(const MoveInfo* move, bool overrideCurrentMove, bool castWarning) {
    if (move == nullptr) {
        return;
    }
    // The warning does not stop the cast, so a move from outside the set is still stored or
    // started.
    if (castWarning && !_moveSet.HasMove(move->moveName)) {
        Log::Warning("Move '" + move->moveName + "' could not be found under this character's move set.");
    }
    if (!overrideCurrentMove) {
        state.storedMove = MoveSetScript::InstantiateMove(move);
        return;
    }
    KillCurrentMove();
    SetMove(MoveSetScript::InstantiateMove(move));
}

void MovePlayback::SetMove(std::optional<PlayingMove> move) {
    // Block stun turns down an empty move as well as a real one, which is why KillCurrentMove
    // clears currentMove itself before it calls here.
    if (_fighter.BlockStunned()) {
        return;
    }
    state.currentMove = move;
    // Counts starts and not endings, so the number identifies one execution even if the same move
    // is started twice in a row.
    if (move) {
        ++state.executions;
    }
    // Takes the move from the state and not the parameter, since the visibility changes it spends
    // must be flagged on the copy that will run.
    ShowBodyParts(CurrentMove());
    Korvo::FireMove(move ? const_cast<MoveInfo*>(move->move) : nullptr, &_fighter.Info());
}

// Each body part's region takes its default visibility, unless the move changes it on its first
// frame; that change is then spent.
void MovePlayback::ShowBodyParts(PlayingMove* move) {
    HitBoxesScript* hitBoxes = _moveSet.hitBoxesScript;
    if (hitBoxes == nullptr) {
        return;
    }
    hitBoxes->ShowBodyParts();
    if (move == nullptr) {
        return;
    }
    for (const auto& region : hitBoxes->hitBoxes) {
        if (region == nullptr || region->bodyPart == BodyPart::none) {
            continue;
        }
        const auto& changes = move->Info().bodyPartVisibilityChanges;
        for (std::size_t i = 0; i < changes.size() && i < PlayingMove::kMaxTracked; ++i) {
            if (changes[i] && changes[i]->castingFrame == 0 && changes[i]->bodyPart == region->bodyPart) {
                region->visibility = changes[i]->visible;
                move->castedVisibilityChanges[i] = true;
            }
        }
    }
}

void MovePlayback::KillCurrentMove() {
    if (!state.currentMove) {
        return;
    }
    // The clean-up works from a copy, because its calls reach into other objects and the state's
    // move is cleared further down.
    const PlayingMove ended = *state.currentMove;
    const MoveInfo& info = ended.Info();
    if (HitBoxesScript* hitBoxes = _moveSet.hitBoxesScript) {
        hitBoxes->ClearAttackAreas();
    }
    HitAttacker* attacker = _fighter.Attacker();
    if (attacker != nullptr) {
        attacker->Controls().ignoreCollisionMass = false;
        ReleaseOpponentBlock();
        // A move cut short inside an invincibility window gives its regions back at once, so
        // the move that follows it is not invincible too.
        for (const auto& window : info.invincibleBodyParts) {
            if (window != nullptr && window->IsActiveAt(ended.currentFrame)) {
                SetRegions(*window, Regions::Shown);
            }
        }
    }
    if (info.disableHeadLook) {
        _fighter.ToggleHeadLook(true);
    }
    ApplyFacingFlags(info, FacingFlags::Undo);
    _fighter.testCharacterRotation(100, false);
    // A stunned fighter's move hands its stand-up choice to hit reception as it ends;
    // OverrideOpponent sets that choice on a move it forces with stun. None is handed over too,
    // but then the fighter is not put down.
    if (attacker != nullptr && _fighter.CurrentSubState() == SubStates::Stunned) {
        attacker->ReceptionState().standUpOverride = ended.standUpOptions;
        if (ended.standUpOptions != StandUpOptions::None) {
            _fighter.ChangeState(PossibleStates::Down);
        }
    }
    state.currentMove.reset();
    SetMove(std::nullopt);
    if (_fighter.OwnsCamera()) {
        // After an outro, the round options may ask for the camera to stay frozen on it. In that
        // case the release is left out, together with the unfreezing of both fighters that it
        // brings.
        const bool keepOutroShot = attacker != nullptr && attacker->Controls().outroPlayed &&
                                   AuthoredRecord(Korvo::config->roundOptions).freezeCamAfterOutro;
        if (!keepOutroShot) {
            ReleaseCamera();
        }
    }
}

// The opponent stops guarding against a block area that is over.
void MovePlayback::ReleaseOpponentBlock() {
    HitAttacker* attacker = _fighter.Attacker();
    HitAttacker* opponent = attacker != nullptr ? attacker->OpponentAttacker() : nullptr;
    const BlockType blockType = AuthoredRecord(Korvo::config->blockOptions).blockType;
    // The guard is dropped for these two block types; under any other type the opponent is left as
    // it is.
    if (opponent != nullptr && (blockType == BlockType::HoldBack || blockType == BlockType::AutoBlock)) {
        opponent->Reception().CheckBlocking(false);
    }
}

// The facing flags of a move on the fighter's side (left: mirror -1), or their undoing.
void MovePlayback::ApplyFacingFlags(const MoveInfo& info, FacingFlags step) {
    const bool undo = step == FacingFlags::Undo;
    const bool left = _fighter.Mirror() == -1;
    if ((left && info.invertRotationLeft) || (!left && info.invertRotationRight)) {
        _fighter.InvertRotation();
    }
    // The two sides use opposite values: on the left applying forces true and undoing forces
    // false, on the right applying forces false and undoing forces true.
    if (left && info.forceMirrorLeft) {
        _fighter.ForceMirror(!undo);
    }
    if (!left && info.forceMirrorRight) {
        _fighter.ForceMirror(undo);
    }
}

void MovePlayback::FirstFrame(PlayingMove& move) {
    const MoveInfo& info = move.Info();
    // A missing animation is only logged, and the move still runs with its frames and events.
    if (!_moveSet.AnimationExists(info.moveName)) {
        Log::Warning("Animation for move '" + info.moveName + "' not found!");
    }
    if (info.disableHeadLook) {
        _fighter.ToggleHeadLook(false);
    }
    HitAttacker* attacker = _fighter.Attacker();
    if (attacker != nullptr && attacker->Physics().IsGrounded()) {
        attacker->Physics().isTakingOff = false;
        attacker->Physics().isLanding = false;
    }
    if (IsJumping(_fighter.CurrentState())) {
        _moveSet.CountAirMove();
    }
    // The move's own blend-in is used when it overrides it, otherwise the character's general
    // blending time.
    const Fix64 blending = info.overrideBlendingIn ? info._blendingIn : _fighter.Info()._blendingTime;
    _moveSet.PlayAnimation(info.moveName, blending,
                           _moveSet.GetAnimationNormalizedTime(move.overrideStartupFrame, info));
    if (_moveSet.hitBoxesScript != nullptr) {
        _moveSet.hitBoxesScript->SetAnimationMap(info.animMap.get());
        _moveSet.hitBoxesScript->UpdateMap(0);
    }
    ApplyFacingFlags(info, FacingFlags::Apply);
    // Clock and frame start where the animation was started above, so the two stay in line: a
    // startup frame of 4 sets both to 4, and the first step brings the tick to 5.
    move.currentTick = Fix64(move.overrideStartupFrame);
    move.currentFrame = move.overrideStartupFrame;
    move.animationSpeedTemp = info._animationSpeed;
    // Set after the animation is played, because a player such as LegacyControl starts a clip at
    // the speed of its record and would replace a speed given earlier.
    _moveSet.SetAnimationSpeed(info._animationSpeed);
    if (info.overrideBlendingOut) {
        _moveSet.state.overrideNextBlendingValue = info._blendingOut;
    }
    StartGaugeEffects(info);
}

void MovePlayback::StartGaugeEffects(const MoveInfo& info) {
    HitAttacker* attacker = _fighter.Attacker();
    if (attacker == nullptr) {
        return;
    }
    attacker->Reception().AddGauge(info._gaugeGainOnMiss);
    attacker->Reception().RemoveGauge(info._gaugeUsage);
    ControlsState& controls = attacker->Controls();
    if (info.startDrainingGauge) {
        controls.gaugeDPS = info._gaugeDPS;
        controls.totalDrain = info._totalDrain;
        controls.DCMove = info.DCMove;
        controls.DCStance = info.DCStance;
        controls.inhibitGainWhileDraining = info.inhibitGainWhileDraining;
    }
    // Tested after the start, so a move with both flags ends with no drain. The drain total,
    // DCMove and DCStance keep their last values.
    if (info.stopDrainingGauge) {
        controls.gaugeDPS = 0;
        controls.inhibitGainWhileDraining = false;
    }
}

void MovePlayback::UpdatePhase(PlayingMove& move) {
    const MoveInfo& info = move.Info();
    // Summed wide: authored frame counts may reach the int range.
    const std::int64_t frame = move.currentFrame;
    const std::int64_t activeEnd = std::int64_t{info.startUpFrames} + info.activeFrames;
    // Both limits are inclusive. With 5 startup and 3 active frames, frames 0 to 5 are startup, 6
    // to 8 active, and 9 onward recovery.
    move.currentFrameData = frame <= info.startUpFrames ? CurrentFrameData::StartupFrames
                            : frame <= activeEnd        ? CurrentFrameData::ActiveFrames
                                                        : CurrentFrameData::RecoveryFrames;
}

void MovePlayback::ApplySpeedKeyFrames(const PlayingMove& move) {
    const MoveInfo& info = move.Info();
    // Nothing is set during a physics freeze, so a key frame does not replace the animation speed
    // in force while it lasts.
    if (info.fixedSpeed || _fighter.PhysicsFrozen()) {
        return;
    }
    const AnimSpeedKeyFrame* last = nullptr;
    // The last due key in the list wins, not the one with the highest frame, so the keys have to
    // be authored in frame order.
    for (const auto& key : info.animSpeedKeyFrame) {
        if (key && key->castingFrame <= move.currentFrame) {
            last = key.get();
        }
    }
    if (last != nullptr) {
        // The key scales the move's own speed: a key of 0.5 on a move of speed 2 gives 1. It is
        // set again on each step, and before the first key is due the speed from FirstFrame
        // stands.
        _moveSet.SetAnimationSpeed(last->_speed * info._animationSpeed);
    }
}

void MovePlayback::CastTimedEvents(PlayingMove& move) {
    const MoveInfo& info = move.Info();
    const int frame = move.currentFrame;
    if (HitAttacker* attacker = _fighter.Attacker()) {
        CastDue(info.projectiles, move.castedProjectiles, frame,
                [&](const auto& e) { ProjectileMoveScript::Fire(*attacker, e, info); });
    }
    CastDue(info.particleEffects, move.castedParticles, frame, [&](const auto& e) { _fighter.SpawnParticles(e); });
    CastDue(info.appliedForces, move.castedForces, frame, [&](const auto& e) { _fighter.ApplyForce(e); });
    CastDue(info.bodyPartVisibilityChanges, move.castedVisibilityChanges, frame,
            [&](const auto& e) { _fighter.ChangeBodyPartVisibility(e); });
    CastDue(info.slowMoEffects, move.castedSlowMotions, frame, [&](const auto& e) { _fighter.StartSlowMotion(e); });
    CastDue(info.soundEffects, move.castedSounds, frame, [&](const auto& e) { _fighter.PlaySounds(e); });
    CastDue(info.inGameAlert, move.castedAlerts, frame,
            [&](const auto& e) { Korvo::FireAlert(e.alert, &_fighter.Info()); });
    CastDue(info.stanceChanges, move.castedStanceChanges, frame,
            [&](const auto& e) { _moveSet.ChangeMoveStances(e.newStance); });
    if (_fighter.Attacker() != nullptr) {
        // Overrides come before camera movements. Ending the opponent's move may release the
        // camera and lift freezes, which would undo a movement started earlier in this step.
        CastDue(info.opponentOverride, move.castedOverrides, frame, [&](const auto& e) { OverrideOpponent(e); });
        RunCameraMovements(move);
    }
}

// Takes control of the opponent (a throw): its stun, the move forced on it for its character,
// and a pull towards a point in front of this fighter.
void MovePlayback::OverrideOpponent(const OpponentOverride& override) {
    HitAttacker& me = *_fighter.Attacker();
    HitAttacker* opponent = me.OpponentAttacker();
    if (opponent == nullptr) {
        return;
    }
    if (override.stun) {
        Fix64& stunTime = opponent->ReceptionState().stunTime;
        // The authored stun is in frames: 30 frames at 60 fps become 0.5 s.
        stunTime = override._stunTime / Fix64(Korvo::fps);
        if (stunTime > Fix64::Zero) {
            opponent->Controls().currentSubState = SubStates::Stunned;
        }
    }
    MovePlayback& theirs = opponent->Playback();
    theirs.KillCurrentMove();
    const std::string& opName = opponent->MyInfo().characterName;
    // Moves meant for the opponent's character come first. If several entries match, each cast
    // replaces the one before, so the last stays; the general move below is used when none took
    // hold.
    for (const auto& specific : override.characterSpecificMoves) {
        if (specific != nullptr && specific->characterName == opName) {
            theirs.CastMove(specific->move, true, false);
        }
    }
    if (theirs.CurrentMove() == nullptr) {
        theirs.CastMove(override.move, true, false);
    }
    // There may be no forced move: a null move casts nothing, and SetMove turns down a
    // block-stunned opponent.
    if (PlayingMove* forced = theirs.CurrentMove()) {
        if (override.stun) {
            forced->standUpOptions = override.standUpOptions;
        }
        forced->hitAnimationOverride = override.overrideHitAnimations;
    }
    PullIn pullIn;
    // The authored x points forward and is turned by the mirror: an x of 2 becomes +2 at mirror -1
    // and -2 at mirror 1.
    pullIn.position = me.Physics().worldTransform().position() +
                      FPLibrary::FPVector(override._position.x * Fix64(-me.Controls().mirror), override._position.y,
                                          override._position.z);
    pullIn.speed = override.blendSpeed;
    opponent->Controls().activePullIn = pullIn;
    if (override.resetAppliedForces) {
        me.Physics().ResetForces(true, true);
        opponent->Physics().ResetForces(true, true);
    }
}

void MovePlayback::RunCameraMovements(PlayingMove& move) {
    const auto& movements = move.Info().cameraMovements;
    for (std::size_t i = 0; i < movements.size() && i < PlayingMove::kMaxCameraMovements; ++i) {
        if (movements[i] == nullptr || move.cameraMovementsOver[i]) {
            continue;
        }
        const CameraMovement& movement = *movements[i];
        Fix64& time = move.cameraMovementTimes[i];
        // The duration is compared with time summed from simulation steps, starting at the step
        // that cast the movement. It runs on its own clock, apart from the move's frames, which
        // may be slowed while the animation is paused.
        if (move.castedCameraMovements[i] && time >= movement._duration) {
            if (Korvo::simulated.freeCamera) {
                ReleaseCamera();
            }
            // Marked as over even when the camera was not free and so not released; otherwise the
            // movement would be tested again on each later step.
            move.cameraMovementsOver[i] = true;
            continue;
        }
        if (movement.castingFrame > move.currentFrame) {
            continue;
        }
        time += Korvo::_fixedDeltaTime;
        if (!move.castedCameraMovements[i]) {
            move.castedCameraMovements[i] = true;
            StartCameraMovement(movement);
        }
    }
}

void MovePlayback::StartCameraMovement(const CameraMovement& movement) {
    HitAttacker& me = *_fighter.Attacker();
    HitAttacker* opponent = me.OpponentAttacker();
    // The authored speeds are percentages: 50 lets the animation run at 0.5.
    me.PausePlayAnimation(true, movement._myAnimationSpeed / Fix64(100));
    if (opponent != nullptr) {
        opponent->PausePlayAnimation(true, movement._opAnimationSpeed / Fix64(100));
    }
    if (movement.freezePhysics) {
        Korvo::simulated.freezePhysics = true;
        me.Physics().freeze = true;
        if (opponent != nullptr) {
            opponent->Physics().freeze = true;
        }
    }
    _fighter.StartCameraMovement(movement);
}

void MovePlayback::ReleaseCamera() {
    // Reverses StartCameraMovement for both fighters. Without an attacker the shared freeze is
    // still lifted and the camera still let go.
    if (HitAttacker* me = _fighter.Attacker()) {
        me->PausePlayAnimation(false, Fix64::Zero);
        me->Physics().freeze = false;
        if (HitAttacker* opponent = me->OpponentAttacker()) {
            opponent->PausePlayAnimation(false, Fix64::Zero);
            opponent->Physics().freeze = false;
        }
    }
    Korvo::simulated.freezePhysics = false;
    _fighter.ReleaseCam();
}

// Inside a window its regions (all of them when completely invincible) are hidden and, with
// ignoreBodyColliders, the bodies stop pushing each other; from its end on they are back.
void MovePlayback::ApplyInvincibility(const PlayingMove& move) {
    ControlsState& controls = _fighter.Attacker()->Controls();
    for (const auto& window : move.Info().invincibleBodyParts) {
        if (window == nullptr) {
            continue;
        }
        if (window->IsActiveAt(move.currentFrame)) {
            SetRegions(*window, Regions::Hidden);
            controls.ignoreCollisionMass = window->ignoreBodyColliders;
        } else if (move.currentFrame >= window->activeFramesEnds) {
            // Shown again on each step from the window's end on. A later window over the same
            // regions must therefore stand after this one in the list, so that its hiding comes
            // last.
            SetRegions(*window, Regions::Shown);
            if (window->ignoreBodyColliders) {
                controls.ignoreCollisionMass = false;
            }
        }
    }
}

void MovePlayback::SetRegions(const InvincibleBodyParts& window, Regions regions) {
    const bool hide = regions == Regions::Hidden;
    HitBoxesScript& hitBoxes = _fighter.Attacker()->HitBoxes();
    if (window.completelyInvincible) {
        hitBoxes.HideHitBoxes(hide);
    } else {
        hitBoxes.HideHitBoxes(window.bodyParts, hide);
    }
}

// A block area makes an opponent that holds block take its guard before the hit arrives.
void MovePlayback::OpenBlockArea(const PlayingMove& move) {
    const BlockArea* area = move.Info().blockableArea.get();
    if (area == nullptr || area->bodyPart == BodyPart::none) {
        return;
    }
    HitAttacker& me = *_fighter.Attacker();
    HitAttacker* opponent = me.OpponentAttacker();
    // Both ends of the range belong to the area: with 3 and 6 it is open on frames 3, 4, 5 and 6,
    // and the opponent's guard is released from frame 7 on.
    if (move.currentFrame >= area->activeFramesBegin && move.currentFrame <= area->activeFramesEnds) {
        const BlockAreaState& placed = me.HitBoxes().PlaceBlockArea(*area);
        if (opponent == nullptr) {
            return;
        }
        const HitReceptionState& opState = opponent->ReceptionState();
        // An opponent already blocking or in a stun is left alone, so the area does not restart a
        // guard or interrupt the stun.
        if (!opState.isBlocking && !opState.blockStunned &&
            opponent->Controls().currentSubState != SubStates::Stunned && opponent->HitBoxes().TestCollision(placed)) {
            opponent->Reception().CheckBlocking(true);
        }
    } else if (move.currentFrame > area->activeFramesEnds) {
        ReleaseOpponentBlock();
    }
}

void MovePlayback::UpdateFrameLinks(PlayingMove& move) {
    const auto& links = move.Info().frameLinks;
    for (std::size_t i = 0; i < links.size() && i < PlayingMove::kMaxTracked; ++i) {
        if (!links[i]) {
            continue;
        }
        const FrameLink& link = *links[i];
        // A counter link inside its window stays as hit reception left it.
        if (link.linkType != LinkType::CounterMove || !link.IsInWindow(move.currentFrame)) {
            // Worked out anew on each step, so a link closes again once its conditions no longer
            // hold. MayStartStoredMove reads these flags to decide on a cancel.
            move.cancelable[i] = link.OpensAt(
                move.currentFrame, {move.hitConfirmOnStrike, move.hitConfirmOnBlock, move.hitConfirmOnParry});
        }
    }
}

void MovePlayback::ReadMove() {
    if (!state.currentMove) {
        return;
    }
    PlayingMove& move = *state.currentMove;
    HitAttacker* attacker = _fighter.Attacker();
    if (attacker != nullptr) {
        // A fighter in the middle of a move does not guard, so any parry time or readiness to
        // block gained since the last step is dropped.
        attacker->ReceptionState().potentialParry = Fix64::Zero;
        attacker->ReceptionState().potentialBlock = false;
        attacker->Reception().CheckBlocking(false);
    }
    // A tick of zero marks a move that has not begun; FirstFrame then places the clock at its
    // startup frame.
    if (move.currentTick == Fix64::Zero) {
        FirstFrame(move);
    }
    Fix64 step = FrameStep();
    if (_moveSet.state.animationPaused) {
        // The move's clock follows the slowed animation: at speed 0.5 a step is worth half a
        // frame, and one frame takes two steps.
        step *= _fighter.AnimationSpeed();
    }
    move.currentTick += step;
    UpdatePhase(move);
    ApplySpeedKeyFrames(move);
    CastTimedEvents(move);
    if (attacker != nullptr) {
        ApplyInvincibility(move);
        OpenBlockArea(move);
    }
    UpdateFrameLinks(move);
    // Noted before the hits are checked, because move refers into state.currentMove and would
    // afterwards stand for whatever move had taken its place.
    const int execution = state.executions;
    _fighter.CheckHits();
    // A trade or a throw may have ended or replaced the move.
    if (!IsPlaying(execution)) {
        return;
    }
    // The frame changes only here, so the phase, events and hits above worked with the frame
    // before this step: as the tick goes from 0 to 1 they still see frame 0.
    move.currentFrame = Fix64::Floor(move.currentTick).AsInt();
    // With 20 total frames, frames 0 to 19 are played and the move ends on the step that reaches
    // 20.
    if (move.currentFrame >= move.Info().totalFrames) {
        // The stance's intro, whatever it is called; another move of that name is no intro.
        const PlayingMove* intro = _moveSet.GetIntro();
        if (intro != nullptr && move.move == intro->move) {
            _fighter.MarkIntroPlayed();
            _fighter.CastNewRound();
        }
        // If armor took hits during the move, the combo count does not carry on past its end.
        if (attacker != nullptr && move.armorHitsTaken > 0) {
            attacker->ReceptionState().comboHits = 0;
        }
        // Has to come last, since it empties state.currentMove, which move refers to.
        KillCurrentMove();
    }
}

} // namespace Korvo3D
