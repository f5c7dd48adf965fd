/*
 * Puts two fighters into a scene and steps their moves against each other without the full
 * controller. Each fighter implements the five interfaces its own components call back through, so
 * a request from playback, hit detection or physics lands in plain fields a test can read.
 * CheckHits passes the playing move to HitDetection, and the `opponent` pointers lead from one
 * side to the other. Both fighters must be linked before the first step. Configuration, timing and
 * the current scene are global Korvo and Scene state, so only one world can be in use at a time.
 */
#pragma once

// Two fighters that fight for real: each has physics, hit boxes, hit reception, a move set and
// move playback on a plain controller double, under a configuration with every record the hit
// pipeline reads. The left one stands at x -1 facing right, the right one at x 1; each has a
// body region (upper torso) and a right-hand region held at fixed offsets from its root.
// Shared by the hit detection and move playback tests and the hit detection benchmark.

#include "definitions/BasicMoves.h"
#include "definitions/CharacterInfo.h"
#include "definitions/GlobalInfo.h"
#include "definitions/MoveInfo.h"
#include "definitions/PhysicsData.h"
#include "engine/core/Korvo.h"
#include "fighter/CharacterRunTime.h"
#include "fighter/ControlsState.h"
#include "fighter/HitAttacker.h"
#include "fighter/HitBoxesFighter.h"
#include "fighter/HitBoxesScript.h"
#include "fighter/HitDetection.h"
#include "fighter/HitReceiver.h"
#include "fighter/HitReception.h"
#include "fighter/HitReceptionState.h"
#include "fighter/MovePlayback.h"
#include "fighter/MoveSetFighter.h"
#include "fighter/MoveSetScript.h"
#include "fighter/PhysicsController.h"
#include "fighter/PhysicsScript.h"
#include "host/Scene.h"
#include "host/SceneObject.h"

#include <memory>
#include <string>
#include <vector>

