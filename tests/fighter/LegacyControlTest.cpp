/*
 * Checks LegacyControl, which keeps its own record of each clip's time and writes it to a
 * ClipListAnimation, the host. The fixture registers three one-second clips and turns on
 * overrideAnimatorUpdate, so time moves only through DoFixedUpdate, called by Steps. Tests then
 * compare the record with the host's state after playing, pausing, seeking, fading or replacing
 * clips. A step is 1/64 s, which fixed point holds exactly, so times are compared without a
 * tolerance. The last fixture leaves the host out.
 */
#include "fighter/LegacyControl.h"

#include "PlaybackWorld.h"
#include "host/LogCapture.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace Korvo3D::testing {

namespace {

class LegacyControlTest : public PlaybackWorld {
protected:
    // The members declared below are already initialised when this body runs, so both components
    // are on the fighter before Awake. The wrap mode is set before the clips are added because jab
    // names none and takes the component's.
    LegacyControlTest() {
        animation.wrapMode = WrapMode::Once;
        control.overrideAnimatorUpdate = true;
        control.Awake();
        control.AddClip(MakeClip("idle", Fix64::One), "idle", Fix64::One, WrapMode::Loop);
        control.AddClip(MakeClip("jab", Fix64::One), "jab");
        // The speed of 2 sets walk apart: a test can tell a clip's own speed from the usual 1.
        control.AddClip(MakeClip("walk", Fix64::One), "walk", Fix64(2), WrapMode::Loop);
        control.Start();
    }

    void Steps(int count) {
        for (int i = 0; i < count; ++i) {
            control.DoFixedUpdate();
        }
    }

    // The name has to be registered, since the pointer found is followed without a check.
    LegacyAnimationData& Record(const std::string& name) { return *control.GetAnimationData(name); }

