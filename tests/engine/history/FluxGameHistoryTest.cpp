/*
 * Exercises a history of game states and inputs that holds one unbroken run of frames, with or
 * without a size limit. Frames are appended at the end, overwritten in place or dropped from the
 * front, and the tests check which frames remain and what each one holds. Most tests start from
 * the same three stored frames, and a mark written into both state and input tells whether an
 * entry is the one expected.
 */
#include "engine/history/FluxGameHistory.h"

#include "util/Exceptions.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace Korvo3D {
namespace {

using FPLibrary::Fix64;

// A state told apart by its frame and a timer value, with an input told apart by its option.
FluxGameHistory::StateAndInput Frame(std::int64_t frame, int mark = 0) {
    FluxGameHistory::StateAndInput pair;
    pair.state.networkFrame = frame;
    pair.state.global.timer = Fix64(mark);
    // The mark is narrowed to 8 bits here, so it has to stay at or below 127 to be read back
    // unchanged; the largest used is 39.
    pair.input.Player1CurrentInput = FrameInput(static_cast<std::int8_t>(mark));
    return pair;
}

// A history from frame 10 holding frames 10, 11 and 12.
FluxGameHistory ThreeFrames(int maxBufferSize) {
    FluxGameHistory history;
    // Initialize sets the first frame the history will accept, so the loop has to begin at 10 as
    // well.
    history.Initialize(10, maxBufferSize);
    for (std::int64_t frame = 10; frame <= 12; ++frame) {
        EXPECT_TRUE(history.TrySetState(Frame(frame)));
    }
    return history;
}

int MarkOf(const FluxGameHistory& history, std::int64_t frame) {
    // The whole part of the timer sits above 32 fraction bits: a mark of 7 is stored raw as 7 *
    // 2^32, and the shift gives 7 back.
    return static_cast<int>(history.GetState(frame).global.timer.RawValue() >> 32);
}

TEST(FluxGameHistoryTest, WithoutSizeLimitItIsNeverFullAndKeepsEveryFrameInOrderAcrossGrowth) {
    FluxGameHistory history;
    history.Initialize(0, 0);
    // A limit of 0 means unlimited and is reported as -1.
    EXPECT_EQ(history.MaxBufferSize(), -1);
    for (std::int64_t frame = 0; frame < 5; ++frame) {
        ASSERT_TRUE(history.TrySetState(Frame(frame, static_cast<int>(frame))));
    }
    // The oldest entries go first, so the stored frames wrap in the ring before it grows.
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(history.RemoveNextFrame());
    }
    for (std::int64_t frame = 5; frame < 40; ++frame) {
        ASSERT_TRUE(history.TrySetState(Frame(frame, static_cast<int>(frame))));
        EXPECT_FALSE(history.IsBufferFull());
    }
    // Frames 0, 1 and 2 were removed, so 3 to 39 remain, 37 frames in all.
    EXPECT_EQ(history.FirstStoredFrame(), 3);
    EXPECT_EQ(history.LastStoredFrame(), 39);
    for (std::int64_t frame = 3; frame < 40; ++frame) {
        EXPECT_EQ(history.GetState(frame).networkFrame, frame);
        EXPECT_EQ(MarkOf(history, frame), frame);
        EXPECT_EQ(history.GetInput(frame).Player1CurrentInput.selectedOption(), frame);
    }
}