namespace Korvo3D::CombatTesting {

using FPLibrary::Fix64;
using FPLibrary::FPVector;

// The controller's fields as plain values and its operations as the controller does them.
class CombatFighter final : public HitAttacker,
                            public HitReceiver,
                            public PhysicsController,
                            public HitBoxesFighter,
                            public MoveSetFighter {
public:
    CharacterInfo info;
    CharacterRunTime runTime; // life, gauge and stance
    ControlsState controls;
    HitReceptionState hitState;
    HitReception reception;
    // Both components are created on the scene object in the constructor, and these are plain
    // pointers to them. They are null while the members below are initialised.
    PhysicsScript* physics = nullptr;
    HitBoxesScript* hitBoxes = nullptr;
    // Declaration order matters here: playback takes a reference to moveSet, so moveSet has to be
    // built first. Its hit box script is still null at this point and is filled in by the
    // constructor.
    MoveSetScript moveSet{*this, nullptr};
    MovePlayback playback{*this, moveSet};
    // Null until Link. The overrides that answer for the other side dereference it without a
    // check.
    CombatFighter* opponent = nullptr;
    std::vector<MoveInfo*> attackMoves;
    // The same two boxes are listed in the hit box script, so a test that moves or resizes one
    // through these pointers changes what the script holds.
    std::shared_ptr<HitBox> body = Region(BodyPart::upperTorso);
    std::shared_ptr<HitBox> hand = Region(BodyPart::rightHand);
    Fix64 animationSpeed = 1;
    std::vector<std::string> presentation; // head look and camera hooks, in order
    bool ownsCamera = false;

    // `mirror` gives both the facing and the starting place: -1 stands at x -1 and 1 at x 1. This
    // runs before CombatWorld sets Korvo::config, so nothing in here may depend on the
    // configuration.
    CombatFighter(Scene& scene, const std::string& name, int mirror) {
        info.characterName = name;
        info.physics = std::make_shared<PhysicsData>();
        info.lifePoints = 1000;
        runTime.currentLifePoints = 1000;
        info.maxGaugePoints = 100;
        controls.mirror = mirror;
        controls.worldTransform.position() = FPVector(mirror, 0, 0);
        SceneObject& object = scene.Create(name);
        physics = &object.AddComponent<PhysicsScript>();
        hitBoxes = &object.AddComponent<HitBoxesScript>();
        hitBoxes->hitBoxes = {body, hand};
        body->mappedPosition = FPVector(0, 1, 0);
        // The hand reaches towards the opponent. With the roots at x -1 and 1, the offsets 1.2 and
        // -1.2 put the hands at 0.2 and -0.2. Each is then 0.8 from the centre of the opposing
        // body at the same height, less than the two radii of 0.5 together, so the regions overlap
        // from the start.
        hand->mappedPosition = FPVector(Fix64(-mirror) * Fix64::FromDouble(1.2), 1, 0);
        moveSet.hitBoxesScript = hitBoxes;
        // Only these four reactions get a name and a clip path, such as "clips/parryHigh". A test
        // that expects another basic move to be played has to name it in the same way.
        for (const auto& [move, clip] : {std::pair{moveSet.basicMoves->getHitHigh, "getHitHigh"},
                                         std::pair{moveSet.basicMoves->blockingHighHit, "blockingHighHit"},
                                         std::pair{moveSet.basicMoves->blockingHighPose, "blockingHighPose"},
                                         std::pair{moveSet.basicMoves->parryHigh, "parryHigh"}}) {
            move->name = clip;
            move->clip1.path = std::string("clips/") + clip;
        }
    }
    // Once both fighters exist.
    void Link(CombatFighter& other) {
        // Set before the components are initialised, because they receive this fighter as their
        // controller and may ask it about the other side. Reception comes last as it takes the
        // physics already set up. While the left fighter links, the right one's own `opponent` is
        // still null.
        opponent = &other;
        physics->Initialize(info, *this, moveSet);
        hitBoxes->Start(*this, nullptr);
        reception.Initialize(hitState, *this, *physics, moveSet);
    }

    static std::shared_ptr<HitBox> Region(BodyPart part) {
        auto region = std::make_shared<HitBox>();
        region->bodyPart = part;
        region->shape = HitBoxShape::circle;
        region->_radius = Fix64::Half;
        return region;
    }
    Fix64 x() const { return controls.worldTransform.position().x; }
    Fix64 y() const { return controls.worldTransform.position().y; }
    Fix64 Gauge() const { return runTime.currentGaugePoints; }
    std::string Playing() const { return playback.CurrentMove() ? playback.CurrentMove()->Info().moveName : ""; }

    // ---- HitAttacker ----
    HitAttacker* OpponentAttacker() override { return opponent; }
    CharacterInfo& MyInfo() override { return info; }
    CharacterRunTime& MyRunTime() override { return runTime; }
    ControlsState& Controls() override { return controls; }
    HitReceptionState& ReceptionState() override { return hitState; }
    HitReception& Reception() override { return reception; }
    HitBoxesScript& HitBoxes() override { return *hitBoxes; }
    PhysicsScript& Physics() override { return *physics; }
    MovePlayback& Playback() override { return playback; }
    // The speed counts only when pausing; resuming restores 1 whatever is passed. Pausing at 0.2
    // sets the speed to 0.2 and marks the animation paused, while pausing at 1 or more sets the
    // speed but leaves it unmarked.
    void PausePlayAnimation(bool pause, Fix64 speed) override {
        moveSet.state.animationPaused = pause && speed < Fix64::One;
        animationSpeed = pause ? speed : Fix64::One;
    }

    // ---- HitReceiver ----
    int PlayerNumber() const override { return controls.mirror < 0 ? 1 : 2; }
    CharacterInfo* OpInfo() override { return &opponent->info; }
    HitReceptionState& OpHitState() override { return opponent->hitState; }
    int Mirror() const override { return controls.mirror; }
    int OpMirror() const override { return opponent->controls.mirror; }
    PossibleStates CurrentState() const override { return controls.currentState; }
    void ChangeState(PossibleStates state) override { controls.currentState = state; }
    SubStates CurrentSubState() const override { return controls.currentSubState; }
    void ChangeSubState(SubStates subState) override { controls.currentSubState = subState; }
    const std::string& CurrentHitAnimation() const override { return controls.currentHitAnimation; }
    void SetCurrentHitAnimation(std::string_view name) override { controls.currentHitAnimation = name; }
    PlayingMove* CurrentPlayingMove() override { return playback.CurrentMove(); }
    void KillCurrentMove() override { playback.KillCurrentMove(); }
    bool InhibitGainWhileDraining() const override { return controls.inhibitGainWhileDraining; }
    void CheckHitsOfCurrentMove() override { CheckHits(); }
    // Accepts every condition, so moves are not held back by player conditions in these tests.
    bool MatchesConditions(const PlayerConditions&) override { return true; }
    void ClearLastButtonSequence() override {}
    void SetHit(bool isHit) override { hitBoxes->isHit = isHit; }
    void ResetHit() override { hitBoxes->ResetHit(); }
    void HideHitBoxes() override { hitBoxes->HideHitBoxes(true); }
    // Freezes physics and slows the animation together. The move set sees both through
    // PhysicsFrozen and AnimationSpeed, so HitUnpause has to undo the two as a pair.
    void HitPause(Fix64 speed) override {
        physics->freeze = true;
        PausePlayAnimation(true, speed);
    }
    void HitUnpause() override {
        physics->freeze = false;
        // The zero is ignored when resuming; the animation goes back to speed 1.
        PausePlayAnimation(false, Fix64::Zero);
    }
    void SpawnHitEffect(const HitTypeOptions&, const FPVector&) override {}
    void PlaySound(const ResourceRef&) override {}

    // ---- PhysicsController ----
    FPLibrary::FPTransform& WorldTransform() override { return controls.worldTransform; }
    const FPLibrary::FPTransform* OpWorldTransform() const override { return &opponent->controls.worldTransform; }
    const MoveInfo* CurrentMove() const override {
        return playback.CurrentMove() ? playback.CurrentMove()->move : nullptr;
    }
    bool IsHitAnimationOverridden() const override {
        return playback.CurrentMove() && playback.CurrentMove()->hitAnimationOverride;
    }
    void ClearStoredMove() override { playback.state.storedMove.reset(); }
    const Hit* CurrentHit() const override { return hitState.currentHit; }
    // Points into the controls, or is null when no pull-in is active. Don't keep the pointer past
    // EndPullIn, which resets what it refers to.
    const PullIn* ActivePullIn() const override { return controls.activePullIn ? &*controls.activePullIn : nullptr; }
    void EndPullIn() override { controls.activePullIn.reset(); }
    // Replaces the remaining stun, whereas ProlongStun adds to it: StunFor(0.5) followed by
    // ProlongStun(0.25) leaves 0.75.
    void StunFor(Fix64 seconds) override { hitState.stunTime = seconds; }
    void ProlongStun(Fix64 seconds) override { hitState.stunTime += seconds; }
    bool IsBlocking() const override { return hitState.isBlocking; }
    bool BlockStunned() const override { return hitState.blockStunned; }
    bool IsAirRecovering() const override { return controls.isAirRecovering; }
    void EndAirRecovery() override { controls.isAirRecovering = false; }
    AirRecoveryType AirRecovery() const override { return hitState.airRecoveryType; }
    void ClearPotentialBlock() override { hitState.potentialBlock = false; }
    void ShakeCamera(Fix64 density) override { hitState.shakeCameraDensity = density; }
    void SetNormalizedJumpArc(Fix64 arc) override { controls.normalizedJumpArc = arc; }
    Fix64 NormalizedJumpArc() const override { return controls.normalizedJumpArc; }

    // ---- HitBoxesFighter ----
    FPVector RootPosition() const override { return controls.worldTransform.position(); }
    // With no animation maps and an empty clip name, the regions stay at the positions given in
    // the constructor instead of following a clip.
    bool UsesAnimationMaps() const override { return false; }
    std::string_view CurrentClipName() const override { return {}; }
    Vector3 AnimationDeltaPosition() const override { return {}; }
    // Empty until a test adds moves. The list holds plain pointers, so the test must keep the
    // moves alive.
    std::span<MoveInfo* const> AttackMoves() const override { return attackMoves; }

    // ---- MoveSetFighter ----
    CharacterInfo& Info() override { return info; }
    const CharacterInfo& Info() const override { return info; }
    CharacterRunTime& RunTime() override { return runTime; }
    const CharacterRunTime& RunTime() const override { return runTime; }
    const MoveSetFighter* Opponent() const override { return opponent; }
    bool OpponentAlive() const override { return true; }
    BasicMoveReference CurrentBasicMove() const override { return controls.currentBasicMove; }
    void SetCurrentBasicMove(BasicMoveReference basicMove) override { controls.currentBasicMove = basicMove; }
    bool IsTakingOff() const override { return physics->isTakingOff; }
    // A fixed answer, like the held input below and the living opponent above: distance, held
    // buttons and a knock-out can't influence a move here.
    Fix64 NormalizedDistance() const override { return Fix64::Half; }
    Fix64 InputHeldDown(ButtonPress) const override { return Fix64::Zero; }
    const PlayingMove* StoredMove() const override { return playback.StoredMove(); }
    bool PhysicsFrozen() const override { return physics->freeze; }
    Fix64 AnimationSpeed() const override { return animationSpeed; }
    void MarkIntroPlayed() override { controls.introPlayed = true; }
    void CastNewRound() override {}
    void SetApplyRootMotion(bool apply) override { controls.applyRootMotion = apply; }
    void ApplyForce(const AppliedForce&) override {}
    void PlaySounds(const SoundEffect&) override {}
    void SpawnParticles(const MoveParticleEffect&) override {}
    void ChangeBodyPartVisibility(const BodyPartVisibilityChange&) override {}
    void StartSlowMotion(const SlowMoEffect&) override {}
    void SpawnParticle(const ParticleInfo&) override {}
    HitAttacker* Attacker() override { return this; }
    // The hit check that CheckHitsOfCurrentMove also ends in. This fighter is the attacker, and
    // without a playing move nothing happens.
    void CheckHits() override {
        if (PlayingMove* move = playback.CurrentMove()) {
            HitDetection(*this).CheckHits(*move);
        }
    }
    void InvertRotation() override { presentation.push_back("invertRotation"); }
    void ForceMirror(bool toggle) override { presentation.push_back(toggle ? "mirror" : "unmirror"); }
    void testCharacterRotation(Fix64, bool) override {}
    void ToggleHeadLook(bool on) override { presentation.push_back(on ? "headLookOn" : "headLookOff"); }
    // Takes the camera for this fighter and marks it free for the whole simulation. ReleaseCam
    // clears both flags, so the two stay in step.
    void StartCameraMovement(const CameraMovement&) override {
        presentation.push_back("camera");
        ownsCamera = true;
        Korvo::simulated.freeCamera = true;
    }
    bool OwnsCamera() const override { return ownsCamera; }
    void ReleaseCam() override {
        presentation.push_back("releaseCamera");
        ownsCamera = false;
        Korvo::simulated.freeCamera = false;
    }
};

// Members are built in this order and destroyed in reverse: the fighters need the scene to create
// their objects, and they are gone before the scene and the configuration are.
struct CombatWorld {
    GlobalInfo config;
    Scene scene;
    Scene* previousScene = nullptr;
    CombatFighter left{scene, "Left", -1};
    CombatFighter right{scene, "Right", 1};

