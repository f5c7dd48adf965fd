/*
 * Plays clips through a control and compares two sets of books: the simulated time and speed kept
 * in the control's records, and what the host's animator shows. The fixture registers clips and
 * runs Awake and Start, then each test issues calls and advances with DoFixedUpdate, 64 steps to a
 * second unless it sets another step. Begin, end and loop events are static, so the fixture's
 * listeners count them and its destructor has to clear them. Later tests compare readings after a
 * state is restored, or go without the animator or its controller.
 */
#include "fighter/AnimatorControl.h"

#include "PlaybackWorld.h"
#include "host/LogCapture.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace Korvo3D::testing {

namespace {

// The idle and the jab last 64 steps at speed 1. The walk is also one second long but plays at
// speed 2, so it ends after 32 steps, and most of its expected times are steps times 2/64.
class AnimatorControlTest : public PlaybackWorld {
protected:
    AnimatorControlTest() {
        // The clips are registered before Awake and Start, so that the default clip is already
        // playing when a test body begins.
        control.overrideAnimatorUpdate = true;
        control.SetDefaultClip(MakeClip("idle", Fix64::One), "idle", Fix64::One, WrapMode::Loop, false);
        control.AddClip(MakeClip("jab", Fix64::One), "jab", Fix64::One, WrapMode::Once);
        control.AddClip(MakeClip("walk", Fix64::One), "walk", Fix64(2), WrapMode::Loop);
        control.Awake();
        control.Start();
        AddListeners();
    }
    ~AnimatorControlTest() override {
        // The listeners capture this fixture. Left in the static events, they would be called by a
        // later test's control after the fixture is gone.
        AnimatorControl::OnAnimationBegin.Clear();
        AnimatorControl::OnAnimationEnd.Clear();
        AnimatorControl::OnAnimationLoop.Clear();
    }

    void AddListeners() {
        AnimatorControl::OnAnimationBegin.Add(AnimEvent::Of(onBegin));
        AnimatorControl::OnAnimationEnd.Add(AnimEvent::Of(onEnd));
        AnimatorControl::OnAnimationLoop.Add(AnimEvent::Of(onLoop));
    }

    void Steps(int count) {
        for (int i = 0; i < count; ++i) {
            control.DoFixedUpdate();
        }
    }

    // For registered names only: GetAnimationData gives null for a name it does not find, as it
    // does after Clear, and the result is dereferenced here.
    AnimatorAnimationData& Record(const std::string& name) { return *control.GetAnimationData(name); }

