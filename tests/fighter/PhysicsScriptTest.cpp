/*
 * Checks the frame step of PhysicsScript: gravity, jumps, landing, walking, friction, pushes,
 * confinement, pull-ins, bounces, air animations and rollback. A test arranges the left fighter by
 * placing it and writing its fields, or through Move, Jump and AddForce, then calls world.Step and
 * reads position, speeds, state and the basic move being played. Comparisons are exact where the
 * test repeats the fixed-point arithmetic in the same order, and have a tolerance where it
 * calculates in double. Tests that need several independent starts build a new world for each.
 */
#include "PhysicsTestWorld.h"

#include "host/LogCapture.h"
#include "host/ResourceRegistry.h"
#include "host/SceneTemplate.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace Korvo3D {
namespace {

using namespace PhysicsTesting;
using FPLibrary::FPVector;

// One frame as a fixed-point fraction. The exact comparisons depend on this very value; one
// converted from double could differ in its last bits.
const Fix64 Dt = Fix64(1) / Fix64(60);

class PhysicsScriptTest : public ::testing::Test {
protected:
    // Declared first, since the two references below are bound to objects inside it.
    PhysicsTestWorld world;
    TestFighter& fighter = world.left();
    PhysicsScript& physics = *world.left().physics;

    Fix64 gravity() const { return physics.appliedGravity; }
    // Writes both factors, then has ResetWeight bring appliedGravity to their product: weight 175
    // and gravity 0.37 give 64.75.
    void SetWeightAndGravity(Fix64 weight, Fix64 gravity) {
        fighter.character.physics->_weight = weight;
        world.config._gravity = gravity;
        physics.ResetWeight();
    }
    // Steps at least once before asking, because a fighter that has just been told to jump still
    // stands at ground height and would count as landed. The limit ends the loop if it never
    // lands; the caller then sees frames equal to maxFrames.
    void StepUntilGrounded(int maxFrames, int& frames) {
        frames = 0;
        do {
            world.Step();
            ++frames;
        } while (!physics.IsGrounded() && frames < maxFrames);
    }
    // A stunned fighter hit by a bouncing hit.
    void Stun(Hit& hit) {
        // The controller keeps a pointer to the hit, so the caller's hit has to outlive the steps
        // that follow.
        fighter.controller.currentSubState = SubStates::Stunned;
        fighter.controller.currentHit = &hit;
    }
};

// ---- Gravity and weight ----

struct GravityCase {
    const char* name;
    Fix64 weight;
    Fix64 gravity;
    Fix64 jumpForce;
};

class GravityTest : public PhysicsScriptTest, public ::testing::WithParamInterface<GravityCase> {};

// Recomputes the flight beside the physics and compares every frame exactly. The 20 frames end
// well before the shortest flight here: the heavy case falls at 111 and needs about 43 frames to
// land.
TEST_P(GravityTest, AJumpRisesBySpeedMinusWeightTimesGravityEachFrame) {
    const GravityCase& param = GetParam();
    SetWeightAndGravity(param.weight, param.gravity);
    ASSERT_EQ(physics.appliedGravity, param.weight * param.gravity);

    physics.Jump(param.jumpForce);
    // The speed falls first, then the fighter moves by the new speed.
    Fix64 speed = param.jumpForce;
    Fix64 height = 0;
    for (int frame = 1; frame <= 20; ++frame) {
        world.Step();
        // For the default case the first frame takes 64.75 / 60 off the speed, 40 to about 38.92,
        // and the fighter rises by 38.92 / 60, about 0.65. Moving before slowing down would give
        // 0.67 and fail.
        speed -= physics.appliedGravity * Dt;
        height += speed * Dt;
        ASSERT_EQ(fighter.y(), height) << "frame " << frame;
        ASSERT_EQ(physics.verticalForce, speed) << "frame " << frame;
    }
    // No Move came before the jump, so the fighter stays in its starting column.
    EXPECT_EQ(fighter.x(), Fix64(-5));
}

INSTANTIATE_TEST_SUITE_P(WeightsAndGravities, GravityTest,
                         ::testing::Values(GravityCase{"Default", 175, Fix64::FromDouble(0.37), 40},
                                           GravityCase{"Heavy", 300, Fix64::FromDouble(0.37), 40},
                                           GravityCase{"Light", 90, Fix64::FromDouble(0.5), 25},
                                           GravityCase{"Weightless", 0, Fix64::FromDouble(0.37), 40},
                                           GravityCase{"NoGravity", 175, 0, 40}),
                         [](const auto& test) { return std::string(test.param.name); });

// Jumping from the ground, the fall from the top takes v / g seconds, 40 / 64.75 or about 0.62,
// and the speed at contact equals the speed at take-off.
TEST_F(PhysicsScriptTest, FlightDataIsTheFallTimeFromTheTopAndTheSpeedAtContact) {
    physics.Jump(40);
    const double g = gravity().AsDouble();
    EXPECT_NEAR(physics.airTime.AsDouble(), 40 / g, 1e-6);
    EXPECT_NEAR(physics.verticalTotalForce.AsDouble(), 40, 1e-5);
    EXPECT_EQ(physics.GetPossibleAirTime(40), physics.airTime);

    world.Step();
    EXPECT_NEAR(fighter.controller.normalizedJumpArc.AsDouble(), 0, 1e-9);
    // Steps until the fighter no longer rises. The top is reached in whole frames, and one frame
    // is about 1/74 of this flight, so the arc is compared with 0.5 to within 0.02.
    while (physics.verticalForce > Fix64(0)) {
        world.Step();
    }
    EXPECT_NEAR(fighter.controller.normalizedJumpArc.AsDouble(), 0.5, 0.02);
}

TEST_F(PhysicsScriptTest, AFighterLeavingTheGroundWithoutVerticalSpeedStartsFallingAtATenth) {
    fighter.Place(-5, 5);
    world.Step();
    // The starting speed of -0.1 is set first and gravity still acts in the same frame, giving
    // about -1.18.
    EXPECT_EQ(physics.verticalForce, -Fix64::FromDouble(0.1) - gravity() * Dt);
}

// ---- Jumps and landing ----

struct LandingCase {
    const char* name;
    Fix64 groundHeight;
};

class JumpArcTest : public PhysicsScriptTest, public ::testing::WithParamInterface<LandingCase> {};

TEST_P(JumpArcTest, AJumpLandsExactlyOnTheGroundAndRecoversAfterTheLandingDelay) {
    // The ground is moved and the fighter placed on it, so it starts grounded at each height and
    // the flight time is the same in the three cases.
    world.config.selectedStage->_groundHeight = GetParam().groundHeight;
    fighter.Place(-5, GetParam().groundHeight);
    // Not zero on purpose, so that the reset on landing can be seen further down.
    fighter.moveSet.totalAirMoves = 1;
    physics.Jump();
    ASSERT_EQ(physics.currentAirJumps, 1);

    int frames = 0;
    StepUntilGrounded(200, frames);
    // Exact: the fighter is set onto the ground height, not left at the point its last fall step
    // reached.
    EXPECT_EQ(fighter.y(), GetParam().groundHeight);
    // Rise and fall take 2 v / g seconds.
    const double flight = 2 * 40 / gravity().AsDouble() * 60;
    // 2 * 40 / 64.75 seconds are about 74 frames; the tolerance covers the rounding to whole
    // frames.
    EXPECT_NEAR(frames, flight, 1.0);

    // Contact closes the flight: the state, the jump counter, the air time, the contact speed and
    // the count of air moves all return to their values on the ground.
    EXPECT_EQ(fighter.controller.currentState, PossibleStates::Stand);
    EXPECT_EQ(physics.currentAirJumps, 0);
    EXPECT_EQ(physics.verticalTotalForce, Fix64(0));
    EXPECT_EQ(physics.airTime, Fix64(0));
    EXPECT_EQ(fighter.moveSet.totalAirMoves, 0);
    EXPECT_EQ(fighter.moveSet.playing, fighter.moveSet.basicMoves.landing.get());
    const Fix64 recovery = Fix64(physics.physics().landingDelay) / Fix64(60);
    // The landing clip is stretched or squeezed to last exactly the landing delay: its length
    // divided by the delay in seconds.
    EXPECT_EQ(fighter.moveSet.speed, fighter.moveSet.animationLength / recovery);

    int landingFrames = 1; // the landing frame counted down once already
    // The limit of 100 keeps a landing that never ends from hanging the test.
    while (physics.isLanding && landingFrames < 100) {
        world.Step();
        ++landingFrames;
    }
    EXPECT_EQ(landingFrames, physics.physics().landingDelay);
}

INSTANTIATE_TEST_SUITE_P(GroundHeights, JumpArcTest,
                         ::testing::Values(LandingCase{"AtZero", 0}, LandingCase{"Raised", 3},
                                           LandingCase{"Sunken", -2}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(PhysicsScriptTest, AForwardJumpMovesByItsSpeedAndByTheJumpDistance) {
    physics.Move(1, 1);
    physics.Jump();
    // The jump replaces the walking speed that Move had set with the jump distance.
    ASSERT_EQ(physics.horizontalForce, physics.physics()._jumpDistance);
    world.Step(); // take-off frame: still on the ground, so friction applies once
    EXPECT_EQ(fighter.controller.currentState, PossibleStates::ForwardJump);
    EXPECT_EQ(fighter.moveSet.playing, fighter.moveSet.basicMoves.jumpForward.get());

    const Fix64 before = fighter.x();
    // Read after the take-off frame, so it already contains the one frame of friction.
    const Fix64 speed = physics.horizontalForce;
    world.Step();
    EXPECT_EQ(physics.horizontalForce, speed); // no friction in the air
    // Two parts add up: the horizontal speed, and the held direction times the jump distance. The
    // products are written in this order because fixed-point rounding depends on it.
    EXPECT_EQ(fighter.x(), before + speed * Dt + physics.moveDirection * Dt * physics.physics()._jumpDistance);
}

// A name and a function that puts the fighter in a state where it may not jump. The move is handed
// in so that its address can become the current move; the test owns it.
struct RefusedJump {
    const char* name;
    void (*arrange)(TestFighter&, MoveInfo&);
};

class RefusedJumpTest : public PhysicsScriptTest, public ::testing::WithParamInterface<RefusedJump> {};

TEST_P(RefusedJumpTest, IsRefused) {
    MoveInfo move;
    GetParam().arrange(fighter, move);
    // Taken after arranging, since some cases set the counter themselves.
    const int jumps = physics.currentAirJumps;
    physics.Jump();
    EXPECT_EQ(physics.currentAirJumps, jumps);
    // A refused jump leaves the vertical speed alone as well as the counter.
    EXPECT_EQ(physics.verticalForce, Fix64(0));
}

INSTANTIATE_TEST_SUITE_P(
    Jumps, RefusedJumpTest,
    ::testing::Values(
        RefusedJump{"WhileAMovePlays", [](TestFighter& f, MoveInfo& move) { f.controller.currentMove = &move; }},
        RefusedJump{"WhileDown", [](TestFighter& f, MoveInfo&) { f.controller.currentState = PossibleStates::Down; }},
        RefusedJump{"WhileBlocking",
                    [](TestFighter& f, MoveInfo&) { f.controller.currentSubState = SubStates::Blocking; }},
        RefusedJump{"WhileStunned",
                    [](TestFighter& f, MoveInfo&) { f.controller.currentSubState = SubStates::Stunned; }},
        RefusedJump{"AfterAllAirJumps", [](TestFighter& f, MoveInfo&) { f.physics->currentAirJumps = 1; }},
        RefusedJump{"TakingOffAgain",
                    [](TestFighter& f, MoveInfo&) {
                        // One of two jumps is used, so the counter would still allow another; what
                        // refuses this jump is the take-off in progress.
                        f.physics->currentAirJumps = 1;
                        f.character.physics->multiJumps = 2;
                        f.physics->isTakingOff = true;
                    }}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(PhysicsScriptTest, ASecondAirJumpTakesItsFlightFromTheCurrentHeight) {
    fighter.character.physics->multiJumps = 2;
    physics.Jump();
    for (int i = 0; i < 10; ++i) {
        world.Step();
    }
    physics.Jump(30);
    EXPECT_EQ(physics.currentAirJumps, 2);
    const double g = gravity().AsDouble(), y = fighter.y().AsDouble();
    // The top lies v² / 2g above the present height, and the fall is measured from there to the
    // ground. After 10 frames y is about 5.68, the new jump adds about 6.95, and falling 12.63
    // takes about 0.62 s.
    EXPECT_NEAR(physics.airTime.AsDouble(), std::sqrt((30.0 * 30 / (2 * g) + y) * 2 / g), 1e-6);
}

// Pairs the move's landing flag with the expected outcome.
struct LandingWithMove {
    const char* name;
    bool cancelMoveWhenLanding;
    bool killed;
};

class LandingWithMoveTest : public PhysicsScriptTest, public ::testing::WithParamInterface<LandingWithMove> {};

TEST_P(LandingWithMoveTest, KillsTheMoveOnlyWhenItCancelsOnLanding) {
    MoveInfo move;
    move.cancelMoveWheLanding = GetParam().cancelMoveWhenLanding;
    // Close enough to land in one step: a downward speed of 1 alone covers 1/60, about 0.017,
    // which is more than 0.01.
    fighter.Place(-5, Fix64::FromDouble(0.01));
    physics.AddForce(FPVector(0, -1, 0), 1);
    fighter.controller.currentState = PossibleStates::NeutralJump;
    fighter.controller.currentMove = &move;
    world.Step();
    ASSERT_TRUE(physics.IsGrounded());
    // A move that does not cancel plays on through the landing, so there is neither a landing clip
    // nor a landing delay. The state returns to Stand in both cases.
    EXPECT_EQ(fighter.controller.movesKilled, GetParam().killed ? 1 : 0);
    EXPECT_EQ(physics.isLanding, GetParam().killed);
    EXPECT_EQ(fighter.moveSet.playing == fighter.moveSet.basicMoves.landing.get(), GetParam().killed);
    EXPECT_EQ(fighter.controller.currentState, PossibleStates::Stand);
}

INSTANTIATE_TEST_SUITE_P(Moves, LandingWithMoveTest,
                         ::testing::Values(LandingWithMove{"Kept", false, false},
                                           LandingWithMove{"Cancelled", true, true}),
                         [](const auto& test) { return std::string(test.param.name); });

struct StunnedLanding {
    const char* name;
    // Pointer to the member of BasicMoves that is playing at contact, so that one test body serves
    // different reactions.
    std::shared_ptr<BasicMoveInfo> BasicMoves::*playing;
    Fix64 stunTime;
    const char* clip;
    PossibleStates state;
};

class StunnedLandingTest : public PhysicsScriptTest, public ::testing::WithParamInterface<StunnedLanding> {};

TEST_P(StunnedLandingTest, FallsDownForTheKnockDownOfThePlayingReaction) {
    const StunnedLanding& param = GetParam();
    Hit hit;
    // With a ground bounce the fighter would fly up again and never reach the knock-down.
    hit.groundBounce = false;
    Stun(hit);
    fighter.Place(-5, Fix64::FromDouble(0.01));
    physics.AddForce(FPVector(0, -1, 0), 1);
    fighter.moveSet.PlayBasicMove(*(fighter.moveSet.basicMoves.*param.playing));
    world.Step();
    ASSERT_TRUE(physics.IsGrounded());
    // The reaction that was playing decides the new stun time, which is the sum of two durations
    // for a knock-down and zero for an air recovery.
    EXPECT_EQ(fighter.controller.stunTime, param.stunTime);
    EXPECT_EQ(fighter.moveSet.playingClip, param.clip);
    EXPECT_EQ(fighter.controller.currentState, param.state);
}

// The sweep has a second clip and continues with it; the knock-back has none and falls back to
// "fallDown". An air recovery does not go down at all: it keeps its clip and stands.
INSTANTIATE_TEST_SUITE_P(
    Reactions, StunnedLandingTest,
    ::testing::Values(StunnedLanding{"Sweep", &BasicMoves::getHitSweep, Fix64(1) + Fix64::FromDouble(0.25),
                                     "getHitSweep_2", PossibleStates::Down},
                      StunnedLanding{"NoSecondClip", &BasicMoves::getHitKnockBack, Fix64(2) + Fix64::FromDouble(0.5),
                                     "fallDown", PossibleStates::Down},
                      StunnedLanding{"AirRecovery", &BasicMoves::airRecovery, 0, "airRecovery", PossibleStates::Stand}),
    [](const auto& test) { return std::string(test.param.name); });

// ---- Walking, friction and pushes ----

TEST_F(PhysicsScriptTest, WalkingIsIgnoredInTheAirFrozenTakingOffOrLanding) {
    const std::vector<void (*)(TestFighter&)> blockers{
        [](TestFighter& f) { f.Place(-5, 1); },
        [](TestFighter& f) { f.physics->freeze = true; },
        [](TestFighter& f) { f.physics->isTakingOff = true; },
        [](TestFighter& f) { f.physics->isLanding = true; },
    };
    for (auto block : blockers) {
        // A new world per blocker, so that a refusal comes from that one condition and not from
        // one left over.
        PhysicsTestWorld fresh;
        block(fresh.left());
        fresh.left().physics->Move(1, 1);
        EXPECT_EQ(fresh.left().physics->moveDirection, Fix64(0));
        EXPECT_EQ(fresh.left().physics->horizontalForce, Fix64(0));
    }
}

TEST_F(PhysicsScriptTest, DigitalInputWalksAtFullSpeedForAnyAxisValue) {
    // Forced digital input ignores the strength of the axis: 0.3 walks at the full forward speed.
    physics.Move(1, Fix64::FromDouble(0.3));
    EXPECT_EQ(physics.horizontalForce, physics.physics()._moveForwardSpeed);
    EXPECT_EQ(fighter.controller.currentSubState, SubStates::MovingForward);
    world.config.inputOptions->forceDigitalInput = false;
    physics.Move(-1, Fix64::FromDouble(-0.5));
    // With analog input the speed is scaled by the axis, which also carries the sign: half a push
    // backwards gives minus half of the back speed.
    EXPECT_EQ(physics.horizontalForce, physics.physics()._moveBackSpeed * Fix64::FromDouble(-0.5));
    EXPECT_EQ(fighter.controller.currentSubState, SubStates::MovingBack);
}

TEST_F(PhysicsScriptTest, WalkingPlaysTheWalkOfItsDirectionOnce) {
    physics.Move(1, 1); // towards the opponent on the right
    world.Step();
    EXPECT_EQ(fighter.moveSet.playing, fighter.moveSet.basicMoves.moveForward.get());
    world.Step();
    // The second step finds the walk already playing and must not start it again, or the clip
    // would hang at its beginning.
    EXPECT_EQ(fighter.moveSet.plays, 1);
    physics.Move(-1, -1);
    world.Step();
    EXPECT_EQ(fighter.moveSet.playing, fighter.moveSet.basicMoves.moveBack.get());
}

struct FrictionCase {
    const char* name;
    Fix64 speed;
    bool walking;
    bool highMovingFriction;
    int framesToStop;
};

class FrictionTest : public PhysicsScriptTest, public ::testing::WithParamInterface<FrictionCase> {};

// Repeats steps until the speed is exactly zero, which requires the last frame to take off what is
// left rather than the full amount.
TEST_P(FrictionTest, StopsTheFighterWithoutReversingIt) {
    const FrictionCase& param = GetParam();
    fighter.character.physics->highMovingFriction = param.highMovingFriction;
    // Speed and direction are written directly instead of through Move, so that a fighter can
    // slide without walking and have any speed.
    physics.horizontalForce = param.speed;
    physics.moveDirection = param.walking ? Fix64(1) : Fix64(0);
    const int sign = Fix64::Sign(param.speed);
    int frames = 0;
    while (physics.horizontalForce != Fix64(0) && frames < 100) {
        world.Step();
        ++frames;
        // The product turns negative if friction pushed the speed past zero to the other side;
        // zero itself is allowed.
        ASSERT_GE(Fix64::Sign(physics.horizontalForce) * sign, 0) << "reversed at frame " << frames;
    }
    EXPECT_EQ(frames, param.framesToStop);
    EXPECT_EQ(physics.moveDirection, Fix64(0));
}

// Stage friction 100 and character friction 30, per second: speed / friction seconds, in whole frames.
INSTANTIATE_TEST_SUITE_P(
    Frictions, FrictionTest,
    ::testing::Values(FrictionCase{"WalkingOnTheStage", 4, true, false, 3},
                      FrictionCase{"WalkingBackOnTheStage", -4, true, false, 3},
                      FrictionCase{"StandingOnTheStageByHighMovingFriction", Fix64::FromDouble(4.2), false, true, 3},
                      FrictionCase{"StandingOnTheCharacter", Fix64::FromDouble(4.2), false, false, 9},
                      FrictionCase{"SlidingBackOnTheCharacter", Fix64::FromDouble(-4.2), false, false, 9}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(PhysicsScriptTest, NothingSlowsTheFighterInTheAirOrDuringAMoveWithoutFriction) {
    fighter.Place(-5, 5);
    physics.horizontalForce = 4;
    world.Step();
    world.Step();
    EXPECT_EQ(physics.horizontalForce, Fix64(4));

    // A second world with the fighter on the ground, where friction would act, so the speed is
    // kept because of the move and not because of the air.
    PhysicsTestWorld grounded;
    MoveInfo slide;
    slide.ignoreFriction = true;
    grounded.left().controller.currentMove = &slide;
    grounded.left().physics->horizontalForce = 4;
    grounded.Step();
    EXPECT_EQ(grounded.left().physics->horizontalForce, Fix64(4));
}

// Speeds before a push, the push with its mirror sign, and the speeds after it. The two flags
// choose between adding and replacing, and whether an upward hit cancels a fall.
struct PushCase {
    const char* name;
    bool cumulative;
    bool resetFalling;
    Fix64 horizontal, vertical;
    FPVector push;
    int mirror;
    Fix64 expectedHorizontal, expectedVertical;
};

class PushTest : public PhysicsScriptTest, public ::testing::WithParamInterface<PushCase> {};

TEST_P(PushTest, AddsToOrReplacesTheCurrentSpeeds) {
    const PushCase& param = GetParam();
    fighter.character.physics->cumulativeForce = param.cumulative;
    world.config.comboOptions->resetFallingForceOnHit = param.resetFalling;
    // In the air, where a downward speed means a fall.
    fighter.Place(-5, 2);
    physics.horizontalForce = param.horizontal;
    physics.verticalForce = param.vertical;
    // Both flags are set beforehand to show that a new force clears them, which is what allows
    // another bounce.
    physics.isWallBouncing = physics.isGroundBouncing = true;
    physics.AddForce(param.push, param.mirror);
    EXPECT_EQ(physics.horizontalForce, param.expectedHorizontal);
    EXPECT_EQ(physics.verticalForce, param.expectedVertical);
    EXPECT_FALSE(physics.isWallBouncing);
    EXPECT_FALSE(physics.isGroundBouncing);
    // The air time follows from the vertical speed that results, not from the push alone.
    EXPECT_EQ(physics.airTime, physics.GetPossibleAirTime(param.expectedVertical));
}

// Mirrored, a push of 3 becomes -3 and 2 turns into -1. A fall of -10 hit upwards with 6 ends at 6
// if the fall is dropped and at -4 if it is kept. The sideways push has no upward part, so the
// fall stays at -10 even with the reset on.
INSTANTIATE_TEST_SUITE_P(
    Pushes, PushTest,
    ::testing::Values(PushCase{"CumulativeMirrored", true, true, 2, 0, FPVector(3, 0, 0), -1, -1, 0},
                      PushCase{"Replacing", false, true, 2, 5, FPVector(3, 4, 0), 1, 3, 4},
                      PushCase{"FallingHitUpLosesItsFall", true, true, 1, -10, FPVector(0, 6, 0), 1, 1, 6},
                      PushCase{"FallingHitUpKeepsItsFall", true, false, 1, -10, FPVector(0, 6, 0), 1, 1, -4},
                      PushCase{"FallingHitSidewaysKeepsItsFall", true, true, 1, -10, FPVector(2, 0, 0), 1, 3, -10}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(PhysicsScriptTest, ResetForcesZeroesTheAxesAsked) {
    physics.horizontalForce = physics.moveDirection = 3;
    physics.verticalForce = 5;
    // The first argument covers the horizontal speed and the walking direction, the second the
    // vertical speed; an axis not asked for keeps its value.
    physics.ResetForces(true, false);
    EXPECT_EQ(physics.horizontalForce, Fix64(0));
    EXPECT_EQ(physics.moveDirection, Fix64(0));
    EXPECT_EQ(physics.verticalForce, Fix64(5));
    physics.ResetForces(false, true);
    EXPECT_EQ(physics.verticalForce, Fix64(0));
}

// ---- Confinement ----

struct ConfinementCase {
    const char* name;
    Fix64 x, y, horizontalForce;
    Fix64 expectedX, expectedY;
};

class ConfinementTest : public PhysicsScriptTest, public ::testing::WithParamInterface<ConfinementCase> {};

// The speeds are chosen to overshoot the limit within one frame. From -37 a speed of -120 would
// reach about -39 and is held at -38. From -5 a speed of -800 would reach about -18, but the
// opponent at 5 allows no more than 22, so the fighter stops at -17.
TEST_P(ConfinementTest, KeepsTheFighterOnTheStageAndNearItsOpponent) {
    const ConfinementCase& param = GetParam();
    world.right().Place(param.x + 10, 0);
    fighter.Place(param.x, param.y);
    physics.horizontalForce = param.horizontalForce;
    world.Step();
    EXPECT_EQ(fighter.x(), param.expectedX);
    EXPECT_EQ(fighter.y(), param.expectedY);
}

// Stage walls at -38 and 38, camera distance 22; the opponent stands 10 to the right.
INSTANTIATE_TEST_SUITE_P(Walls, ConfinementTest,
                         ::testing::Values(ConfinementCase{"LeftWall", -37, 0, -120, -38, 0},
                                           ConfinementCase{"RightWall", 37, 0, 120, 38, 0},
                                           ConfinementCase{"CameraDistance", -5, 0, -800, -17, 0},
                                           ConfinementCase{"Floor", 0, -1, 0, 0, 0}),
                         [](const auto& test) { return std::string(test.param.name); });

// ---- Pull-in ----

TEST_F(PhysicsScriptTest, APullInDrawsAStunnedFighterInWithoutFrictionOrGravity) {
    PullIn pull;
    pull.position = FPVector(0, 0, 0);
    // Per frame the fighter covers Dt * 30, half of the remaining way, so the first step takes it
    // from -6 to -3.
    pull.speed = 30;
    fighter.controller.currentSubState = SubStates::Stunned;
    fighter.controller.activePullIn = &pull;
    fighter.Place(-6, 0);
    physics.horizontalForce = 4;
    world.Step();
    EXPECT_EQ(fighter.controller.worldTransform.position(),
              FPVector::Lerp(FPVector(-6, 0, 0), pull.position, Dt * Fix64(30)));
    // The speed from before the pull is neither used up nor slowed by friction.
    EXPECT_EQ(physics.horizontalForce, Fix64(4));
    EXPECT_EQ(fighter.controller.activePullIn, &pull);
    int frames = 1;
    // Halving the distance never quite arrives at the target, so the pull ends once the fighter is
    // within the target distance.
    while (fighter.controller.activePullIn != nullptr && frames < 100) {
        world.Step();
        ++frames;
    }
    EXPECT_LE(FPVector::Distance(fighter.controller.worldTransform.position(), pull.position), pull._targetDistance);
}

TEST_F(PhysicsScriptTest, APullInOfAFighterNotStunnedLastsOneFrameAndCanGroundIt) {
    // Without a stun the pull is dropped after a single step. The target lies at height 3, yet the
    // fighter ends on the ground at 0 and its jump state becomes Stand.
    PullIn pull;
    pull.position = FPVector(0, 3, 0);
    fighter.controller.activePullIn = &pull;
    fighter.controller.currentState = PossibleStates::NeutralJump;
    fighter.Place(-6, 3);
    world.Step();
    EXPECT_EQ(fighter.controller.activePullIn, nullptr);
    EXPECT_EQ(fighter.y(), Fix64(0));
    EXPECT_EQ(fighter.controller.currentState, PossibleStates::Stand);
}

// ---- Freezing ----

TEST_F(PhysicsScriptTest, AFrozenFighterDoesNotMoveOrKeepItsBooks) {
    fighter.Place(-5, 3);
    physics.AddForce(FPVector(5, 10, 0), 1);
    physics.freeze = true;
    // A value the arc does not take in flight, so any update during the freeze would show.
    fighter.controller.normalizedJumpArc = 7;
    // Taken with the freeze already on, so the whole state can be compared, flag included.
    const PhysicsState frozen = physics.SaveState();
    const FPTransform where = fighter.controller.worldTransform;
    for (int i = 0; i < 10; ++i) {
        world.Step();
    }
    EXPECT_EQ(physics.SaveState(), frozen);
    EXPECT_EQ(fighter.controller.worldTransform, where);
    EXPECT_EQ(fighter.controller.normalizedJumpArc, Fix64(7));

    physics.freeze = false;
    world.Step();
    // The push was kept through the freeze and moves the fighter in the first free frame.
    EXPECT_NE(fighter.controller.worldTransform, where);
}

// ---- Bounces ----

struct BounceCase {
    const char* name;
    Sizes force;
    Fix64 divisor;
};

class WallBounceTest : public PhysicsScriptTest, public ::testing::WithParamInterface<BounceCase> {};

TEST_P(WallBounceTest, SendsAStunnedFighterBackOnceUntilANewForce) {
    world.config.wallBounceOptions->bounceForce = GetParam().force;
    Hit hit;
    hit.wallBounce = true;
    Stun(hit);
    // Near enough to the fighter that the camera distance does not interfere at the wall.
    world.right().Place(-30, 0);
    fighter.Place(-38, 0);
    physics.horizontalForce = -30;
    world.Step();
    // Friction first, then the bounce.
    const Fix64 atWall = Fix64(-30) + world.config.selectedStage->_groundFriction * Dt;
    // Friction of 100 / 60 brings -30 to about -28.33; dividing by -1.4 for the small size sends
    // the fighter back at about 20.2.
    EXPECT_EQ(physics.horizontalForce, atWall / -GetParam().divisor);
    EXPECT_EQ(physics.wallBounceTimes, 1);
    EXPECT_TRUE(physics.isWallBouncing);
    EXPECT_EQ(fighter.controller.currentHitAnimation, "standingWallBounce");
    EXPECT_EQ(fighter.moveSet.playing, fighter.moveSet.basicMoves.standingWallBounce.get());
    EXPECT_EQ(fighter.controller.shakeCameraDensity, Fix64::FromDouble(0.6));

    // Back at the wall without a new force: no second bounce.
    fighter.Place(-38, 0);
    // Same place and speed as before, but isWallBouncing is still set and blocks the bounce.
    physics.horizontalForce = -30;
    world.Step();
    EXPECT_EQ(physics.wallBounceTimes, 1);
    EXPECT_LT(physics.horizontalForce, Fix64(0));

    // A new force allows the next bounce, up to the maximum per stun.
    for (int bounce = 0; bounce < 2; ++bounce) {
        fighter.Place(-38, 0);
        // Cleared first, so that the push brings the speed to -30 whether forces add up or
        // replace.
        physics.horizontalForce = 0;
        physics.AddForce(FPVector(-30, 0, 0), 1);
        world.Step();
    }
    // AddForce clears the flag both times. The first pass makes the second bounce; the next one
    // meets the maximum of 2, so the count stays and the fighter still presses against the wall.
    EXPECT_EQ(physics.wallBounceTimes, 2);
    EXPECT_LT(physics.horizontalForce, Fix64(0));
}

INSTANTIATE_TEST_SUITE_P(Forces, WallBounceTest,
                         ::testing::Values(BounceCase{"Small", Sizes::Small, Fix64::FromDouble(1.4)},
                                           BounceCase{"Medium", Sizes::Medium, Fix64::FromDouble(1.2)},
                                           BounceCase{"High", Sizes::High, 1}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(PhysicsScriptTest, NoWallBounceBelowTheMinimumSpeedOrWithoutAStun) {
    Hit hit;
    hit.wallBounce = true;
    // Each pass breaks one condition and keeps the other: stunned but slow at -9, then fast at -30
    // but not stunned.
    for (const bool stunned : {true, false}) {
        PhysicsTestWorld fresh;
        TestFighter& f = fresh.left();
        f.controller.currentHit = &hit;
        f.controller.currentSubState = stunned ? SubStates::Stunned : SubStates::Resting;
        f.Place(-38, 0);
        f.physics->horizontalForce = stunned ? Fix64(-9) : Fix64(-30);
        fresh.Step();
        EXPECT_EQ(f.physics->wallBounceTimes, 0);
        // Still heading into the wall, so the speed was not turned round.
        EXPECT_LT(f.physics->horizontalForce, Fix64(0));
    }
}

TEST_F(PhysicsScriptTest, TheCameraEdgeIsAWallForHitsThatSaySo) {
    Hit hit;
    hit.wallBounce = hit.bounceOnCameraEdge = true;
    Stun(hit);
    // The stage wall at -38 is far away, which leaves the edge of the camera as the one thing to
    // bounce off.
    world.right().Place(10, 0);
    fighter.Place(-1, 0); // 11 from the opponent: half the camera distance
    physics.horizontalForce = -30;
    world.Step();
    EXPECT_EQ(physics.wallBounceTimes, 1);
    EXPECT_GT(physics.horizontalForce, Fix64(0));
}

class GroundBounceTest : public PhysicsScriptTest, public ::testing::WithParamInterface<BounceCase> {};

TEST_P(GroundBounceTest, SendsAFallingStunnedFighterUpAndExtendsTheStun) {
    world.config.groundBounceOptions->bounceForce = GetParam().force;
    // A default hit already allows the ground bounce, so no flag is set here.
    Hit hit;
    Stun(hit);
    fighter.controller.stunTime = 1;
    // Half a unit up at a speed of -40 is one frame of falling, as 40 / 60 is about 0.67.
    fighter.Place(-5, Fix64::FromDouble(0.5));
    physics.AddForce(FPVector(0, -40, 0), 1);
    world.Step();
    ASSERT_EQ(fighter.y(), Fix64(0));
    const Fix64 falling = Fix64(-40) - gravity() * Dt;
    // Gravity acts before contact, so the speed to divide is about -41.08; the high bounce with
    // divisor 1.2 goes up at about 34.2.
    EXPECT_EQ(physics.verticalForce, -falling / GetParam().divisor);
    EXPECT_EQ(physics.airTime, physics.GetPossibleAirTime(physics.verticalForce));
    // The stun that was left is kept and lengthened by the new flight and 2 more, so the fighter
    // does not recover while it is still flying.
    EXPECT_EQ(fighter.controller.stunTime, Fix64(1) + physics.airTime + Fix64(2));
    EXPECT_EQ(physics.groundBounceTimes, 1);
    EXPECT_TRUE(physics.isGroundBouncing);
    EXPECT_EQ(fighter.controller.currentHitAnimation, "groundBounce");
    EXPECT_EQ(fighter.moveSet.playing, fighter.moveSet.basicMoves.groundBounce.get());
    EXPECT_EQ(fighter.controller.currentState, PossibleStates::Stand); // not down: flying again
}

TEST_F(PhysicsScriptTest, ABounceEffectLivesItsKillTimeInFrames) {
    ResourceRegistry registry;
    // The bounce effect is found by its path in the current registry. The previous one is kept to
    // be put back at the end, because this one lives only as long as the test.
    ResourceRegistry* const previous = ResourceRegistry::SetCurrent(&registry);
    auto dust = std::make_shared<SceneTemplate>();
    dust->name = "dust";
    registry.Register<SceneTemplate>("effects/dust", dust);
    BounceOptions& options = *world.config.groundBounceOptions;
    options.bounceTemplate = ResourceRef{"effects/dust"};
    // The twin only: the float beside it keeps its 2 seconds.
    options._bounceKillTime = Fix64::One / Fix64(4);
    Hit hit;
    Stun(hit);
    fighter.Place(-5, Fix64::FromRaw(Fix64::HALF));
    physics.AddForce(FPVector(0, -40, 0), 1);
    world.Step();
    ASSERT_EQ(physics.groundBounceTimes, 1);
    ASSERT_FALSE(Korvo::instantiatedObjects.empty());
    const InstantiatedSceneObject& effect = Korvo::instantiatedObjects.back();
    EXPECT_EQ(effect.sceneObject.Get()->name(), "dust");
    // 0.25 s times 60 is 15 frames; the 2 seconds of the other member would give 120.
    EXPECT_EQ(effect.destructionFrame, effect.creationFrame + 15) << "a quarter of a second of frames";
    ResourceRegistry::SetCurrent(previous);
}

INSTANTIATE_TEST_SUITE_P(Forces, GroundBounceTest,
                         ::testing::Values(BounceCase{"Small", Sizes::Small, Fix64::FromDouble(2.4)},
                                           BounceCase{"Medium", Sizes::Medium, Fix64::FromDouble(1.8)},
                                           BounceCase{"High", Sizes::High, Fix64::FromDouble(1.2)}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(PhysicsScriptTest, AfterItsLastGroundBounceTheFighterFallsDown) {
    Hit hit;
    Stun(hit);
    // Set to the maximum by hand in place of two real bounces. The next contact then grounds the
    // fighter, clears the count for a later stun and plays the fall.
    physics.groundBounceTimes = 2;
    fighter.Place(-5, Fix64::FromDouble(0.5));
    physics.AddForce(FPVector(0, -40, 0), 1);
    world.Step();
    EXPECT_EQ(physics.groundBounceTimes, 0);
    EXPECT_EQ(fighter.controller.currentState, PossibleStates::Down);
    EXPECT_EQ(fighter.moveSet.playingClip, "fallDown");
}

// ---- Air animations ----

TEST_F(PhysicsScriptTest, ARisingKnockBackDoublesTheAirTimeOnce) {
    // Low enough that a sideways push of 20 counts as a knock-back instead of an ordinary air hit.
    world.config.comboOptions->_knockBackMinForce = 5;
    Hit hit;
    Stun(hit);
    fighter.Place(-5, 1);
    physics.AddForce(FPVector(-20, 30, 0), 1);
    const Fix64 flight = physics.airTime;
    // All 10 frames lie in the rise, which lasts about 28 at a speed of 30. Doubling in every
    // frame would multiply the air time by 1024, so the factor of 2 shows that it happens once.
    for (int i = 0; i < 10; ++i) {
        world.Step();
    }
    EXPECT_EQ(fighter.moveSet.playing, fighter.moveSet.basicMoves.getHitKnockBack.get());
    EXPECT_EQ(physics.airTime, flight * Fix64(2));
    // The clip is spread over the doubled air time.
    EXPECT_EQ(fighter.moveSet.normalizedSpeed, fighter.moveSet.animationLength / physics.airTime);
}

TEST_F(PhysicsScriptTest, AStunnedFlightPlaysTheAirHitThenTheFallUnlessOverridden) {
    Hit hit;
    Stun(hit);
    physics.AddForce(FPVector(0, 20, 0), 1);
    world.Step();
    EXPECT_EQ(fighter.moveSet.playing, fighter.moveSet.basicMoves.getHitAir.get());
    while (physics.verticalForce > Fix64(0)) {
        world.Step();
    }
    // The loop ends with the speed no longer upwards; this further step starts from there and
    // picks the fall.
    world.Step();
    EXPECT_EQ(fighter.moveSet.playing, fighter.moveSet.basicMoves.fallingFromAirHit.get());

    // An override for the stun takes precedence over the choice between air hit and fall.
    physics.overrideStunAnimation = fighter.moveSet.basicMoves.getHitSweep.get();
    world.Step();
    EXPECT_EQ(fighter.moveSet.playing, fighter.moveSet.basicMoves.getHitSweep.get());
    // With air animations overridden and no stun animation given, nothing new is chosen, so the
    // sweep of the step before keeps playing.
    physics.overrideAirAnimation = true;
    physics.overrideStunAnimation = nullptr;
    world.Step();
    EXPECT_EQ(fighter.moveSet.playing, fighter.moveSet.basicMoves.getHitSweep.get());
}

TEST_F(PhysicsScriptTest, AMissingAirClipIsReportedAndStillPlayed) {
    LogCapture log;
    // An empty reference takes the place of the clip. The warning names where to set it, and the
    // jump still starts its basic move.
    fighter.moveSet.basicMoves.jumpStraight->clip1 = {};
    physics.Jump();
    world.Step();
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Jump animation not found! Make sure you have it set on Character -> "
                                                "Basic Moves -> Jump Straight"));
    EXPECT_EQ(fighter.moveSet.playing, fighter.moveSet.basicMoves.jumpStraight.get());
}

// ---- The air-time guard ----

struct AirTimeGuardCase {
    // Values for which the air-time formula has no usable result.
    const char* name;
    Fix64 weight, gravity, groundHeight, y, force;
};

class AirTimeGuardTest : public PhysicsScriptTest, public ::testing::WithParamInterface<AirTimeGuardCase> {};

// Takes the same values through each call that works out a flight, since an error in any of them
// would stop the frame. No flight means zero for both the air time and the contact speed.
TEST_P(AirTimeGuardTest, GivesNoFlightInsteadOfTheRootOfANegativeNumber) {
    const AirTimeGuardCase& param = GetParam();
    world.config.selectedStage->_groundHeight = param.groundHeight;
    SetWeightAndGravity(param.weight, param.gravity);
    fighter.Place(-5, param.y);
    EXPECT_EQ(physics.GetPossibleAirTime(param.force), Fix64(0));
    EXPECT_NO_THROW(physics.AddForce(FPVector(0, param.force, 0), 1));
    EXPECT_NO_THROW(physics.Jump(param.force));
    EXPECT_NO_THROW(physics.ForceGrounded());
    EXPECT_EQ(physics.airTime, Fix64(0));
    EXPECT_EQ(physics.verticalTotalForce, Fix64(0));
    EXPECT_NO_THROW(world.Step());
}

// The first two cases make the applied gravity zero, which the formula divides by. In the third, a
// speed of 1 adds only about 0.008 to a height of -5, so the value under the root is negative.
INSTANTIATE_TEST_SUITE_P(Guards, AirTimeGuardTest,
                         ::testing::Values(AirTimeGuardCase{"Weightless", 0, Fix64::FromDouble(0.37), 0, 5, 40},
                                           AirTimeGuardCase{"NoGravity", 175, 0, 0, 5, 40},
                                           AirTimeGuardCase{"BelowTheGround", 175, Fix64::FromDouble(0.37), -10, -5,
                                                            1}),
                         [](const auto& test) { return std::string(test.param.name); });

// ---- Rollback and the hub's plain fighter ----

TEST_F(PhysicsScriptTest, ARestoredStateReplaysTheSameFrames) {
    physics.Move(1, 1);
    physics.Jump();
    for (int i = 0; i < 5; ++i) {
        world.Step();
    }
    // The physics state holds neither the transform nor the state of the controller, so those two
    // are saved beside it and put back by hand after LoadState.
    const PhysicsState saved = physics.SaveState();
    const FPTransform where = fighter.controller.worldTransform;
    const PossibleStates state = fighter.controller.currentState;
    std::vector<FPVector> first;
    // Frames 6 to 35 of a flight of about 74, so the replay runs through rise and fall without a
    // landing.
    for (int i = 0; i < 30; ++i) {
        world.Step();
        first.push_back(fighter.controller.worldTransform.position());
    }
    physics.LoadState(saved);
    fighter.controller.worldTransform = where;
    fighter.controller.currentState = state;
    for (int i = 0; i < 30; ++i) {
        world.Step();
        // Exact equality: a rollback has to repeat the frames bit for bit, not roughly.
        ASSERT_EQ(fighter.controller.worldTransform.position(), first[static_cast<std::size_t>(i)]) << "frame " << i;
    }
}

TEST_F(PhysicsScriptTest, APhysicsWithoutAFighterStands) {
    // Never initialised, so it has no fighter to measure and answers that it is grounded.
    PhysicsScript plain;
    EXPECT_TRUE(plain.IsGrounded());
}

TEST_F(PhysicsScriptTest, MissingRecordsAreWarnedAboutAndTheDefaultsUsed) {
    LogCapture log;
    // Both records are removed before Initialize runs again, as that is the call that reports
    // them.
    world.config.wallBounceOptions = nullptr;
    fighter.character.physics = nullptr;
    physics.Initialize(fighter.character, fighter.controller, fighter.moveSet);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "The configuration has no wall bounce options"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "(Left) has no physics data"));
    // The weight comes from a default PhysicsData, while gravity is still read from the
    // configuration.
    EXPECT_EQ(physics.appliedGravity, PhysicsData{}._weight * world.config._gravity);
    Hit hit;
    hit.wallBounce = true;
    Stun(hit);
    fighter.Place(-38, 0);
    physics.horizontalForce = -30;
    // The arrangement of a wall bounce, with its options missing. The check is that the step gets
    // through; how the fighter moves is left open.
    EXPECT_NO_THROW(world.Step());
}

} // namespace
} // namespace Korvo3D