    CombatWorld() {
        config.selectedStage = std::make_shared<StageOptions>();
        config.comboOptions = std::make_shared<ComboOptions>();
        // Takes away the floor under the push of a hit, so a weakened push is not raised to a
        // minimum.
        config.comboOptions->_minPushForce = 0;
        config.hitOptions = std::make_shared<HitOptions>();
        // The only strength given effects here; a test using a stronger hit has to supply its own.
        config.hitOptions->weakHit = Effects(Fix64(100), Fix64(1) / Fix64(10));
        config.blockOptions = std::make_shared<BlockOptions>();
        config.blockOptions->blockType = BlockType::HoldBack;
        config.blockOptions->parryType = ParryType::TapForward;
        config.counterHitOptions = std::make_shared<CounterHitOptions>();
        config.roundOptions = std::make_shared<RoundOptions>();
        config.gameGUI = std::make_shared<GameGUI>();
        config.gameGUI->hasGauge = true;
        config.knockDownOptions = std::make_shared<KnockDownOptions>();
        config.soundfx = false;
        // Clears what an earlier test left in the global state. It comes before the assignments
        // below so that it can't undo them.
        Korvo::ResetState();
        Korvo::config = &config;
        Korvo::fps = 60;
        Korvo::SetFixedDeltaTime(Fix64(1) / Fix64(60));
        Korvo::simulated.timeScale = 1;
        Korvo::simulated.timer = 99;
        previousScene = Scene::SetCurrent(&scene);
        // Linked last, when the configuration, the step length and the current scene are in place
        // for the components being initialised.
        left.Link(right);
        right.Link(left);
    }
    ~CombatWorld() {
        // The global state is reset, not put back as it was before this world; only the previous
        // scene is restored.
        Korvo::ResetState();
        Scene::SetCurrent(previousScene);
    }
    // Korvo::config, the current scene and the fighters' references all point into this object,
    // and a copy would still refer to the original.
    CombatWorld(const CombatWorld&) = delete;
    CombatWorld& operator=(const CombatWorld&) = delete;