    // Declared before control, so the host is added to the fighter first.
    ClipListAnimation& animation = fighter.AddComponent<ClipListAnimation>();
    LegacyControl& control = fighter.AddComponent<LegacyControl>();
};

TEST_F(LegacyControlTest, RegistersPrivateCopiesWithTheHostAndStopsTheHostClock) {
    ASSERT_EQ(animation.states().size(), 3u);
    const LegacyAnimationData& jab = Record("jab");
    EXPECT_EQ(jab.wrapMode, WrapMode::Once); // Default takes the component's wrap mode
    EXPECT_EQ(jab.clip->wrapMode, WrapMode::Once);
    ASSERT_NE(jab.animState, nullptr);
    EXPECT_EQ(jab.animState, animation.State("jab"));
    EXPECT_EQ(jab.animState->clip, jab.clip);
    EXPECT_EQ(control.currentAnimationData, &Record("idle"));
    // With the override on, the host's states stand still by themselves and are moved by the
    // control.
    for (const auto& state : animation.states()) {
        EXPECT_EQ(state->speed, Fix64::Zero) << state->name;
    }
}

// 16 steps are 1/4 s. The clip's time scales with the speed, giving 1/4, 1/8 and 0, while the real
// time stays 1/4 in all three rounds. Playing from zero clears both counts for the next round.
TEST_F(LegacyControlTest, BookKeepingFollowsTheGlobalSpeedAndTheHostTimeFollowsTheBookKeeping) {
    for (const Fix64 speed : {Fix64::One, Fix64::Half, Fix64::Zero}) {
        SCOPED_TRACE(speed.ToString());
        control.Play("jab", Fix64::Zero, Fix64::Zero);
        control.SetSpeed(&Record("jab"), speed);
        const int samples = animation.sampleCount();
        Steps(16);
        EXPECT_EQ(Record("jab").secondsPlayed, speed / Fix64(4));
        EXPECT_EQ(Record("jab").realSecondsPlayed, Fix64::One / Fix64(4));
        EXPECT_EQ(animation.State("jab")->time, speed / Fix64(4));
        EXPECT_EQ(animation.State("jab")->sampledTime, speed / Fix64(4));
        EXPECT_EQ(control.GetCurrentClipPosition(), speed / Fix64(4));
        EXPECT_EQ(control.GetCurrentClipTime(true), Fix64::One / Fix64(4));
        // The host samples once per step, even at speed zero.
        EXPECT_EQ(animation.sampleCount(), samples + 16);
    }
}

TEST_F(LegacyControlTest, PauseStopsTheBookKeepingAndRestoreSpeedResumesIt) {
    control.Play("walk", Fix64::Zero, Fix64::Zero);
    control.Pause();
    Steps(8);
    EXPECT_EQ(Record("walk").secondsPlayed, Fix64::Zero);
    // The speed to come back is walk's own 2; at speed 1 the same steps would give 1/8.
    control.RestoreSpeed();
    Steps(8);
    EXPECT_EQ(Record("walk").secondsPlayed, Fix64::One / Fix64(4)); // 8 steps of 1/64 s at speed 2
}

// 80 steps are 1.25 s of a one-second clip. Loop wraps to 0.25 and Once stops at 1, while PingPong
// and ClampForever count on to 1.25 in the record.
TEST_F(LegacyControlTest, OnlyLoopingClipsWrapAndNothingCountsPlays) {
    struct Case {
        WrapMode mode;
        Fix64 positionAfter; // after 80 steps at speed 1 of a one-second clip
        bool playing;
    };
    // A clip that plays once ends on the host at its end, and its book-keeping stops there.
    for (const Case& c : {Case{WrapMode::Loop, Fix64::One / Fix64(4), true}, Case{WrapMode::Once, Fix64::One, false},
                          Case{WrapMode::PingPong, Fix64(5) / Fix64(4), true},
                          Case{WrapMode::ClampForever, Fix64(5) / Fix64(4), true}}) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        control.AddClip(MakeClip("hook", Fix64::One), "hook", Fix64::One, c.mode);
        // The newest record is last in the list, so this is the hook just added.
        LegacyAnimationData& hook = *control.animations.back();
        control.Play(&hook, Fix64::Zero, Fix64::Zero);
        // 64 steps reach the clip's end exactly, the point where a count of plays could go up.
        Steps(64);
        EXPECT_EQ(hook.timesPlayed, 0);
        Steps(16);
        EXPECT_EQ(control.GetCurrentClipPosition(), c.positionAfter);
        // Asked by name, the answer depends on whether the clip still runs; asked by record, as
        // below, it is whether that record is the current one.
        EXPECT_EQ(control.IsPlaying("hook"), c.playing);
        EXPECT_TRUE(control.IsPlaying(&hook)) << "still the current record";
        EXPECT_EQ(hook.timesPlayed, 0);
        // Removed so that the next round does not add a second record under the same name. The
        // reference hook is not used after this.
        control.RemoveClip("hook");
    }
}

TEST_F(LegacyControlTest, AClampForeverClipPlaysEvenWhenTheHostHasStoppedIt) {
    control.AddClip(MakeClip("guard", Fix64::One), "guard", Fix64::One, WrapMode::ClampForever);
    control.Play("guard", Fix64::Zero, Fix64::Zero);
    // Stops the clip behind the control's back. IsPlaying still has to answer true for the clamped
    // clip.
    animation.Stop("guard");
    EXPECT_TRUE(control.IsPlaying("guard"));
    EXPECT_FALSE(control.IsPlaying("jab"));
}

// With the override off, the control's steps leave the record at zero and the host state carries
// walk's speed of 2. A host update of 1/8 s then moves it to 1/4, and GetCurrentClipPosition has
// to report that time.
TEST_F(LegacyControlTest, WithoutTheOverrideTheHostClockRunsTheClip) {
    control.overrideAnimatorUpdate = false;
    control.Play("walk", Fix64::Zero, Fix64::Zero);
    EXPECT_EQ(animation.State("walk")->speed, Fix64(2));
    Steps(8);
    EXPECT_EQ(Record("walk").secondsPlayed, Fix64::Zero);
    animation.Update(Fix64::One / Fix64(8));
    EXPECT_EQ(control.GetCurrentClipPosition(), Fix64::One / Fix64(4));
}

