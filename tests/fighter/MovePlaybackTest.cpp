/*
 * Steps move playback frame by frame and checks which move plays, which one waits in the buffer
 * and what a playing move does to its fighter and the opponent. The first half drives a single
 * move set: moves and links are authored first, Load hands them to the playback, and Frame
 * advances it by one step with the buttons pressed in that step. The second half puts two fighters
 * in one world, casts moves directly instead of through input, and steps both together. Expected
 * values depend on frame counting from zero: the first step of a move evaluates frame 0, so a move
 * of n frames at normal speed is gone after n steps.
 */
#include "CombatWorld.h"
#include "MoveSetWorld.h"

namespace Korvo3D::testing {
namespace {

using B = ButtonPress;

// A jab (20 frames) that links into a cross in the window of frames [5, 8].
class MovePlaybackTest : public MoveSetWorld {
protected:
    // The members below are initialised before this body runs, so both moves and the link already
    // exist here. The link keeps the address of the cross, not a copy, so later changes to the
    // cross are seen through the link.
    MovePlaybackTest() {
        jab.totalFrames = 20;
        cross.totalFrames = 20;
        link->activeFramesBegins = 5;
        link->activeFramesEnds = 8;
        // Counted from one: a linked move entered at 3 skips two of its frames, which is why the
        // chain test expects an override of 2.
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
        // The press that starts the jab evaluates frame 0, so step f evaluates jab frame f. Up to
        // 24 steps run past the jab's 20 frames, which gives a late or expired press time to show
        // that it starts nothing.
        for (int f = 1; f < 25; ++f) {
            // Read before the step, because once the cross takes over the current move is no
            // longer the jab. It is -1 when nothing plays, as after the jab has ended.
            const int jabFrame = playback.CurrentMove() ? playback.CurrentMove()->currentFrame : -1;
            const bool press = std::find(crossFrames.begin(), crossFrames.end(), f) != crossFrames.end();
            press ? Frame({B::Button2}) : Frame();
            if (Playing() == "cross") {
                return jabFrame;
            }
        }
        return -1;
    }

    // These references and the shared link are set up in declaration order, after the base class
    // and before the constructor body that wires them together.
    MoveInfo& jab = AddMove("jab", {B::Button1});
    MoveInfo& cross = AddMove("cross", {B::Button2});
    std::shared_ptr<FrameLink> link = std::make_shared<FrameLink>();
};

struct ChainCase {
    const char* name;
    bool allowBuffer;
    // Measured in frames from the press. A press at frame 2 could start the cross at frame 6 at
    // the earliest, four frames later: a buffer of 10 bridges that, while a buffer of 4 has
    // already run out.
    int bufferTime;
    std::vector<int> pressFrames;
    int expectedJabFrame; // -1: the cross never starts
};

class MovePlaybackChainTest : public MovePlaybackTest, public ::testing::WithParamInterface<ChainCase> {};

// The link and the buffer settings are written before ChainAt, which loads the moves and plays the
// whole sequence. Each case gets a fresh fixture, so no stored press carries over from one case to
// the next.
TEST_P(MovePlaybackChainTest, TheCrossStartsOnlyInTheLinksWindow) {
    const ChainCase& c = GetParam();
    link->allowBuffer = c.allowBuffer;
    config.executionBufferTime = c.bufferTime;
    EXPECT_EQ(ChainAt(c.pressFrames), c.expectedJabFrame);
    // With an expected -1 the steps have outlasted the jab and there may be no current move to
    // read, so the start frame is checked for the successful chains alone.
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
                         [](const auto& test) {
                             // GoogleTest accepts only letters, digits and underscores in a
                             // parameterised test name, so the spaces of the readable case name
                             // are replaced. Two cases must not end up with the same name.
                             std::string name = test.param.name;
                             std::replace(name.begin(), name.end(), ' ', '_');
                             return name;
                         });

// The hook is not among the jab's linkable moves, so it is the AnyMove setting that gets it
// stored. Being stored does not start it: the jab plays on, as no link leads to the hook.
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

// The press arrives at jab frame 2 and five more steps reach frame 7. That is inside the link's
// window of 5 to 8 and beyond the 3 frames of buffer time, so the timer has run down to exactly
// zero while the stored move is still there.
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
    // Ten frames would outlast the wait below, so it is the separate two-frame limit for starting
    // from idle, not the buffer time, that rejects the old input.
    config.executionBufferTime = 10;
    Load();
    // The input goes straight to recognition without a full step, so the test decides how many
    // times resolveMove runs before the fighter is free.
    playback.testMoveExecution(B::Button1, false);
    for (int i = 0; i < 3; ++i) {
        playback.resolveMove(); // the controller was busy: nothing plays
        // Dropping whatever resolveMove started leaves the fighter idle again, so the Frame after
        // the loop meets an old input and no current move.
        playback.state.currentMove.reset();
    }
    Frame();
    EXPECT_EQ(Playing(), "") << "started after more than two frames";
    Frame({B::Button1});
    EXPECT_EQ(Playing(), "jab");
}

// The force keeps its default casting frame of 0 and the sound is set to 5, so one execution must
// log exactly these two casts in this order.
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
    // Starts at one because the step with the button press has already played frame 0; the count
    // therefore ends at totalFrames.
    int steps = 1;
    while (!Playing().empty()) {
        Frame();
        ++steps;
    }
    EXPECT_EQ(steps, 15);
    EXPECT_EQ(fighter.casts, (std::vector<std::string>{"force@0", "sound@5"}));
    Frame({B::Button1});
    // The third entry is the force of the second execution, cast on its first frame. What has been
    // cast is remembered per execution, not on the shared event objects, or the replay would stay
    // silent.
    EXPECT_EQ(fighter.casts.size(), 3u) << "a new execution casts again";
}

