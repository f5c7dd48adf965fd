/*
 * Checks that a match between the engine's own fighters survives a save and a load without loss.
 * One test moves the match on and loads an older snapshot, the other sends it back through
 * Korvo::fluxCapacitor. Both save the match again afterwards and compare the two snapshots by
 * first differing field, which names the culprit, and by digest.
 */
#include "engine/history/FluxStateTracker.h"
#include "engine/history/FluxStates.h"
#include "engine/history/FluxStatesDigest.h"
#include "support/HubWorld.h"

#include <gtest/gtest.h>

namespace Korvo3D {
namespace {

using testing::HubWorld;

// A match of the engine's own fighters, set up and walking towards each other.
class FluxStateTrackerFighterTest : public ::testing::Test {
protected:
    void SetUp() override {
        world.UseEngineFighters();
        world.CreateHub();
        world.StartMatch();
        for (int player = 1; player <= 2; ++player) {
            Korvo::GetControlsScript(player)->Start();
            ASSERT_TRUE(Korvo::GetControlsScript(player)->IsStarted());
        }
        Korvo::StartFight();
        world.device.axes["P1Horizontal"] = 1;
        world.Step(10);
    }

    static FluxStates Save() {
        FluxStates state;
        FluxStateTracker::SaveGameState(state, Korvo::currentFrame);
        return state;
    }

    HubWorld world;
};

TEST_F(FluxStateTrackerFighterTest, AFighterComesBackToTheSavedFrameFieldForField) {
    const FluxStates saved = Save();
    world.device.axes["P1Horizontal"] = -1;
    world.device.axes["P2Vertical"] = 1;
    world.Step(12);
    const FluxStates moved = Save();
    // Proves that the twelve frames moved player 1; otherwise a load that did nothing would pass
    // the comparison below.
    ASSERT_NE(moved.player1.fighter.controls.worldTransform, saved.player1.fighter.controls.worldTransform);

    FluxStateTracker::LoadGameState(saved);
    const FluxStates loaded = Save();
    EXPECT_EQ(FirstDifference(saved, loaded), "");
    EXPECT_EQ(FluxStatesDigest(saved), FluxStatesDigest(loaded));
}

TEST_F(FluxStateTrackerFighterTest, ARollbackOfFightersEndsInTheStateTheFramesFirstReached) {
    const FluxStates reached = Save();
    const std::int64_t frame = Korvo::currentFrame;
    // The frame simulated again has to bring currentFrame back to where it was, because the frame
    // number is one of the compared fields.
    ASSERT_TRUE(Korvo::fluxCapacitor->RollbackTo(frame - 1, frame - 1));
    const FluxStates again = Save();
    EXPECT_EQ(FirstDifference(reached, again), "");
    EXPECT_EQ(FluxStatesDigest(reached), FluxStatesDigest(again));
}

} // namespace
} // namespace Korvo3D
