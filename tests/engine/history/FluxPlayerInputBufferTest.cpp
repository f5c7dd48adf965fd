/*
 * Checks the per-frame pair of predicted and confirmed input, and the ring that holds such pairs
 * for consecutive frames. Inputs go in by frame number, and frames skipped on the way are stored
 * as empty entries. Queries for a last frame follow an unbroken run from the first stored frame,
 * while the rollback query finds the earliest frame whose confirmation differs from its
 * prediction. Overriding the prediction settles such a frame, and trimming moves the first frame
 * forward to make room.
 */
#include "engine/history/FluxPlayerInputBuffer.h"

#include "util/Exceptions.h"

#include <gtest/gtest.h>

using FPLibrary::Fix64;

namespace Korvo3D {

namespace {

using N = NetworkButtonPress;

// Buttons with both axes at rest and no selected option, so the constants below differ in their
// buttons alone.
FrameInput Pressing(NetworkButtonPress buttons) {
    return FrameInput(buttons, FrameInput::NullSelectedOption);
}

const FrameInput kNeutral;
const FrameInput kPunch = Pressing(N::Button1);
const FrameInput kKick = Pressing(N::Button2);

} // namespace

TEST(FluxPlayerInput, PredictionAgainstConfirmation) {
    struct Case {
        const char* what;
        FluxPlayerInput entry;
        bool equal;
        bool ready;
    };
    // Equality compares the two optionals as they are: two missing inputs are equal, and one
    // missing input differs from one that is present. An entry is ready as soon as either is
    // there.
    const Case cases[] = {
        {"empty", FluxPlayerInput(), true, false},
        {"predicted only", FluxPlayerInput(kPunch), false, true},
        {"confirmed only", FluxPlayerInput(std::nullopt, kPunch), false, true},
        {"as predicted", FluxPlayerInput(kPunch, kPunch), true, true},
        {"mispredicted", FluxPlayerInput(kNeutral, kPunch), false, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.entry.ArePredictedAndConfirmedInputsEqual(), c.equal) << c.what;
        EXPECT_EQ(c.entry.IsInputReady(), c.ready) << c.what;
    }
    EXPECT_EQ(FluxPlayerInput(kNeutral, kPunch).GetInput(), kPunch) << "the confirmation wins";
    EXPECT_EQ(FluxPlayerInput(kNeutral).GetInput(), kNeutral);

    FluxPlayerInput entry;
    // With nothing to copy, both operations answer false and leave the entry empty.
    EXPECT_FALSE(entry.ConfirmPredictedInput());
    EXPECT_FALSE(entry.OverridePredictionWithConfirmedInput());
    EXPECT_EQ(entry, FluxPlayerInput());
    entry = FluxPlayerInput(kKick);
    // Copies the prediction into the confirmation; the override further down copies the other way,
    // from confirmed to predicted.
    EXPECT_TRUE(entry.ConfirmPredictedInput());
    EXPECT_EQ(entry.ConfirmedInput, kKick);
    entry.ConfirmedInput = kPunch;
    EXPECT_TRUE(entry.OverridePredictionWithConfirmedInput());
    EXPECT_EQ(entry.PredictedInput, kPunch);
}

TEST(FluxPlayerInputBuffer, SettingAheadLeavesEmptyFramesBetween) {
    FluxPlayerInputBuffer buffer;
    // Starts with a value so that a failed lookup can be seen to clear it.
    std::optional<FrameInput> input = kPunch;
    EXPECT_EQ(buffer.GetLastFrameWithConfirmedInput(), -1);
    EXPECT_FALSE(buffer.TryGetInput(0, input));
    EXPECT_FALSE(input.has_value());

    // Storing frame 5 in an empty buffer that starts at 0 also creates frames 0 to 4 as empty
    // entries, hence a count of 6.
    ASSERT_TRUE(buffer.TrySetPredictedInput(5, kPunch));
    EXPECT_EQ(buffer.Count(), 6);
    // The run of predictions has to begin at the first stored frame. Frame 0 breaks it at once, so
    // the answer is the frame before the first, 0 - 1 = -1, although frame 5 has a prediction.
    EXPECT_EQ(buffer.GetLastFrameWithPredictedInput(), -1) << "frame 0 has no prediction";
    EXPECT_EQ(buffer.GetLastFrameWithReadyInput(), -1);
    EXPECT_TRUE(buffer.TryGetInput(3, input)) << "stored, but empty";
    EXPECT_FALSE(input.has_value());
    EXPECT_TRUE(buffer.TryGetInput(5, input));
    EXPECT_EQ(input, kPunch);

    bool flag = true;
    EXPECT_TRUE(buffer.TryCheckIfInputIsReady(4, flag));
    EXPECT_FALSE(flag);
    EXPECT_TRUE(buffer.TryCheckIfInputIsPredicted(5, flag));
    EXPECT_TRUE(flag);
    // The flag is still true from the check above, so this also shows that a failed call resets
    // it.
    EXPECT_FALSE(buffer.TryCheckIfInputIsConfirmed(6, flag)) << "not stored";
    EXPECT_FALSE(flag);

    EXPECT_TRUE(buffer.TryConfirmPredictedInput(4)) << "a stored frame without prediction still answers true";
    EXPECT_FALSE(buffer.TryConfirmPredictedInput(6));
    EXPECT_TRUE(buffer.TryConfirmPredictedInput(5));
    EXPECT_EQ(buffer[5].ConfirmedInput, kPunch);
    // The index operator and the equality query throw for what is not stored, unlike the Try
    // methods, which answer false. The casts discard results that are not wanted.
    EXPECT_THROW(static_cast<void>(buffer[6]), ArgumentOutOfRangeException);
    EXPECT_THROW(static_cast<void>(buffer[-1]), ArgumentOutOfRangeException);
    EXPECT_THROW(static_cast<void>(buffer.ArePredictedAndConfirmedInputsEqual(9)), ArgumentOutOfRangeException);
}

TEST(FluxPlayerInputBuffer, AFullBufferRefusesNewFramesUntilTrimmed) {
    // First frame 10 and room for three, so frames 10 to 12 fill it.
    FluxPlayerInputBuffer buffer(10, 3);
    for (int64_t frame = 10; frame <= 12; ++frame) {
        ASSERT_TRUE(buffer.TrySetConfirmedInput(frame, kPunch));
    }
    EXPECT_TRUE(buffer.IsFull());
    EXPECT_FALSE(buffer.TrySetConfirmedInput(13, kKick));
    EXPECT_FALSE(buffer.TrySetPredictedInput(9, kKick)) << "before the first frame";
    EXPECT_TRUE(buffer.TrySetPredictedInput(12, kKick)) << "a stored frame may still change";
    // A full buffer does not drop its oldest frame by itself. Removing frame 10 leaves 11 and 12,
    // and frame 13 then fits.
    EXPECT_TRUE(buffer.RemoveNextInput());
    EXPECT_TRUE(buffer.TrySetConfirmedInput(13, kKick));
    EXPECT_EQ(buffer.FirstFrame(), 11);
    EXPECT_EQ(buffer.LastFrame(), 13);

    // Pairs of the size given and the size reported: zero and negative sizes both become -1, which
    // means no limit.
    const std::pair<int32_t, int32_t> limits[] = {{0, -1}, {-7, -1}, {1, 1}, {30, 30}};
    for (const auto& [given, stored] : limits) {
        buffer.Initialize(4, given);
        EXPECT_EQ(buffer.MaxBufferSize(), stored);
        EXPECT_TRUE(buffer.IsEmpty());
        EXPECT_EQ(buffer.FirstFrame(), 4);
    }
}

// Passes 300 frames through the buffer, trimming the oldest once the wanted number is kept. The
// bounded case ends with frames 296 to 299 and the unlimited one with 200 to 299, and each must
// still hold its own input.
TEST(FluxPlayerInputBuffer, TheRingKeepsFramesInOrderAcrossWrapsAndGrowth) {
    struct Case {
        const char* what;
        int32_t maxBufferSize;
        int keep; // frames kept before trimming the oldest
    };
    const Case cases[] = {{"bounded ring", 4, 4}, {"unlimited, growing while wrapped", -1, 100}};
    for (const Case& c : cases) {
        FluxPlayerInputBuffer buffer(0, c.maxBufferSize);
        for (int frame = 0; frame < 300; ++frame) {
            if (buffer.Count() == c.keep) {
                ASSERT_TRUE(buffer.RemoveNextInput());
            }
            // The option is the frame modulo 100, which fits in 8 bits and is different for each
            // of at most 100 kept frames, so an entry in the wrong slot is noticed. Frame 299 gets
            // axis 1 and option 99.
            const FrameInput input(Fix64(frame % 3 - 1), Fix64(), N::None, static_cast<int8_t>(frame % 100));
            // The last argument stores the input as the prediction too. Without it these frames
            // would have a confirmation and no prediction, and the rollback check at the end would
            // fail.
            ASSERT_TRUE(buffer.TrySetConfirmedInput(frame, input, true)) << c.what << " frame " << frame;
            if (frame == 60) {
                buffer.RemoveNextInput(); // shifts the start so that the unlimited ring grows while wrapped
            }
        }
        for (int64_t frame = buffer.FirstFrame(); frame <= buffer.LastFrame(); ++frame) {
            std::optional<FrameInput> input;
            ASSERT_TRUE(buffer.TryGetInput(frame, input));
            EXPECT_EQ(input->selectedOption(), frame % 100) << c.what << " frame " << frame;
        }
        EXPECT_EQ(buffer.LastFrame(), 299) << c.what;
        EXPECT_EQ(buffer.GetFirstFrameWhereRollbackIsRequired(), -1) << c.what;
    }
}

TEST(FluxPlayerInputBuffer, AFrameFarAheadNeverAliasesAStoredOne) {
    FluxPlayerInputBuffer buffer(0, 30);
    ASSERT_TRUE(buffer.TrySetConfirmedInput(0, kPunch));
    // Cut to 32 bits, 2^32 and INT64_MIN become 0, the index of the stored frame, and the other
    // two become -1. Offsets must therefore be compared in 64 bits before they are narrowed.
    const int64_t aliases[] = {int64_t{1} << 32, (int64_t{1} << 32) - 1, INT64_MAX, INT64_MIN};
    for (const int64_t frame : aliases) {
        std::optional<FrameInput> input;
        EXPECT_FALSE(buffer.TryGetInput(frame, input)) << frame;
        EXPECT_FALSE(buffer.TrySetConfirmedInput(frame, kKick)) << frame;
    }
    EXPECT_EQ(buffer.Count(), 1);
    EXPECT_EQ(buffer[0].ConfirmedInput, kPunch);
}

TEST(FluxPlayerInputBuffer, RollbackFrameAndLastFrames) {
    FluxPlayerInputBuffer buffer;
    // Frames 0-1 local-like (predicted and confirmed), 2-4 predicted only.
    for (int64_t frame = 0; frame <= 4; ++frame) {
        ASSERT_TRUE(buffer.TrySetPredictedInput(frame, kNeutral));
    }
    buffer.TrySetConfirmedInput(0, kNeutral);
    buffer.TrySetConfirmedInput(1, kNeutral);
    // Frames 2 to 4 have no confirmation yet and do not call for a rollback, even though their two
    // inputs are not equal.
    EXPECT_EQ(buffer.GetFirstFrameWhereRollbackIsRequired(), -1);
    EXPECT_EQ(buffer.GetLastFrameWithConfirmedInput(), 1);
    EXPECT_EQ(buffer.GetLastFrameWithPredictedInput(), 4);
    EXPECT_EQ(buffer.GetLastFrameWithReadyInput(), 4);

    buffer.TrySetConfirmedInput(3, kPunch);
    // The search passes over the unconfirmed frame 2, whereas the run of confirmed frames in the
    // next line stops before it.
    EXPECT_EQ(buffer.GetFirstFrameWhereRollbackIsRequired(), 3);
    EXPECT_EQ(buffer.GetLastFrameWithConfirmedInput(), 1) << "frame 2 is still unconfirmed";
    buffer.TrySetConfirmedInput(2, kPunch);
    EXPECT_EQ(buffer.GetFirstFrameWhereRollbackIsRequired(), 2);
    EXPECT_FALSE(buffer.ArePredictedAndConfirmedInputsEqual(2));
    EXPECT_TRUE(buffer.TryOverridePredictionWithConfirmedInput(2));
    EXPECT_TRUE(buffer.TryOverridePredictionWithConfirmedInput(3));
    EXPECT_EQ(buffer.GetFirstFrameWhereRollbackIsRequired(), -1);
    // Confirming frame 2 closed the gap, so the run now reaches from 0 to 3.
    EXPECT_EQ(buffer.GetLastFrameWithConfirmedInput(), 3);

    buffer.TrySetConfirmedInput(4, kNeutral);
    EXPECT_EQ(buffer.GetFirstFrameWhereRollbackIsRequired(), -1) << "confirmed as predicted";

    // This also stores frame 5 as an empty entry. Its two missing inputs count as equal, so the
    // rollback starts at 6 and not at 5.
    ASSERT_TRUE(buffer.TrySetConfirmedInput(6, kKick)) << "confirmed with no prediction at all";
    EXPECT_EQ(buffer.GetFirstFrameWhereRollbackIsRequired(), 6);
}

TEST(FluxPlayerInputBuffer, ListsAndTrimming) {
    // The buffer ends up with frames 2 and 3 predicted and confirmed, 4 predicted, 5 empty and 6
    // confirmed, so each list below has a different reason to stop.
    FluxPlayerInputBuffer buffer(2);
    buffer.TrySetConfirmedInput(2, kPunch, true);
    buffer.TrySetConfirmedInput(3, kKick, true);
    buffer.TrySetPredictedInput(4, kNeutral);
    buffer.TrySetConfirmedInput(6, kPunch);

    using Pairs = std::vector<FluxPlayerInputBuffer::ConfirmedInput>;
    // The list starts at the first frame, or at the frame given, and ends before the first one
    // without a confirmation: 4 stops it here, and asking from 6 gets past the gap.
    EXPECT_EQ(buffer.GetConfirmedInputBuffer(), (Pairs{{2, kPunch}, {3, kKick}}));
    EXPECT_EQ(buffer.GetConfirmedInputBuffer(3), (Pairs{{3, kKick}}));
    EXPECT_EQ(buffer.GetConfirmedInputBuffer(6), (Pairs{{6, kPunch}}));
    EXPECT_EQ(buffer.GetConfirmedInputBuffer(9), Pairs{});
    // Frame 4 counts here through its prediction, and the empty frame 5 ends the list before the
    // confirmed frame 6.
    EXPECT_EQ(buffer.GetInputBuffer(), (std::vector{kPunch, kKick, kNeutral}));
    EXPECT_EQ(buffer.GetPredictedInputBuffer(), (std::vector{kPunch, kKick, kNeutral}));

    // Frame 1 lies before the first stored frame 2, so nothing is removed. Trimming until 4 keeps
    // frame 4 itself, leaving 4, 5 and 6.
    EXPECT_FALSE(buffer.RemoveInputsUntilFrame(1));
    EXPECT_TRUE(buffer.RemoveInputsUntilFrame(4));
    EXPECT_EQ(buffer.FirstFrame(), 4);
    EXPECT_EQ(buffer.Count(), 3);
    EXPECT_TRUE(buffer.RemoveInputsUntilFrame(20)) << "past the end: empty at the frame asked for";
    EXPECT_TRUE(buffer.IsEmpty());
    EXPECT_EQ(buffer.FirstFrame(), 20);
    // With nothing stored the answer is still the frame before the first, 20 - 1.
    EXPECT_EQ(buffer.GetLastFrameWithConfirmedInput(), 19);
    EXPECT_FALSE(buffer.RemoveNextInput());
}

} // namespace Korvo3D
