// Frame counts anywhere in the int range play without the frame arithmetic overflowing: the
// phase of each frame and the first frame of a linked move.

#include "MoveSetWorld.h"

#include <climits>
#include <vector>

namespace Korvo3D::testing {
namespace {

using B = ButtonPress;
using Phase = CurrentFrameData;

class MovePlaybackFramesTest : public MoveSetWorld {
protected:
    // The phase of every frame the move plays, from its input to the frame before it ends.
    std::vector<Phase> PhasesOf(MoveInfo& move) {
        Load();
        Frame({move.defaultInputs->buttonExecution.front()});
        std::vector<Phase> phases;
        while (!Playing().empty() && phases.size() < 100) {
            phases.push_back(playback.CurrentMove()->currentFrameData);
            Frame();
        }
        return phases;
    }
};

// Each case on a move set of its own: the stance keeps the moves it loaded.
struct PhaseCase {
    int startUp, active;
    std::vector<Phase> expected;
};
constexpr Phase S = Phase::StartupFrames, A = Phase::ActiveFrames, R = Phase::RecoveryFrames;

class MovePlaybackPhasesTest : public MovePlaybackFramesTest, public ::testing::WithParamInterface<PhaseCase> {};

TEST_P(MovePlaybackPhasesTest, EachFrameIsInItsPhaseWhateverTheActiveFramesCount) {
    const PhaseCase& c = GetParam();
    MoveInfo& hold = AddMove("hold", {B::Button1});
    hold.totalFrames = 8;
    hold.startUpFrames = c.startUp;
    hold.activeFrames = c.active;
    EXPECT_EQ(PhasesOf(hold), c.expected) << c.startUp << " start-up, " << c.active << " active";
}

INSTANTIATE_TEST_SUITE_P(Counts, MovePlaybackPhasesTest,
                         ::testing::Values(PhaseCase{2, 3, {S, S, S, A, A, A, R}},
                                           PhaseCase{2, INT_MAX, {S, S, S, A, A, A, A}},
                                           PhaseCase{INT_MAX, INT_MAX, {S, S, S, S, S, S, S}},
                                           PhaseCase{0, 0, {S, R, R, R, R, R, R}}));

TEST_F(MovePlaybackFramesTest, ALinkedMoveStartsNoEarlierThanItsFirstFrame) {
    MoveInfo& jab = AddMove("jab", {B::Button1});
    MoveInfo& cross = AddMove("cross", {B::Button2});
    jab.totalFrames = 20;
    cross.totalFrames = 12;
    auto link = std::make_shared<FrameLink>();
    link->activeFramesBegins = 2;
    link->activeFramesEnds = 10;
    link->linkableMoves.push_back(&cross);
    jab.frameLinks.push_back(link);
    struct Case {
        int nextMoveStartupFrame;
        int crossFrames; // frames the cross plays
    };
    const Case cases[] = {{1, 12}, {5, 8}, {0, 12}, {INT_MIN, 12}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nextMoveStartupFrame);
        link->nextMoveStartupFrame = c.nextMoveStartupFrame;
        playback.KillCurrentMove();
        Load();
        Frame({B::Button1});
        Frame();
        Frame();
        Frame({B::Button2});
        ASSERT_EQ(Playing(), "cross");
        int frames = 1;
        while (Playing() == "cross" && frames < 100) {
            Frame();
            ++frames;
        }
        EXPECT_EQ(frames, c.crossFrames);
    }
}

} // namespace
} // namespace Korvo3D::testing