TEST(FluxGameHistoryTest, TrySetStateAppendsTheNextFrameOverwritesAStoredOneAndRefusesAnyOther) {
    struct Case {
        const char* name;
        int maxBufferSize;
        std::int64_t frame;
        bool stored;
        std::int64_t count;
    };
    // Each case starts from frames 10 to 12. A limit of 3 is therefore already full, and 13 is the
    // only frame that could be appended.
    const Case cases[] = {
        {"the next frame is appended", -1, 13, true, 4},
        {"a stored frame is overwritten", -1, 11, true, 3},
        {"a frame before the first is refused", -1, 9, false, 3},
        {"a frame after a gap is refused", -1, 14, false, 3},
        {"the next frame of a full history is refused", 3, 13, false, 3},
        {"a stored frame of a full history is overwritten", 3, 12, true, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FluxGameHistory history = ThreeFrames(c.maxBufferSize);
        EXPECT_EQ(history.TrySetState(Frame(c.frame, 7)), c.stored);
        EXPECT_EQ(history.Count(), c.count);
        EXPECT_EQ(history.FirstStoredFrame(), 10);
        if (c.stored) {
            // The starting frames carry mark 0, so reading 7 proves that the new content was
            // written, which the unchanged count of an overwrite could not show.
            EXPECT_EQ(MarkOf(history, c.frame), 7);
        }
    }
}

TEST(FluxGameHistoryTest, RemoveNextFrameOnAnEmptyHistoryChangesNothing) {
    FluxGameHistory history;
    history.Initialize(25, 4);
    EXPECT_FALSE(history.RemoveNextFrame());
    // The first frame stays at the 25 given to Initialize even though nothing is stored.
    EXPECT_EQ(history.FirstStoredFrame(), 25);
    EXPECT_TRUE(history.IsBufferEmpty());
}

TEST(FluxGameHistoryTest, AFullRingTakesNewFramesInTheEntriesItsOldestFramesLeft) {
    FluxGameHistory history = ThreeFrames(3);
    // Three frames fill the limit of 3, so each append needs a removal first. Two such rounds drop
    // 10 and 11 and leave 12, 13 and 14.
    ASSERT_TRUE(history.RemoveNextFrame());
    ASSERT_TRUE(history.TrySetState(Frame(13, 13)));
    ASSERT_TRUE(history.RemoveNextFrame());
    ASSERT_TRUE(history.TrySetState(Frame(14, 14)));
    EXPECT_TRUE(history.IsBufferFull());
    EXPECT_EQ(history.FirstStoredFrame(), 12);
    EXPECT_EQ(MarkOf(history, 13), 13);
    EXPECT_EQ(MarkOf(history, 14), 14);
    EXPECT_FALSE(history.IsValidFrame(11));
}

TEST(FluxGameHistoryTest, AFrameNotHeldIsAnOutOfRangeErrorNamingTheStoredFrames) {
    const FluxGameHistory history = ThreeFrames(-1);
    // 2^32 frames on would alias the first entry if frames were told apart in 32 bits.
    for (const std::int64_t frame : {std::int64_t{9}, std::int64_t{13}, std::int64_t{10} + (std::int64_t{1} << 32)}) {
        SCOPED_TRACE(frame);
        // Starts out pointing at a real state, so the null check below shows that a failed lookup
        // clears the pointer.
        const FluxStates* state = &history.GetState(10);
        EXPECT_FALSE(history.TryGetState(frame, state));
        EXPECT_EQ(state, nullptr);
        EXPECT_FALSE(history.IsValidFrame(frame));
        try {
            history.GetStateAndInput(frame);
            // Reached only if the call above did not throw.
            ADD_FAILURE() << "no error";
        } catch (const ArgumentOutOfRangeException& error) {
            EXPECT_EQ(error.ParamName(), "frame");
            EXPECT_STREQ(error.what(), "The frame value should be between 10 and 12. (Parameter 'frame')");
        }
    }
}

TEST(FluxGameHistoryTest, TryGoToFrameDropsOlderFramesAndRefusesEarlierOnes) {
    FluxGameHistory history = ThreeFrames(-1);
    EXPECT_FALSE(history.TryGoToFrame(9));
    EXPECT_EQ(history.Count(), 3);
    EXPECT_TRUE(history.TryGoToFrame(12));
    EXPECT_EQ(history.FirstStoredFrame(), 12);
    EXPECT_EQ(history.Count(), 1);
    EXPECT_EQ(history.GetState(12).networkFrame, 12);
    // One past the last stored frame is still a valid target: it empties the history, and 13 is
    // then the next frame accepted.
    EXPECT_TRUE(history.TryGoToFrame(13));
    EXPECT_TRUE(history.IsBufferEmpty());
    EXPECT_TRUE(history.TrySetState(Frame(13)));
}

} // namespace
} // namespace Korvo3D
