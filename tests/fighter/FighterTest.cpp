// Two boxers of the default pack fighting through the hub's frame loop, driven by scripted input.

#include "FightWorld.h"

namespace Korvo3D::testing {
namespace {

using Fighters = FightWorld;

TEST_F(Fighters, StartOnTheirSidesFacingEachOtherAndIdle) {
    StartFight();
    EXPECT_EQ(P(1).mirror, -1);
    EXPECT_EQ(P(2).mirror, 1);
    EXPECT_LT(X(1), X(2));
    EXPECT_EQ(P(1).currentState, PossibleStates::Stand);
    EXPECT_EQ(Playing(1), "");
    EXPECT_EQ(P(1).myMoveSetScript->GetCurrentClipName(), "idle");
    for (const auto& message : world.log.messages()) {
        EXPECT_NE(message.level, LogLevel::Error) << message.text;
    }
}

// Walking: each row holds one player's horizontal axis for a second.
struct Walk {
    const char* name;
    int player;
    float axis;
    int expectedDirection; // sign of the x change
    SubStates subState;
};

class Walking : public FightWorld, public ::testing::WithParamInterface<Walk> {};

TEST_P(Walking, MovesTheFighterAlongTheStage) {
    const Walk& walk = GetParam();
    StartFight();
    const Fix64 before = X(walk.player);
    Axis(walk.player, "Horizontal", walk.axis);
    Step(30);
    const Fix64 moved = X(walk.player) - before;
    EXPECT_EQ(moved > Fix64::Zero ? 1 : moved < Fix64::Zero ? -1 : 0, walk.expectedDirection);
    EXPECT_EQ(P(walk.player).currentSubState, walk.subState);
    Axis(walk.player, "Horizontal", 0);
    Step(5);
    EXPECT_EQ(P(walk.player).currentSubState, SubStates::Resting) << "releasing the axis stops the walk";
}

INSTANTIATE_TEST_SUITE_P(Fighters, Walking,
                         ::testing::Values(Walk{"P1Forward", 1, 1.0f, 1, SubStates::MovingForward},
                                           Walk{"P1Back", 1, -1.0f, -1, SubStates::MovingBack},
                                           Walk{"P2Forward", 2, -1.0f, -1, SubStates::MovingForward},
                                           Walk{"P2Back", 2, 1.0f, 1, SubStates::MovingBack}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Fighters, TurnToFaceEachOtherWhenTheyCross) {
    StartFight();
    PlaceAt(Fix64(3), Fix64(-3));
    Step(2);
    EXPECT_EQ(P(1).mirror, 1) << "player 1 now stands on the right";
    EXPECT_EQ(P(2).mirror, -1);
    // Facing decides what forward means: player 1 now walks forward towards negative x.
    const Fix64 before = X(1);
    Axis(1, "Horizontal", -1.0f);
    Step(10);
    EXPECT_LT(X(1), before);
    EXPECT_EQ(P(1).currentSubState, SubStates::MovingForward);
}

TEST_F(Fighters, AreStoppedByTheWallsOfTheStage) {
    StartFight();
    const StageOptions& stage = *world.config->selectedStage;
    // Player 1 backs off to the left wall with player 2 following, then player 2 turns to the
    // right wall.
    Axis(1, "Horizontal", -1.0f);
    Axis(2, "Horizontal", -1.0f);
    Step(60 * 6);
    EXPECT_EQ(X(1), stage._leftBoundary) << "walked all the way to the wall and no further";
    Axis(1, "Horizontal", 0);
    Axis(2, "Horizontal", 1.0f);
    Step(60 * 10);
    EXPECT_LE(X(2), stage._rightBoundary);
}

TEST_F(Fighters, KeepTheirBodiesApart) {
    StartFight();
    Axis(1, "Horizontal", 1.0f);
    Axis(2, "Horizontal", -1.0f);
    Step(60 * 4);
    EXPECT_LT(X(1), X(2)) << "walking into each other never lets them pass";
    EXPECT_GE(X(2) - X(1), Fix64::One) << "the bodies keep their room";
}

TEST_F(Fighters, CrouchWhileDownIsHeldAndStandWhenReleased) {
    StartFight();
    Axis(1, "Vertical", -1.0f);
    Step(5);
    EXPECT_EQ(P(1).currentState, PossibleStates::Crouch);
    Axis(1, "Vertical", 0);
    Step(5);
    EXPECT_EQ(P(1).currentState, PossibleStates::Stand);
}

TEST_F(Fighters, AButtonStartsItsMoveWhichRunsItsFramesAndEnds) {
    StartFight();
    Tap(1, "Button1");
    Step(2);
    EXPECT_EQ(Playing(1), "Jab");
    Step(20);
    EXPECT_EQ(Playing(1), "") << "the jab ends after its frames";
}

} // namespace
} // namespace Korvo3D::testing
