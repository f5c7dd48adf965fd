/*
 * Checks how the manager fills both players' input buffers from controllers, from predictions and
 * from confirmations that arrive out of order. A local player's reading is stored as predicted and
 * confirmed at once, while a remote player's frame gets a prediction until TrySetConfirmedInput
 * supplies the real input. The fixture's hooks tell the manager which controller belongs to a
 * player, which player is remote and whether axes are forced to digital. Queries without a player
 * combine both buffers, and the tests check how they do so.
 */
#include "engine/history/FluxPlayerManager.h"

#include "input/DummyInputController.h"
#include "input/InputFixture.h"

#include <gtest/gtest.h>

#include <map>

using FPLibrary::Fix64;

namespace Korvo3D {

using namespace InputFixture;

namespace {

using N = NetworkButtonPress;

const FrameInput kNeutral;
const FrameInput kPunch(N::Button1, FrameInput::NullSelectedOption);
const FrameInput kKick(N::Button2, FrameInput::NullSelectedOption);

// The hooks capture the fixture and look at its fields when they are called, so a test can change
// a controller, the remote player or the digital setting halfway through.
struct FluxPlayerManagerTest : ::testing::Test {
    PlayerReferences refs;
    ScriptedController local1;
    ScriptedController local2;
    DummyInputController remote;
    // Index 0 is player 1. A null entry stands for a player without a controller.
    AbstractInputController* controllers[2] = {&local1, &local2};
    int remotePlayer = -1;
    bool digital = true;
    // Declared after the fields its hooks read, because members are initialised in this order and
    // destroyed in reverse.
    FluxPlayerManager manager{
        FluxPlayerHooks{[this](int player) { return player == 1 || player == 2 ? controllers[player - 1] : nullptr; },
                        [this] { return remotePlayer; }, [this] { return digital; }}};

    void SetUp() override {
        local1.Initialize(refs.all);
        local2.Initialize(refs.all);
        remote.Initialize(refs.all);
    }

    // Player 2 plays from the network, predicted by repeating its last input.
    void MakePlayer2Remote() {
        // Both lines are needed: the first changes where the input is read from, the second makes
        // the manager treat the player as remote.
        controllers[1] = &remote;
        remotePlayer = 2;
    }

    // Sets both values before the update, so that they take effect together. Leaving out the axis
    // centres it, even if an earlier call had tilted it.
    void Hold(ScriptedController& controller, bool punch, Fix64 horizontal = Fix64()) {
        controller.values.Set(refs.punch.get(), InputEvents(punch));
        controller.values.Set(refs.horizontal.get(), InputEvents(horizontal));
        controller.DoUpdate();
    }

