/*
 * Checks that the frame loop can go back to an earlier frame, or start from a recorded state, and
 * end up where the simulation says it should. The fixture hooks player 1's step and runs six
 * frames, so there is a past to return to. Snapshots taken with Save are then compared field by
 * field and by digest, before and after the call under test.
 */
#include "engine/history/FluxGameReplay.h"
#include "engine/history/FluxStateTracker.h"
#include "engine/history/FluxStates.h"
#include "engine/history/FluxStatesDigest.h"
#include "fixedmath/FPRandom.h"
#include "support/HubWorld.h"

#include <gtest/gtest.h>

#include <vector>

namespace Korvo3D {
namespace {

using testing::HubWorld;

// A match whose player 1 draws from the simulation's generator every frame (so a frame depends
// on the generator being restored), plays a sound, and notes whether it is being re-simulated.
class FluxCapacitorRollbackTest : public ::testing::Test {
protected:
    void SetUp() override {
        world.CreateHub();
        world.StartMatch();
        Korvo::StartFight();
        HubWorld::fighter(1).onStep = [this] {
            // The draw changes fighter state, so a generator that was not restored would show up
            // as a difference in comboHits.
            HubWorld::fighter(1).comboHits += FPLibrary::FPRandom::instance().Next(0, 7);
            Korvo::PlaySound(ResourceRef{"sounds/Step"});
            resimulating.push_back(Korvo::isResimulating);
        };
        world.Step(6);
    }

    static FluxStates Save() {
        FluxStates state;
        FluxStateTracker::SaveGameState(state, Korvo::currentFrame);
        return state;
    }

    std::size_t sounds() const { return world.audio.Plays(HeadlessAudio::Kind::Sound).size(); }

    HubWorld world;
    std::vector<bool> resimulating;
};

TEST_F(FluxCapacitorRollbackTest, ARollbackSimulatesTheFramesAgainToTheSameStateWithoutReplayingSounds) {
    const std::int64_t frame = Korvo::currentFrame;
    const FluxStates before = Save();
    const std::size_t soundsBefore = sounds();
    ASSERT_GT(soundsBefore, 0u);
    // Dropping the entries of the setup frames leaves just what the rollback itself simulates.
    resimulating.clear();

    // Going back one frame means simulating one frame again: the counter returns to its old value
    // and the hook adds a single true.
    ASSERT_TRUE(Korvo::fluxCapacitor->RollbackTo(frame - 1, frame - 1));
    EXPECT_EQ(Korvo::currentFrame, frame);
    EXPECT_EQ(FirstDifference(before, Save()), "");
    EXPECT_EQ(FluxStatesDigest(before), FluxStatesDigest(Save()));
    EXPECT_EQ(resimulating, std::vector<bool>{true});
    EXPECT_FALSE(Korvo::isResimulating);
    EXPECT_EQ(sounds(), soundsBefore);

    world.Step();
    EXPECT_EQ(resimulating, (std::vector<bool>{true, false}));
    EXPECT_EQ(sounds(), soundsBefore + 1);
}

TEST_F(FluxCapacitorRollbackTest, AFrameNoLongerHeldOrNotYetPastIsRefusedAndChangesNothing) {
    const std::int64_t frame = Korvo::currentFrame;
    const std::uint64_t digest = FluxStatesDigest(Save());
    // Four frames back is older than what the loop still holds, while the current frame and the
    // one after it are not in the past.
    for (const std::int64_t target : {frame - 4, frame, frame + 1}) {
        SCOPED_TRACE(target);
        EXPECT_FALSE(Korvo::fluxCapacitor->RollbackTo(target, target));
        EXPECT_EQ(Korvo::currentFrame, frame);
        EXPECT_EQ(FluxStatesDigest(Save()), digest);
    }
}

TEST_F(FluxCapacitorRollbackTest, AReplayStartsFromItsStateWithItsInputsAndNeedsBothBuffers) {
    FluxGameReplay replay;
    replay.InitialState = Save();
    replay.InitialState.networkFrame = 40;
    replay.Player1InputBuffer.emplace(40, -1);
    ASSERT_TRUE(replay.Player1InputBuffer->TrySetConfirmedInput(40, FrameInput(NetworkButtonPress::Button1, 0)));

    // Player 2's buffer is still empty here, so this call and the null one must both leave the
    // counter away from frame 40.
    Korvo::fluxCapacitor->StartReplay(&replay);
    Korvo::fluxCapacitor->StartReplay(nullptr);
    EXPECT_NE(Korvo::currentFrame, 40);

    replay.Player2InputBuffer.emplace(40, -1);
    ASSERT_TRUE(replay.Player2InputBuffer->TrySetConfirmedInput(40, FrameInput(NetworkButtonPress::None, 0)));
    Korvo::fluxCapacitor->StartReplay(&replay);
    EXPECT_EQ(Korvo::currentFrame, 40);
    std::optional<FrameInput> input;
    // The player's own buffer must now answer for frame 40 with the replay's input.
    ASSERT_TRUE(Korvo::fluxCapacitor->PlayerManager().player1().inputBuffer().TryGetInput(40, input));
    EXPECT_EQ(input, FrameInput(NetworkButtonPress::Button1, 0));
}

} // namespace
} // namespace Korvo3D
