/*
 * Runs scripted two-fighter exchanges in a CombatWorld and checks what a landing hit does to both
 * sides: combo count, gauge, sub-state, pushes, pulls, freeze, armour and follow-up moves. A test
 * sets up moves, positions and config, casts a move on the attacker, steps the world, then reads
 * the fighters' state. The order matters: the first step evaluates frame 0 and the second frame 1,
 * so guard or parry state has to be in place before the second. Moves are handed to playback as
 * raw pointers, so the test keeps them alive while the world steps.
 */
#include "CombatWorld.h"

#include <gtest/gtest.h>

namespace Korvo3D::CombatTesting {
namespace {

// The left fighter attacks; its jab's hit is live from the move's frame 1, which the second step
// evaluates.
class HitDetectionTest : public ::testing::Test {
protected:
    // Declaration order matters here: the two references bind into w and hit binds into the object
    // jab owns, so both w and jab must be initialised first. Replacing jab or its first hit would
    // leave hit dangling.
    CombatWorld w;
    CombatFighter& attacker = w.left;
    CombatFighter& defender = w.right;
    std::unique_ptr<MoveInfo> jab = CombatWorld::Jab("jab");
    Hit& hit = *jab->hits.front();

    void Attack() { attacker.playback.CastMove(jab.get(), true); }
    // Dereferences without a check, so call it while the attacker is still playing a move.
    const PlayingMove& Move() const { return *attacker.playback.CurrentMove(); }
};

TEST_F(HitDetectionTest, AHitLandsOnceUnlessContinuous) {
    for (const bool continuous : {false, true}) {
        SCOPED_TRACE(continuous);
        CombatWorld world;
        auto move = CombatWorld::Jab("jab", 1, 9, 12);
        move->hits.front()->continuousHit = continuous;
        world.left.playback.CastMove(move.get(), true);
        world.Step();
        EXPECT_EQ(world.right.hitState.comboHits, 0) << "frame 0 is before the hit's window";
        world.Step();
        EXPECT_EQ(world.right.hitState.comboHits, 1);
        // The flag is set on both passes, so for a continuous hit it cannot be what decides
        // whether a second landing is allowed; the count of 2 below shows that such a hit lands
        // again regardless.
        EXPECT_TRUE(world.left.playback.CurrentMove()->hitsDisabled[0]);
        // The defender's re-hit guard lifts after the freeze time, well inside the window.
        world.Steps(8);
        EXPECT_EQ(world.right.hitState.comboHits, continuous ? 2 : 1);
        ASSERT_EQ(world.left.hitBoxes->placedHurtBoxes.size(), 1u);
        EXPECT_TRUE(world.left.hitBoxes->placedHurtBoxes[0].position != FPVector::zero) << "placed at the attacker";
    }
}

TEST_F(HitDetectionTest, NoContactOutsideReach) {
    defender.controls.worldTransform.position() = FPVector(3, 0, 0);
    Attack();
    // Five steps go past frame 1, where the hit becomes live, so the missing contact is due to
    // distance and not to timing.
    w.Steps(5);
    EXPECT_EQ(defender.hitState.comboHits, 0);
    // A miss does not use the hit up: it stays enabled and could still connect later in its
    // window.
    EXPECT_FALSE(Move().hitsDisabled[0]);
    EXPECT_FALSE(Move().hitConfirmOnStrike);
    // Compares addresses, not contents: the active boxes must refer to the hit's own storage, so a
    // copy with equal values would fail.
    EXPECT_EQ(attacker.hitBoxes->activeHurtBoxes.data(), hit.hurtBoxes.data()) << "the hit under test";
}

struct OutcomeCase {
    const char* name;
    // Above zero means the parry window is open; zero means there is none.
    Fix64 potentialParry;
    bool holdingBlock;
    bool unblockable;
    bool defenderPlaysAMove;
    char outcome; // 'P' parry, 'B' block, 'H' hit
};

class HitOutcomeTest : public HitDetectionTest, public ::testing::WithParamInterface<OutcomeCase> {};

// Covers the precedence between the three results. An open parry window wins even against an
// unblockable hit, unblockable rules out just the block, and a defender who is busy with a move
// gets hit whatever guard state is set.
TEST_P(HitOutcomeTest, ParryBeatsBlockBeatsHit) {
    const OutcomeCase& c = GetParam();
    // The five gains all differ, so a payout to the wrong side or for the wrong result shows up as
    // a wrong number. The attacker has no parry gain here and is expected to stay at 0 after one.
    jab->_gaugeGainOnHit = 10;
    jab->_gaugeGainOnBlock = 5;
    jab->_opGaugeGainOnHit = 3;
    jab->_opGaugeGainOnBlock = 2;
    jab->_opGaugeGainOnParry = 7;
    hit.unblockable = c.unblockable;
    auto idle = std::make_unique<MoveInfo>();
    idle->moveName = "idle";
    // Long enough that the move is still running when the hit is evaluated on the second step.
    idle->totalFrames = 30;
    if (c.defenderPlaysAMove) {
        defender.playback.CastMove(idle.get(), true);
    }
    Attack();
    w.Step();
    // Written between the two steps so that it is in place just as the live frame is evaluated.
    defender.hitState.potentialParry = c.potentialParry;
    defender.hitState.isBlocking = c.holdingBlock;
    w.Step();

    const PlayingMove& move = Move();
    EXPECT_EQ(move.hitConfirmOnParry, c.outcome == 'P');
    EXPECT_EQ(move.hitConfirmOnBlock, c.outcome == 'B');
    EXPECT_EQ(move.hitConfirmOnStrike, c.outcome == 'H');
    const Fix64 attackerGain = c.outcome == 'H' ? 10 : c.outcome == 'B' ? 5 : 0;
    const Fix64 defenderGain = c.outcome == 'H' ? 3 : c.outcome == 'B' ? 2 : 7;
    EXPECT_EQ(attacker.Gauge(), attackerGain);
    EXPECT_EQ(defender.Gauge(), defenderGain);
    // Parry and block share the Blocking sub-state, so the hitConfirm flags above are what tell
    // them apart.
    EXPECT_EQ(defender.controls.currentSubState, c.outcome == 'H' ? SubStates::Stunned : SubStates::Blocking);
    EXPECT_EQ(defender.Playing(), "") << "a hit ends the defender's move; a guard had none";
    EXPECT_TRUE(move.hitsDisabled[0]);
}

// The last row has both a parry window and a held block, yet expects 'H', because the defender is
// playing a move. The row names become part of the test names, so they must be unique and free of
// spaces.
INSTANTIATE_TEST_SUITE_P(
    Outcomes, HitOutcomeTest,
    ::testing::Values(OutcomeCase{"parry_window_while_blocking", Fix64::Half, true, false, false, 'P'},
                      OutcomeCase{"holding_block", 0, true, false, false, 'B'},
                      OutcomeCase{"open", 0, false, false, false, 'H'},
                      OutcomeCase{"unblockable_against_block", 0, true, true, false, 'H'},
                      OutcomeCase{"unblockable_against_parry", Fix64::Half, false, true, false, 'P'},
                      OutcomeCase{"defender_busy_with_a_move", Fix64::Half, true, false, true, 'H'}),
    [](const auto& test) { return std::string(test.param.name); });

// A throw that connects starts throwMove on the attacker. If the defender's current move also
// carries a throw hit, both sides go to the techMove of their own hit instead, even though the
// defender's hit is not yet live: two steps reach frame 1, while its window starts at 20.
TEST_F(HitDetectionTest, AThrowStartsTheThrowMoveUnlessTheDefenderThrowsToo) {
    for (const bool defenderThrows : {false, true}) {
        SCOPED_TRACE(defenderThrows);
        CombatWorld world;
        auto grab = CombatWorld::Jab("grab");
        Hit& throwHit = *grab->hits.front();
        throwHit.hitConfirmType = HitConfirmType::Throw;
        MoveInfo hold, tech, theirTech;
        hold.moveName = "hold";
        tech.moveName = "tech";
        theirTech.moveName = "theirTech";
        // Stored as plain addresses, so these local moves have to outlive the steps below.
        throwHit.throwMove = &hold;
        throwHit.techMove = &tech;
        world.right.body->collisionType = CollisionType::throwCollider;
        // The defender's own throw, whose hit is live only much later.
        auto counterGrab = CombatWorld::Jab("counterGrab", 20, 22, 30);
        counterGrab->hits.front()->hitConfirmType = HitConfirmType::Throw;
        counterGrab->hits.front()->techMove = &theirTech;
        if (defenderThrows) {
            world.right.playback.CastMove(counterGrab.get(), true);
        }
        world.left.playback.CastMove(grab.get(), true);
        world.Steps(2);
        EXPECT_EQ(world.left.Playing(), defenderThrows ? "tech" : "hold");
        EXPECT_EQ(world.right.Playing(), defenderThrows ? "theirTech" : "");
        EXPECT_EQ(world.right.hitState.comboHits, 0) << "a throw is no hit";
    }
}

struct PushCase {
    const char* name;
    Fix64 defenderX;
    bool neverCornerPush;
    bool cornerPush;
    // Negative points left, away from the defender, who stands to the attacker's right in every
    // row.
    Fix64 attackerForce; // horizontal, world direction
};

class AttackerPushTest : public HitDetectionTest, public ::testing::WithParamInterface<PushCase> {};

// Mid stage the attacker keeps the hit's own horizontal force of 2. With the defender cornered it
// is driven back at -4, provided that the hit asks for cornerPush and the config does not forbid
// it through neverCornerPush.
TEST_P(AttackerPushTest, TheAttackerMovesOnUnlessTheDefenderIsCornered) {
    const PushCase& c = GetParam();
    defender.controls.worldTransform.position() = FPVector(c.defenderX, 0, 0);
    // Keeps a gap of 2 in every row, so reach is the same and just the distance to the wall
    // varies.
    attacker.controls.worldTransform.position() = FPVector(c.defenderX - 2, 0, 0);
    w.config.comboOptions->neverCornerPush = c.neverCornerPush;
    hit.cornerPush = c.cornerPush;
    hit._appliedForce = FPVector(2, 0, 0);
    // With the old force of 9 kept and added to, the mid-stage row would end at 11 instead of 2.
    hit.resetPreviousHorizontal = true;
    hit.resetPreviousHorizontalPush = true;
    attacker.physics->horizontalForce = 9; // cleared by the resets
    Attack();
    w.Steps(2);
    // Without contact the force below would say nothing about the push, so stop here.
    ASSERT_EQ(defender.hitState.comboHits, 1);
    EXPECT_EQ(attacker.physics->horizontalForce, c.attackerForce);
}

// The rows at 35 and 37 bracket the corner limit: 35 still counts as open stage, 37 as cornered.
// At the left wall the sign stays negative because the attacker is still on the defender's left,
// at -39.
INSTANTIATE_TEST_SUITE_P(Pushes, AttackerPushTest,
                         ::testing::Values(PushCase{"mid_stage", 1, false, true, 2},
                                           PushCase{"defender_at_the_right_wall", 37, false, true, -4},
                                           PushCase{"defender_just_off_the_wall", 35, false, true, 2},
                                           PushCase{"defender_at_the_left_wall", -37, false, true, -4},
                                           PushCase{"never_corner_push", 37, true, true, 2},
                                           PushCase{"hit_without_corner_push", 37, false, false, 2}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(HitDetectionTest, HitPauseFreezesBothFightersUntilTheFreezeTimeEnds) {
    // A quarter of a second is 15 frames exactly; the animations run at a tenth meanwhile.
    w.config.hitOptions->weakHit = CombatWorld::Effects(10, Fix64(1) / Fix64(4));
    Attack();
    w.Steps(2);
    ASSERT_EQ(defender.hitState.comboHits, 1);
    EXPECT_TRUE(attacker.physics->freeze);
    EXPECT_TRUE(defender.physics->freeze);
    EXPECT_EQ(attacker.animationSpeed, Fix64(1) / Fix64(10));
    const Fix64 tick = Move().currentTick;
    // Starts at 1 because the step that made contact already counts as frozen, so 14 more steps
    // make up the 15. The cap of 100 ends the loop if the freeze is not lifted.
    int frozen = 1;
    while (attacker.physics->freeze && frozen < 100) {
        EXPECT_TRUE(defender.physics->freeze) << "the defender thaws with the attacker";
        w.Step();
        ++frozen;
    }
    EXPECT_EQ(frozen, 15);
    EXPECT_FALSE(defender.physics->freeze);
    // Fourteen steps at a tenth of the speed advance the clock by about 1.4, under the limit of 2;
    // at full speed it would be about 14.
    EXPECT_LT(Move().currentTick - tick, Fix64(2)) << "the move's clock crawled during the pause";
}

TEST_F(HitDetectionTest, NoAttackerPauseWhenTheDefenderIsNotFrozen) {
    // The slowed animation speed is kept while the freeze time is zero, so the freeze time alone
    // decides whether the attacker pauses.
    w.config.hitOptions->weakHit = CombatWorld::Effects(10, 0);
    hit.overrideHitEffects = true;
    hit.hitEffects = nullptr; // the override without a record: the strength's values stay
    defender.physics->freeze = false;
    Attack();
    w.Step();
    // The defender's own pause is lifted at once by a zero freeze time.
    w.Step();
    EXPECT_FALSE(defender.physics->freeze);
    EXPECT_FALSE(attacker.physics->freeze);
}

// The attacker's target is its own root moved by the offset from its hand to the struck part. When
// the defender lacks that part, no pull starts at all, though the hit still lands.
TEST_F(HitDetectionTest, SelfPullInTargetsTheStruckBodyPart) {
    for (const BodyPart enemyPart : {BodyPart::upperTorso, BodyPart::head}) {
        SCOPED_TRACE(static_cast<int>(enemyPart));
        CombatWorld world;
        auto move = CombatWorld::Jab("jab");
        auto pull = std::make_shared<PullIn>();
        pull->characterBodyPart = BodyPart::rightHand;
        pull->enemyBodyPart = enemyPart;
        pull->speed = 70;
        pull->forceStand = true;
        move->hits.front()->pullSelfIn = pull;
        // Starts half a unit above the ground so that the effect of forceStand on the attacker's
        // height can be seen.
        world.left.controls.worldTransform.position() = FPVector(-1, Fix64::Half, 0);
        world.left.playback.CastMove(move.get(), true);
        world.Steps(2);
        ASSERT_EQ(world.right.hitState.comboHits, 1);
        if (enemyPart == BodyPart::head) {
            EXPECT_FALSE(world.left.controls.activePullIn) << "the defender has no head region";
            continue;
        }
        ASSERT_TRUE(world.left.controls.activePullIn);
        const PullIn& pullIn = *world.left.controls.activePullIn;
        // Root (-1, 0.5) + (torso (1, 1) - hand (0.2, 1.5)), standing.
        EXPECT_EQ(pullIn.position, FPVector(Fix64(-1) + (Fix64(1) - (Fix64(-1) + Fix64::FromDouble(1.2))), 0, 0));
        EXPECT_EQ(pullIn.speed, 70);
        EXPECT_EQ(world.left.y(), Fix64::Zero) << "grounded at once";
    }
}

TEST_F(HitDetectionTest, EnemyPullInDrawsTheDefenderAndAnyHitEndsItsPull) {
    for (const bool pulls : {true, false}) {
        SCOPED_TRACE(pulls ? "a pulling hit" : "a plain hit");
        CombatWorld world;
        auto move = CombatWorld::Jab("jab");
        if (pulls) {
            auto pull = std::make_shared<PullIn>();
            pull->characterBodyPart = BodyPart::rightHand;
            pull->enemyBodyPart = BodyPart::upperTorso;
            pull->speed = 55;
            pull->forceStand = false;
            move->hits.front()->pullEnemyIn = pull;
        }
        // The defender was being drawn somewhere else before the hit.
        PullIn earlier;
        // A target the new pull would not produce, so a leftover from the earlier one is
        // recognisable below.
        earlier.position = FPVector(7, 0, 0);
        world.right.controls.activePullIn = earlier;
        world.left.controls.worldTransform.position() = FPVector(-1, Fix64::Half, 0);
        world.left.playback.CastMove(move.get(), true);
        world.Steps(2);
        ASSERT_EQ(world.right.hitState.comboHits, 1);
        if (!pulls) {
            EXPECT_FALSE(world.right.controls.activePullIn) << "the hit ends the pull it interrupted";
            continue;
        }
        ASSERT_TRUE(world.right.controls.activePullIn);
        EXPECT_EQ(world.right.controls.activePullIn->speed, 55);
        EXPECT_NE(world.right.controls.activePullIn->position.x, Fix64(7));
        EXPECT_EQ(world.right.controls.activePullIn->position.z, Fix64::Zero);
        EXPECT_FALSE(world.left.controls.activePullIn) << "only the defender is drawn";
    }
}

// A 60-frame move whose armour absorbs one hit, halving its damage, over the whole move.
std::unique_ptr<MoveInfo> Armoured() {
    auto armoured = std::make_unique<MoveInfo>();
    armoured->moveName = "armoured";
    armoured->totalFrames = 60;
    armoured->armorOptions = std::make_shared<ArmorOptions>();
    // Frames count from 0, so 59 is the last frame of the 60.
    armoured->armorOptions->activeFramesEnds = 59;
    armoured->armorOptions->hitAbsorption = 1;
    armoured->armorOptions->damageAbsorption = 50;
    return armoured;
}

// The absorbed-hit count belongs to one execution of the move: casting it again starts from zero,
// so the second jab is absorbed as well. Damage and combo hits do carry over between executions.
TEST_F(HitDetectionTest, ArmourCountsHitsPerExecution) {
    auto armoured = Armoured();
    for (int execution = 0; execution < 2; ++execution) {
        SCOPED_TRACE(execution);
        defender.playback.CastMove(armoured.get(), true);
        // Clears the defender's re-hit guard, so the next jab can land whatever the previous one
        // left behind.
        defender.hitBoxes->ResetHit();
        Attack();
        w.Steps(2);
        EXPECT_EQ(defender.Playing(), "armoured") << "absorbed: the move keeps playing";
        EXPECT_EQ(defender.playback.CurrentMove()->armorHitsTaken, 1);
        EXPECT_NE(defender.controls.currentSubState, SubStates::Stunned);
        w.Steps(10);
    }
    // Each jab deals 50, halved to 25 by the armour.
    EXPECT_EQ(defender.runTime.currentLifePoints, Fix64(1000 - 25 - 25));
    EXPECT_EQ(defender.hitState.comboHits, 2);
    w.Steps(60);
    EXPECT_EQ(defender.Playing(), "");
    EXPECT_EQ(defender.hitState.comboHits, 0) << "an armoured move that absorbed hits ends the combo";
}

TEST_F(HitDetectionTest, ASecondHitBeyondTheArmourStunsAndEndsTheMove) {
    auto armoured = Armoured();
    // Cast once, outside the loop, so both jabs meet the same execution: the first uses up the
    // single absorption and the second goes through.
    defender.playback.CastMove(armoured.get(), true);
    for (int attack = 0; attack < 2; ++attack) {
        defender.hitBoxes->ResetHit();
        Attack();
        w.Steps(2);
    }
    EXPECT_EQ(defender.Playing(), "");
    EXPECT_EQ(defender.controls.currentSubState, SubStates::Stunned);
}

// A counter link opens when a hit of a matching type arrives during its frames. With
// disableHitImpact the defender's move goes on and no combo hit is counted; without it the hit
// lands and ends the move.
TEST_F(HitDetectionTest, ACounterLinkOfTheDefendersMoveOpensAndCanCancelTheImpact) {
    for (const bool disableImpact : {false, true}) {
        SCOPED_TRACE(disableImpact);
        CombatWorld world;
        auto move = CombatWorld::Jab("jab");
        auto guard = std::make_unique<MoveInfo>();
        guard->moveName = "guard";
        guard->totalFrames = 30;
        auto counter = std::make_shared<FrameLink>();
        counter->linkType = LinkType::CounterMove;
        counter->activeFramesBegins = 0;
        counter->activeFramesEnds = 20;
        counter->disableHitImpact = disableImpact;
        counter->anyHitType = false;
        counter->hitType = HitType::Mid;
        guard->frameLinks.push_back(counter);
        // Copied so that it differs from the first link in hit type alone, which pins its staying
        // shut on that filter.
        auto strict = std::make_shared<FrameLink>(*counter);
        strict->hitType = HitType::Low; // another hit type: stays shut
        guard->frameLinks.push_back(strict);
        world.right.playback.CastMove(guard.get(), true);
        world.left.playback.CastMove(move.get(), true);
        world.Steps(2);
        ASSERT_EQ(world.right.Playing(), disableImpact ? "guard" : "") << "without the flag the hit lands";
        if (disableImpact) {
            // The cancelable entries follow the order of frameLinks: 0 is the matching link, 1 the
            // strict one. They can be read just in this branch, since in the other the guard move
            // has ended.
            EXPECT_TRUE(world.right.playback.CurrentMove()->cancelable[0]);
            EXPECT_FALSE(world.right.playback.CurrentMove()->cancelable[1]);
            EXPECT_EQ(world.right.hitState.comboHits, 0);
            EXPECT_FALSE(world.right.hitBoxes->isHit) << "its guard reset at once";
        } else {
            EXPECT_EQ(world.right.hitState.comboHits, 1);
        }
    }
}

} // namespace
} // namespace Korvo3D::CombatTesting