TEST_F(MovePlaybackTest, AStanceChangeEventSwapsTheMoveListOnce) {
    auto southpaw = std::make_shared<MoveSetData>();
    southpaw->combatStance = CombatStances::Stance2;
    // The stance's move list holds plain pointers, so the new move is placed in the fixture's
    // owning list to stay alive as long as the test.
    MoveInfo& lead = *authored.emplace_back(std::make_unique<MoveInfo>());
    lead.moveName = "lead hook";
    lead.defaultInputs->buttonExecution = {B::Button1};
    southpaw->attackMoves.push_back(&lead);
    // Both stances must be in the fighter's loaded moves before Load, so that the later change
    // finds the second one by its combatStance.
    fighter.info.loadedMoves.push_back(southpaw);
    auto change = std::make_shared<StanceChange>();
    change->castingFrame = 2;
    change->newStance = CombatStances::Stance2;
    jab.stanceChanges.push_back(change);
    Load();
    moveSet.ChangeMoveStances(CombatStances::Stance4); // no such stance: nothing changes
    EXPECT_TRUE(moveSet.HasMove("jab"));
    // Three steps evaluate frames 0, 1 and 2, so the change with casting frame 2 fires in the last
    // of them.
    Frame({B::Button1});
    Frame();
    Frame();
    EXPECT_EQ(fighter.runTime.currentCombatStance, CombatStances::Stance2);
    EXPECT_FALSE(moveSet.HasMove("jab"));
    EXPECT_TRUE(moveSet.HasMove("lead hook"));
    // The jab is no longer in the active move list, yet its execution does not depend on that list
    // and is not cut short by the swap.
    EXPECT_EQ(Playing(), "jab") << "the playing execution goes on";
}

TEST_F(MovePlaybackTest, TheClockFollowsTheAnimationSpeedDuringAHitPause) {
    Load();
    Frame({B::Button1});
    // With the animation paused the clock advances by the animation speed: ten steps at 0.1 make
    // one tick. The tolerance is needed because 0.1 has no exact binary fraction and the rounding
    // adds up.
    moveSet.state.animationPaused = true;
    fighter.animationSpeed = Fix64::FromDouble(0.1);
    const Fix64 before = playback.CurrentMove()->currentTick;
    for (int i = 0; i < 10; ++i) {
        Frame();
    }
    const Fix64 advanced = playback.CurrentMove()->currentTick - before;
    EXPECT_NEAR(static_cast<double>(advanced), 1.0, 1e-6);
}

