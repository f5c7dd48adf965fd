// The fighter controller's facing, the end of a stun and the reset between rounds.

#include "definitions/CharacterInfo.h"
#include "definitions/GlobalInfo.h"
#include "definitions/MoveInfo.h"
#include "engine/core/FluxCapacitor.h"
#include "engine/core/Korvo.h"
#include "fighter/AnimatorControl.h"
#include "fighter/AuthoredRecord.h"
#include "fighter/ControlsScript.h"
#include "fighter/HitBoxesScript.h"
#include "fighter/MovePlayback.h"
#include "fighter/MoveSetScript.h"
#include "fighter/PhysicsScript.h"

namespace Korvo3D {

using FPLibrary::Fix64;
using FPLibrary::FPQuaternion;
using FPLibrary::FPVector;

namespace {

bool IsJumpState(PossibleStates state) {
    return state == PossibleStates::NeutralJump || state == PossibleStates::ForwardJump ||
           state == PossibleStates::BackJump;
}

// Needs the option itself plus a network game or its emulation. The pointer is tested first
// because there may be no fluxCapacitor.
bool RotationBlendDisabled() {
    const NetworkOptions& network = AuthoredRecord(Korvo::config->networkOptions);
    const DebugOptions& debug = AuthoredRecord(Korvo::config->debugOptions);
    return network.disableRotationBlend &&
           ((Korvo::fluxCapacitor && Korvo::fluxCapacitor->IsNetworkGame()) || debug.emulateNetwork);
}

} // namespace

// ---- Facing ----

void ControlsScript::validateRotation() {
    // Facing stays put while physics is frozen or the fighter is down. Otherwise the conditions
    // below decide whether testCharacterRotation may run at all.
    if (PhysicsFrozen() || currentState == PossibleStates::Down) {
        return;
    }
    const CharacterRotationOptions& options = AuthoredRecord(Korvo::config->characterRotationOptions);
    const PlayingMove* move = GetCurrentMove();
    // A playing move holds its facing unless it corrects rotation, and then until its window
    // begins. With frameWindowRotation at 5, frames 0 to 4 return here and frame 5 goes on.
    if (move != nullptr &&
        (!move->Info().autoCorrectRotation || move->currentFrame < move->Info().frameWindowRotation)) {
        return;
    }
    // Each state needs its own option to turn in. With rotateOnMoveOnly, the idle animation also
    // holds the old facing.
    if ((IsJumpState(currentState) && !options.rotateWhileJumping) ||
        (currentSubState == SubStates::Stunned && !options.fixRotationWhenStunned) ||
        (isBlocking && !options.fixRotationWhenBlocking) ||
        (options.rotateOnMoveOnly && myMoveSetScript->IsAnimationPlaying("idle"))) {
        return;
    }
    testCharacterRotation(options._rotationSpeed);
}

// Settles the side first, then turns the model towards standardYRotation. forceMirror applies the
// side again even when mirror already matches it.
void ControlsScript::testCharacterRotation(Fix64 rotationSpeed, bool forceMirror) {
    if (!_started || opControlsScript == nullptr) {
        return;
    }
    const Fix64 myX = worldTransform.position().x;
    const Fix64 opX = opControlsScript->worldTransform.position().x;
    // At equal x neither branch runs, so the fighter keeps its side. With x at 2 against -1 and
    // mirror at -1, mirror becomes 1 and the mirrored pose is switched on.
    if ((mirror == -1 || forceMirror) && myX > opX) {
        mirror = 1;
        // DirectionOf swaps Back and Forward with mirror, so a block held for the old side no
        // longer stands and has to be read again.
        potentialBlock = false;
        InvertRotation();
        ForceMirror(true);
        Korvo::FireSideSwitch(mirror, myInfo);
    } else if ((mirror == 1 || forceMirror) && myX < opX) {
        mirror = -1;
        potentialBlock = false;
        InvertRotation();
        ForceMirror(false);
        Korvo::FireSideSwitch(mirror, myInfo);
    }
    if (RotationBlendDisabled()) {
        fixCharacterRotation();
        return;
    }
    const FPQuaternion target = FPQuaternion::AngleAxis(standardYRotation, FPVector::up);
    // Each call covers a share of the angle still left, so the turn takes repeated calls. At speed
    // 20 and 60 steps a second, that share is one third.
    localTransform.rotation() =
        FPQuaternion::Slerp(localTransform.rotation(), target, Korvo::_fixedDeltaTime * rotationSpeed);
}

// Jumps straight to the target yaw with no blend, except for a fighter who is down.
void ControlsScript::fixCharacterRotation() {
    if (currentState == PossibleStates::Down) {
        return;
    }
    localTransform.rotation() = FPQuaternion::AngleAxis(standardYRotation, FPVector::up);
}

void ControlsScript::InvertRotation() {
    standardYRotation = -standardYRotation;
}

// Mirrors the animation and hit boxes only; the caller has already set mirror. Without autoMirror
// nothing changes here, currentMirror included.
void ControlsScript::ForceMirror(bool toggle) {
    if (!AuthoredRecord(Korvo::config->characterRotationOptions).autoMirror || !_started) {
        return;
    }
    if (animatorControl != nullptr) {
        animatorControl->SetMirror(toggle);
        // With animation maps the boxes are not inverted here, only the animator's mirror and
        // currentMirror change.
        if (!myInfo->useAnimationMaps) {
            myHitBoxesScript->InvertHitBoxes(toggle);
        }
    }
    // The Legacy model's scale flip is the host's presentation of currentMirror.
    myHitBoxesScript->currentMirror = toggle;
}

bool ControlsScript::isAxisRested(const InputEventsMap& currentInputs) const {
    // Being down or locked counts as rested whatever the stick does.
    if (currentState == PossibleStates::Down || Korvo::config->lockMovements) {
        return true;
    }
    const BasicMoves& basics = myMoveSetScript->GetBasicMoves();
    for (const auto& [binding, events] : currentInputs) {
        if (binding->inputType == InputType::Button || events.axisRaw == Fix64::Zero) {
            continue;
        }
        // Up with jumping disabled, or Down with crouching disabled, has no effect on movement and
        // so does not break the rest. Horizontal input always does.
        if (binding->inputType == InputType::VerticalAxis &&
            ((events.axisRaw > Fix64::Zero && !basics.jumpEnabled) ||
             (events.axisRaw < Fix64::Zero && !basics.crouchEnabled))) {
            continue;
        }
        return false;
    }
    return true;
}

// ---- Stun and rounds ----

void ControlsScript::ReleaseStun(const InputEventsMap& previousInputs, const InputEventsMap& currentInputs) {
    // Handles hit stun and block stun alike, and does nothing when neither is active, so a second
    // call is harmless.
    if (currentSubState != SubStates::Stunned && !blockStunned) {
        return;
    }
    const ComboOptions& combo = AuthoredRecord(Korvo::config->comboOptions);
    // Must come before the counters are cleared, since it depends on comboHits. A single hit
    // raises no alert.
    if (!isBlocking && comboHits > 1 && combo.comboDisplayMode == ComboDisplayMode::ShowAfterComboExecution &&
        Korvo::config->selectedLanguage) {
        Korvo::FireAlert(Korvo::config->selectedLanguage->combo, opInfo);
    }
    currentHit = nullptr;
    currentSubState = SubStates::Resting;
    blockStunned = false;
    stunTime = Fix64::Zero;
    comboHits = airJuggleHits = consecutiveCrumple = 0;
    comboDamage = comboHitDamage = Fix64::Zero;
    hitReception.CheckBlocking(false);
    standUpOverride = StandUpOptions::None;
    myPhysicsScript->ResetWeight();
    myPhysicsScript->isWallBouncing = false;
    myPhysicsScript->wallBounceTimes = 0;
    myPhysicsScript->overrideStunAnimation = nullptr;
    myPhysicsScript->overrideAirAnimation = false;
    // An airborne fighter is marked as recovering and keeps its jump state; only a grounded one
    // goes back to Stand.
    if (!myPhysicsScript->IsGrounded()) {
        isAirRecovering = true;
    }
    if (myPhysicsScript->IsGrounded()) {
        currentState = PossibleStates::Stand;
    }
    // Comes last because translation refuses to move a stunned fighter. With the stun flags
    // cleared, this frame's inputs already take effect.
    translateInputs(previousInputs, currentInputs);
}

// resetLife forces a refill even when the round options would keep life as it is. Combat state is
// cleared in either case.
void ControlsScript::ResetData(bool resetLife) {
    if (!_started) {
        return;
    }
    const RoundOptions& rounds = AuthoredRecord(Korvo::config->roundOptions);
    // With resetPositions the fighter returns to its start and is forced to the ground. Otherwise
    // it stays where it is, and one lying down plays standUp; that test needs currentState before
    // it is set to Stand below.
    if (rounds.resetPositions) {
        worldTransform.position().x = playerNum == 1 ? rounds._p1XPosition : rounds._p2XPosition;
        worldTransform.position().y = Fix64::FromRaw(38654705); // 0.009, as at the start
        myMoveSetScript->PlayBasicMove(*myMoveSetScript->GetBasicMoves().idle);
        myPhysicsScript->ForceGrounded();
    } else if (currentState == PossibleStates::Down && myPhysicsScript->IsGrounded()) {
        myMoveSetScript->PlayBasicMove(*myMoveSetScript->GetBasicMoves().standUp);
    }
    if (resetLife || rounds.resetLifePoints) {
        const Fix64 life(myInfo->lifePoints);
        if (Korvo::gameMode == GameMode::TrainingRoom || Korvo::gameMode == GameMode::ChallengeMode) {
            const TrainingModeOptions& training = AuthoredRecord(Korvo::config->trainingModeOptions);
            const Fix64 percent = playerNum == 1 ? training._p1StartingLife : training._p2StartingLife;
            // The starting life is a percentage: 1000 life points at 50 percent give 500.
            myInfo->currentLifePoints = life * percent / Fix64(100);
        } else {
            myInfo->currentLifePoints = life;
        }
    }
    blockStunned = false;
    stunTime = Fix64::Zero;
    comboHits = airJuggleHits = 0;
    comboDamage = comboHitDamage = Fix64::Zero;
    hitReception.CheckBlocking(false);
    isDead = false;
    myPhysicsScript->isTakingOff = false;
    myPhysicsScript->isLanding = false;
    myPhysicsScript->ResetWeight();
    currentState = PossibleStates::Stand;
    currentSubState = SubStates::Resting;
    // Runs last so that the host objects are synced with the finished position and state.
    SyncHostObjects();
}

} // namespace Korvo3D
