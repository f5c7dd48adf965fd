#include "MoveSetWorld.h"

namespace Korvo3D::testing {
namespace {

using B = ButtonPress;

// A jab (20 frames) that links into a cross in the window of frames [5, 8].
class MovePlaybackTest : public MoveSetWorld {
protected:
    MovePlaybackTest() {
        jab.totalFrames = 20;
        cross.totalFrames = 20;
        link->activeFramesBegins = 5;
        link->activeFramesEnds = 8;
        link->nextMoveStartupFrame = 3;
        link->linkableMoves.push_back(&cross);
        jab.frameLinks.push_back(link);
    }
    // Starts the jab, then offers the cross on each frame of `crossFrames` (jab frames counted
    // from the jab's first step) and returns the jab frame at which the cross took over; -1 if never.
    int ChainAt(const std::vector<int>& crossFrames) {
        Load();
        Frame({B::Button1});
        EXPECT_EQ(Playing(), "jab");
        for (int f = 1; f < 25; ++f) {
            const int jabFrame = playback.CurrentMove() ? playback.CurrentMove()->currentFrame : -1;
            const bool press = std::find(crossFrames.begin(), crossFrames.end(), f) != crossFrames.end();
            press ? Frame({B::Button2}) : Frame();
            if (Playing() == "cross") {
                return jabFrame;
            }
        }
        return -1;
    }