    static std::shared_ptr<HitTypeOptions> Effects(Fix64 animationSpeed, Fix64 freezingTime) {
        auto effects = std::make_shared<HitTypeOptions>();
        effects->_animationSpeed = animationSpeed;
        effects->_freezingTime = freezingTime;
        effects->autoHitStop = true;
        return effects;
    }

    // A move of `frames` frames with one hit from the attacker's right hand, live in [begin, end].
    static std::unique_ptr<MoveInfo> Jab(const std::string& name, int begin = 1, int end = 3, int frames = 10) {
        // The caller owns the move and must keep it alive while a fighter plays it, since fighters
        // and playback refer to it by plain pointer. The frame numbers are not checked, so
        // `begin`, `end` and `frames` have to fit together.
        auto move = std::make_unique<MoveInfo>();
        move->moveName = name;
        move->totalFrames = frames;
        auto hit = std::make_shared<Hit>();
        hit->activeFramesBegin = begin;
        hit->activeFramesEnds = end;
        hit->damageType = DamageType::Points;
        // In points: against the 1000 life a fighter starts with, an unscaled hit leaves 950 and a
        // blocked one 995.
        hit->_damageOnHit = 50;
        hit->_damageOnBlock = 5;
        hit->_hitStunOnHit = 20;
        hit->_hitStunOnBlock = 10;
        hit->_pushForce = FPVector(4, 0, 0);
        auto hurtBox = std::make_shared<HurtBox>();
        // Attached to the hand, so the blow is struck where that region is held, not at the
        // attacker's root.
        hurtBox->bodyPart = BodyPart::rightHand;
        hurtBox->_radius = Fix64::Half;
        hit->hurtBoxes.push_back(hurtBox);
        move->hits.push_back(hit);
        return move;
    }

    // One frame: both fighters' moves, then the synchronised countdowns.
    void Step() {
        // The left fighter goes first, so when both have a live hit in the same frame, the left
        // one's is handled before the right one's move is read. Step does not itself advance
        // physics or reception; a test that needs movement or stun to run down drives those too.
        left.playback.ReadMove();
        right.playback.ReadMove();
        // Runs after both moves, so an action that either of them has just added is already
        // counted down once in this frame.
        CountDownDelayedActions(Korvo::delayedSynchronizedActions);
    }
    void Steps(int count) {
        for (int i = 0; i < count; ++i) {
            Step();
        }
    }
};

} // namespace Korvo3D::CombatTesting