    // Declared before the control so that the animator is already on the fighter when the control
    // is added. All these members are initialised before the constructor body uses them.
    Animator& animator = fighter.AddComponent<Animator>();
    AnimatorControl& control = fighter.AddComponent<AnimatorControl>();
    int begins = 0, ends = 0, loops = 0;
    std::function<void(AnimatorAnimationData*)> onBegin = [this](AnimatorAnimationData*) { ++begins; };
    std::function<void(AnimatorAnimationData*)> onEnd = [this](AnimatorAnimationData*) { ++ends; };
    std::function<void(AnimatorAnimationData*)> onLoop = [this](AnimatorAnimationData*) { ++loops; };
};

TEST_F(AnimatorControlTest, StartsOnTheDefaultClipInTheFirstForwardState) {
    // The current record is the defaultAnimation member itself, not a copy, so its address can be
    // compared.
    ASSERT_EQ(control.currentAnimationData, &control.defaultAnimation);
    EXPECT_EQ(control.currentState, "State1");
    EXPECT_EQ(animator.CurrentStateName(), "State1");
    EXPECT_EQ(animator.CurrentClipInfo().clip, control.defaultAnimation.clip.get());
    EXPECT_EQ(control.GetCurrentClipName(), "idle");
    EXPECT_FALSE(animator.logWarnings);
    EXPECT_EQ(animator.updateMode, Animator::UpdateMode::AnimatePhysics);
}

TEST_F(AnimatorControlTest, BookKeepingFollowsTheSpeedAndTheHostFollowsTheBookKeeping) {
    struct Case {
        Fix64 speed;
        Fix64 secondsAfter16Steps;
    };
    for (const Case& c : {Case{Fix64::One, Fix64::One / Fix64(4)}, Case{Fix64::Half, Fix64::One / Fix64(8)},
                          Case{Fix64::Zero, Fix64::Zero}}) {
        // Playing the jab again starts it over; otherwise the second case would end at 1/4 + 1/8
        // instead of 1/8. The speed is set after Play so that it applies to the run being
        // measured.
        control.Play("jab");
        control.SetSpeed(&Record("jab"), c.speed);
        Steps(16);
        SCOPED_TRACE(c.speed.ToString());
        // 16 steps of 1/64 make a quarter of a second at speed 1, an eighth at one half and
        // nothing at zero. The clip is one second long, so seconds, normalized time and position
        // are the same number.
        EXPECT_EQ(Record("jab").secondsPlayed, c.secondsAfter16Steps);
        EXPECT_EQ(control.GetCurrentClipNormalizedTime(), c.secondsAfter16Steps);
        EXPECT_EQ(control.GetCurrentClipPosition(), c.secondsAfter16Steps);
        EXPECT_EQ(animator.playback().time, c.secondsAfter16Steps);
        EXPECT_EQ(control.GetSpeed(), c.speed);
        EXPECT_EQ(animator.speed(), c.speed);
    }
}

TEST_F(AnimatorControlTest, PauseHoldsTheClipAndPlayResumesAtTheRecordsSpeed) {
    control.Play("walk");
    Steps(8);
    control.Pause();
    Steps(8);
    // The first 8 steps at speed 2 gave 16/64. The 8 paused steps added nothing, neither to the
    // record nor on the host.
    EXPECT_EQ(Record("walk").secondsPlayed, Fix64::One / Fix64(4));
    EXPECT_EQ(animator.playback().time, Fix64::One / Fix64(4));
    // Play without a clip goes on with the current one: 8 more steps take it from 1/4 to 1/2
    // rather than from zero.
    control.Play();
    EXPECT_EQ(control.GetSpeed(), Fix64(2));
    Steps(8);
    EXPECT_EQ(Record("walk").secondsPlayed, Fix64::Half);
}

TEST_F(AnimatorControlTest, EachWrapModeAtAndPastTheEnd) {
    struct Case {
        WrapMode mode;
        bool alwaysPlay;
        // After 32 steps at speed 2 (the end of a one-second clip) and after 48.
        Fix64 timeAtEnd, timeAfter;
        int playsAtEnd, playsAfter;
        Fix64 speedAfter;
        bool playingAfter;
        int endEvents, loopEvents;
    };
    const Fix64 two(2), half = Fix64::Half;
    // Loop and PingPong start counting from zero again at the end and raise a loop event; PingPong
    // also turns the speed negative while its time still counts up. The other modes stay at the
    // end and raise one end event. Of those, only Once stops counting as playing, and alwaysPlay
    // lets a clamped clip keep its speed of 2 instead of dropping to zero.
    const std::vector<Case> cases{
        {WrapMode::Loop, false, Fix64::Zero, half, 1, 1, two, true, 0, 1},
        {WrapMode::PingPong, false, Fix64::Zero, half, 1, 1, -two, true, 0, 1},
        {WrapMode::Once, false, Fix64::One, Fix64::One, 1, 1, Fix64::Zero, false, 1, 0},
        {WrapMode::ClampForever, false, Fix64::One, Fix64::One, 1, 1, Fix64::Zero, true, 1, 0},
        {WrapMode::Default, false, Fix64::One, Fix64::One, 1, 1, Fix64::Zero, true, 1, 0},
        {WrapMode::ClampForever, true, Fix64::One, Fix64::One, 1, 1, two, true, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.mode)) + (c.alwaysPlay ? " always playing" : ""));
        control.alwaysPlay = c.alwaysPlay;
        control.SetWrapMode("jab", c.mode);
        control.SetSpeed(&Record("jab"), two);
        control.Play("jab");
        // Set again after Play, so that the case runs at 2 whatever speed the previous case or
        // Play itself left in the record.
        control.SetSpeed(&Record("jab"), two);
        // The counters are shared by the cases, and earlier cases have raised events.
        ends = loops = 0;
        // 31 steps reach 62/64 of the clip, so nothing may be counted yet; the next step reaches
        // exactly 64/64.
        Steps(31);
        EXPECT_EQ(Record("jab").timesPlayed, 0);
        EXPECT_TRUE(ends == 0 && loops == 0);
        Steps(1);
        EXPECT_EQ(Record("jab").normalizedTime, c.timeAtEnd);
        EXPECT_EQ(control.GetCurrentClipPlayCount(), c.playsAtEnd);
        Steps(16);
        EXPECT_EQ(control.GetCurrentClipNormalizedTime(), c.timeAfter);
        EXPECT_EQ(control.GetCurrentClipPlayCount(), c.playsAfter);
        EXPECT_EQ(control.GetSpeed(), c.speedAfter);
        // The host never gets the negative speed of a PingPong on its way back, only its size.
        EXPECT_EQ(animator.speed(), Fix64::Abs(c.speedAfter));
        EXPECT_EQ(control.IsPlaying("jab"), c.playingAfter);
        EXPECT_EQ(ends, c.endEvents);
        EXPECT_EQ(loops, c.loopEvents);
    }
}