TEST_F(LegacyControlTest, ACrossFadeBlendsOnTheHostButLeavesTheSimulatedTimeAlone) {
    control.Play("walk", Fix64::Zero, Fix64::Zero);
    Steps(4);
    // A fade of 0.1 s into jab, starting halfway through it. The host takes walk out gradually,
    // but jab's record starts at 0.5 at once.
    control.Play("jab", Fix64::EN1, Fix64::Half);
    EXPECT_TRUE(animation.State("walk")->fadingOut);
    EXPECT_FALSE(animation.IsPlaying("walk"));
    EXPECT_EQ(Record("walk").speed, Fix64(2));
    EXPECT_EQ(Record("jab").secondsPlayed, Fix64::Half);
    // 16 more steps bring 0.5 to 0.75, so the fade takes nothing from the simulated time.
    Steps(16);
    EXPECT_EQ(Record("jab").secondsPlayed, Fix64(3) / Fix64(4));

    // The same fade time is given again, but with blending disabled jab is switched off at once
    // instead of fading.
    EmulateNetworkWith({.disableBlending = true});
    control.Play("walk", Fix64::EN1, Fix64::Zero);
    EXPECT_FALSE(animation.State("jab")->enabled); // no blending over the network
}

TEST_F(LegacyControlTest, SeekingClampsAndFramesRoundToTheMatchRate) {
    // A start of 7 is past the end and is held to 1.
    control.Play("jab", Fix64::Zero, Fix64(7));
    EXPECT_EQ(Record("jab").normalizedTime, Fix64::One);
    // The second argument also pauses the clip, which is why the speed reads zero. 0.251 s times
    // 60 is 15.06 frames.
    control.SetCurrentClipPosition(Fix64::One / Fix64(4) + Fix64::EN3, true);
    EXPECT_EQ(control.GetSpeed(), Fix64::Zero);
    EXPECT_EQ(control.GetCurrentClipFrame(), 15); // 15.06 frames at 60 per second
    // 0.26 s makes 15.6 frames. Cutting off the fraction would give 15, so this is the value that
    // shows rounding.
    control.SetCurrentClipPosition(Fix64::One / Fix64(4) + Fix64::EN2);
    EXPECT_EQ(control.GetCurrentClipFrame(), 16); // 15.6
}

TEST_F(LegacyControlTest, PlayingTheFirstClipOfAnEmptyListIsLogged) {
    LogCapture log;
    // The record of idle leaves the list but stays current, so its name can still be read and a
    // step can still run on it.
    control.RemoveAllClips();
    control.Play();
    EXPECT_TRUE(log.Contains(LogLevel::Error, "No animation found."));
    EXPECT_EQ(control.GetCurrentClipName(), "idle"); // still current, still alive
    Steps(1);
    control.Play("idle", Fix64::Zero, Fix64::Zero);
    EXPECT_EQ(control.GetCurrentClipName(), "idle");
}

// A second clip under a taken name is added all the same. The name goes on finding the first
// record, at index 1, while the new one at index 3 is found through its clip.
TEST_F(LegacyControlTest, ANameTakenTwiceIsLoggedAndKeepsBothRecords) {
    LogCapture log;
    control.AddClip(MakeClip("jab2", Fix64(2)), "jab");
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "An animation with the name 'jab' already exists."));
    EXPECT_EQ(control.animations.size(), 4u);
    EXPECT_EQ(control.GetAnimationData("jab"), control.animations[1].get());
    EXPECT_EQ(control.GetAnimationData(control.animations[3]->clip.get()), control.animations[3].get());
}

TEST_F(LegacyControlTest, TheObjectsMovementIsMeasuredFromTheLastCall) {
    fighter.position = {1, 2, 0};
    EXPECT_EQ(control.GetDeltaDisplacement(), (Vector3{1, 2, 0}));
    fighter.position = {2, 2, 0};
    // No step runs between the two calls, and this one gives the whole way from the origin, not
    // the (1, 0, 0) moved since the first.
    EXPECT_EQ(control.GetDeltaDisplacement(), (Vector3{2, 2, 0}));
    EXPECT_EQ(control.GetDeltaPosition(), Vector3{});
}