    MoveInfo& jab = AddMove("jab", {B::Button1});
    MoveInfo& cross = AddMove("cross", {B::Button2});
    std::shared_ptr<FrameLink> link = std::make_shared<FrameLink>();
};

struct ChainCase {
    const char* name;
    bool allowBuffer;
    int bufferTime;
    std::vector<int> pressFrames;
    int expectedJabFrame; // -1: the cross never starts
};

class MovePlaybackChainTest : public MovePlaybackTest, public ::testing::WithParamInterface<ChainCase> {};

TEST_P(MovePlaybackChainTest, TheCrossStartsOnlyInTheLinksWindow) {
    const ChainCase& c = GetParam();
    link->allowBuffer = c.allowBuffer;
    config.executionBufferTime = c.bufferTime;
    EXPECT_EQ(ChainAt(c.pressFrames), c.expectedJabFrame);
    if (c.expectedJabFrame >= 0) {
        ASSERT_EQ(Playing(), "cross");
        EXPECT_EQ(playback.CurrentMove()->overrideStartupFrame, link->nextMoveStartupFrame - 1);
    }
}

// Recognition reads the jab's frame reached so far, and the window opens in the step that
// evaluates frame 5: a press at frame 5 is recognised but starts one step later, at frame 6.
INSTANTIATE_TEST_SUITE_P(Chains, MovePlaybackChainTest,
                         ::testing::Values(ChainCase{"before the window without buffer", false, 10, {2}, -1},
                                           ChainCase{"first frame of the window", false, 10, {5}, 6},
                                           ChainCase{"inside the window", false, 10, {6}, 6},
                                           ChainCase{"last frame of the window", false, 10, {8}, 8},
                                           ChainCase{"after the window", false, 10, {9}, -1},
                                           ChainCase{"buffered early press waits for the window", true, 10, {2}, 6},
                                           ChainCase{"press earlier than the buffer allows", true, 2, {1}, -1},
                                           ChainCase{"buffered press expires before the window", true, 4, {2}, -1}),
                         [](const auto& info) {
                             std::string name = info.param.name;
                             std::replace(name.begin(), name.end(), ' ', '_');
                             return name;
                         });

TEST_F(MovePlaybackTest, AnyMoveBufferAcceptsMovesOutsideTheLinksButStillWaitsForALink) {
    AddMove("hook", {B::Button3});
    config.executionBufferType = ExecutionBufferType::AnyMove;
    Load();
    Frame({B::Button1});
    Frame({B::Button3});
    ASSERT_NE(playback.StoredMove(), nullptr);
    EXPECT_EQ(playback.StoredMove()->Info().moveName, "hook");
    EXPECT_EQ(Playing(), "jab");
}

TEST_F(MovePlaybackTest, NoBufferKeepsAnExpiredStoredMove) {
    config.executionBufferType = ExecutionBufferType::NoBuffer;
    config.executionBufferTime = 3;
    Load();
    Frame({B::Button1});
    Frame();
    Frame({B::Button2}); // buffered by the link's early window, never started under NoBuffer
    for (int i = 0; i < 5; ++i) {
        Frame();
    }
    ASSERT_NE(playback.StoredMove(), nullptr);
    EXPECT_EQ(playback.state.storedMoveTime, Fix64::Zero);
}

TEST_F(MovePlaybackTest, AMoveStartsFromIdleOnlyWithinTwoFramesOfItsInput) {
    config.executionBufferTime = 10;
    Load();
    playback.testMoveExecution(B::Button1, false);
    for (int i = 0; i < 3; ++i) {
        playback.resolveMove(); // the controller was busy: nothing plays
        playback.state.currentMove.reset();
    }
    Frame();
    EXPECT_EQ(Playing(), "") << "started after more than two frames";
    Frame({B::Button1});
    EXPECT_EQ(Playing(), "jab");
}

TEST_F(MovePlaybackTest, FramesAdvanceAndEachTimedEventCastsOncePerExecution) {
    jab.totalFrames = 15;
    auto force = std::make_shared<AppliedForce>();
    auto sound = std::make_shared<SoundEffect>();
    sound->castingFrame = 5;
    jab.appliedForces.push_back(force);
    jab.soundEffects.push_back(sound);
    Load();
    Frame({B::Button1});
    EXPECT_EQ(fighter.casts, (std::vector<std::string>{"force@0"})) << "castingFrame 0 fires on the first frame";
    int steps = 1;
    while (!Playing().empty()) {
        Frame();
        ++steps;
    }
    EXPECT_EQ(steps, 15);
    EXPECT_EQ(fighter.casts, (std::vector<std::string>{"force@0", "sound@5"}));
    EXPECT_FALSE(force->casted) << "the authored event is never marked";
    Frame({B::Button1});
    EXPECT_EQ(fighter.casts.size(), 3u) << "a new execution casts again";
}

TEST_F(MovePlaybackTest, AStanceChangeEventSwapsTheMoveListOnce) {
    auto southpaw = std::make_shared<MoveSetData>();
    southpaw->combatStance = CombatStances::Stance2;
    MoveInfo& lead = *authored.emplace_back(std::make_unique<MoveInfo>());
    lead.moveName = "lead hook";
    lead.defaultInputs->buttonExecution = {B::Button1};
    southpaw->attackMoves.push_back(&lead);
    fighter.info.loadedMoves.push_back(southpaw);
    auto change = std::make_shared<StanceChange>();
    change->castingFrame = 2;
    change->newStance = CombatStances::Stance2;
    jab.stanceChanges.push_back(change);
    Load();
    moveSet.ChangeMoveStances(CombatStances::Stance4); // no such stance: nothing changes
    EXPECT_TRUE(moveSet.HasMove("jab"));
    Frame({B::Button1});
    Frame();
    Frame();
    EXPECT_EQ(fighter.info.currentCombatStance, CombatStances::Stance2);
    EXPECT_FALSE(moveSet.HasMove("jab"));
    EXPECT_TRUE(moveSet.HasMove("lead hook"));
    EXPECT_EQ(Playing(), "jab") << "the playing execution goes on";
}

TEST_F(MovePlaybackTest, TheClockFollowsTheAnimationSpeedDuringAHitPause) {
    Load();
    Frame({B::Button1});
    moveSet.state.animationPaused = true;
    fighter.animationSpeed = Fix64::FromDouble(0.1);
    const Fix64 before = playback.CurrentMove()->currentTick;
    for (int i = 0; i < 10; ++i) {
        Frame();
    }
    const Fix64 advanced = playback.CurrentMove()->currentTick - before;
    EXPECT_NEAR(static_cast<double>(advanced), 1.0, 1e-6);
}

TEST_F(MovePlaybackTest, TheIntroMarksItselfPlayedAndStartsTheRound) {
    jab.moveName = "Intro";
    jab.totalFrames = 3;
    Load();
    playback.CastMove(&jab, true);
    for (int i = 0; i < 3; ++i) {
        Frame();
    }
    EXPECT_TRUE(fighter.introPlayed);
    EXPECT_EQ(fighter.newRounds, 1);
    EXPECT_EQ(Playing(), "");
}

TEST_F(MovePlaybackTest, ASpecificMoveCounterLinkMatchesAnyExecutionOfTheNamedMove) {
    FrameLink counter;
    counter.linkType = LinkType::CounterMove;
    counter.counterMoveType = CounterMoveType::SpecificMove;
    counter.counterMoveFilter = &jab;
    const auto execution = MoveSetScript::InstantiateMove(&jab);
    MoveInfo stanceCopy = jab; // the same move held by another stance
    const PlayingMove other(&stanceCopy);
    EXPECT_TRUE(MoveSetScript::MatchesCounterFilter(counter, &*execution));
    EXPECT_TRUE(MoveSetScript::MatchesCounterFilter(counter, &other));
    const PlayingMove crossExecution(&cross);
    EXPECT_FALSE(MoveSetScript::MatchesCounterFilter(counter, &crossExecution));
    EXPECT_FALSE(MoveSetScript::MatchesCounterFilter(counter, nullptr));
    counter.counterMoveType = CounterMoveType::MoveFilter;
    EXPECT_FALSE(MoveSetScript::MatchesCounterFilter(counter, &*execution));
}

struct WindowCase {
    const char* name;
    LinkType type;
    bool struck;
    std::vector<bool> openAtFrames; // frames 3 to 10
};

class MovePlaybackWindowTest : public MovePlaybackTest, public ::testing::WithParamInterface<WindowCase> {};

TEST_P(MovePlaybackWindowTest, TheLinkIsCancelableOnlyInsideItsWindowAndOnItsCondition) {
    const WindowCase& c = GetParam();
    link->linkType = c.type;
    Load();
    Frame({B::Button1});
    playback.state.currentMove->hitConfirmOnStrike = c.struck;
    std::vector<bool> open;
    for (int frame = 1; frame <= 10; ++frame) {
        const int evaluatedAt = playback.CurrentMove()->currentFrame;
        Frame();
        if (evaluatedAt >= 3) {
            open.push_back(playback.CurrentMove()->cancelable[0]);
            EXPECT_EQ(MoveSetScript::SearchMove("cross", *playback.CurrentMove()), open.back());
        }
    }
    EXPECT_EQ(open, c.openAtFrames);
}

INSTANTIATE_TEST_SUITE_P(
    Windows, MovePlaybackWindowTest,
    ::testing::Values(
        WindowCase{
            "no conditions", LinkType::NoConditions, false, {false, false, true, true, true, true, false, false}},
        WindowCase{"hit confirm without a hit", LinkType::HitConfirm, false, std::vector<bool>(8, false)},
        WindowCase{"hit confirm after a hit",
                   LinkType::HitConfirm,
                   true,
                   {false, false, true, true, true, true, false, false}},
        WindowCase{"counter links stay shut here", LinkType::CounterMove, true, std::vector<bool>(8, false)}),
    [](const auto& info) {
        std::string name = info.param.name;
        std::replace(name.begin(), name.end(), ' ', '_');
        return name;
    });

} // namespace
} // namespace Korvo3D::testing