TEST_F(AnimatorControlTest, AOnceClipThatAlwaysPlaysReturnsToTheDefaultClip) {
    // Compare the Once case above, which stays on the jab at its end. With alwaysPlay the control
    // goes back to the default clip, still after a single end event.
    control.alwaysPlay = true;
    control.Play("jab");
    Steps(64);
    EXPECT_EQ(control.currentAnimationData, &control.defaultAnimation);
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(Record("jab").timesPlayed, 0); // reset when it stopped being current
}

TEST_F(AnimatorControlTest, AtSixtyStepsPerSecondAClipEndsOneStepLateBecauseTheStepRoundsDown) {
    // 1/60 has no exact fixed-point value. Rounding down loses less than one raw unit a step,
    // doubled by the speed, so 30 steps fall short of the end by less than 60 raw units, within
    // the 64 allowed below.
    Korvo::SetFixedDeltaTime(Fix64::One / Fix64(60));
    control.Play("walk"); // one second at speed 2
    Steps(30);
    EXPECT_EQ(control.GetCurrentClipPlayCount(), 0);
    EXPECT_LT(Fix64::One - Record("walk").secondsPlayed, Fix64::FromRaw(64));
    Steps(1);
    EXPECT_EQ(control.GetCurrentClipPlayCount(), 1);
    EXPECT_EQ(loops, 1);
    // The surplus of the late step is dropped: the loop starts from exactly zero, not from what
    // went past the end.
    EXPECT_EQ(Record("walk").secondsPlayed, Fix64::Zero);
}

TEST_F(AnimatorControlTest, PlayByNameNeverFadesButPlayByRecordUsesItsTransition) {
    // Set on the record, yet the call by name below ignores it and switches at once.
    Record("jab").transitionDuration = Fix64::EN1;
    control.Play("jab");
    EXPECT_FALSE(animator.IsInTransition());
    EXPECT_EQ(animator.CurrentStateName(), "State1");

    // Makes another clip current first, so that the jab has something to fade from. During the
    // fade the host reports the outgoing clip, in the state named Default.
    control.Play(&Record("walk"));
    control.Play(&Record("jab"));
    EXPECT_TRUE(animator.IsInTransition());
    EXPECT_EQ(animator.CurrentStateName(), "Default");
    EXPECT_EQ(animator.playback().fadeDuration, Fix64::EN1); // jab plays at speed 1
}

TEST_F(AnimatorControlTest, ACrossFadeBlendsOnTheHostButLeavesTheSimulatedTimeAlone) {
    control.Play("walk");
    Steps(8); // walk at a quarter of its length
    control.CrossFade("jab", Fix64::One / Fix64(8));
    EXPECT_EQ(animator.CurrentStateName(), "Default");
    EXPECT_EQ(animator.playback().time, Fix64::One / Fix64(4)); // the outgoing clip goes on from where it was
    EXPECT_EQ(Record("walk").speed, Fix64(2));                  // reset to its original speed
    Steps(4);
    // The incoming clip counts from the moment the fade starts: 4 steps give 4/64, although the
    // host is still blending.
    EXPECT_EQ(Record("jab").secondsPlayed, Fix64::One / Fix64(16));
    // The fade of 1/8 second is 8 steps long. Once it is over the host reports the jab, at the
    // same 1/8 second as its record.
    Steps(4);
    EXPECT_FALSE(animator.IsInTransition());
    EXPECT_EQ(animator.CurrentStateName(), "State1");
    EXPECT_EQ(animator.playback().time, Fix64::One / Fix64(8));
    EXPECT_EQ(Record("jab").secondsPlayed, Fix64::One / Fix64(8));
}