// What is compared for one step: the record's times and speeds together with the host's time and
// playing flag, so a restore that brings back just one side shows up. PrintTo makes a mismatch
// readable in the test's output.
struct Reading {
    std::string clip;
    Fix64 seconds, realSeconds, position, globalSpeed, speed, normalizedSpeed, hostTime;
    bool hostPlaying;
    friend bool operator==(const Reading&, const Reading&) = default;
    friend void PrintTo(const Reading& r, std::ostream* out) {
        *out << r.clip << " " << r.seconds.ToString() << "s real " << r.realSeconds.ToString() << " at "
             << r.position.ToString() << " x" << r.globalSpeed.ToString() << " record x" << r.speed.ToString() << " n"
             << r.normalizedSpeed.ToString() << " host " << r.hostTime.ToString() << (r.hostPlaying ? " playing" : "");
    }
};

// The saved steps fall in different situations: 2 is before the first change, 12 after walk's
// speed was halved, 21 during the fade into jab, which lasts about six steps from 20, and 26 while
// the speed is zero. The changes at 28 and 40 come after all of them, so they also have to work
// from a restored state.
TEST_F(LegacyControlTest, RestoringASavedStateThenSteppingRepeatsTheSameSteps) {
    auto act = [&](int step) {
        switch (step) {
        case 3:
            control.Play("walk", Fix64::Zero, Fix64::Zero);
            break;
        case 10:
            control.SetNormalizedSpeed("walk", Fix64::Half);
            break;
        case 20:
            control.Play("jab", Fix64::EN1, Fix64::Zero);
            break;
        case 25:
            control.SetSpeed(Fix64::Zero);
            break;
        case 28:
            control.RestoreSpeed();
            break;
        case 40:
            control.Play("walk", Fix64::Zero, Fix64::Half);
            break;
        default:
            break;
        }
    };
    auto read = [&] {
        const LegacyAnimationData& current = *control.currentAnimationData;
        return Reading{current.clipName,
                       current.secondsPlayed,
                       current.realSecondsPlayed,
                       control.GetCurrentClipPosition(),
                       control.GetSpeed(),
                       current.speed,
                       current.normalizedSpeed,
                       current.animState->time,
                       animation.IsPlaying(current.clipName)};
    };
    // The last function plays idle from its start, a state unlike that of the saved steps.
    ExpectSameStepsAfterRestoring(control, {2, 12, 21, 26}, 60, act, read,
                                  [&] { control.Play("idle", Fix64::Zero, Fix64::Zero); });
}

// Adds no ClipListAnimation to the fighter, unlike the fixture above.
class LegacyControlWithoutHost : public PlaybackWorld {};

TEST_F(LegacyControlWithoutHost, AMissingAnimationIsLoggedAndNothingBreaks) {
    LogCapture log;
    LegacyControl& control = fighter.AddComponent<LegacyControl>();
    control.Awake();
    control.AddClip(MakeClip("idle", Fix64::One), "idle");
    control.Start();
    control.Play("idle", Fix64::EN1, Fix64::Half);
    control.DoFixedUpdate();
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Animation not found on 'Player1'."));
    // The position needs a host and reads zero without one, while the time comes from the record
    // and stays at the start it was given.
    EXPECT_EQ(control.GetCurrentClipPosition(), Fix64::Zero);
    EXPECT_EQ(control.GetCurrentClipTime(), Fix64::Half);
}

// A stance's own clip under a name another stance registered first.
TEST_F(LegacyControlTest, AReplacedClipKeepsItsRecordAndWhereThePlayingOneIs) {
    control.Play("walk", Fix64::Zero, Fix64::Zero);
    // Walk gets some way in before the replacement, so that there is a position to lose.
    Steps(8);
    ExpectReplacedClipsKeepTheirRecords(control);
    const LegacyAnimationData& walk = Record("walk");
    ASSERT_EQ(walk.animState, animation.State("walk"));
    EXPECT_EQ(walk.animState->clip, walk.clip) << "the host shows the new clip under the same state";
    // The fixture registers three clips and the shared check leaves one more; replacing walk's
    // clip adds no state of its own.
    EXPECT_EQ(animation.states().size(), 4u);
}

} // namespace

} // namespace Korvo3D::testing
