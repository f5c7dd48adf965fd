/*
 * Runs PhysicsScript for two fighters without the game around them: test code writes plain fields,
 * steps a frame, then reads the same fields back. The world's constructor fills a configuration,
 * publishes it through the Korvo statics, and joins each fighter's physics component to its
 * controller and move-set doubles. From then on the physics moves a fighter by writing into its
 * controller, and asks for animations through its move set, which only records the requests. Korvo
 * and the current scene are global, so two worlds alive at once would overwrite each other's
 * setup.
 */
#pragma once

// Two fighters' physics on plain controller and move-set doubles, under a configuration with
// every record the physics reads. Shared by the physics tests and its benchmark.

#include "definitions/BasicMoves.h"
#include "definitions/CharacterInfo.h"
#include "definitions/GlobalInfo.h"
#include "definitions/Hit.h"
#include "definitions/MoveInfo.h"
#include "definitions/PhysicsData.h"
#include "engine/core/Korvo.h"
#include "fighter/CharacterRunTime.h"
#include "fighter/PhysicsScript.h"
#include "host/Scene.h"
#include "host/SceneObject.h"

#include <array>
#include <memory>
#include <optional>
#include <string>

namespace Korvo3D::PhysicsTesting {

using FPLibrary::Fix64;
using FPLibrary::FPTransform;

// The controller's fields as plain values.
class TestController final : public PhysicsController {
public:
    FPTransform worldTransform;
    // Not owned: the world aims it at the other fighter's transform in the same array, so it
    // follows that fighter's movement without being refreshed.
    const FPTransform* opWorldTransform = nullptr;
    PossibleStates currentState = PossibleStates::Stand;
    SubStates currentSubState = SubStates::Resting;
    int mirror = -1;
    // Not owned: whoever sets it keeps the MoveInfo alive while it is set. Step hands this pointer
    // to ApplyForces, and null stands for no move.
    const MoveInfo* currentMove = nullptr;
    bool hitAnimationOverridden = false; // the playing move was forced by an opponent override
    const MoveInfo* storedMove = nullptr;
    const Hit* currentHit = nullptr;
    const PullIn* activePullIn = nullptr;
    // StunFor overwrites and ProlongStun adds, so StunFor(2) followed by ProlongStun(1) leaves 3.
    // Neither double counts it down.
    Fix64 stunTime;
    bool isBlocking = false;
    bool blockStunned = false;
    bool isAirRecovering = false;
    bool potentialBlock = false;
    std::string currentHitAnimation;
    Fix64 shakeCameraDensity;
    Fix64 normalizedJumpArc;
    int movesKilled = 0;

    FPTransform& WorldTransform() override { return worldTransform; }
    const FPTransform* OpWorldTransform() const override { return opWorldTransform; }
    PossibleStates CurrentState() const override { return currentState; }
    void ChangeState(PossibleStates state) override { currentState = state; }
    SubStates CurrentSubState() const override { return currentSubState; }
    void ChangeSubState(SubStates subState) override { currentSubState = subState; }
    int Mirror() const override { return mirror; }
    const MoveInfo* CurrentMove() const override { return currentMove; }
    bool IsHitAnimationOverridden() const override { return hitAnimationOverridden; }
    void ClearStoredMove() override { storedMove = nullptr; }
    const Hit* CurrentHit() const override { return currentHit; }
    const PullIn* ActivePullIn() const override { return activePullIn; }
    void EndPullIn() override { activePullIn = nullptr; }
    void StunFor(Fix64 seconds) override { stunTime = seconds; }
    void ProlongStun(Fix64 seconds) override { stunTime += seconds; }
    bool IsBlocking() const override { return isBlocking; }
    bool BlockStunned() const override { return blockStunned; }
    bool IsAirRecovering() const override { return isAirRecovering; }
    void EndAirRecovery() override { isAirRecovering = false; }
    void ClearPotentialBlock() override { potentialBlock = false; }
    const std::string& CurrentHitAnimation() const override { return currentHitAnimation; }
    void SetCurrentHitAnimation(std::string_view name) override { currentHitAnimation = name; }
    void ShakeCamera(Fix64 density) override { shakeCameraDensity = density; }
    void SetNormalizedJumpArc(Fix64 arc) override { normalizedJumpArc = arc; }
    // The count rises even when no move was set. A caller that already took the pointer, as Step
    // does for its ApplyForces argument, still holds the old move until its next read.
    void KillCurrentMove() override {
        currentMove = nullptr;
        ++movesKilled;
    }
};

// Plays one basic move at a time and remembers what was asked of it.
class TestMoveSet final : public PhysicsMoveSet {
public:
    BasicMoves basicMoves;
    int totalAirMoves = 0;
    // Compared by address, so a copy of a BasicMoveInfo never counts as playing. A play lasts
    // until another replaces it; nothing here ends one.
    const BasicMoveInfo* playing = nullptr;
    std::string playingClip;
    int plays = 0;
    // Plays without a blending time leave it untouched: a play with 0.1 followed by a plain one
    // still shows 0.1.
    std::optional<Fix64> blending; // of the last play that gave its own
    // Shared by both speed setters, so it names the clip of whichever ran last, while speed and
    // normalizedSpeed each keep their own last value.
    std::string speedClip;
    Fix64 speed;
    Fix64 normalizedSpeed;
    Fix64 animationLength = 1;