TEST_F(AnimatorControlTest, ANegativeSpeedPicksTheReverseStatesAndTheHostSpeedStaysPositive) {
    control.AddClip(MakeClip("back", Fix64::One), "back", -Fix64::Half, WrapMode::Loop);
    control.Play("back");
    // The four states pair direction with side: State1 is forward and State2 reverse, State3 and
    // State4 are the same two mirrored. The sign of the speed picks the state, so the host needs
    // only its size.
    EXPECT_EQ(control.currentState, "State2");
    EXPECT_EQ(control.GetSpeed(), -Fix64::Half);
    EXPECT_EQ(animator.speed(), Fix64::Half);
    Steps(16);
    // Time counts up in reverse as well: 16 steps at one half give 1/8, not -1/8.
    EXPECT_EQ(Record("back").secondsPlayed, Fix64::One / Fix64(8));
    control.Play("back", true);
    EXPECT_EQ(control.currentState, "State4");
    EXPECT_EQ(animator.CurrentStateName(), "State4");
}

TEST_F(AnimatorControlTest, MirroringReplaysTheCurrentClipFromWhereItWasOnTheOtherSide) {
    control.Play("walk");
    Steps(16); // half way, at speed 2
    // Play has raised a begin event already; from here on only the replays caused by mirroring are
    // counted.
    begins = 0;
    control.SetMirror(true);
    EXPECT_TRUE(control.GetMirror());
    EXPECT_EQ(control.currentState, "State3");
    EXPECT_EQ(Record("walk").secondsPlayed, Fix64::Half);
    EXPECT_EQ(Record("walk").normalizedTime, Fix64::Half);
    EXPECT_EQ(animator.playback().nextTime, Fix64::Half);
    // The fade length is divided by the speed of the incoming clip, and the walk plays at 2.
    EXPECT_EQ(animator.playback().fadeDuration, control.defaultTransitionDuration / Fix64(2));
    EXPECT_FALSE(animator.GetBool("Mirror")); // the outgoing clip keeps its side during the blend
    EXPECT_EQ(begins, 1);

    // Asking for the side it already has does nothing. The third argument forces a replay, and
    // with a blend of zero no outgoing clip is left to keep its side, so the host mirrors at once.
    control.SetMirror(true);
    EXPECT_EQ(begins, 1);
    control.SetMirror(true, Fix64::Zero, true);
    EXPECT_EQ(begins, 2);
    EXPECT_TRUE(animator.GetBool("Mirror"));
    EXPECT_EQ(control.currentState, "State3");
}

TEST_F(AnimatorControlTest, StopFadesBackToTheDefaultClip) {
    control.Play("jab");
    control.Stop();
    EXPECT_EQ(control.currentAnimationData, &control.defaultAnimation);
    // The idle plays at speed 1, so the default fade is not shortened as it is for the walk.
    EXPECT_EQ(animator.playback().fadeDuration, control.defaultTransitionDuration);
}

TEST_F(AnimatorControlTest, SpeedChangesOfARecordReachTheHostOnlyWhileItPlays) {
    control.Play("jab");
    // A normalized speed multiplies the original one: half of the walk's 2 is 1. The jab is
    // current, so the control's own speed does not move.
    control.SetNormalizedSpeed("walk", Fix64::Half);
    EXPECT_EQ(Record("walk").speed, Fix64::One);
    EXPECT_EQ(control.GetSpeed(), Fix64::One);
    control.SetNormalizedSpeed("jab", Fix64(3));
    EXPECT_EQ(control.GetSpeed(), Fix64(3));
    EXPECT_EQ(control.GetNormalizedSpeed("jab"), Fix64(3));
    // Stops the current clip without losing its speed of 3, which RestoreSpeed brings back.
    control.SetSpeed(Fix64::Zero);
    control.RestoreSpeed();
    EXPECT_EQ(control.GetSpeed(), Fix64(3));
    control.Rewind();
    EXPECT_EQ(control.GetSpeed(), Fix64(-3));
    EXPECT_EQ(animator.speed(), Fix64(3));
}

TEST_F(AnimatorControlTest, SeekingClampsAndCanPause) {
    control.Play("walk");
    // Position 3 is cut to the end of the clip, 1, and the flag stops it there. Position -1 below
    // is cut to the start.
    control.SetCurrentClipPosition(Fix64(3), true);
    EXPECT_EQ(control.GetCurrentClipPosition(), Fix64::One);
    EXPECT_EQ(control.GetSpeed(), Fix64::Zero);
    control.SetCurrentClipPosition(-Fix64::One);
    EXPECT_EQ(Record("walk").secondsPlayed, Fix64::Zero);
    EXPECT_EQ(control.GetCurrentClipTime(), Fix64::Zero);
}

