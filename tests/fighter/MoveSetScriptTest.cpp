/*
 * Checks two sides of MoveSetScript: which move it recognises from button presses, and which clip
 * and frame it shows. The recognition tests author moves into the one stance, call Load once they
 * are complete, then offer inputs with Press or Release, which advance the frame counter first and
 * return the name of the recognised move or "". The animation tests build a second MoveSetScript
 * over a real clip player, with the scene and the resource registry made current for the length of
 * a test. Those tests run once per player kind against the same expected values.
 */
#include "MoveSetWorld.h"

#include "animation/AnimationClip.h"
#include "animation/Animator.h"
#include "animation/ClipListAnimation.h"
#include "fighter/AnimatorControl.h"
#include "fighter/ClipPlayerState.h"
#include "fighter/LegacyControl.h"
#include "host/LogCapture.h"
#include "host/ResourceRegistry.h"
#include "host/Scene.h"

namespace Korvo3D::testing {
namespace {

using B = ButtonPress;

class MoveSetScriptTest : public MoveSetWorld {
protected:
    // Both moves end in Button1, so a failed sequence shows up as "jab" rather than as no move.
    // The order matters: the sequence test reaches the fireball as authored[1].
    void AuthorFireball() {
        AddMove("jab", {B::Button1});
        AddMove("fireball", {B::Button1}, {B::Down, B::Forward});
    }
};

// One row of inputs and the result of its last one. The test indexes gaps with the position in
// inputs, so both vectors need the same length.
struct SequenceCase {
    const char* name;
    std::vector<B> inputs;
    std::vector<int> gaps; // frames before each input
    bool leniency;
    // The name of the move recognised at the last input, or "" when nothing matches.
    std::string expected;
};

class MoveSetSequenceTest : public MoveSetScriptTest, public ::testing::WithParamInterface<SequenceCase> {};

TEST_P(MoveSetSequenceTest, MatchesWithinTheExecutionTiming) {
    const SequenceCase& c = GetParam();
    AuthorFireball();
    // The flag goes onto the fireball only; the jab, at index 0, keeps its default.
    authored[1]->defaultInputs->allowInputLeniency = c.leniency;
    Load();
    std::string last;
    for (size_t i = 0; i < c.inputs.size(); ++i) {
        // Each result overwrites the one before, so what the earlier inputs matched is not
        // checked. With gaps 30, 5, 19 and a start at frame 100 the inputs fall on frames 130, 135
        // and 154; the last pause is over 18 frames, and the button gives the jab.
        last = Press({c.inputs[i]}, c.gaps[i]);
    }
    EXPECT_EQ(last, c.expected);
}

// The execution timing is 0.3 s, 18 frames.
INSTANTIATE_TEST_SUITE_P(
    Sequences, MoveSetSequenceTest,
    ::testing::Values(
        SequenceCase{"within", {B::Down, B::Forward, B::Button1}, {30, 5, 5}, false, "fireball"},
        SequenceCase{"one frame inside", {B::Down, B::Forward, B::Button1}, {30, 17, 17}, false, "fireball"},
        SequenceCase{"pause before the button", {B::Down, B::Forward, B::Button1}, {30, 5, 19}, false, "jab"},
        SequenceCase{"pause inside the sequence", {B::Down, B::Forward, B::Button1}, {30, 19, 5}, false, "jab"},
        SequenceCase{"wrong order", {B::Forward, B::Down, B::Button1}, {30, 5, 5}, false, "jab"},
        SequenceCase{
            "extra input without leniency", {B::Down, B::Back, B::Forward, B::Button1}, {30, 5, 5, 5}, false, "jab"},
        SequenceCase{
            "extra input with leniency", {B::Down, B::Back, B::Forward, B::Button1}, {30, 5, 5, 5}, true, "fireball"},
        SequenceCase{"sequence alone", {B::Down, B::Forward}, {30, 5}, false, ""}),
    [](const auto& test) {
        std::string name = test.param.name;
        // GoogleTest accepts letters, digits and underscores in parameter names, so the blanks
        // must go: "wrong order" becomes "wrong_order".
        std::replace(name.begin(), name.end(), ' ', '_');
        return name;
    });

// A hold time for Back and whether the charge move comes out of it. 0.7 matches at exactly the
// charge timing, so the limit is inclusive.
struct ChargeCase {
    double heldSeconds;
    bool matches;
};

class MoveSetChargeTest : public MoveSetScriptTest, public ::testing::WithParamInterface<ChargeCase> {};

// Forward and Button1 follow 2 frames apart, well inside the execution timing, which leaves the
// hold time as the one thing that differs between cases. The jab catches the button when the
// charge was too short.
TEST_P(MoveSetChargeTest, NeedsAReleaseHeldForTheChargeTiming) {
    AddMove("jab", {B::Button1});
    MoveInfo& flash = AddMove("flash kick", {B::Button1}, {B::Back, B::Forward});
    flash.defaultInputs->chargeMove = true; // 0.7 s
    Load();
    // Letting go of Back is an input of the sequence but completes no move, hence "".
    EXPECT_EQ(Release({B::Back}, 30, Fix64::FromDouble(GetParam().heldSeconds)), "");
    Press({B::Forward}, 2);
    EXPECT_EQ(Press({B::Button1}, 2), GetParam().matches ? "flash kick" : "jab");
}

// A release shorter than the execution timing (0.3 s) is not recorded at all.
INSTANTIATE_TEST_SUITE_P(Charges, MoveSetChargeTest,
                         ::testing::Values(ChargeCase{1.0, true}, ChargeCase{0.7, true}, ChargeCase{0.5, false},
                                           ChargeCase{0.2, false}));

// The pressed set must equal the move's set: Button2 with Button1 gives the throw in either order,
// while Button1 with Button3 gives nothing, although the jab's button is among them.
TEST_F(MoveSetScriptTest, SimultaneousPressesMatchInAnyOrderAndOnlyTheirOwnMove) {
    AddMove("jab", {B::Button1});
    AddMove("throw", {B::Button1, B::Button2});
    Load();
    EXPECT_EQ(Press({B::Button2, B::Button1}, 30), "throw");
    EXPECT_EQ(Press({B::Button1, B::Button2}, 30), "throw");
    EXPECT_EQ(Press({B::Button1}, 30), "jab");
    EXPECT_EQ(Press({B::Button1, B::Button3}, 30), "");
    EXPECT_EQ(Press({}, 30), "");
}

// The moves are authored in the exact reverse of the expected order, so a list left unsorted
// fails. The two-input sequence of "e" beats the one input of "d"; "c" has no sequence but more
// conditions than "a" and "b"; those two tie, and the later "b" goes first.
TEST_F(MoveSetScriptTest, LongerSequencesAndMoreConditionsComeFirstAndTheLaterMoveWinsATie) {
    AddMove("a", {B::Button1});
    AddMove("b", {B::Button1});
    MoveInfo& twoButtons = AddMove("c", {B::Button1, B::Button2});
    AddMove("d", {B::Button1}, {B::Down});
    AddMove("e", {B::Button1}, {B::Down, B::Forward});
    // Authored moves live on the heap behind unique_ptr, so this pointer to "a" and the reference
    // to "c" stay valid while further moves are added.
    twoButtons.previousMoves.push_back(authored[0].get());
    Load();
    std::vector<std::string> order;
    for (const MoveInfo* m : moveSet.moves) {
        order.push_back(m->moveName);
    }
    EXPECT_EQ(order, (std::vector<std::string>{"e", "d", "c", "b", "a"}));
}

TEST_F(MoveSetScriptTest, GaugeMovesNeedTheirShareOfTheGaugeWhenTheGameHasOne) {
    // The requirement is held in two members, and the test sets both to the same value.
    AddMove("super", {B::Button1}).gaugeRequired = 50;
    authored[0]->_gaugeRequired = 50;
    Load();
    fighter.info.maxGaugePoints = 100;
    // One point short of the requirement. With a maximum of 100 the limit lies at 50 points: 49 is
    // refused and 50 is enough.
    fighter.runTime.currentGaugePoints = 49;
    EXPECT_EQ(Press({B::Button1}, 30), "super") << "a game without a gauge never refuses";
    // The MoveSetWorld constructor turns the gauge off, which is why the first press passed with
    // 49 points.
    config.gameGUI->hasGauge = true;
    EXPECT_EQ(Press({B::Button1}, 30), "");
    fighter.runTime.currentGaugePoints = 50;
    EXPECT_EQ(Press({B::Button1}, 30), "super");
}

TEST_F(MoveSetScriptTest, AirAttacksStopAtTheCharactersLimit) {
    AddMove("air jab", {B::Button1});
    Load();
    fighter.state = PossibleStates::NeutralJump;
    fighter.info.possibleAirMoves = 1;
    EXPECT_EQ(Press({B::Button1}, 30), "air jab");
    // Counted by hand, because Press only asks for recognition and starts no playback. The count
    // then equals possibleAirMoves, 1, and the same press gives nothing.
    moveSet.CountAirMove();
    EXPECT_EQ(Press({B::Button1}, 30), "");
}

TEST_F(MoveSetScriptTest, LogsContentFaultsOfTheStance) {
    AddMove("jab", {B::Button1});
    AddMove("jab", {B::Button2});
    MoveInfo& charge = AddMove("charge", {B::Button1}, {B::Back});
    charge.defaultInputs->chargeMove = true;
    // Below the execution timing of 0.3 s, which triggers the charge warning.
    charge.defaultInputs->_chargeTiming = Fix64::FromDouble(0.2);
    // AddMove cannot produce a null entry, so it is pushed directly. It follows three authored
    // moves and is therefore entry 3 in the path of the warning.
    stance->attackMoves.push_back(nullptr);
    fighter.info.contentFile = "content/characters/tester.json";
    // Must exist before Load, since the warnings are written while the stance loads.
    LogCapture log;
    Load();
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Warning: jab (jab) has the same name as jab (jab)"));
    EXPECT_TRUE(
        log.Contains(LogLevel::Warning,
                     "Warning: charge (charge) charge timing must be higher then the character's execution timing."));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "content/characters/tester.json: /moves/0/attackMoves/3: empty entry "
                                                "in the move list; the fighter skips it"));
    // The null entry is dropped; the duplicate name and the short charge timing bring a warning
    // but keep their moves.
    EXPECT_EQ(moveSet.moves.size(), 3u);
}