    // The array size must match its entries: too small does not compile, and too large adds null
    // pointers that the loop below would dereference.
    TestMoveSet() {
        // Every basic move is registered under its field name; only some have clips.
        const std::array<std::pair<std::shared_ptr<BasicMoveInfo>, const char*>, 17> named{{
            {basicMoves.idle, "idle"},
            {basicMoves.moveForward, "moveForward"},
            {basicMoves.moveBack, "moveBack"},
            {basicMoves.jumpStraight, "jumpStraight"},
            {basicMoves.jumpForward, "jumpForward"},
            {basicMoves.fallStraight, "fallStraight"},
            {basicMoves.landing, "landing"},
            {basicMoves.getHitAir, "getHitAir"},
            {basicMoves.getHitKnockBack, "getHitKnockBack"},
            {basicMoves.getHitSweep, "getHitSweep"},
            {basicMoves.fallingFromAirHit, "fallingFromAirHit"},
            {basicMoves.fallDown, "fallDown"},
            {basicMoves.groundBounce, "groundBounce"},
            {basicMoves.standingWallBounce, "standingWallBounce"},
            {basicMoves.airWallBounce, "airWallBounce"},
            {basicMoves.airRecovery, "airRecovery"},
            {basicMoves.fallingFromGroundBounce, "fallingFromGroundBounce"},
        }};
        // The array holds copies of the shared pointers, so these writes land in the records that
        // basicMoves keeps.
        for (const auto& [move, name] : named) {
            move->name = name;
            move->clip1.path = std::string("clips/") + name;
        }
        basicMoves.getHitSweep->clip2.path = "clips/getHitSweep_2";
    }

    const BasicMoves& GetBasicMoves() const override { return basicMoves; }
    void CountAirMove() override { ++totalAirMoves; }
    void ResetAirMoves() override { totalAirMoves = 0; }
    void PlayBasicMove(const BasicMoveInfo& basicMove) override { PlayBasicMove(basicMove, basicMove.name); }
    void PlayBasicMove(const BasicMoveInfo& basicMove, const std::string& clipName) override {
        playing = &basicMove;
        playingClip = clipName;
        ++plays;
    }
    // Going through the two-argument overload keeps plays at one per request, whichever overload
    // was called.
    void PlayBasicMove(const BasicMoveInfo& basicMove, const std::string& clipName, Fix64 blendingTime) override {
        PlayBasicMove(basicMove, clipName);
        blending = blendingTime;
    }
    bool IsBasicMovePlaying(const BasicMoveInfo& basicMove) const override { return playing == &basicMove; }
    std::string_view GetCurrentClipName() const override { return playingClip; }
    std::string GetAnimationString(const BasicMoveInfo& basicMove, int clipNum) const override {
        // Any number other than 2, or a 2 for a move with no second clip, falls back to the plain
        // name: getHitSweep with 2 gives "getHitSweep_2", idle with 2 gives "idle".
        return clipNum == 2 && !basicMove.clip2.empty() ? basicMove.name + "_2" : basicMove.name;
    }
    Fix64 GetAnimationLength(const std::string&) const override { return animationLength; }
    void SetAnimationSpeed(const std::string& name, Fix64 value) override {
        speedClip = name;
        speed = value;
    }
    void SetAnimationNormalizedSpeed(const std::string& name, Fix64 value) override {
        speedClip = name;
        normalizedSpeed = value;
    }
};

struct TestFighter {
    CharacterInfo character;
    CharacterRunTime runTime; // life and gauge
    TestController controller;
    TestMoveSet moveSet;
    PhysicsScript* physics = nullptr;

    Fix64 x() const { return controller.worldTransform.position().x; }
    Fix64 y() const { return controller.worldTransform.position().y; }
    void Place(Fix64 x, Fix64 y) { controller.worldTransform.position() = FPLibrary::FPVector(x, y, 0); }
};

// The hub's statics point at this world while it lives: a 60-step clock and its configuration.
struct PhysicsTestWorld {
    GlobalInfo config;
    Scene scene;
    Scene* previousScene = nullptr;
    std::array<TestFighter, 2> fighters;