TEST_F(MovePlaybackTest, TheStancesIntroMarksItselfPlayedAndStartsTheRoundWhateverItsName) {
    jab.totalFrames = 3;
    cross.totalFrames = 3;
    cross.moveName = "Intro"; // named like an intro, but not the stance's
    // The intro is recognised by being the move this pointer refers to. Casting the cross first,
    // while both results are still untouched, shows that the name Intro has no effect.
    stance->cinematicIntro = &jab;
    Load();
    const auto playOut = [&](const MoveInfo& move) {
        playback.CastMove(&move, true);
        // Both moves were cut to three frames, so three steps bring either one to its end, which
        // the check after the loop confirms.
        for (int i = 0; i < 3; ++i) {
            Frame();
        }
        EXPECT_EQ(Playing(), "");
    };
    playOut(cross);
    EXPECT_FALSE(fighter.introPlayed);
    EXPECT_EQ(fighter.newRounds, 0);
    playOut(jab);
    EXPECT_TRUE(fighter.introPlayed);
    EXPECT_EQ(fighter.newRounds, 1);
}

// The copy has its own address but the same move name, and it still matches, so the filter does
// not compare pointers. The cross fails on its name, and having no opposing execution at all
// counts as no match.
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
    // The filter still points at the jab, but that alone is not enough once the type is no longer
    // SpecificMove.
    counter.counterMoveType = CounterMoveType::MoveFilter;
    EXPECT_FALSE(MoveSetScript::MatchesCounterFilter(counter, &*execution));
}

struct WindowCase {
    const char* name;
    LinkType type;
    bool struck;
    // Entry i stands for frame 3 + i, so true at indexes 2 to 5 means frames 5 to 8, with both
    // ends of the window included.
    std::vector<bool> openAtFrames; // frames 3 to 10
};

class MovePlaybackWindowTest : public MovePlaybackTest, public ::testing::WithParamInterface<WindowCase> {};

TEST_P(MovePlaybackWindowTest, TheLinkIsCancelableOnlyInsideItsWindowAndOnItsCondition) {
    const WindowCase& c = GetParam();
    link->linkType = c.type;
    Load();
    Frame({B::Button1});
    // The hit flag belongs to the execution, so it can be set only after the first step has
    // started the jab. From there it holds for all the frames evaluated below.
    playback.state.currentMove->hitConfirmOnStrike = c.struck;
    std::vector<bool> open;
    for (int frame = 1; frame <= 10; ++frame) {
        // The step evaluates the frame reached before it and then moves on, so the frame is noted
        // first. Frames 1 and 2 are stepped but not recorded, leaving the eight entries the cases
        // list.
        const int evaluatedAt = playback.CurrentMove()->currentFrame;
        Frame();
        if (evaluatedAt >= 3) {
            open.push_back(playback.CurrentMove()->cancelable[0]);
            // Index 0 is the jab's single link. SearchMove must agree with that flag on each
            // recorded frame: the cross is found exactly while its link is open.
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
    [](const auto& test) {
        std::string name = test.param.name;
        std::replace(name.begin(), name.end(), ' ', '_');
        return name;
    });

} // namespace
} // namespace Korvo3D::testing

namespace Korvo3D::CombatTesting {
namespace {

// Move playback between two fighters: the left one plays `move`; a step is one frame of both.
class CombatPlaybackTest : public ::testing::Test {
protected:
    // The world comes first because the two references below bind to its fighters.
    CombatWorld w;
    CombatFighter& me = w.left;
    CombatFighter& op = w.right;
    std::unique_ptr<MoveInfo> move = Plain("move", 10);

