// The sync test over real fighters: every frame is simulated a second time from N frames back
// and must come out the same.

#include "engine/history/FluxSyncTest.h"
#include "../../fighter/FightWorld.h"
#include "engine/core/FluxCapacitor.h"

#include <limits>

namespace Korvo3D::testing {
namespace {

class SyncTests : public FightWorld, public ::testing::WithParamInterface<int> {};

TEST_P(SyncTests, AnExchangeOfPunchesSimulatesTheSameTwice) {
    std::unique_ptr<FluxSyncTest> sync;
    afterStep = [&] {
        if (!sync) {
            sync = std::make_unique<FluxSyncTest>(GetParam());
        }
        ASSERT_TRUE(sync->Check()) << sync->failure();
    };
    FluxSyncTest::Prepare(*world.config, GetParam());
    StartFight();
    // Only inputs change the match, so that the second run can repeat it: the boxers walk in,
    // then trade a jab, a blocked cross and a body blow.
    Axis(1, "Horizontal", 1.0f);
    for (int i = 0; i < 600 && X(2) - X(1) > Fix64::FromDouble(3.2); ++i) {
        Step();
    }
    Axis(1, "Horizontal", 0);
    Tap(1, "Button1");
    Step(30);
    Axis(2, "Horizontal", 1.0f);
    Tap(1, "Button2");
    Step(30);
    Axis(2, "Horizontal", 0);
    Axis(1, "Vertical", -1.0f);
    Step(2);
    Tap(1, "Button2");
    Step(60);
    Axis(1, "Vertical", 0);
    Step(60);
    EXPECT_LT(Life(2), Fix64(P(2).myInfo->lifePoints)) << "the punches landed";
    EXPECT_GT(sync->checkedFrames(), 300);
}

TEST_F(FightWorld, ASyncTestNamesTheFrameAndFieldThatDoNotRepeat) {
    FluxSyncTest::Prepare(*world.config, 4);
    StartFight();
    FluxSyncTest sync(4);
    Step(10);
    ASSERT_TRUE(sync.Check()) << sync.failure();
    // A change from outside the simulation: the second run cannot repeat it.
    P(1).worldTransform.position().x += Fix64::One;
    const std::int64_t frame = Korvo::currentFrame; // its saved state holds the change
    Step();
    EXPECT_FALSE(sync.Check());
    EXPECT_EQ(sync.failure(),
              "frame " + std::to_string(frame) + ": player1.fighter.controls.worldTransform.position.x");
}

TEST_F(FightWorld, ASyncTestCatchesADelayedActionTurnedIntoAnotherWithTheSameSteps) {
    FluxSyncTest::Prepare(*world.config, 4);
    BuildMatch(&PackCharacter("ada"), &PackCharacter("bruno"));
    FluxSyncTest sync(4);
    for (int i = 0; i < 10; ++i) {
        Step();
        ASSERT_TRUE(sync.Check()) << sync.failure();
    }
    // The fight starts seconds from now: neither run reaches the entry.
    auto& actions = Korvo::delayedSynchronizedActions;
    ASSERT_FALSE(actions.empty());
    ASSERT_EQ(DescribeDelayedAction(actions[0].id), "StartFight");
    ASSERT_GT(actions[0].steps, 60);
    // The same steps, another callback: only what the action is differs.
    actions[0] = DelayedAction(Action::Of<&FluxCapacitor::KillCam>(Korvo::fluxCapacitor.get()), actions[0].steps);
    const std::int64_t frame = Korvo::currentFrame;
    Step();
    EXPECT_FALSE(sync.Check());
    EXPECT_EQ(sync.failure(),
              "frame " + std::to_string(frame) + ": global.delayedActions[0].action (KillCam against StartFight)");
}

TEST_F(FightWorld, ASyncTestDeeperThanTheHistoryFailsAtOnce) {
    StartFight();
    FluxSyncTest sync(200);
    EXPECT_FALSE(sync.Check());
    EXPECT_NE(sync.failure().find("too few frames"), std::string::npos) << sync.failure();
    // Deeper than any history is made for: refused before its buffer size is worked out.
    FluxSyncTest deepest(std::numeric_limits<int>::max());
    EXPECT_FALSE(deepest.Check());
    EXPECT_EQ(deepest.failure(), "a sync test goes back at most 600 frames, not 2147483647");
}

INSTANTIATE_TEST_SUITE_P(Depths, SyncTests, ::testing::Values(1, 8, 29));

} // namespace
} // namespace Korvo3D::testing