TEST_F(AnimatorControlTest, AnEndedOnceClipIsNotPlayingAndNothingCurrentHasPositionZero) {
    control.Play("jab");
    Steps(64);
    EXPECT_FALSE(control.IsPlaying(&Record("jab"), Fix64::One));
    // This control has had no clips, Awake or Start, so it has no current record; the getters must
    // cope with that.
    AnimatorControl idle = AnimatorControl();
    EXPECT_EQ(idle.GetCurrentClipPosition(), Fix64::Zero);
    EXPECT_FALSE(idle.IsPlaying("jab"));
}

TEST_F(AnimatorControlTest, UnknownNamesPlayNothingAndANameTakenTwiceKeepsBothRecords) {
    LogCapture log;
    control.Play("uppercut");
    control.SetSpeed("uppercut", Fix64(5));
    control.SetWrapMode("uppercut", WrapMode::Once);
    EXPECT_EQ(control.currentAnimationData, &control.defaultAnimation);
    control.AddClip(MakeClip("jab2", Fix64(2)), "jab");
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "An animation with the name 'jab' already exists."));
    // The jab, the walk and the second jab: the default idle is not kept in this list. A repeated
    // name only warns, and lookup finds the earlier record, so the new one is reached by index.
    ASSERT_EQ(control.animations.size(), 3u);
    EXPECT_EQ(control.GetAnimationData("jab"), control.animations[0].get());
    EXPECT_EQ(control.animations[2]->length, Fix64(2));
}

TEST_F(AnimatorControlTest, RemovingTheCurrentRecordLeavesItPlaying) {
    control.Play("walk");
    // The current record has to outlive its place in the list, since the control goes on reading
    // and stepping it. After this, Record("walk") would dereference null, so the checks go through
    // the control.
    control.Clear();
    EXPECT_TRUE(control.animations.empty());
    EXPECT_EQ(control.GetCurrentClipName(), "walk");
    Steps(8);
    EXPECT_EQ(control.GetCurrentClipPosition(), Fix64::One / Fix64(4));
    EXPECT_EQ(control.GetAnimationData("walk"), nullptr);
}

TEST_F(AnimatorControlTest, CopyingARecordCopiesItsClip) {
    AnimatorAnimationData copy;
    AnimatorControl::CopyAnimationData(Record("walk"), copy);
    // The copy gets a clip object of its own with equal contents, so changing one does not change
    // the other.
    EXPECT_NE(copy.clip, Record("walk").clip);
    EXPECT_EQ(*copy.clip, *Record("walk").clip);
    EXPECT_EQ(copy.originalSpeed, Fix64(2));
    EXPECT_EQ(copy.clipName, "walk");
}

TEST_F(AnimatorControlTest, NetworkRulesCanSwitchRootMotionOff) {
    AnimationClip moving = MakeClip("step", Fix64::One, WrapMode::Loop);
    moving.rootMotion = {{Fix64::Zero, {}}, {Fix64::One, {Fix64(4), Fix64::Zero, Fix64::Zero}}};
    control.AddClip(moving, "step");
    animator.applyRootMotion = true;
    control.Play("step");
    Steps(16);
    // The clip moves 4 units in one second, so one step moves 4/64, and 16 steps add up to 1.
    EXPECT_FLOAT_EQ(control.GetDeltaPosition().x, 1.0f / 16.0f);
    EXPECT_FLOAT_EQ(control.GetDeltaDisplacement().x, 1.0f);
    // The animator's applyRootMotion stays on; the network rule alone brings the movement to zero.
    EmulateNetworkWith({.disableRootMotion = true});
    EXPECT_EQ(control.GetDeltaPosition(), Vector3{});
}

// What the simulation can read of the control after each step.
struct Reading {
    std::string clip;
    Fix64 seconds, normalized, speed, recordSpeed, normalizedSpeed;
    int plays;
    // The control and the host are read separately because they may rightly differ: during a blend
    // the host still reports the outgoing clip's state and side.
    std::string state, hostState;
    Fix64 hostTime, hostSpeed;
    bool mirror, hostMirror, playing;
    // A new member is compared without further work, but has to be added to PrintTo to be seen in
    // a failure.
    friend bool operator==(const Reading&, const Reading&) = default;
    // GoogleTest finds this by its name and argument type and uses it to print readings that
    // differ.
    friend void PrintTo(const Reading& r, std::ostream* out) {
        *out << r.clip << " " << r.seconds.ToString() << "s " << r.normalized.ToString() << " x" << r.speed.ToString()
             << " record x" << r.recordSpeed.ToString() << " n" << r.normalizedSpeed.ToString() << " plays " << r.plays
             << " " << r.state << " host " << r.hostState << " " << r.hostTime.ToString() << "s x"
             << r.hostSpeed.ToString() << (r.mirror ? " mirrored" : "") << (r.hostMirror ? " host-mirror" : "")
             << (r.playing ? " playing" : "");
    }
};