TEST_F(MoveSetScriptTest, TheSequenceRecordKeepsItsNewestInputsWhenFull) {
    AddMove("jab", {B::Button1});
    Load();
    // Six presses more than the record holds. Even i gives Forward and odd i gives Down; the last
    // i is kMaxRecords + 5, so the Down expected at the back goes with an even kMaxRecords.
    for (int i = 0; i < MoveSetState::kMaxRecords + 6; ++i) {
        Press({i % 2 ? B::Down : B::Forward}, 1);
    }
    ASSERT_EQ(moveSet.LastButtonPresses().size(), static_cast<size_t>(MoveSetState::kMaxRecords));
    EXPECT_EQ(moveSet.LastButtonPresses().back().buttonPress, B::Down);
    moveSet.ClearLastButtonSequence();
    EXPECT_TRUE(moveSet.LastButtonPresses().empty());
}

} // namespace
} // namespace Korvo3D::testing

namespace Korvo3D::testing {
namespace {

// The move set over a real clip player of either kind (the character's animation type), with
// clips found by resource path.
class MoveSetAnimationTest : public MoveSetWorld, public ::testing::WithParamInterface<AnimationType> {
protected:
    MoveSetAnimationTest() { fighter.info.animationType = GetParam(); }
    ~MoveSetAnimationTest() override {
        // The destructor body runs before the members are destroyed, so the current pointers are
        // put back while the scene and the registry of this fixture still exist.
        ResourceRegistry::SetCurrent(_previousResources);
        Scene::SetCurrent(_previousScene);
    }
    // Makes a clip whose length fits the 60 frames per second of the clock (12 frames are 0.2 s)
    // and registers it under the path that the returned reference carries.
    ResourceRef Clip(const std::string& name, int frames) {
        auto clip = std::make_shared<AnimationClip>();
        clip->name = name;
        clip->length = Fix64(frames) / Fix64(60);
        resources.Register<AnimationClip>("clips/" + name, clip);
        return ResourceRef{"clips/" + name};
    }
    void Steps(int count) {
        for (int i = 0; i < count; ++i) {
            player.DoFixedUpdate();
        }
    }