    static std::unique_ptr<MoveInfo> Plain(const std::string& name, int frames) {
        auto made = std::make_unique<MoveInfo>();
        made->moveName = name;
        made->totalFrames = frames;
        return made;
    }
    // Casting runs the move's set-up at once, such as body part visibility, but frame 0 is
    // evaluated by the next step. The playback gets a plain pointer, so the fixture's move must
    // stay alive while it plays.
    void Play() { me.playback.CastMove(move.get(), true); }
};

struct FacingCase {
    const char* name;
    bool rightSide;
    // The presentation calls in the order they must be logged, from the first frame through the
    // end of the move.
    std::vector<std::string> expected;
};

class FacingFlagsTest : public ::testing::TestWithParam<FacingCase> {};

// The left fighter's rotation is inverted at the start and again at the end, as two inversions
// cancel out. On the right no inversion is set, and a forced mirror means unmirror first and
// mirror at the end, the reverse of the left side.
TEST_P(FacingFlagsTest, AreAppliedOnTheFirstFrameForTheSideAndUndoneAtTheEnd) {
    const FacingCase& c = GetParam();
    CombatWorld w;
    CombatFighter& fighter = c.rightSide ? w.right : w.left;
    MoveInfo move;
    move.moveName = "turn";
    move.totalFrames = 3;
    move.invertRotationLeft = true;
    move.forceMirrorLeft = true;
    move.forceMirrorRight = true;
    fighter.playback.CastMove(&move, true);
    w.Steps(3);
    EXPECT_EQ(fighter.Playing(), "");
    EXPECT_EQ(fighter.presentation, c.expected);
}

INSTANTIATE_TEST_SUITE_P(Sides, FacingFlagsTest,
                         ::testing::Values(FacingCase{"left",
                                                      false,
                                                      {"headLookOff", "invertRotation", "mirror", "headLookOn",
                                                       "invertRotation", "unmirror"}},
                                           FacingCase{
                                               "right", true, {"headLookOff", "unmirror", "headLookOn", "mirror"}}),
                         [](const auto& test) { return std::string(test.param.name); });

// The gain for a miss and the cost are both booked on the first frame: 50 + 10 - 30 = 30. The
// drain is set up in the same step but has not yet taken anything from the gauge.
TEST_F(CombatPlaybackTest, TheFirstFrameSpendsGaugeAndStartsTheDrain) {
    me.runTime.currentGaugePoints = 50;
    move->_gaugeGainOnMiss = 10;
    move->_gaugeUsage = 30;
    move->startDrainingGauge = true;
    move->_gaugeDPS = 5;
    move->_totalDrain = 40;
    move->inhibitGainWhileDraining = true;
    MoveInfo dc;
    move->DCMove = &dc;
    move->DCStance = CombatStances::Stance3;
    me.physics->isTakingOff = true;
    Play();
    w.Step();
    EXPECT_EQ(me.Gauge(), Fix64(30));
    EXPECT_EQ(me.controls.gaugeDPS, Fix64(5));
    EXPECT_EQ(me.controls.totalDrain, Fix64(40));
    EXPECT_EQ(me.controls.DCMove, &dc);
    EXPECT_EQ(me.controls.DCStance, CombatStances::Stance3);
    EXPECT_TRUE(me.controls.inhibitGainWhileDraining);
    EXPECT_FALSE(me.physics->isTakingOff) << "a grounded fighter's take-off is over";
    me.reception.AddGauge(50);
    EXPECT_EQ(me.Gauge(), Fix64(30)) << "no gains while draining";

    // A move that stops the drain clears the rate and also lifts the ban on gains, so a fighter is
    // not left unable to earn gauge.
    auto stop = Plain("stop", 5);
    stop->stopDrainingGauge = true;
    me.playback.CastMove(stop.get(), true);
    w.Step();
    EXPECT_EQ(me.controls.gaugeDPS, Fix64::Zero);
    EXPECT_FALSE(me.controls.inhibitGainWhileDraining);
}

TEST_F(CombatPlaybackTest, SettingAMoveShowsEachBodyPartByDefaultOrByItsFirstFrameChange) {
    me.hand->defaultVisibility = false;
    auto show = std::make_shared<BodyPartVisibilityChange>();
    show->bodyPart = BodyPart::rightHand;
    show->visible = true;
    move->bodyPartVisibilityChanges.push_back(show);
    // Copied from the first change and then altered, so it targets the same hand. If the set-up
    // applied it too, the hand would be hidden instead of shown.
    auto later = std::make_shared<BodyPartVisibilityChange>(*show);
    later->castingFrame = 4;
    later->visible = false;
    move->bodyPartVisibilityChanges.push_back(later);
    // No step follows, so what is checked next comes from the cast alone.
    Play();
    EXPECT_TRUE(me.hand->visibility);
    EXPECT_TRUE(me.body->visibility);
    EXPECT_TRUE(me.playback.CurrentMove()->castedVisibilityChanges[0]) << "spent by the set-up";
    EXPECT_FALSE(me.playback.CurrentMove()->castedVisibilityChanges[1]);
    me.playback.KillCurrentMove();
    EXPECT_FALSE(me.hand->visibility) << "back to its default";
}

// The opponent's character name selects the forced move: Right finds its own entry, while Nobody
// matches none and gets the override's general move. The entry for Other comes first, so taking
// the first entry without comparing names would fail.
TEST_F(CombatPlaybackTest, AnOpponentOverrideCastsTheMoveForTheOpponentsCharacter) {
    for (const char* opponentName : {"Right", "Nobody"}) {
        SCOPED_TRACE(opponentName);
        CombatWorld world;
        world.right.info.characterName = opponentName;
        auto grab = Plain("grab", 20);
        MoveInfo thrown, fallback, other;
        thrown.moveName = "thrown";
        fallback.moveName = "fallback";
        other.moveName = "other";
        auto override = std::make_shared<OpponentOverride>();
        override->stun = true;
        override->_stunTime = 30;
        override->standUpOptions = StandUpOptions::HighKnockdownClip;
        override->overrideHitAnimations = true;
        override->_position = FPVector(1, 0, 0);
        override->blendSpeed = 80;
        override->move = &fallback;
        for (const auto& [name, forced] : {std::pair{"Other", &other}, std::pair{"Right", &thrown}}) {
            auto specific = std::make_shared<CharacterSpecificMoves>();
            specific->characterName = name;
            specific->move = forced;
            override->characterSpecificMoves.push_back(specific);
        }
        override->resetAppliedForces = true;
        grab->opponentOverride.push_back(override);
        // The force is on the thrower, not the victim: resetAppliedForces must clear it when the
        // override is cast.
        world.left.physics->horizontalForce = 3;
        world.left.playback.CastMove(grab.get(), true);
        world.Step();

        CombatFighter& victim = world.right;
        EXPECT_EQ(victim.Playing(), std::string(opponentName) == "Right" ? "thrown" : "fallback");
        ASSERT_NE(victim.playback.CurrentMove(), nullptr);
        EXPECT_TRUE(victim.playback.CurrentMove()->hitAnimationOverride);
        EXPECT_EQ(victim.playback.CurrentMove()->standUpOptions, StandUpOptions::HighKnockdownClip);
        EXPECT_EQ(victim.controls.currentSubState, SubStates::Stunned);
        // Stun is authored in frames and kept in seconds, so 30 frames at 60 a second become half
        // a second.
        EXPECT_EQ(victim.hitState.stunTime, Fix64(30) / Fix64(60));
        ASSERT_TRUE(victim.controls.activePullIn);
        EXPECT_EQ(victim.controls.activePullIn->position, FPVector(0, 0, 0)) << "one unit in front of the thrower";
        EXPECT_EQ(victim.controls.activePullIn->speed, 80);
        EXPECT_EQ(world.left.physics->horizontalForce, Fix64::Zero);
        world.Step();
        EXPECT_EQ(victim.playback.state.executions, 1) << "an override is cast once per execution";
        // Landing while the forced move plays leaves the thrown fighter as the move has it.
        victim.controls.activePullIn.reset();
        // Raised slightly and pushed down, the fighter lands within a single ApplyForces call. The
        // pull-in was dropped first so that it cannot move the fighter meanwhile, and the grounded
        // check proves a landing took place before its result is judged.
        victim.controls.worldTransform.position().y = Fix64::FromDouble(0.01);
        victim.physics->AddForce(FPVector(0, -1, 0), 1);
        victim.physics->ApplyForces(victim.CurrentMove());
        ASSERT_TRUE(victim.physics->IsGrounded());
        EXPECT_NE(victim.controls.currentState, PossibleStates::Down) << "no fall from a forced move's landing";
        EXPECT_EQ(victim.Playing(), std::string(opponentName) == "Right" ? "thrown" : "fallback");
    }
}

TEST_F(CombatPlaybackTest, AnInvincibilityWindowHidesItsRegionsAndThenShowsThem) {
    auto window = std::make_shared<InvincibleBodyParts>();
    window->completelyInvincible = false;
    window->bodyParts = {BodyPart::upperTorso};
    window->ignoreBodyColliders = true;
    window->activeFramesBegin = 2;
    // The end frame is excluded here: 2 to 5 covers frames 2, 3 and 4, unlike a link's window,
    // which includes its last frame.
    window->activeFramesEnds = 5;
    move->invincibleBodyParts.push_back(window);
    me.attackMoves = {move.get()};
    me.hitBoxes->Start(me, nullptr);
    Play();
    std::vector<bool> hidden, ghost;
    for (int step = 0; step < 8; ++step) {
        w.Step();
        hidden.push_back(me.body->hide);
        ghost.push_back(me.controls.ignoreCollisionMass);
        EXPECT_FALSE(me.hand->hide) << "not listed";
    }
    // Step n evaluates frame n - 1: frames 2, 3 and 4 are inside the window.
    const std::vector<bool> inside{false, false, true, true, true, false, false, false};
    EXPECT_EQ(hidden, inside);
    EXPECT_EQ(ghost, inside);

    // Killed inside the window, the move gives its regions back at once.
    Play();
    // Four steps of the new execution evaluate frames 0 to 3, so the kill comes while the window
    // is still open and its normal closing has not run.
    w.Steps(4);
    ASSERT_TRUE(me.body->hide);
    me.playback.KillCurrentMove();
    EXPECT_FALSE(me.body->hide) << "the next move is not invincible too";
    EXPECT_FALSE(me.controls.ignoreCollisionMass);
}

TEST_F(CombatPlaybackTest, ACompleteInvincibilityCannotBeHit) {
    auto window = std::make_shared<InvincibleBodyParts>();
    // The end lies at the dodge's full length, so the window is still open during all five steps
    // in which the jab could connect.
    window->activeFramesEnds = 30;
    auto dodge = Plain("dodge", 30);
    dodge->invincibleBodyParts.push_back(window);
    op.playback.CastMove(dodge.get(), true);
    auto jab = CombatWorld::Jab("jab");
    me.playback.CastMove(jab.get(), true);
    w.Steps(5);
    EXPECT_EQ(op.hitState.comboHits, 0);
    EXPECT_EQ(op.Playing(), "dodge");
}

TEST_F(CombatPlaybackTest, ABlockAreaMakesAnOpponentHoldingBlockGuard) {
    for (const bool holdingBlock : {false, true}) {
        SCOPED_TRACE(holdingBlock);
        CombatWorld world;
        auto feint = Plain("feint", 10);
        feint->blockableArea = std::make_shared<BlockArea>();
        feint->blockableArea->bodyPart = BodyPart::rightHand;
        feint->blockableArea->activeFramesBegin = 1;
        feint->blockableArea->activeFramesEnds = 3;
        world.left.playback.CastMove(feint.get(), true);
        std::vector<bool> guarding;
        for (int step = 0; step < 6; ++step) {
            // Set again before each step, so the opponent counts as holding block whatever the
            // previous step did to the flag.
            world.right.hitState.potentialBlock = holdingBlock;
            world.Step();
            guarding.push_back(world.right.hitState.isBlocking);
        }
        // Index i is the state after frame i was evaluated: the guard holds for frames 1 to 3, end
        // frame included, and drops by itself while block is still held. Without block held the
        // area has no effect.
        const std::vector<bool> expected =
            holdingBlock ? std::vector<bool>{false, true, true, true, false, false} : std::vector<bool>(6, false);
        EXPECT_EQ(guarding, expected);
    }
}

struct CameraCase {
    const char* name;
    // In seconds: 3/40 is 0.075 s, which at 60 frames a second gives 4.5 frames.
    Fix64 duration;
    int releasedAfterSteps;
};

class CameraMovementTest : public CombatPlaybackTest, public ::testing::WithParamInterface<CameraCase> {};

TEST_P(CameraMovementTest, FreezesBothFightersUntilItsDurationOrTheMoveEnds) {
    const CameraCase& c = GetParam();
    auto shot = std::make_shared<CameraMovement>();
    shot->castingFrame = 1;
    shot->_duration = c.duration;
    shot->freezePhysics = true;
    // Speeds are authored in percent, so 50 becomes one half and 0 stops the opponent's animation
    // completely.
    shot->_myAnimationSpeed = 50;
    shot->_opAnimationSpeed = 0;
    move->cameraMovements.push_back(shot);
    Play();
    // Casting frame 1 is evaluated by the second step, so both fighters are frozen from here on.
    w.Steps(2);
    EXPECT_TRUE(Korvo::simulated.freezePhysics);
    EXPECT_TRUE(me.physics->freeze);
    EXPECT_TRUE(op.physics->freeze);
    EXPECT_EQ(me.animationSpeed, Fix64::Half);
    EXPECT_EQ(op.animationSpeed, Fix64::Zero);
    // Continues from the two steps already made, so the result counts from the cast. The limit of
    // 100 turns a freeze that is never released into a failed check instead of an endless loop.
    int steps = 2;
    while (me.physics->freeze && steps < 100) {
        w.Step();
        ++steps;
    }
    EXPECT_EQ(steps, c.releasedAfterSteps);
    EXPECT_FALSE(Korvo::simulated.freezePhysics);
    EXPECT_FALSE(op.physics->freeze);
    EXPECT_EQ(op.animationSpeed, Fix64::One);
    EXPECT_EQ(me.presentation.back(), "releaseCamera");
    // The shot stays active over many steps but must be announced to the presentation just once.
    EXPECT_EQ(std::count(me.presentation.begin(), me.presentation.end(), "camera"), 1);
}

// Started in step 2 (frame 1), 4.5 frames long: the check of step 7 finds 5 frames elapsed. A
// shot longer than the move ends with it; the shot pauses the move's animation at half speed, so
// its last eight frames take sixteen steps.
INSTANTIATE_TEST_SUITE_P(Durations, CameraMovementTest,
                         ::testing::Values(CameraCase{"short", Fix64(3) / Fix64(40), 7},
                                           CameraCase{"longer_than_the_move", 5, 18}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(CombatPlaybackTest, KillingAMoveClearsItsCombatTraces) {
    auto jab = CombatWorld::Jab("jab");
    jab->blockableArea = std::make_shared<BlockArea>();
    jab->blockableArea->bodyPart = BodyPart::rightHand;
    jab->blockableArea->activeFramesEnds = 5;
    op.controls.worldTransform.position() = FPVector(3, 0, 0); // out of reach: no hit pause
    me.playback.CastMove(jab.get(), true);
    w.Steps(2);
    // Set by hand, since the jab does not cause these two here; the kill must reset them on both
    // the fighter and its opponent.
    me.controls.ignoreCollisionMass = true;
    op.hitState.isBlocking = true;
    // These two checks make sure there is a block area and a hurt box to clear, so the empty
    // results after the kill mean something.
    ASSERT_NE(me.hitBoxes->blockableArea.blockArea, nullptr);
    ASSERT_FALSE(me.hitBoxes->activeHurtBoxes.empty());
    // A stunned fighter whose move carries a stand-up option does not return to its normal state
    // when that move is killed: the option is handed to the hit state and the fighter ends up
    // down.
    me.controls.currentSubState = SubStates::Stunned;
    me.playback.CurrentMove()->standUpOptions = StandUpOptions::SweepClip;
    me.playback.KillCurrentMove();
    EXPECT_EQ(me.hitBoxes->blockableArea.blockArea, nullptr);
    EXPECT_TRUE(me.hitBoxes->activeHurtBoxes.empty());
    EXPECT_FALSE(me.controls.ignoreCollisionMass);
    EXPECT_FALSE(op.hitState.isBlocking) << "the opponent stops guarding";
    EXPECT_EQ(me.hitState.standUpOverride, StandUpOptions::SweepClip);
    EXPECT_EQ(me.controls.currentState, PossibleStates::Down);
}

} // namespace
} // namespace Korvo3D::CombatTesting