TEST_F(AnimatorControlTest, RestoringASavedStateThenSteppingRepeatsTheSameSteps) {
    control.AddClip(MakeClip("sway", Fix64::Half), "sway", Fix64::One, WrapMode::PingPong);
    Record("jab").transitionDuration = Fix64::EN1;
    // What happens depends on the step number alone, so going through the same steps again makes
    // the same calls.
    auto act = [&](int step) {
        switch (step) {
        case 3:
            control.Play("sway");
            break;
        case 10:
            // The sway is half a second long. At three times its speed it reaches its end and
            // turns back well before step 30, so a PingPong return is among the steps compared.
            control.SetNormalizedSpeed("sway", Fix64(3));
            break;
        case 30:
            control.Play(&Record("jab"));
            break; // a cross-fade
        case 33:
            // The fade begun at step 30 takes 0.1 second, a little over 6 steps, so the side
            // changes in the middle of it.
            control.SetMirror(true);
            break;
        case 40:
            control.SetSpeed(Fix64::Zero);
            break; // a hit pause
        case 44:
            control.RestoreSpeed();
            break;
        case 50:
            control.Play("walk");
            break;
        default:
            break;
        }
    };
    auto read = [&] {
        const AnimatorAnimationData& current = *control.currentAnimationData;
        return Reading{current.clipName,
                       current.secondsPlayed,
                       current.normalizedTime,
                       control.GetSpeed(),
                       current.speed,
                       current.normalizedSpeed,
                       current.timesPlayed,
                       std::string(control.currentState),
                       std::string(animator.CurrentStateName()),
                       animator.playback().time,
                       animator.speed(),
                       control.GetMirror(),
                       animator.GetBool("Mirror"),
                       control.IsPlaying("sway")};
    };
    // Step 2 comes before the sway starts, 12 follows its change of speed, 31 lies inside the
    // cross-fade and 41 inside the pause.
    ExpectSameStepsAfterRestoring(control, {2, 12, 31, 41}, 70, act, read, [&] { control.Play("idle"); });
}

// Has no animator of its own, so that each test decides what the fighter lacks before Awake and
// Start run.
class AnimatorControlWithoutHost : public PlaybackWorld {};

TEST_F(AnimatorControlWithoutHost, AMissingAnimatorIsLoggedAndTheBookKeepingGoesOn) {
    LogCapture log;
    AnimatorControl& control = fighter.AddComponent<AnimatorControl>();
    // No default clip is set here, yet this one is playing after Start, and one step at speed 1
    // moves it by kExactStep.
    control.AddClip(MakeClip("idle", Fix64::One), "idle");
    control.Awake();
    control.Start();
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Animator not found on 'Player1'."));
    control.DoFixedUpdate();
    EXPECT_EQ(control.GetCurrentClipPosition(), kExactStep);
}

TEST_F(AnimatorControlWithoutHost, AMissingControllerIsLoggedAndNothingPlays) {
    // Has to come before Awake and Start, so that the controller is already gone when it is looked
    // up.
    resources.Clear();
    LogCapture log;
    fighter.AddComponent<Animator>();
    AnimatorControl& control = fighter.AddComponent<AnimatorControl>();
    control.AddClip(MakeClip("idle", Fix64::One), "idle");
    control.Awake();
    control.Start();
    control.Play("idle");
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Animator controller 'MC_Controller' not found."));
    EXPECT_EQ(control.overrideController, nullptr);
}

// A stance's own clip under a name another stance registered first.
TEST_F(AnimatorControlTest, AReplacedClipKeepsItsRecordAndWhereThePlayingOneIs) {
    control.Play("walk");
    Steps(8);
    // Kept only to compare addresses: replacing clips must not change what the host is showing,
    // even though the record then holds another clip.
    const AnimationClip* shown = animator.CurrentClipInfo().clip;
    ExpectReplacedClipsKeepTheirRecords(control);
    EXPECT_EQ(animator.CurrentClipInfo().clip, shown) << "the host goes on with what it plays";
    control.Play("walk");
    EXPECT_EQ(animator.CurrentClipInfo().clip, Record("walk").clip.get()) << "until the record is played again";
}

} // namespace

} // namespace Korvo3D::testing
