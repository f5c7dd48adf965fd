/*
 * Checks what a struck, blocking or parrying defender ends up with: life, stun, sub-state, gauge,
 * clip name and alerts. A test builds a HitReceptionWorld, changes its configuration or the
 * defender's state, then calls HitReception directly with a hit, so no attacker's move or
 * collision is needed. Results are read from the world's state, the receiver double's counters and
 * the recorded events. Pushes and delayed actions take effect only when the world is stepped, and
 * the sweep test works off the stun by calling ApplyStun itself. Tests that change Korvo's game
 * mode set it back, because it outlives the world.
 */
#include "HitReceptionWorld.h"

#include <gtest/gtest.h>

namespace Korvo3D::HitTesting {
namespace {

// Stun is kept in seconds, so frame counts are turned into time at 60 per second: 12 frames are
// 0.2 s.
Fix64 Frames(int frames) {
    return Fix64(frames) / Fix64(60);
}

// Decimal steps (0.1, 1.1 ...) are not exact in fixed point: equal to a few raw units.
::testing::AssertionResult Near(Fix64 actual, Fix64 expected) {
    if (Fix64::Abs(actual - expected) <= Fix64::FromRaw(1 << 10))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << actual.AsDouble() << " is not " << expected.AsDouble();
}

TEST(HitReceptionTest, TakenHitDealsItsDamageAndStunAndFiresTheHubEvents) {
    HitReceptionWorld w;
    const Hit hit = PointsHit(100, 12);
    w.reception.GetHit(hit, 5, {}, false);
    EXPECT_EQ(w.Life(), Fix64(900));
    EXPECT_EQ(w.state.stunTime, Frames(12));
    EXPECT_EQ(w.receiver.CurrentSubState(), SubStates::Stunned);
    EXPECT_EQ(w.state.comboHits, 1);
    // The state holds the address of the caller's hit, not a copy, so the hit has to live for as
    // long as currentHit is used.
    EXPECT_EQ(w.state.currentHit, &hit);
    EXPECT_TRUE(w.receiver.isHit);
    EXPECT_EQ(w.receiver.CurrentHitAnimation(), "getHitHigh");
    EXPECT_EQ(w.lifeChanges, std::vector<Fix64>{Fix64(900)});
    // The alert goes with a flag on the attacker's state, opState, not on the defender's own.
    EXPECT_EQ(w.alerts, std::vector<std::string>{Korvo::Language().firstHit});
    EXPECT_TRUE(w.receiver.opState.firstHit);
    // A weak hit freezes for 0.1 s in this world, and the pause is given a hundredth of that,
    // 0.001, as its speed.
    EXPECT_EQ(w.receiver.pauseSpeed, Fix64(1) / Fix64(10) / Fix64(100));
}

// remaining is passed to GetHit as its second argument. It counts for the FrameAdvantage type; a
// Frames hit ignores it, as the test above shows by passing 5 and still getting 12 frames.
struct StunCase {
    HitStunType type;
    int authored;
    int advantage;
    int remaining;
    int minHitStun;
    int expectedFrames;
};

// A Frames hit stuns for its authored count, a FrameAdvantage hit for advantage plus remaining: 4
// + 10 = 14. A result below one frame is raised to 1, as with -20 + 10 = -10, and the combo
// minimum raises short stuns further: 1 + 2 = 3 becomes 6.
TEST(HitReceptionTest, HitStunFollowsItsTypeAndTheMinimum) {
    const StunCase cases[] = {
        {HitStunType::Frames, 12, 0, 0, 0, 12},
        {HitStunType::Frames, 0, 0, 0, 0, 1},
        {HitStunType::Frames, 3, 0, 0, 8, 8},
        {HitStunType::FrameAdvantage, 0, 4, 10, 0, 14},
        {HitStunType::FrameAdvantage, 0, -20, 10, 0, 1},
        {HitStunType::FrameAdvantage, 0, 1, 2, 6, 6},
    };
    for (const StunCase& c : cases) {
        // A fresh world for each case, or the combo and stun of the case before would carry over.
        HitReceptionWorld w;
        w.world.config.comboOptions->_minHitStun = c.minHitStun;
        Hit hit = PointsHit(10, c.authored);
        hit.hitStunType = c.type;
        hit.frameAdvantageOnHit = c.advantage;
        w.reception.GetHit(hit, c.remaining, {}, false);
        EXPECT_EQ(w.state.stunTime, Frames(c.expectedFrames)) << static_cast<int>(c.type) << " " << c.authored;
    }
}

struct ScalingCase {
    Sizes deterioration;
    std::vector<int> expected; // damage of hits 1, 2, 3 ...
};

// The loss grows with the hits already taken: Small takes off 10 for each earlier hit and High 40,
// so High's third hit deals 100 - 80 = 20. The floor of 5 is the _minDamage that HitReceptionWorld
// sets.
TEST(HitReceptionTest, ComboScalingLowersDamageDownToTheMinimum) {
    const ScalingCase cases[] = {
        {Sizes::None, {100, 100, 100}},
        {Sizes::Small, {100, 90, 80}},
        {Sizes::High, {100, 60, 20, 5, 5}}, // 100 - 120 is below the minimum of 5
    };
    for (const ScalingCase& c : cases) {
        HitReceptionWorld w;
        w.world.config.comboOptions->damageDeterioration = c.deterioration;
        Hit hit = PointsHit(100, 10);
        hit.damageScaling = true;
        Fix64 total = 0;
        for (std::size_t i = 0; i < c.expected.size(); ++i) {
            // The damage is measured as the drop in life across one hit. Nothing is stepped
            // between hits, so the stun does not run out and the combo goes on.
            const Fix64 before = w.Life();
            w.reception.GetHit(hit, 0, {}, false);
            EXPECT_TRUE(Near(before - w.Life(), Fix64(c.expected[i]))) << "hit " << i + 1;
            // comboHitDamage is the latest hit alone, while comboDamage is the running sum: 100 +
            // 60 + 20 + 5 + 5 = 190 for High.
            EXPECT_TRUE(Near(w.state.comboHitDamage, Fix64(c.expected[i])));
            total += Fix64(c.expected[i]);
        }
        EXPECT_TRUE(Near(w.state.comboDamage, total));
    }
}

// Two hits of 10% take 100 each from a full life of 1000. Were the share taken from the life left,
// the second would take 90 and leave 810.
TEST(HitReceptionTest, PercentageDamageIsOfTheCharactersFullLifeOnEveryHit) {
    HitReceptionWorld w;
    Hit hit = PointsHit(0, 10);
    hit.damageType = DamageType::Percentage;
    hit._damageOnHit = 10;
    w.reception.GetHit(hit, 0, {}, false);
    w.reception.GetHit(hit, 0, {}, false);
    EXPECT_EQ(w.Life(), Fix64(800));
}

// PointsHit derives the block values from the ones given: 100 damage makes 10 chip damage, and 12
// stun frames make 6. A blocked hit does not count towards the combo.
TEST(HitReceptionTest, BlockedHitTakesChipDamageBlockStunAndPushesBack) {
    HitReceptionWorld w;
    const Hit hit = PointsHit(100, 12);
    w.reception.GetHitBlocking(hit, 5, {}, false);
    EXPECT_EQ(w.Life(), Fix64(990));
    EXPECT_EQ(w.state.stunTime, Frames(6));
    EXPECT_TRUE(w.state.blockStunned);
    EXPECT_EQ(w.receiver.CurrentSubState(), SubStates::Blocking);
    EXPECT_EQ(w.state.comboHits, 0);
    EXPECT_EQ(w.receiver.CurrentHitAnimation(), "blockingHighHit");
    // Pushed away from the attacker on the left: towards +x.
    const Fix64 x = w.world.right().x();
    // The push is handed to the physics, so the position changes only once the physics has run.
    w.world.Step();
    EXPECT_GT(w.world.right().x(), x);
}

TEST(HitReceptionTest, BlockWhoseChipDamageWouldKillIsTakenAsAFullHit) {
    HitReceptionWorld w;
    // The chip damage of 10 is more than the 5 points left, so the block is given up: the hit
    // deals its full 100 and stuns as an unblocked one.
    w.world.right().runTime.currentLifePoints = 5;
    w.reception.GetHitBlocking(PointsHit(100, 12), 0, {}, false);
    EXPECT_EQ(w.Life(), Fix64(0));
    EXPECT_TRUE(w.state.isDead);
    EXPECT_FALSE(w.state.blockStunned);
    EXPECT_EQ(w.receiver.CurrentSubState(), SubStates::Stunned);
}

struct StanceCase {
    HitType type;
    PossibleStates stance;
    bool blocks;
};

// A Mid hit can be blocked in both stances, an Overhead only standing and a Low only crouching.
// Crouching also stops a Sweep but not a HighKnockdown.
TEST(HitReceptionTest, BlockStancesByHitType) {
    const StanceCase cases[] = {
        {HitType::Mid, PossibleStates::Stand, true},      {HitType::Mid, PossibleStates::Crouch, true},
        {HitType::Overhead, PossibleStates::Stand, true}, {HitType::Overhead, PossibleStates::Crouch, false},
        {HitType::Low, PossibleStates::Stand, false},     {HitType::Low, PossibleStates::Crouch, true},
        {HitType::Sweep, PossibleStates::Crouch, true},   {HitType::HighKnockdown, PossibleStates::Crouch, false},
    };
    for (const StanceCase& c : cases) {
        HitReceptionWorld w;
        w.receiver.ChangeState(c.stance);
        EXPECT_EQ(w.reception.TestBlockStances(c.type), c.blocks)
            << static_cast<int>(c.type) << " " << static_cast<int>(c.stance);
    }
    // At height 3 the fighter is in the air, where blocking needs allowAirBlock. The last check
    // keeps that option on, so the refusal can come only from the block type.
    HitReceptionWorld airborne;
    airborne.world.right().Place(5, 3);
    EXPECT_FALSE(airborne.reception.TestBlockStances(HitType::Mid));
    airborne.world.config.blockOptions->allowAirBlock = true;
    EXPECT_TRUE(airborne.reception.TestBlockStances(HitType::Mid));
    airborne.world.config.blockOptions->blockType = BlockType::None;
    EXPECT_FALSE(airborne.reception.TestBlockStances(HitType::Mid));
}

// parryStunFrames is a number of frames for the Fixed type but a percentage for
// BlockStunPercentage.
struct ParryCase {
    ParryStunType stunType;
    HitStunType hitStunType;
    int parryStunFrames;
    int expectedFrames;
};

// The percentage is taken of the stun a block would have given: 4 + 10 = 14 frames for the frame
// advantage hit, or 12 / 2 = 6 for the plain one. 1% of 14 is 0.14, which would round to nothing,
// so one frame is the least.
TEST(HitReceptionTest, ParryStunAndWindow) {
    const ParryCase cases[] = {
        {ParryStunType::Fixed, HitStunType::Frames, 10, 10},
        {ParryStunType::BlockStunPercentage, HitStunType::FrameAdvantage, 50, 7}, // 50% of (4 + 10)
        {ParryStunType::BlockStunPercentage, HitStunType::Frames, 50, 3},         // round(50% of 6)
        {ParryStunType::BlockStunPercentage, HitStunType::FrameAdvantage, 1, 1},  // at least 1
    };
    for (const ParryCase& c : cases) {
        HitReceptionWorld w;
        w.world.config.blockOptions->parryStunType = c.stunType;
        w.world.config.blockOptions->parryStunFrames = c.parryStunFrames;
        // An open parry window of 0.2 s. A value above zero afterwards would mean that the parry
        // had not used it up.
        w.state.potentialParry = Fix64(1) / Fix64(5);
        Hit hit = PointsHit(100, 12);
        hit.hitStunType = c.hitStunType;
        hit.frameAdvantageOnBlock = 4;
        w.reception.GetHitParry(hit, 10, {});
        EXPECT_EQ(w.state.stunTime, Frames(c.expectedFrames)) << c.parryStunFrames;
        EXPECT_EQ(w.state.potentialParry, Fix64(0)) << "the window closes";
        EXPECT_EQ(w.Life(), Fix64(1000)) << "a parry takes no damage";
        EXPECT_TRUE(w.state.blockStunned);
        EXPECT_EQ(w.alerts.front(), Korvo::Language().parry);
        EXPECT_EQ(w.receiver.CurrentHitAnimation(), "parryHigh");
    }
    HitReceptionWorld easy;
    easy.world.config.blockOptions->easyParry = true;
    easy.state.potentialParry = 1;
    easy.reception.GetHitParry(PointsHit(1, 1), 0, {});
    EXPECT_EQ(easy.state.potentialParry, Fix64(1)) << "an easy parry keeps its window";
}

// A sweep's stun comes from the knockdown options, not from the hit's own 12 frames. The fighter
// lies for _knockedOutTime and then rises, so the stand-up clip has to start when _standUpTime is
// left.
TEST(HitReceptionTest, SweepKnocksDownAndStandsUpAfterTheKnockDownTiming) {
    HitReceptionWorld w;
    const Hit hit = PointsHit(100, 12, HitType::Sweep, HitStrength::Heavy);
    w.reception.GetHit(hit, 0, {}, false);
    const SubKnockdownOptions& sweep = *w.world.config.knockDownOptions->sweep;
    EXPECT_EQ(w.state.stunTime, sweep._knockedOutTime + sweep._standUpTime);
    EXPECT_EQ(w.state.airRecoveryType, AirRecoveryType::DontRecover);
    EXPECT_EQ(w.receiver.CurrentHitAnimation(), "getHitSweep");

    w.receiver.ChangeState(PossibleStates::Down); // landed by the physics
    auto& moveSet = w.world.right().moveSet;
    int frame = 0;
    bool released = false;
    // ApplyStun works off one frame of stun per call and returns true once it is over. The cap of
    // 600 frames, shared with the loop further down, ends the test if the clip never starts or the
    // stun never runs out.
    while (moveSet.playingClip != "standUpFromSweep" && frame < 600) {
        released = w.reception.ApplyStun();
        ++frame;
    }
    EXPECT_FALSE(released);
    EXPECT_EQ(moveSet.playing, moveSet.basicMoves.standUp.get()) << "played as the stand-up basic move";
    EXPECT_LE(w.state.stunTime, sweep._standUpTime);
    // With the check above, this places the remaining stun less than one step below _standUpTime.
    EXPECT_GT(w.state.stunTime + Korvo::fixedDeltaTime(), sweep._standUpTime) << "not a frame earlier";
    while (!w.reception.ApplyStun() && frame < 600)
        ++frame;
    EXPECT_LE(w.state.stunTime, Fix64(0));
}

TEST(HitReceptionTest, CounterHitRaisesDamageAndStunAndEndsTheMove) {
    HitReceptionWorld w;
    MoveInfo move;
    // The playing move and the receiver are given the addresses of these locals, which therefore
    // have to outlive the hit.
    PlayingMove playing(&move);
    // Being struck during the startup of one's own move is what makes this a counter hit: 100
    // damage becomes 110 and 20 frames of stun become 30.
    playing.currentFrameData = CurrentFrameData::StartupFrames;
    w.receiver.currentMove = &playing;
    w.reception.GetHit(PointsHit(100, 20), 0, {}, false);
    EXPECT_TRUE(Near(w.Life(), Fix64(890)));                               // +10%
    EXPECT_TRUE(Near(w.state.stunTime, Frames(20) * Fix64(3) / Fix64(2))); // +50%
    EXPECT_EQ(w.receiver.tradeChecks, 1);
    EXPECT_EQ(w.receiver.movesKilled, 1);
    EXPECT_EQ(w.receiver.storedMovesCleared, 1) << "nothing buffered starts out of the hit";
    EXPECT_EQ(w.alerts.front(), Korvo::Language().counterHit);
}

// One hit is absorbed at half damage, 1000 - 50 = 950, and neither the move nor the stored input
// is lost. The next one exceeds hitAbsorption and deals its full 100.
TEST(HitReceptionTest, ArmourAbsorbsHitsWithoutStun) {
    HitReceptionWorld w;
    MoveInfo move;
    move.armorOptions = std::make_shared<ArmorOptions>();
    move.armorOptions->activeFramesEnds = 10;
    move.armorOptions->hitAbsorption = 1;
    move.armorOptions->damageAbsorption = 50;
    PlayingMove playing(&move);
    w.receiver.currentMove = &playing;
    w.reception.GetHit(PointsHit(100, 20), 0, {}, false);
    EXPECT_EQ(w.Life(), Fix64(950));
    EXPECT_EQ(w.receiver.CurrentSubState(), SubStates::Resting);
    EXPECT_EQ(w.receiver.movesKilled, 0);
    EXPECT_EQ(w.receiver.storedMovesCleared, 0);
    w.reception.GetHit(PointsHit(100, 20), 0, {}, false);
    EXPECT_EQ(w.Life(), Fix64(850)) << "the second hit is past the absorption";
}

TEST(HitReceptionTest, LethalHitKillsAndHoldsTheStun) {
    HitReceptionWorld w;
    w.world.right().runTime.currentLifePoints = 50;
    w.reception.GetHit(PointsHit(100, 12), 0, {}, false);
    EXPECT_EQ(w.Life(), Fix64(0));
    EXPECT_TRUE(w.state.isDead);
    // The life stops at 0 instead of -50, and this long stun replaces the hit's 12 frames so that
    // the dead fighter does not recover.
    EXPECT_EQ(w.state.stunTime, Fix64(99999));
    EXPECT_EQ(w.lifeChanges.back(), Fix64(0));
    EXPECT_TRUE(w.reception.DamageMe(10)) << "a dead fighter stays dead";
}

TEST(HitReceptionTest, DamageGuards) {
    HitReceptionWorld w;
    w.world.right().runTime.currentLifePoints = 50;
    // DamageMe returns whether the fighter is dead. With the second argument set, 50 - 100 ends at
    // 1 and the answer is false.
    EXPECT_FALSE(w.reception.DamageMe(100, true));
    EXPECT_EQ(w.Life(), Fix64(1)) << "doesntKill leaves one point";
    EXPECT_FALSE(w.reception.DamageMe(100, true));
    EXPECT_EQ(w.Life(), Fix64(1)) << "and never heals";

    HitReceptionWorld training;
    Korvo::gameMode = GameMode::TrainingRoom;
    training.world.config.trainingModeOptions->p2Life = LifeBarTrainingMode::Infinite;
    EXPECT_FALSE(training.reception.DamageMe(100));
    EXPECT_EQ(training.Life(), Fix64(1000));
    // The mode is global, so it is set back before the next world is used. A failed EXPECT does
    // not end the test, so this line is still reached.
    Korvo::gameMode = GameMode::None;

    HitReceptionWorld timeOver;
    // The world's constructor sets the timer to 99, so it has to be cleared after the world is
    // built.
    Korvo::simulated.timer = 0;
    timeOver.reception.DamageMe(100);
    EXPECT_EQ(timeOver.Life(), Fix64(1000)) << "no damage after time-out";
}

// Amounts are percentages of the full gauge of 1000: 30 adds 300, a further 90 would make 1200 and
// is capped, and taking 100 from 750 stops at zero.
TEST(HitReceptionTest, GaugeGainAndUse) {
    HitReceptionWorld w;
    CharacterRunTime& me = w.world.right().runTime;
    w.reception.AddGauge(30);
    EXPECT_EQ(me.currentGaugePoints, Fix64(300));
    w.reception.AddGauge(90);
    EXPECT_EQ(me.currentGaugePoints, Fix64(1000)) << "capped";
    w.reception.RemoveGauge(25);
    EXPECT_EQ(me.currentGaugePoints, Fix64(750));
    w.reception.RemoveGauge(100);
    EXPECT_EQ(me.currentGaugePoints, Fix64(0)) << "never below zero";

    w.receiver.opState.isDead = true;
    w.reception.AddGauge(10);
    EXPECT_EQ(me.currentGaugePoints, Fix64(0)) << "no gain once a fighter is dead";
    // Cleared again so that the missing gauge alone can be what stops the next gain.
    w.receiver.opState.isDead = false;
    w.world.config.gameGUI->hasGauge = false;
    w.reception.AddGauge(10);
    EXPECT_EQ(me.currentGaugePoints, Fix64(0)) << "no gauge in the game";
}

// The two uses leave 1000 - 500 - 100 = 400. The second has to replace the refill already waiting
// instead of adding another.
TEST(HitReceptionTest, TrainingGaugeRefillsOnceAfterTheLastUse) {
    HitReceptionWorld w;
    Korvo::gameMode = GameMode::TrainingRoom;
    CharacterRunTime& me = w.world.right().runTime;
    me.currentGaugePoints = 1000;
    w.reception.RemoveGauge(50);
    w.reception.RemoveGauge(10);
    int refills = 0;
    for (const DelayedAction& action : Korvo::delayedSynchronizedActions) {
        // The comparison is with RefillGauge bound to this world's reception, so other waiting
        // actions are not counted.
        refills += action.action == Action::Of<&HitReception::RefillGauge>(&w.reception) ? 1 : 0;
    }
    EXPECT_EQ(refills, 1);
    // 181 steps, one more than three seconds at 60 per second, by which time the refill must have
    // run.
    for (int frame = 0; frame < 3 * 60 + 1; ++frame)
        w.world.Step();
    EXPECT_EQ(me.currentGaugePoints, Fix64(1000));
    Korvo::gameMode = GameMode::None;
}

// Each refusal is undone before the next is tried, so one cause at a time decides. A combo that
// has just reached maxCombo already refuses the next hit.
TEST(HitReceptionTest, ValidationRefusesWhatTheHitCannotReach) {
    HitReceptionWorld w;
    Hit hit = PointsHit(10, 10);
    EXPECT_TRUE(w.reception.ValidateHit(hit));
    hit.groundHit = false;
    EXPECT_FALSE(w.reception.ValidateHit(hit));
    hit.groundHit = true;
    w.receiver.ChangeState(PossibleStates::Down);
    EXPECT_FALSE(w.reception.ValidateHit(hit)) << "downHit is off";
    w.receiver.ChangeState(PossibleStates::Stand);
    w.state.comboHits = w.world.config.comboOptions->maxCombo;
    EXPECT_FALSE(w.reception.ValidateHit(hit));
}

TEST(HitReceptionTest, TooManyCrumplesPopTheFighterUp) {
    HitReceptionWorld w;
    // The world's constructor sets no crumple clip, so the move gets its path here.
    w.world.right().moveSet.basicMoves.getHitCrumple->clip1.path = "clips/crumple";
    const Hit hit = PointsHit(10, 10, HitType::Mid, HitStrength::Crumple);
    w.reception.GetHit(hit, 0, {}, false);
    EXPECT_EQ(w.world.right().y(), Fix64(0));
    w.reception.GetHit(hit, 0, {}, false);
    EXPECT_EQ(w.state.consecutiveCrumple, 2);
    // The second crumple in a row launches the fighter, but the height shows only after the
    // physics has taken a step.
    w.world.Step();
    EXPECT_GT(w.world.right().y(), Fix64(0));
}

} // namespace
} // namespace Korvo3D::HitTesting
