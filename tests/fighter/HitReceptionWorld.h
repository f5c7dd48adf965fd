/*
 * Lets HitReception run without a full fighter. TestReceiver answers its calls from plain fields
 * and the physics test's controller, and counts the calls that tests ask about. HitReceptionWorld
 * fills in the configuration, gives the defender 1000 life, connects state, receiver, physics and
 * move set through Initialize, and records alerts and life changes from the global events.
 * PointsHit builds the hits to feed in. Tests change the configuration or state after construction
 * and then call the reception directly.
 */
#pragma once

// The right fighter of a physics test world as a defender with hit reception, on a plain
// controller double, under a configuration with every record hit reception reads. Shared by
// the hit reception tests and its benchmark.

#include "PhysicsTestWorld.h"
#include "definitions/GlobalInfo.h"
#include "fighter/HitReceiver.h"
#include "fighter/HitReception.h"
#include "fighter/HitReceptionState.h"
#include "fighter/PlayingMove.h"

#include <string>
#include <vector>

namespace Korvo3D::HitTesting {

using FPLibrary::Fix64;
using PhysicsTesting::PhysicsTestWorld;
using PhysicsTesting::TestFighter;

// The controller's side of hit reception as plain values, over the physics test controller.
class TestReceiver final : public HitReceiver {
public:
    // Has to be set before the first call: the methods below follow it without a check.
    TestFighter* fighter = nullptr;
    CharacterInfo* opInfo = nullptr;
    // The attacker's hit state, apart from the defender's in HitReceptionWorld::state. Tests mark
    // the attacker as dead here.
    HitReceptionState opState;
    PlayingMove* currentMove = nullptr;
    bool isHit = false;
    int hitResets = 0;
    int pauses = 0;
    int unpauses = 0;
    int tradeChecks = 0;
    int rotationTests = 0;
    int movesKilled = 0;
    int storedMovesCleared = 0;
    Fix64 pauseSpeed;

    CharacterInfo& MyInfo() override { return fighter->character; }
    CharacterRunTime& MyRunTime() override { return fighter->runTime; }
    int PlayerNumber() const override { return 2; }
    CharacterInfo* OpInfo() override { return opInfo; }
    HitReceptionState& OpHitState() override { return opState; }
    int Mirror() const override { return fighter->controller.mirror; }
    // The two fighters are taken to face each other, so the attacker's mirror is the defender's
    // negated.
    int OpMirror() const override { return -fighter->controller.mirror; }
    PossibleStates CurrentState() const override { return fighter->controller.currentState; }
    // State and sub-state are kept in the physics test's controller, so the physics and hit
    // reception work on the same values.
    void ChangeState(PossibleStates state) override { fighter->controller.currentState = state; }
    SubStates CurrentSubState() const override { return fighter->controller.currentSubState; }
    void ChangeSubState(SubStates subState) override { fighter->controller.currentSubState = subState; }
    void testCharacterRotation(Fix64, bool) override { ++rotationTests; }
    const std::string& CurrentHitAnimation() const override { return fighter->controller.currentHitAnimation; }
    void SetCurrentHitAnimation(std::string_view name) override { fighter->controller.currentHitAnimation = name; }
    PlayingMove* CurrentPlayingMove() override { return currentMove; }
    // Drops the pointer without deleting anything, because the move belongs to the test.
    void KillCurrentMove() override {
        currentMove = nullptr;
        ++movesKilled;
    }
    void ClearStoredMove() override { ++storedMovesCleared; }
    void CheckHitsOfCurrentMove() override { ++tradeChecks; }
    // Conditions are met whatever they ask, so they do not decide a test's outcome.
    bool MatchesConditions(const PlayerConditions&) override { return true; }
    void ClearLastButtonSequence() override {}
    void SetHit(bool flag) override { isHit = flag; }
    void ResetHit() override {
        isHit = false;
        ++hitResets;
    }
    void HideHitBoxes() override {}
    void HitPause(Fix64 speed) override {
        pauseSpeed = speed;
        ++pauses;
    }
    void HitUnpause() override { ++unpauses; }
    void SpawnHitEffect(const HitTypeOptions&, const FPLibrary::FPVector&) override {}
    void PlaySound(const ResourceRef&) override {}
};

struct HitReceptionWorld {
    // Declared first and so destroyed last: the receiver and the reception below refer to its
    // fighters.
    PhysicsTestWorld world;
    HitReceptionState state;
    TestReceiver receiver;
    HitReception reception;
    std::vector<std::string> alerts;
    std::vector<Fix64> lifeChanges;

