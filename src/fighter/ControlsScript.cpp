// The fighter controller: set-up, the per-frame update and the interfaces its components see.
// Input translation is in ControlsScriptInput.cpp, facing and rounds in ControlsScriptRound.cpp.

#include "fighter/ControlsScript.h"

#include "animation/ClipListAnimation.h"
#include "definitions/CameraMovement.h"
#include "definitions/CharacterInfo.h"
#include "definitions/GlobalInfo.h"
#include "definitions/MoveInfo.h"
#include "definitions/MoveSetData.h"
#include "definitions/ParticleInfo.h"
#include "definitions/PhysicsData.h"
#include "engine/core/FluxCapacitor.h"
#include "engine/core/Korvo.h"
#include "fighter/AnimatorControl.h"
#include "fighter/AuthoredRecord.h"
#include "fighter/CameraScript.h"
#include "fighter/FighterState.h"
#include "fighter/HitBoxesScript.h"
#include "fighter/HitDetection.h"
#include "fighter/LegacyControl.h"
#include "fighter/MovePlayback.h"
#include "fighter/MoveSetScript.h"
#include "fighter/PhysicsScript.h"
#include "fighter/RegionBounds.h"
#include "host/Log.h"
#include "host/Scene.h"
#include "host/SceneObject.h"

#include <algorithm>