    // The buffer's index operator counts from the first stored frame, so the frame is translated
    // first: once a buffer is trimmed to start at 3, frame 5 is at index 2. The player must be 1
    // or 2, and the result is a copy that later changes do not reach.
    FluxPlayerInput Entry(int player, int64_t frame) {
        const FluxPlayerInputBuffer& buffer = manager.GetPlayer(player)->inputBuffer();
        return buffer[buffer.GetIndex(frame)];
    }
};

} // namespace

TEST_F(FluxPlayerManagerTest, ALocalPlayerIsReadOncePerFrameConfirmedAtOnce) {
    Hold(local1, true, Fix64::Half);
    ASSERT_TRUE(manager.ReadInputs(1, 0, 3, false));
    // Half a tilt is read as a full 1 while digital input is forced, and the option 3 passed to
    // ReadInputs becomes part of the input.
    const FrameInput read(Fix64(1), Fix64(), N::Button1, 3);
    EXPECT_EQ(Entry(1, 0), FluxPlayerInput(read, read));

    Hold(local1, false);
    // A filled frame keeps its first reading, and the answer says whether this call read the
    // frame.
    EXPECT_FALSE(manager.ReadInputs(1, 0, std::nullopt, false)) << "frame 0 is already filled";
    EXPECT_EQ(Entry(1, 0).ConfirmedInput, read);

    digital = false;
    Hold(local1, false, Fix64::Half);
    ASSERT_TRUE(manager.ReadInputs(1, 1, std::nullopt, false));
    EXPECT_EQ(Entry(1, 1).ConfirmedInput->horizontalAxisRaw(), Fix64::Half) << "analog when not forced digital";

    bool ready = true;
    // Without a player the check needs the frame from both, and player 2 has nothing stored yet.
    EXPECT_FALSE(manager.TryCheckIfInputIsReady(0, ready)) << "player 2 has not been read";
    EXPECT_FALSE(ready);
    ASSERT_TRUE(manager.ReadInputs(2, 0, std::nullopt, false));
    EXPECT_TRUE(manager.TryCheckIfInputIsReady(0, ready));
    EXPECT_TRUE(ready);
    // Player 1 is confirmed up to frame 1 and player 2 up to 0, and the earlier of them counts.
    EXPECT_EQ(manager.GetLastFrameWithConfirmedInput(), 0);

    EXPECT_FALSE(manager.ReadInputs(3, 0, std::nullopt, false));
    controllers[1] = nullptr;
    EXPECT_FALSE(manager.ReadInputs(2, 1, std::nullopt, false)) << "no controller";
    // Empties player 1's buffer and makes it start at frame 2, so frame 1 has no place left in it.
    manager.player1().inputBuffer().RemoveInputsUntilFrame(2);
    EXPECT_FALSE(manager.ReadInputs(1, 1, 4, false)) << "before the buffer: not stored, so not reported as read";

    // Starts again at frame 0 with room for two frames, so the third reading is refused.
    manager.Initialize(0, 2);
    EXPECT_TRUE(manager.ReadInputs(1, 0, std::nullopt, false));
    EXPECT_TRUE(manager.ReadInputs(1, 1, std::nullopt, false));
    EXPECT_FALSE(manager.ReadInputs(1, 2, std::nullopt, false)) << "full";
}

TEST_F(FluxPlayerManagerTest, ReadingAheadFillsEachFrameOnceWithItsFirstReading) {
    // The frame loop reads frames f .. f + 2d every step; a frame keeps what was held when it
    // was first read, 2d steps before it is simulated.
    constexpr int delay = 2;
    // Counts for each frame how many calls reported a reading; repeated calls for a frame must add
    // nothing.
    std::map<int64_t, int> stores;
    for (int64_t step = 0; step < 6; ++step) {
        // The punch is held on odd steps, so the stored input tells which kind of step a frame was
        // read in.
        Hold(local1, step % 2 == 1);
        for (int64_t frame = step; frame <= step + 2 * delay; ++frame) {
            stores[frame] += manager.ReadInputs(1, frame, std::nullopt, false) ? 1 : 0;
        }
    }
    for (const auto& [frame, count] : stores) {
        EXPECT_EQ(count, 1) << "frame " << frame;
        // Step s reads up to frame s + 4, so frame 7 is first read in step 3 and holds a punch.
        // Frames 0 to 4 are all read in step 0, hence the lower bound of 0.
        const int64_t firstRead = std::max<int64_t>(0, frame - 2 * delay);
        EXPECT_EQ(Entry(1, frame).ConfirmedInput, firstRead % 2 == 1 ? kPunch : kNeutral) << "frame " << frame;
    }
}

TEST_F(FluxPlayerManagerTest, ARemotePlayerIsPredictedByRepeatingItsLastInput) {
    MakePlayer2Remote();
    EXPECT_TRUE(manager.IsRemoteCharacter(2));
    EXPECT_TRUE(manager.IsLocalCharacter(1));
    EXPECT_FALSE(manager.IsLocalCharacter(3));
    EXPECT_TRUE(manager.AreThereRemoteCharacters());

    // With the last argument false no prediction is made. The call still answers true, yet nothing
    // is stored, as the next check shows.
    EXPECT_TRUE(manager.ReadInputs(2, 0, std::nullopt, false)) << "read, but left to the network";
    bool ready = true;
    EXPECT_FALSE(manager.TryCheckIfInputIsReady(2, 0, ready));
    EXPECT_FALSE(ready);

    // At the buffer's first frame the dummy's own values are read.
    remote.SetInput(refs.punch.get(), InputEvents(true));
    ASSERT_TRUE(manager.ReadInputs(2, 0, std::nullopt, true));
    EXPECT_EQ(Entry(2, 0), FluxPlayerInput(kPunch)) << "predicted, not confirmed";
    remote.SetInput(refs.punch.get(), InputEvents(false));
    // The dummy's button is released by now, so a punch in frame 1 can come from nowhere but frame
    // 0.
    ASSERT_TRUE(manager.ReadInputs(2, 1, std::nullopt, true));
    EXPECT_EQ(Entry(2, 1).PredictedInput, kPunch) << "repeats frame 0";

    // Skips frame 2, which stays empty. Frame 4 looks at the frame just before it, where the
    // confirmed kick is.
    ASSERT_TRUE(manager.TrySetConfirmedInput(2, 3, kKick));
    ASSERT_TRUE(manager.ReadInputs(2, 4, std::nullopt, true));
    EXPECT_EQ(Entry(2, 4).PredictedInput, kKick) << "repeats the confirmed frame 3";

    manager.Initialize();
    // Frame 1 is filled and frame 2 is not, so frame 3 has no previous input to repeat.
    manager.player2().inputBuffer().TrySetPredictedInput(1, kNeutral);
    ASSERT_TRUE(manager.ReadInputs(2, 3, std::nullopt, true));
    EXPECT_EQ(Entry(2, 3).PredictedInput, kNeutral) << "an empty previous frame repeats as neutral";
}

TEST_F(FluxPlayerManagerTest, AConfirmationCorrectsLaterPredictionsUpToTheNextConfirmation) {
    MakePlayer2Remote();
    // Nothing is held, so player 2's predictions for frames 0 to 6 are all neutral.
    for (int64_t frame = 0; frame <= 6; ++frame) {
        ASSERT_TRUE(manager.ReadInputs(1, frame, std::nullopt, true));
        ASSERT_TRUE(manager.ReadInputs(2, frame, std::nullopt, true));
    }
    ASSERT_TRUE(manager.TrySetConfirmedInput(2, 0, kNeutral));
    EXPECT_EQ(manager.GetFirstFrameWhereRollbackIsRequired(), -1) << "as predicted";

    // Frame 4 arrives before frames 1-3 (an out-of-order message).
    ASSERT_TRUE(manager.TrySetConfirmedInput(2, 4, kKick));
    EXPECT_EQ(manager.GetFirstFrameWhereRollbackIsRequired(), 4);
    EXPECT_EQ(Entry(2, 6).PredictedInput, kKick) << "later frames assume the newest input is held";
    // Frames 2 and 3 are now predicted as a punch. The correction stops at frame 4, which has its
    // own confirmation, so the kick assumed for 5 and 6 remains.
    ASSERT_TRUE(manager.TrySetConfirmedInput(2, 1, kPunch));
    EXPECT_EQ(manager.GetFirstFrameWhereRollbackIsRequired(), 1);
    EXPECT_EQ(Entry(2, 1).PredictedInput, kNeutral) << "the wrong guess stays, to be rolled back";
    EXPECT_EQ(Entry(2, 3).PredictedInput, kPunch);
    EXPECT_EQ(Entry(2, 6).PredictedInput, kKick) << "the older confirmation does not reach past frame 4";

    bool confirmed = true;
    EXPECT_FALSE(manager.TryCheckIfInputIsConfirmed(2, confirmed));
    EXPECT_TRUE(manager.TryCheckIfInputIsConfirmed(2, 1, confirmed));
    EXPECT_TRUE(confirmed);
    // Player 1 is confirmed up to 6, but player 2 only up to 1, since the confirmed frame 4 lies
    // behind the gap at 2 and 3.
    EXPECT_EQ(manager.GetLastFrameWithConfirmedInput(), 1);
    // One more than the last frame of the unbroken confirmed run: 1 + 1 for player 2, 6 + 1 for
    // player 1, and the smaller of these for both together.
    EXPECT_EQ(manager.GetNextExpectedFrame(2), 2);
    EXPECT_EQ(manager.GetNextExpectedFrame(1), 7);
    EXPECT_EQ(manager.GetNextExpectedFrame(), 2);
    EXPECT_FALSE(manager.ArePredictedAndConfirmedInputsEqual(2, 1));
    EXPECT_TRUE(manager.ArePredictedAndConfirmedInputsEqual(1, 1));

    // The rollback applies the confirmations, after which nothing needs rolling back.
    for (int64_t frame = 1; frame <= 4; ++frame) {
        // The result is ignored because frames 2 and 3 have no confirmation to apply; frames 1 and
        // 4 are the ones this settles.
        manager.TryOverridePredictionWithConfirmedInput(2, frame);
    }
    EXPECT_EQ(manager.GetFirstFrameWhereRollbackIsRequired(), -1);

    // A late duplicate of a frame already trimmed changes nothing.
    manager.player2().inputBuffer().RemoveInputsUntilFrame(3);
    EXPECT_FALSE(manager.TrySetConfirmedInput(2, 2, kNeutral));
    // A refused confirmation must not start a correction of the later predictions either.
    EXPECT_EQ(Entry(2, 5).PredictedInput, kKick);
}

TEST_F(FluxPlayerManagerTest, AggregatesTakeTheEarlierFrameIgnoringNegatives) {
    struct Case {
        int64_t lastConfirmed1;
        int64_t lastConfirmed2;
        int64_t expected;
    };
    // A last frame of -1 means that a player has no confirmed frame and is left out, so 7 and -1
    // give 7. If both are -1, the result is -1.
    const Case cases[] = {{7, -1, 7}, {7, 9, 7}, {9, 7, 7}, {-1, -1, -1}, {0, 3, 0}};
    for (const Case& c : cases) {
        manager.Initialize();
        for (int64_t frame = 0; frame <= c.lastConfirmed1; ++frame) {
            manager.TrySetConfirmedInput(1, frame, kNeutral, true);
        }
        for (int64_t frame = 0; frame <= c.lastConfirmed2; ++frame) {
            manager.TrySetConfirmedInput(2, frame, kNeutral, true);
        }
        EXPECT_EQ(manager.GetLastFrameWithConfirmedInput(), c.expected) << c.lastConfirmed1 << ", " << c.lastConfirmed2;
        EXPECT_EQ(manager.GetLastFrameWithReadyInput(), c.expected);
        // Here a player without input does count: 7 and -1 give min(7, -1) + 1 = 0, because that
        // player's frame 0 is still awaited.
        EXPECT_EQ(manager.GetNextExpectedFrame(), std::min(c.lastConfirmed1, c.lastConfirmed2) + 1);
    }
}

TEST_F(FluxPlayerManagerTest, TrimmingDropsTheOldestFrameOfBothPlayers) {
    for (int64_t frame = 0; frame <= 2; ++frame) {
        manager.ReadInputs(1, frame, std::nullopt, false);
        manager.ReadInputs(2, frame, std::nullopt, false);
    }
    EXPECT_TRUE(manager.RemoveNextInput());
    EXPECT_EQ(manager.player1().inputBuffer().FirstFrame(), 1);
    EXPECT_EQ(manager.player2().inputBuffer().FirstFrame(), 1);
    EXPECT_EQ(manager.GetPlayer(0), nullptr);
    // An unknown player number gives 0 here, where GetPlayer gives null.
    EXPECT_EQ(manager.GetNextExpectedFrame(3), 0);
    // Both buffers are empty after this, so there is nothing to remove and the first frame must
    // stay at 5.
    manager.Initialize(5);
    EXPECT_FALSE(manager.RemoveNextInput());
    EXPECT_EQ(manager.player2().inputBuffer().FirstFrame(), 5);
}

} // namespace Korvo3D