    HitReceptionWorld() {
        GlobalInfo& config = world.config;
        // Effects are filled in for weak and heavy hits; the other strengths keep the defaults of
        // HitOptions.
        config.hitOptions = std::make_shared<HitOptions>();
        config.hitOptions->weakHit = Effects(Fix64(1) / Fix64(10));
        config.hitOptions->heavyHit = Effects(Fix64(1) / Fix64(5));
        config.blockOptions = std::make_shared<BlockOptions>();
        config.blockOptions->blockType = BlockType::HoldBack;
        config.blockOptions->parryType = ParryType::TapForward;
        config.counterHitOptions = std::make_shared<CounterHitOptions>();
        config.roundOptions = std::make_shared<RoundOptions>();
        config.gameGUI = std::make_shared<GameGUI>();
        // The physics world has already made comboOptions, so its values are changed in place. The
        // damage floor of 5 is what the scaling test runs into.
        config.comboOptions->_minDamage = 5;
        config.comboOptions->_minPushForce = 0;
        // At zero the round is over and damage is ignored, so the clock needs some time on it.
        Korvo::simulated.timer = 99;

        TestFighter& defender = world.right();
        defender.character.lifePoints = 1000;
        defender.runTime.currentLifePoints = 1000;
        defender.character.maxGaugePoints = 1000;
        receiver.fighter = &defender;
        receiver.opInfo = &world.left().character;
        // Names the moves whose clips the tests look for. The pairs hold pointers, so the
        // fighter's own moves are changed.
        for (const auto& [move, name] : {std::pair{defender.moveSet.basicMoves.getHitHigh, "getHitHigh"},
                                         std::pair{defender.moveSet.basicMoves.blockingHighHit, "blockingHighHit"},
                                         std::pair{defender.moveSet.basicMoves.parryHigh, "parryHigh"},
                                         std::pair{defender.moveSet.basicMoves.standUp, "standUp"},
                                         std::pair{defender.moveSet.basicMoves.standUpFromSweep, "standUpFromSweep"}}) {
            move->name = name;
            move->clip1.path = std::string("clips/") + name;
        }
        // Comes after the receiver has its fighter and the configuration its records, so the
        // reception starts on a complete setup.
        reception.Initialize(state, receiver, *defender.physics, defender.moveSet);
        Korvo::OnNewAlert.Add(Event<const std::string&, CharacterInfo*>::Handler::Of(onAlert));
        Korvo::OnLifePointsChange.Add(Event<float, CharacterInfo*>::Handler::Of(onLife));
    }

    static std::shared_ptr<HitTypeOptions> Effects(Fix64 freezingTime) {
        auto effects = std::make_shared<HitTypeOptions>();
        effects->_freezingTime = freezingTime;
        return effects;
    }

    Fix64 Life() const { return world.fighters[1].runTime.currentLifePoints; }

private:
    // The handlers capture this, so a world has to stay where it was built; a copy's handlers
    // would still write to the first one's lists.
    std::function<void(const std::string&, CharacterInfo*)> onAlert = [this](const std::string& text, CharacterInfo*) {
        alerts.push_back(text);
    };
    // The event's float is passed over and the life is read from the fighter, which gives the
    // exact fixed-point value to compare.
    std::function<void(float, CharacterInfo*)> onLife = [this](float, CharacterInfo* player) {
        const TestFighter& fighter = player == &world.left().character ? world.left() : world.right();
        lifeChanges.push_back(fighter.runTime.currentLifePoints);
    };
};

// A Points hit of the given damage and stun frames.
inline Hit PointsHit(int damage, int stunFrames, HitType type = HitType::Mid,
                     HitStrength strength = HitStrength::Weak) {
    Hit hit;
    hit.damageType = DamageType::Points;
    hit._damageOnHit = damage;
    // Integer division: 100 gives 10, but a damage below 10 gives no chip damage, and a single
    // stun frame gives no block stun.
    hit._damageOnBlock = damage / 10;
    hit._hitStunOnHit = stunFrames;
    hit._hitStunOnBlock = stunFrames / 2;
    hit.hitStunType = HitStunType::Frames;
    hit.hitType = type;
    hit.hitStrength = strength;
    hit._pushForce = FPLibrary::FPVector(4, 0, 0);
    return hit;
}

} // namespace Korvo3D::HitTesting