namespace Korvo3D {

using FPLibrary::Fix64;
using FPLibrary::FPQuaternion;
using FPLibrary::FPVector;

namespace {

// Fighters stand this far above the ground at the start, so the first step lands them.
constexpr Fix64 kStartHeight = Fix64::FromRaw(38654705); // 0.009

// The training room and the challenge mode share the life and gauge refills. The starting
// percentages in TakeSides test for the training room alone, so a challenge begins with full life.
bool InTraining() {
    return Korvo::gameMode == GameMode::TrainingRoom || Korvo::gameMode == GameMode::ChallengeMode;
}

// Turns an authored percentage into a factor: 50 becomes 0.5, so a character with 1000 life points
// starts training with 500.
Fix64 Percent(Fix64 authored) {
    return authored / Fix64(100);
}

} // namespace

ControlsScript::ControlsScript() = default;
ControlsScript::~ControlsScript() = default;

// ---- Set-up ----

void ControlsScript::Start() {
    inputHeldDown.fill(Fix64::Zero);
    worldTransform = FPLibrary::FPTransform();
    // The order matters: BuildModel reads the character that TakeSides has checked for, and the
    // short circuit skips it when there is none. After either failure _started stays false, which
    // is what the guards in the per-frame and rollback methods test.
    if (!TakeSides() || !BuildModel()) {
        return;
    }
    Korvo::simulated.lockMovements = !AuthoredRecord(Korvo::config->roundOptions).allowMovementStart;
    // Set once every component exists and before the hub is told, so whatever reacts to the call
    // already finds a started fighter.
    _started = true;
    Korvo::OnFighterStarted(playerNum);
}

// Settles what depends on the side: number, facing, start position, life and, in the training
// room, the gauge. Returns false when the fighter has no character, before anything reads through
// myInfo.
bool ControlsScript::TakeSides() {
    const RoundOptions& rounds = AuthoredRecord(Korvo::config->roundOptions);
    // The side comes from the scene object's name. Any name other than "Player1" makes the fighter
    // player 2, so renaming the object changes sides.
    const bool first = sceneObject().name() == "Player1";
    playerNum = first ? 1 : 2;
    // A mirror of -1 faces towards positive x and 1 towards negative x. That is why forward
    // offsets and forces elsewhere in this class are multiplied by -mirror.
    mirror = first ? -1 : 1;
    worldTransform.position() = FPVector(first ? rounds._p1XPosition : rounds._p2XPosition, kStartHeight, Fix64::Zero);
    opInfo = Korvo::GetPlayer(first ? 2 : 1);
    if (myInfo == nullptr) {
        // The rest of the set-up would read the character: the fighter stays inert instead.
        Log::Error(std::string(first ? "Player 1" : "Player 2") +
                   " character not found! Make sure you have set the characters correctly in the Editor");
        return false;
    }
    const TrainingModeOptions& training = AuthoredRecord(Korvo::config->trainingModeOptions);
    const Fix64 life(myInfo->lifePoints);
    // The gauge is written in this branch alone; in the other modes it keeps the value it already
    // has.
    if (Korvo::gameMode == GameMode::TrainingRoom) {
        currentLifePoints = life * Percent(first ? training._p1StartingLife : training._p2StartingLife);
        currentGaugePoints =
            Fix64(myInfo->maxGaugePoints) * Percent(first ? training._p1StartingGauge : training._p2StartingGauge);
    } else {
        currentLifePoints = life;
    }
    return true;
}

// Creates the model under the fighter's object and wires the components in order of dependence:
// clip player, hit boxes, move set, physics, hit reception, playback. Each is handed the ones
// built before it, so moving a step up would pass on a pointer that is not set yet. Returns false,
// with the reason logged, when there is no model.
bool ControlsScript::BuildModel() {
    Scene& scene = *Scene::Current();
    // The storage mode picks which of two fields names the template, and the error message below
    // names that same field so the author of the content knows where to look.
    const bool legacyStorage = myInfo->characterTemplateStorage == StorageMode::Legacy;
    const ResourceRef templatePath =
        legacyStorage ? myInfo->characterTemplate : ResourceRef{myInfo->templateResourcePath};
    // An empty path never reaches the scene; it becomes a failed result, so both failures go
    // through the one check below.
    const auto model = templatePath.empty() ? LoadResult<SceneObject*>{nullptr, "no template"}
                                            : scene.Instantiate(templatePath, &sceneObject());
    if (!model || model.value == nullptr) {
        const std::string where =
            ContentFileOf(*myInfo) + (legacyStorage ? ": /characterTemplate: " : ": /templateResourcePath: ");
        Log::Error(where + (templatePath.empty() ? "missing; the fighter's model template is named here"
                                                 : "the model template \"" + templatePath.path + "\" is not found"));
        return false;
    }
    character = model.value;
    localTransform = FPLibrary::FPTransform();
    localTransform.rotation() = myInfo->initialRotation;
    // The model's authored turn about the vertical axis is kept apart from localTransform, whose
    // rotation can change during the match.
    standardYRotation = myInfo->initialRotation.eulerAngles().y;

    // Filled from the authored moves only when empty, so a list that was put there earlier is
    // kept.
    if (myInfo->loadedMoves.empty()) {
        myInfo->loadedMoves = myInfo->moves;
    }
    if (myInfo->animationType == AnimationType::Legacy) {
        // The clip list has to be on the model before LegacyControl wakes up there; a model that
        // brings its own keeps it.
        if (character->GetComponent<ClipListAnimation>() == nullptr) {
            character->AddComponent<ClipListAnimation>();
        }
        legacyControl = &character->AddComponent<LegacyControl>();
        legacyControl->overrideAnimatorUpdate = true;
        legacyControl->Awake();
        // From here on the class works through clipPlayer and needs no further test of the
        // animation type. The typed pointer for the other kind stays null.
        clipPlayer = legacyControl;
    } else {
        animatorControl = &character->AddComponent<AnimatorControl>();
        animatorControl->overrideAnimatorUpdate = true;
        animatorControl->Awake();
        clipPlayer = animatorControl;
    }
    // A model may carry its own hit boxes, which are then used; otherwise an empty component is
    // added so that myHitBoxesScript is set for every started fighter.
    myHitBoxesScript = character->GetComponent<HitBoxesScript>();
    if (myHitBoxesScript == nullptr) {
        myHitBoxesScript = &character->AddComponent<HitBoxesScript>();
    }
    // The fighter owns the move set through _moveSet, and myMoveSetScript is a plain view of it.
    // The hit boxes are linked before the first stance is chosen, and the clip player starts after
    // that.
    _moveSet = std::make_unique<MoveSetScript>(*this, clipPlayer);
    myMoveSetScript = _moveSet.get();
    myMoveSetScript->hitBoxesScript = myHitBoxesScript;
    myMoveSetScript->ChangeMoveStances(CombatStances::Stance1);
    clipPlayer->Start();
    // Physics sits on the fighter's own object, not on the model, and a pointer that was set
    // beforehand is respected.
    if (myPhysicsScript == nullptr) {
        myPhysicsScript = sceneObject().GetComponent<PhysicsScript>();
    }
    if (myPhysicsScript == nullptr) {
        myPhysicsScript = &sceneObject().AddComponent<PhysicsScript>();
    }
    myPhysicsScript->Initialize(*myInfo, *this, *myMoveSetScript);
    myHitBoxesScript->Start(*this, nullptr);
    // The bounds are owned here while the hit boxes keep a bare pointer to them, so _bounds must
    // not be replaced without setting characterRenderer again.
    _bounds = std::make_unique<RegionBounds>(*myHitBoxesScript);
    myHitBoxesScript->characterRenderer = _bounds.get();
    hitReception.Initialize(*this, *this, *myPhysicsScript, *myMoveSetScript);
    _playback = std::make_unique<MovePlayback>(*this, *myMoveSetScript);
    // Gives the scene objects the starting placement, so they do not wait for the first simulated
    // frame.
    SyncHostObjects();
    return true;
}

// Runs from DoFixedUpdate until it succeeds, because the opponent may start later than this
// fighter. The other pointers are copied only from a started opponent, whose components are known
// to exist.
void ControlsScript::LinkOpponent() {
    opControlsScript = Korvo::GetControlsScript(playerNum == 1 ? 2 : 1);
    if (opControlsScript == nullptr || !opControlsScript->_started) {
        // Put back to null so that methods testing opControlsScript, such as OpMirror and
        // OpponentAlive, treat a fighter that has not started as no opponent.
        opControlsScript = nullptr;
        return;
    }
    opponent = &opControlsScript->sceneObject();
    opPhysicsScript = opControlsScript->myPhysicsScript;
    opHitBoxesScript = opControlsScript->myHitBoxesScript;
    opInfo = opControlsScript->myInfo;
    _linked = true;
    FirstFrame();
}

void ControlsScript::FirstFrame() {
    myMoveSetScript->PlayBasicMove(*myMoveSetScript->GetBasicMoves().idle);
    // Only player 2 is turned here, with the mirroring forced; player 1 keeps the facing it was
    // built with.
    if (playerNum == 2) {
        testCharacterRotation(Fix64(100), true);
    }
}

// ---- The frame ----

void ControlsScript::StepAnimationControls() {
    if (!_started) {
        return;
    }
    // Kept apart from DoFixedUpdate so that the clip has already advanced when that method reads
    // the current clip frame for the hit boxes.
    if (clipPlayer != nullptr) {
        clipPlayer->DoFixedUpdate();
    }
}

// One simulated frame, whose order is part of the result. Hit boxes are placed first, the running
// move is resolved, input may change it, bodies are separated, and then the move is read, stun
// runs down and forces are applied. Both peers of a rollback must run the same steps in the same
// order to reach the same state.
void ControlsScript::DoFixedUpdate(const InputEventsMap& previousInputs, const InputEventsMap& currentInputs) {
    if (!_started) {
        return;
    }
    // Until the opponent is linked the frame does nothing, since later steps use opControlsScript
    // without a test. The frame in which the link succeeds carries on as a full one.
    if (!_linked) {
        LinkOpponent();
        if (!_linked) {
            return;
        }
    }
    TrainingRefills();
    // Must come before the steps that use the boxes, such as SeparateBodies, or they would work
    // with the pose of the frame before.
    myHitBoxesScript->UpdateMap(myMoveSetScript->GetCurrentClipFrame(myHitBoxesScript->bakeSpeed));
    _playback->resolveMove();
    translateInputs(previousInputs, currentInputs);
    validateRotation();
    DrainGauge();
    FireButtons(currentInputs);
    FollowRootMotion();
    ReturnToIdle(currentInputs);
    IdleVariants();
    const Fix64 maxDistance = AuthoredRecord(Korvo::config->cameraOptions)._maxDistance;
    const Fix64 distance = FPVector::Distance(worldTransform.position(), opControlsScript->worldTransform.position());
    // The distance as a share of the camera's maximum, from 0 to 1: 5 of 10 gives 0.5, and 15 of
    // 10 is held at 1. A maximum of zero gives 0 instead of a division by zero. It is measured
    // before the bodies are pushed apart.
    normalizedDistance =
        maxDistance > Fix64::Zero ? std::clamp(distance / maxDistance, Fix64::Zero, Fix64::One) : Fix64::Zero;
    SeparateBodies();
    Shakes();
    if (potentialParry > Fix64::Zero) {
        potentialParry = std::max(potentialParry - Korvo::_fixedDeltaTime, Fix64::Zero);
    }
    // Asked again here rather than remembered from above, because resolving the move or
    // translating input may have ended or replaced it.
    if (_playback->CurrentMove() != nullptr) {
        _playback->ReadMove();
    }
    // Stun stands still while physics is frozen, so a hit pause does not eat into it. A dead
    // fighter is not released from stun here.
    if ((currentSubState == SubStates::Stunned || blockStunned) && stunTime > Fix64::Zero && !PhysicsFrozen() &&
        !isDead) {
        if (hitReception.ApplyStun()) {
            ReleaseStun(previousInputs, currentInputs);
        }
    }
    myPhysicsScript->ApplyForces(CurrentMove());
    PlayIntro();
    // Last, so that the scene objects show the position after root motion, separation and forces.
    SyncHostObjects();
}

// Refill mode restores the value after a delay, Infinite mode on the next frame that finds it
// below the maximum.
void ControlsScript::TrainingRefills() {
    if (!InTraining()) {
        return;
    }
    const TrainingModeOptions& training = AuthoredRecord(Korvo::config->trainingModeOptions);
    const LifeBarTrainingMode lifeMode = playerNum == 1 ? training.p1Life : training.p2Life;
    const LifeBarTrainingMode gaugeMode = playerNum == 1 ? training.p1Gauge : training.p2Gauge;
    const Fix64 refillTime = training._refillTime;
    const Action refillLife = Action::Of<&ControlsScript::RefillLife>(this);
    const Action refillGauge = hitReception.RefillGaugeAction();
    // The pending action is looked up by method and object, so at most one refill is queued here
    // at a time. Without the test each frame would queue another.
    if (lifeMode == LifeBarTrainingMode::Refill && !Korvo::FindDelaySynchronizedAction(refillLife)) {
        Korvo::DelaySynchronizedAction(refillLife, refillTime);
    }
    if (gaugeMode == LifeBarTrainingMode::Refill && !Korvo::FindDelaySynchronizedAction(refillGauge)) {
        Korvo::DelaySynchronizedAction(refillGauge, refillTime);
    }
    if (gaugeMode == LifeBarTrainingMode::Infinite && currentGaugePoints < Fix64(myInfo->maxGaugePoints)) {
        RefillGauge();
    }
    if (lifeMode == LifeBarTrainingMode::Infinite && currentLifePoints < Fix64(myInfo->lifePoints)) {
        RefillLife();
    }
}

void ControlsScript::RefillLife() {
    currentLifePoints = Fix64(myInfo->lifePoints);
    Korvo::SetLifePoints(currentLifePoints, myInfo);
}

void ControlsScript::RefillGauge() {
    hitReception.RefillGauge();
}

// gaugeDPS is a percentage of the full gauge per second, and currentDrained counts in the same
// percentage. With a maximum of 1000, a gaugeDPS of 20 and 60 frames a second, each frame takes
// about 3.33 points and counts 0.33 percent, so a totalDrain of 50 ends after about 150 frames.
void ControlsScript::DrainGauge() {
    if (gaugeDPS == Fix64::Zero) {
        return;
    }
    const Fix64 fps(Korvo::fps);
    currentGaugePoints -= Fix64(myInfo->maxGaugePoints) * (gaugeDPS / Fix64(100)) / fps;
    currentDrained += gaugeDPS / fps;
    if (totalDrain != Fix64::Zero && (currentGaugePoints <= Fix64::Zero || currentDrained >= totalDrain)) {
        ResetDrainStatus(false);
    }
}

// Ends a drain by going to the stance and move stored for that moment, then clearing the drain
// values. It can be called with no drain running, in which case the stance still changes.
void ControlsScript::ResetDrainStatus(bool clearGauge) {
    if (!_started) {
        return;
    }
    // Read before gaugeDPS is cleared below. The last step of a drain can take the gauge under
    // zero, and this flag lets that be brought back to zero.
    const bool draining = gaugeDPS != Fix64::Zero;
    myMoveSetScript->ChangeMoveStances(DCStance);
    if (DCMove != nullptr) {
        CastMove(DCMove, true);
    }
    inhibitGainWhileDraining = false;
    if ((draining && currentGaugePoints < Fix64::Zero) || clearGauge) {
        currentGaugePoints = Fix64::Zero;
    }
    gaugeDPS = currentDrained = totalDrain = Fix64::Zero;
    // Cleared after the cast above has used it, so a later reset does not cast the same move
    // again.
    DCMove = nullptr;
}

void ControlsScript::FireButtons(const InputEventsMap& currentInputs) {
    // A button counts as freshly pressed while it has been held for no more than two frames, about
    // 0.033 seconds at 60 frames a second. Longer holds raise no event.
    const Fix64 limit = Fix64(2) / Fix64(Korvo::fps);
    const auto& bindings = playerNum == 1 ? Korvo::config->player1_Inputs : Korvo::config->player2_Inputs;
    _pressedBindings.clear();
    for (const auto& binding : bindings) {
        // An empty binding or one with no events this frame yields null and is skipped.
        const InputEvents* events = binding ? currentInputs.Find(binding.get()) : nullptr;
        if (events != nullptr && binding->inputType == InputType::Button && events->button &&
            InputHeldDown(binding->engineRelatedButton) <= limit) {
            Korvo::FireButton(binding->engineRelatedButton, myInfo);
            _pressedBindings.push_back(binding);
        }
    }
    Korvo::CastInput(_pressedBindings, playerNum);
}

// Moves the fighter by the clip's own travel when the fighter or its current move asks for it.
// Only x and y are taken; depth is left alone.
void ControlsScript::FollowRootMotion() {
    const PlayingMove* move = _playback->CurrentMove();
    if (applyRootMotion || (move != nullptr && move->Info().applyRootMotion)) {
        FPVector delta = myHitBoxesScript->GetDeltaPosition() * Korvo::simulated.timeScale;
        // A paused or slowed clip moves the fighter in proportion: at speed 0 it stays put, at 0.5
        // it covers half the distance.
        if (myMoveSetScript->state.animationPaused) {
            delta *= myMoveSetScript->GetAnimationSpeed();
        }
        worldTransform.position().x += delta.x;
        worldTransform.position().y += delta.y;
    } else {
        // Puts the model back on the fighter's origin, which also removes the sideways offset that
        // Shakes left in the frame before.
        localTransform.position() = FPVector::zero;
    }
}

void ControlsScript::ReturnToIdle(const InputEventsMap& currentInputs) {
    const BasicMoves& basics = myMoveSetScript->GetBasicMoves();
    const bool crouching = currentState == PossibleStates::Crouch;
    // Idle is started only when nothing else has a claim on the fighter. The test for idle already
    // playing keeps the clip from restarting every frame, and the stun test leaves the way out of
    // stun to ReleaseStun.
    if (PhysicsFrozen() || isDead || currentSubState == SubStates::Stunned || !introPlayed ||
        !myPhysicsScript->IsGrounded() || myPhysicsScript->IsMoving() || _playback->CurrentMove() != nullptr ||
        myMoveSetScript->IsBasicMovePlaying(*basics.idle) || myMoveSetScript->IsAnimationPlaying("fallStraight") ||
        !isAxisRested(currentInputs) || myPhysicsScript->isTakingOff || myPhysicsScript->isLanding || blockStunned ||
        crouching || isBlocking) {
        return;
    }
    myMoveSetScript->PlayBasicMove(*basics.idle);
    currentState = PossibleStates::Stand;
    currentSubState = SubStates::Resting;
    const BlockOptions& block = AuthoredRecord(Korvo::config->blockOptions);
    // With automatic blocking, a fighter that comes back to rest is ready to block again without
    // any input.
    if (block.blockType == BlockType::AutoBlock && basics.blockEnabled) {
        potentialBlock = true;
    }
}

// Plays a variant of the idle clip after the fighter has rested for the authored interval. Locked
// controls or a freeze set the timer back to zero, so the wait starts over afterwards.
void ControlsScript::IdleVariants() {
    const BasicMoveInfo& idle = *myMoveSetScript->GetBasicMoves().idle;
    if (!myMoveSetScript->IsBasicMovePlaying(idle) || Korvo::simulated.lockInputs || Korvo::simulated.lockMovements ||
        PhysicsFrozen()) {
        afkTimer = Fix64::Zero;
        return;
    }
    afkTimer += Korvo::_fixedDeltaTime;
    if (afkTimer < idle._restingClipInterval) {
        return;
    }
    afkTimer = Fix64::Zero;
    // The number comes from the simulation's generator and is drawn even if the clip turns out to
    // be missing. A 3 asks for "idle_3"; when the character lacks it, plain idle goes on and the
    // wait begins again.
    const int n = FPLibrary::FPRandom::Range(2, 6);
    const std::string clip = "idle_" + std::to_string(n);
    if (myMoveSetScript->AnimationExists(clip)) {
        myMoveSetScript->PlayBasicMove(idle, clip);
    }
}

// Each fighter runs this in its own update and mainly moves itself. Either one can switch the
// separation off for both.
void ControlsScript::SeparateBodies() {
    if (ignoreCollisionMass || opControlsScript->ignoreCollisionMass) {
        return;
    }
    FPVector& me = worldTransform.position();
    FPVector& op = opControlsScript->worldTransform.position();
    const Fix64 rightBoundary = Korvo::config->selectedStage ? Korvo::config->selectedStage->_rightBoundary : Fix64();
    // Equal positions count as standing on the right, so there is a direction to push even when
    // the fighters coincide.
    const Fix64 away = me.x >= op.x ? Fix64::One : -Fix64::One;
    const auto push = [&](Fix64 amount, Fix64 factor) {
        me.x += factor * amount * away;
        // An opponent exactly on the right boundary also gives way by a fifth of the amount.
        if (op.x == rightBoundary) {
            op.x -= Fix64::FromRaw(858993459) * amount; // 0.2
        }
    };
    const Fix64 overlap = myHitBoxesScript->TestCollision(me, op, opHitBoxesScript->hitBoxes);
    if (overlap > Fix64::Zero) {
        push(overlap, Fix64::FromRaw(429496729)); // 0.1
    }
    // Both positions are references, so this distance already includes the push above. With a mass
    // of 2 and a distance of 1.4 the gap is 0.6, and this fighter moves 0.3 away.
    const Fix64 gap = AuthoredRecord(myInfo->physics)._groundCollisionMass - FPVector::Distance(me, op);
    if (gap > Fix64::Zero) {
        push(gap, Fix64::Half);
    }
}

void ControlsScript::Shakes() {
    const Fix64 dt = Korvo::_fixedDeltaTime;
    // The density is both the time left in seconds and the strength, so the shake fades as it runs
    // out.
    if (shakeDensity > Fix64::Zero) {
        shakeDensity -= dt;
        if (PhysicsFrozen() && shakeCharacter && myHitBoxesScript->isHit) {
            // With 0.5 left the range is 0.05: a draw of 0.75 shifts the model by 0.025, and a
            // draw of 0.5 not at all. Only the model moves; the fighter's simulated position is
            // untouched.
            const Fix64 range = Fix64::FromRaw(429496729) * shakeDensity; // 0.1
            localTransform.position().x = FPLibrary::FPRandom::instance().NextFP() * Fix64(2) * range - range;
        }
        if (shakeDensity < Fix64::Zero) {
            shakeDensity = Fix64::Zero;
            shakeCharacter = false;
        }
    }
    // Runs down three times as fast as the character's shake: a density of 0.9 is gone in about
    // 0.3 seconds.
    if (shakeCameraDensity > Fix64::Zero) {
        // The camera nudge itself is presentation and belongs to the camera.
        shakeCameraDensity -= Fix64(3) * dt;
        if (shakeCameraDensity < Fix64::Zero) {
            shakeCameraDensity = Fix64::Zero;
            shakeCamera = false;
        }
    }
}

// Player 1 goes first and player 2 waits until that intro has been marked as played. While the
// intro runs it is the current move, which keeps it from being cast again.
void ControlsScript::PlayIntro() {
    if (introPlayed || _playback->CurrentMove() != nullptr) {
        return;
    }
    if (playerNum == 2 && (opControlsScript == nullptr || !opControlsScript->introPlayed)) {
        return;
    }
    const PlayingMove* intro = myMoveSetScript->GetIntro();
    // A character without an intro counts as having played it, and the hub is told at once so the
    // round does not wait for it.
    if (intro == nullptr) {
        introPlayed = true;
        Korvo::CastNewRound();
        return;
    }
    KillCurrentMove();
    // The last argument grounds the fighter, which begins slightly above the floor.
    CastMove(intro->move, true, true);
}

// Copies one way, from the fixed-point transforms to the scene. A position set directly on these
// objects is lost at the next call.
void ControlsScript::SyncHostObjects() {
    sceneObject().position = worldTransform.position().ToVector();
    if (character != nullptr) {
        character->position = localTransform.position().ToVector();
        character->rotation = localTransform.rotation().ToQuaternion();
    }
}

// ---- Moves ----

void ControlsScript::CastMove(const MoveInfo* move, bool overrideCurrentMove, bool forceGrounded, bool castWarning) {
    if (move == nullptr || !_started) {
        return;
    }
    // The playback decides what becomes of the move; grounding follows whatever it decides.
    _playback->CastMove(move, overrideCurrentMove, castWarning);
    if (forceGrounded) {
        myPhysicsScript->ForceGrounded();
    }
}

const PlayingMove* ControlsScript::GetCurrentMove() const {
    // The playback is made at the end of the set-up, so before that, or after a failed set-up,
    // there is no move to give.
    return _playback ? _playback->CurrentMove() : nullptr;
}

const PlayingMove* ControlsScript::GetStoredMove() const {
    return _playback ? _playback->StoredMove() : nullptr;
}

const MoveInfo* ControlsScript::CurrentMove() const {
    const PlayingMove* move = GetCurrentMove();
    return move != nullptr ? move->move : nullptr;
}

bool ControlsScript::IsHitAnimationOverridden() const {
    const PlayingMove* move = GetCurrentMove();
    return move != nullptr && move->hitAnimationOverride;
}

MoveInfo* ControlsScript::CurrentMove() {
    // Hit reception reads the defender's definition; it never changes it.
    return const_cast<MoveInfo*>(static_cast<const ControlsScript*>(this)->CurrentMove());
}

void ControlsScript::ClearStoredMove() {
    if (_playback) {
        _playback->state.storedMove.reset();
    }
}

void ControlsScript::KillCurrentMove() {
    if (_playback) {
        _playback->KillCurrentMove();
    }
}

void ControlsScript::SetMoveToOutro() {
    if (!_started) {
        return;
    }
    const PlayingMove* outro = myMoveSetScript->GetOutro();
    std::optional<PlayingMove> copy;
    if (outro != nullptr) {
        // Works on a copy wound back to its first frame, so the move set's own outro is not
        // changed by playing it. With no outro an empty value is set, and outroPlayed still
        // becomes true.
        copy = *outro;
        copy->currentFrame = 0;
        copy->currentTick = Fix64::Zero;
    }
    _playback->SetMove(copy);
    outroPlayed = true;
}

void ControlsScript::CheckHits() {
    if (PlayingMove* move = CurrentPlayingMove()) {
        HitDetection(*this).CheckHits(*move);
    }
}

PlayingMove* ControlsScript::CurrentPlayingMove() {
    return _playback ? _playback->CurrentMove() : nullptr;
}

void ControlsScript::StartCameraMovement(const CameraMovement& movement) {
    CameraScript* camera = Korvo::cameraScript;
    if (camera == nullptr) {
        return;
    }
    const std::string& owner = sceneObject().name();
    // Only this type of shot is placed here. The camera is taken for the other types too, under
    // the fighter's object name, which OwnsCamera compares later.
    if (movement.cinematicType == CinematicType::CameraEditor) {
        // The shot is authored from the fighter's side: its x is the way the fighter faces.
        const FPVector& offset = movement._position;
        const FPVector target = worldTransform.position() + FPVector(offset.x * Fix64(-mirror), offset.y, offset.z);
        camera->MoveCameraToLocation(target, movement._rotation, movement._fieldOfView, movement._camSpeed, owner);
    }
    camera->TakeForCinematic(movement, owner);
}

void ControlsScript::ToggleHeadLook(bool on) {
    // For a character without an enabled head look, the flag is left as it is in both directions.
    if (myInfo != nullptr && myInfo->headLook != nullptr && myInfo->headLook->enabled) {
        headLookOn = on;
    }
}

bool ControlsScript::OwnsCamera() const {
    return Korvo::cameraScript != nullptr && _started && Korvo::cameraScript->GetCameraOwner() == sceneObject().name();
}

void ControlsScript::ReleaseCam() {
    if (Korvo::cameraScript != nullptr) {
        Korvo::cameraScript->ReleaseCam();
    }
}

// ---- Interfaces ----

const FPLibrary::FPTransform* ControlsScript::OpWorldTransform() const {
    return opControlsScript != nullptr ? &opControlsScript->worldTransform : nullptr;
}

bool ControlsScript::UsesAnimationMaps() const {
    return myInfo != nullptr && myInfo->useAnimationMaps;
}

std::string_view ControlsScript::CurrentClipName() const {
    return myMoveSetScript != nullptr ? myMoveSetScript->GetCurrentClipName() : std::string_view{};
}

Vector3 ControlsScript::AnimationDeltaPosition() const {
    return clipPlayer != nullptr ? clipPlayer->RootMotionDelta() : Vector3{};
}

std::span<MoveInfo* const> ControlsScript::AttackMoves() const {
    return myMoveSetScript != nullptr ? std::span<MoveInfo* const>(myMoveSetScript->attackMoves)
                                      : std::span<MoveInfo* const>{};
}

HitReceptionState& ControlsScript::OpHitState() {
    // Needs a linked opponent, as a reference cannot stand for none.
    return *opControlsScript;
}

int ControlsScript::OpMirror() const {
    // With no opponent linked, one facing this fighter is assumed.
    return opControlsScript != nullptr ? opControlsScript->mirror : -mirror;
}

bool ControlsScript::MatchesConditions(const PlayerConditions& conditions) {
    return MoveSetScript::ValidadeBasicMove(conditions, *this) && MoveSetScript::ValidateMoveStances(conditions, *this);
}

void ControlsScript::ClearLastButtonSequence() {
    myMoveSetScript->ClearLastButtonSequence();
}

void ControlsScript::SetHit(bool isHit) {
    myHitBoxesScript->isHit = isHit;
}

void ControlsScript::ResetHit() {
    myHitBoxesScript->ResetHit();
}

void ControlsScript::HideHitBoxes() {
    myHitBoxesScript->HideHitBoxes(true);
}

// Freezing physics also holds the stun timer and the return to idle, as both test PhysicsFrozen.
void ControlsScript::HitPause(Fix64 speed) {
    myPhysicsScript->freeze = true;
    PausePlayAnimation(true, speed);
}

void ControlsScript::HitUnpause() {
    // A cinematic that froze the fight keeps it frozen until it gives the camera back.
    if (Korvo::cameraScript != nullptr && Korvo::cameraScript->cinematicFreeze) {
        return;
    }
    myPhysicsScript->freeze = false;
    PausePlayAnimation(false);
}

void ControlsScript::PausePlayAnimation(bool pause, Fix64 speed) {
    if (pause) {
        // Negative speeds become 0. Any speed below 1 marks the animation as paused, so 0.3 is a
        // pause that still creeps, while 1 or more only sets the speed.
        speed = std::max(speed, Fix64::Zero);
        if (speed < Fix64::One) {
            myMoveSetScript->state.animationPaused = true;
        }
        myMoveSetScript->SetAnimationSpeed(speed);
        return;
    }
    myMoveSetScript->state.animationPaused = false;
    if (clipPlayer != nullptr) {
        // Resuming goes back to the clip player's own speed; the speed argument is not used on
        // this path.
        clipPlayer->RestoreSpeed();
    }
}

void ControlsScript::SpawnHitEffect(const HitTypeOptions& effects, const FPVector& position) {
    if (effects.hitParticle.empty()) {
        return;
    }
    const std::optional<std::int64_t> lifetime =
        effects._killTime > Fix64::Zero ? std::optional<std::int64_t>(Korvo::SecondsToSteps(effects._killTime))
                                        : std::nullopt;
    Korvo::SpawnSceneObject(effects.hitParticle, position.ToVector(), Quaternion{}, lifetime);
}

void ControlsScript::PlaySound(const ResourceRef& sound) {
    Korvo::PlaySound(sound);
}

bool ControlsScript::OpponentAlive() const {
    return opControlsScript != nullptr && !opControlsScript->isDead;
}

bool ControlsScript::IsTakingOff() const {
    return myPhysicsScript != nullptr && myPhysicsScript->isTakingOff;
}

Fix64 ControlsScript::InputHeldDown(ButtonPress button) const {
    const int index = static_cast<int>(button);
    // A value outside the array, such as kButtonCount itself, reads as not held instead of
    // reaching past the end.
    return index >= 0 && index < kButtonCount ? inputHeldDown[static_cast<std::size_t>(index)] : Fix64::Zero;
}

bool ControlsScript::PhysicsFrozen() const {
    return myPhysicsScript != nullptr && myPhysicsScript->freeze;
}

Fix64 ControlsScript::AnimationSpeed() const {
    return myMoveSetScript != nullptr ? myMoveSetScript->GetAnimationSpeed() : Fix64::One;
}

void ControlsScript::CastNewRound() {
    Korvo::CastNewRound();
}

void ControlsScript::ApplyForce(const AppliedForce& force) {
    // The resets come first, or they would wipe out the force added next.
    myPhysicsScript->ResetForces(force.resetPreviousHorizontal, force.resetPreviousVertical);
    myPhysicsScript->AddForce(FPVector(force._force.x, force._force.y, Fix64::Zero), -mirror);
}

void ControlsScript::PlaySounds(const SoundEffect& sound) {
    Korvo::PlaySound(std::span<const ResourceRef>(sound.sounds));
}

SceneObject* ControlsScript::SpawnAtBodyPart(const ParticleInfo& particle, const Quaternion& rotation) {
    FPVector position = myHitBoxesScript->GetPosition(particle.bodyPart);
    const FPVector& offset = particle._positionOffSet;
    // The offset is authored facing forward: with the body part at x 3 and an offset of 0.5,
    // player 1's starting side gives 3.5 and the opposite facing 2.5.
    position += FPVector(offset.x * Fix64(-mirror), offset.y, offset.z);
    return Korvo::SpawnSceneObject(particle.template_, position.ToVector(), rotation,
                                   Korvo::LifetimeFrames(particle._duration));
}

void ControlsScript::SpawnParticles(const MoveParticleEffect& effect) {
    if (effect.particleEffect) {
        SpawnAtBodyPart(*effect.particleEffect, Quaternion{});
    }
    // Raised even when the effect has no particle to spawn. The hub takes it as non-const, hence
    // the cast.
    Korvo::FireParticleEffects(CurrentMove(), myInfo, const_cast<MoveParticleEffect*>(&effect));
}

void ControlsScript::SpawnParticle(const ParticleInfo& particle) {
    // Turned round on the right side, for effects drawn facing one way.
    const Quaternion rotation = particle.mirrorOn2PSide && mirror > 0 ? Quaternion{0, 1, 0, 0} : Quaternion{};
    SceneObject* spawned = SpawnAtBodyPart(particle, rotation);
    if (spawned == nullptr || !particle.stick || character == nullptr) {
        return;
    }
    // Stuck to the model, it moves with it from where it was spawned: its placement becomes
    // one relative to the model.
    const FPQuaternion toModel = FPQuaternion::Inverse(localTransform.rotation());
    // The model's place in the world is the fighter's position plus the model's own offset. A
    // model at x 3 without rotation and an effect at 3.5 give a relative x of 0.5.
    const FPVector model = worldTransform.position() + localTransform.position();
    const FPVector spawnedAt = FPVector::ToFPVector(spawned->position);
    // The parent is set before the two lines below, which write values relative to it.
    spawned->SetParent(character);
    spawned->position = (toModel * (spawnedAt - model)).ToVector();
    spawned->rotation = (toModel * FPQuaternion::ToFPQuaternion(rotation)).ToQuaternion();
}

void ControlsScript::ChangeBodyPartVisibility(const BodyPartVisibilityChange& change) {
    Korvo::FireBodyVisibilityChange(CurrentMove(), myInfo, const_cast<BodyPartVisibilityChange*>(&change), nullptr);
}

void ControlsScript::StartSlowMotion(const SlowMoEffect& effect) {
    // Worked out from the game speed and not from the current time scale, so a second effect
    // replaces the first instead of multiplying with it. At 50 percent and a game speed of 1 the
    // scale is 0.5.
    Korvo::simulated.timeScale = effect._percentage / Fix64(100) * Korvo::config->_gameSpeed;
    Korvo::DelaySynchronizedAction(Action::Of<&FluxCapacitor::ReturnTimeScale>(Korvo::fluxCapacitor.get()),
                                   effect._duration);
}

// ---- Rollback ----

void ControlsScript::SaveState(FighterState& into) const {
    // Copies just the state bases of the fighter. Pointers to components and to the opponent,
    // _started and _linked are not among what is saved here, so a state belongs to a fighter that
    // is already wired.
    into.controls = static_cast<const ControlsState&>(*this);
    into.reception = static_cast<const HitReceptionState&>(*this);
    // A fighter that did not start has no components to ask, so the rest of the record is left
    // untouched.
    if (!_started) {
        return;
    }
    into.playback = _playback->state;
    into.physics = myPhysicsScript->SaveState();
    into.moveSet = myMoveSetScript->state;
    myHitBoxesScript->SaveState(into.hitBoxes);
    if (clipPlayer != nullptr) {
        clipPlayer->SaveState(into.clips);
    }
    into.character = static_cast<const CharacterRunTime&>(*this);
}

// Mirrors SaveState: a value added to one must be added to the other, or it will survive a
// rollback unchanged.
void ControlsScript::LoadState(const FighterState& from) {
    static_cast<ControlsState&>(*this) = from.controls;
    static_cast<HitReceptionState&>(*this) = from.reception;
    if (!_started) {
        return;
    }
    // The stance's lists and clips are not part of the state: those of the saved stance come back,
    // and the state restored below decides what plays.
    myMoveSetScript->RestoreStance(from.moveSet.currentCombatStance);
    _playback->state = from.playback;
    myPhysicsScript->LoadState(from.physics);
    // Written after the stance has been restored, so that whatever the restoring changed in this
    // state gives way to the saved values.
    myMoveSetScript->state = from.moveSet;
    myHitBoxesScript->LoadState(from.hitBoxes);
    if (clipPlayer != nullptr) {
        clipPlayer->LoadState(from.clips);
    }
    static_cast<CharacterRunTime&>(*this) = from.character;
    // The box positions are worked out again from the restored clip frame, so this has to follow
    // the move set, the hit boxes and the clip player.
    myHitBoxesScript->UpdateMap(myMoveSetScript->GetCurrentClipFrame(myHitBoxesScript->bakeSpeed));
    SyncHostObjects();
}

} // namespace Korvo3D