    // The order matters: the hub is reset before its values are assigned, the scene is made
    // current before objects are created, and both fighters are placed and linked before either
    // physics is initialized.
    PhysicsTestWorld() {
        config.selectedStage = std::make_shared<StageOptions>();
        config.cameraOptions = std::make_shared<CameraOptions>();
        config.comboOptions = std::make_shared<ComboOptions>();
        config.comboOptions->resetFallingForceOnHit = true;
        config.wallBounceOptions = std::make_shared<BounceOptions>();
        config.groundBounceOptions = std::make_shared<BounceOptions>();
        for (BounceOptions* bounce : {config.wallBounceOptions.get(), config.groundBounceOptions.get()}) {
            bounce->bounceForce = Sizes::Small;
            bounce->_minimumBounceForce = 10;
            bounce->_maximumBounces = 2;
            bounce->_shakeDensity = Fix64::FromDouble(0.6);
        }
        config.knockDownOptions = std::make_shared<KnockDownOptions>();
        // Arguments are knocked-out time, then stand-up time. high and highLow get equal times, so
        // a test cannot tell those two apart by duration.
        config.knockDownOptions->air = KnockDown(2, Fix64::FromDouble(0.5));
        config.knockDownOptions->high = KnockDown(3, 1);
        config.knockDownOptions->highLow = KnockDown(3, 1);
        config.knockDownOptions->sweep = KnockDown(1, Fix64::FromDouble(0.25));
        config.knockDownOptions->wallbounce = KnockDown(4, 1);
        config.soundfx = false;

        Korvo::ResetState();
        Korvo::config = &config;
        Korvo::fps = 60;
        // Must agree with fps above. 1/60 rounds down in fixed point, so sixty steps add up to
        // slightly less than one second.
        Korvo::SetFixedDeltaTime(Fix64(1) / Fix64(60));
        Korvo::simulated.timeScale = 1;
        previousScene = Scene::SetCurrent(&scene);

        for (int i = 0; i < 2; ++i) {
            TestFighter& fighter = fighters[static_cast<std::size_t>(i)];
            fighter.character.characterName = i == 0 ? "Left" : "Right";
            fighter.character.physics = std::make_shared<PhysicsData>();
            SceneObject& object = scene.Create(i == 0 ? "Player1" : "Player2");
            fighter.physics = &object.AddComponent<PhysicsScript>();
        }
        fighters[0].Place(-5, 0);
        fighters[1].Place(5, 0);
        fighters[1].controller.mirror = 1;
        fighters[0].controller.opWorldTransform = &fighters[1].controller.worldTransform;
        fighters[1].controller.opWorldTransform = &fighters[0].controller.worldTransform;
        for (TestFighter& fighter : fighters) {
            fighter.physics->Initialize(fighter.character, fighter.controller, fighter.moveSet);
        }
    }
    // Runs before the members are destroyed, so the hub is reset while config and scene still
    // exist.
    ~PhysicsTestWorld() {
        Korvo::ResetState();
        Scene::SetCurrent(previousScene);
    }
    // A copy's opponent pointers, and the hub's configuration pointer, would still aim at the
    // original world.
    PhysicsTestWorld(const PhysicsTestWorld&) = delete;
    PhysicsTestWorld& operator=(const PhysicsTestWorld&) = delete;

    // Each call allocates its own record, so a test can change one knockdown's times without
    // touching another's.
    static std::shared_ptr<SubKnockdownOptions> KnockDown(Fix64 knockedOut, Fix64 standUp) {
        auto options = std::make_shared<SubKnockdownOptions>();
        options->_knockedOutTime = knockedOut;
        options->_standUpTime = standUp;
        return options;
    }

    TestFighter& left() { return fighters[0]; }
    TestFighter& right() { return fighters[1]; }

    // One simulated frame of both fighters' physics and the synchronized countdowns.
    void Step() {
        // Left finishes first, so right reads left's position from this frame while left read
        // right's from the previous one.
        for (TestFighter& fighter : fighters) {
            fighter.physics->ApplyForces(fighter.controller.currentMove);
        }
        // The list is shared by both fighters, so it is counted once per frame; inside the loop,
        // delays would run out twice as fast. An action added to it during the loop gets its first
        // countdown in this same step.
        CountDownDelayedActions(Korvo::delayedSynchronizedActions);
    }
};

} // namespace Korvo3D::PhysicsTesting