    // The order of these members is the order of their construction. The scene and the registry
    // become current before AddPlayer needs them, the model exists before it takes components, and
    // the move set comes last because it is given the player.
    Scene scene;
    Scene* _previousScene = Scene::SetCurrent(&scene);
    ResourceRegistry resources;
    ResourceRegistry* _previousResources = ResourceRegistry::SetCurrent(&resources);
    SceneObject& model = scene.Create("Player1");
    ClipPlayer& player = AddPlayer();
    // Separate from the inherited moveSet, which has no player; both work on the same fighter.
    MoveSetScript animated{fighter, &player};

private:
    // The control the fighter controller would put on the model, on its host animation.
    ClipPlayer& AddPlayer() {
        // Runs as a member initialiser, before the constructor body has set the fighter's
        // animation type, so the kind is read from the parameter itself.
        if (GetParam() == AnimationType::Legacy) {
            model.AddComponent<ClipListAnimation>();
            auto& legacy = model.AddComponent<LegacyControl>();
            // Set before Awake, which the fixture calls by hand. Time then advances through the
            // DoFixedUpdate calls in Steps.
            legacy.overrideAnimatorUpdate = true;
            legacy.Awake();
            return legacy;
        }
        // The Animator kind also needs its playback controller as a resource, registered here
        // before the control wakes.
        resources.Register<AnimatorController>(
            "MC_Controller", std::make_shared<const AnimatorController>(AnimatorController::PlaybackController()));
        model.AddComponent<Animator>();
        auto& animator = model.AddComponent<AnimatorControl>();
        animator.overrideAnimatorUpdate = true;
        animator.Awake();
        return animator;
    }
};

TEST_P(MoveSetAnimationTest, RegistersTheStanceClipsAndPlaysBasicMovesThroughTheControl) {
    AddMove("jab", {B::Button1}).animationClip = Clip("jab", 12);
    // Another clip under a move name already taken. The name stays registered and the clash is
    // logged.
    AddMove("jab", {B::Button2}).animationClip = Clip("jab2", 12);
    stance->basicMoves->idle->clip1 = Clip("idle", 60);
    stance->basicMoves->idle->clip2 = Clip("idle b", 60);
    stance->basicMoves->moveForward->clip1 = Clip("walk", 30);
    LogCapture log;
    animated.ChangeMoveStances(CombatStances::Stance1);
    player.Start();

    EXPECT_TRUE(animated.AnimationExists("jab"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "An animation with the name 'jab' already exists."));
    const BasicMoveInfo& idle = *stance->basicMoves->idle;
    // Clip numbers start at 1. Idle has clips 1 and 2, so asking for 3 falls back to the name of
    // the first.
    EXPECT_TRUE(animated.AnimationExists(animated.GetAnimationString(idle, 1)));
    EXPECT_TRUE(animated.AnimationExists(animated.GetAnimationString(idle, 2)));
    EXPECT_EQ(animated.GetAnimationString(idle, 3), animated.GetAnimationString(idle, 1)) << "no third clip";
    // Counts basic moves, not clips: idle with its two clips is one entry, and basic moves without
    // a clip add none.
    EXPECT_EQ(animated.basicMoveList.size(), 2u);
    EXPECT_TRUE(animated.IsBasicMovePlaying(idle)) << "loading a stance rests the fighter";

    const BasicMoveInfo& walk = *stance->basicMoves->moveForward;
    animated.PlayBasicMove(walk);
    EXPECT_EQ(fighter.basicMove, BasicMoveReference::MoveForward);
    EXPECT_TRUE(animated.IsBasicMovePlaying(walk));
    // The clip is looked up by the name of the basic move, not by the name "walk" it was made
    // with.
    EXPECT_EQ(animated.GetAnimationLength(walk.name), Fix64(30) / Fix64(60));
    Steps(7);
    EXPECT_EQ(animated.GetCurrentClipFrame(), 7);
}

// The same plays, speeds and rollbacks give the same clip and frame on either player, which
// is all the move set and the hit-box maps read of it.
TEST_P(MoveSetAnimationTest, EitherPlayerShowsTheSameFramesOfTheSameMoves) {
    AddMove("jab", {B::Button1}).animationClip = Clip("jab", 12);
    stance->basicMoves->idle->clip1 = Clip("idle", 60);
    stance->basicMoves->moveForward->clip1 = Clip("walk", 30);
    animated.ChangeMoveStances(CombatStances::Stance1);
    player.Start();
    using Reading = std::pair<std::string, int>; // the current clip and its frame
    const auto now = [&] { return Reading{animated.GetCurrentClipName(), animated.GetCurrentClipFrame()}; };
    std::vector<Reading> seen;

    animated.PlayBasicMove(*stance->basicMoves->moveForward);
    Steps(7);
    seen.push_back(now());
    // Half speed turns the next 4 steps into 2 frames, so the walk goes from frame 7 to 9.
    animated.SetAnimationSpeed(Fix64::Half);
    Steps(4);
    seen.push_back(now());
    animated.PlayAnimation("jab", Fix64::Zero);
    EXPECT_EQ(animated.GetAnimationSpeed(), Fix64::One) << "a play takes the clip's own speed";
    Steps(5);
    seen.push_back(now());
    ClipPlayerState saved;
    // Saved at frame 5 of the jab. Three steps lead to 8, loading returns to 5, and three more
    // steps must reach 8 again.
    player.SaveState(saved);
    Steps(3);
    seen.push_back(now());
    player.LoadState(saved);
    seen.push_back(now());
    Steps(3);
    seen.push_back(now());
    // The last argument is the starting point as a share of the clip: half of 12 frames is frame
    // 6, read before any step.
    animated.PlayAnimation("jab", Fix64::Zero, Fix64::Half);
    seen.push_back(now());

    const std::vector<Reading> expected = {{"moveForward", 7}, {"moveForward", 9}, {"jab", 5}, {"jab", 8},
                                           {"jab", 5},         {"jab", 8},         {"jab", 6}};
    EXPECT_EQ(seen, expected);
    EXPECT_TRUE(animated.IsAnimationPlaying("jab"));
    EXPECT_FALSE(animated.IsAnimationPlaying("moveForward"));
    // An unknown name is an ordinary answer, not an error: not playing, and a length of zero.
    EXPECT_FALSE(animated.IsAnimationPlaying("uppercut")) << "a name no clip has";
    EXPECT_EQ(animated.GetAnimationLength("uppercut"), Fix64::Zero);
}

INSTANTIATE_TEST_SUITE_P(BothPlayers, MoveSetAnimationTest,
                         ::testing::Values(AnimationType::Legacy, AnimationType::Animator),
                         [](const auto& test) { return test.param == AnimationType::Legacy ? "Legacy" : "Animator"; });

} // namespace
} // namespace Korvo3D::testing
