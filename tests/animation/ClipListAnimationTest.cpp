/*
 * Exercises an animation component that holds named clips, each with its own state of time,
 * weight, speed and enabled flag. Play switches clips at once, CrossFade moves weight between
 * them, and Update advances the clocks and fades. Sample then copies what is to be shown into
 * separate sampled fields, so tests that look at the display call it after Update. The later tests
 * save and restore this state through ClipListPlayback.
 */
#include "animation/ClipListAnimation.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace Korvo3D {

namespace {

using FPLibrary::Fix64;

// The length stays at the clip's default, which the tests below count as one second.
std::shared_ptr<const AnimationClip> Clip(WrapMode wrapMode) {
    auto clip = std::make_shared<AnimationClip>();
    clip->wrapMode = wrapMode;
    return clip;
}

class ClipListAnimationTest : public ::testing::Test {
protected:
    // The order gives jab index 0 and walk index 1, which the restore test relies on. Jab's
    // Default mode leaves wrapping to the component, while walk brings its own Loop.
    ClipListAnimationTest() {
        animation.AddClip(Clip(WrapMode::Default), "jab");
        animation.AddClip(Clip(WrapMode::Loop), "walk");
    }
    ClipListAnimation animation;
};

TEST_F(ClipListAnimationTest, PlayingOneClipStopsTheOthers) {
    EXPECT_FALSE(animation.Play("nothing"));
    animation.Play("walk");
    animation.Play("jab");
    EXPECT_TRUE(animation.IsPlaying("jab"));
    EXPECT_FALSE(animation.IsPlaying("walk"));
    animation.Stop();
    EXPECT_FALSE(animation.isPlaying());
}

TEST_F(ClipListAnimationTest, AClipFadingOutIsNotPlayingAndLeavesWhenItsWeightIsGone) {
    animation.Play("walk");
    animation.CrossFade("jab", Fix64::Half);
    // The clip being left stops counting as playing when the fade begins, although it still has
    // weight. After 1/4 of the 1/2 fade both clips weigh one half.
    EXPECT_FALSE(animation.IsPlaying("walk"));
    EXPECT_TRUE(animation.IsPlaying("jab"));
    animation.Update(Fix64::One / Fix64(4));
    EXPECT_EQ(animation.State("walk")->weight, Fix64::Half);
    EXPECT_EQ(animation.State("jab")->weight, Fix64::Half);
    animation.Update(Fix64::One / Fix64(4));
    EXPECT_FALSE(animation.State("walk")->enabled);
    EXPECT_EQ(animation.State("jab")->weight, Fix64::One);
}

TEST_F(ClipListAnimationTest, AClipThatDoesNotRepeatEndsWhenTheClockCarriesItToItsEnd) {
    animation.wrapMode = WrapMode::Once;
    animation.Play("jab");
    animation.State("jab")->time = Fix64(2); // set by a caller: still playing
    EXPECT_TRUE(animation.IsPlaying("jab"));
    // The end is checked in Update, not when a caller sets the time. Here 0.5 + 0.5 lands exactly
    // on the end at 1, and that already counts as ended.
    animation.State("jab")->time = Fix64::Half;
    animation.Update(Fix64::Half);
    EXPECT_FALSE(animation.IsPlaying("jab"));

    animation.Play("walk");
    // Three full lengths under a component set to Once: the clip's own Loop takes precedence.
    animation.Update(Fix64(3));
    EXPECT_TRUE(animation.IsPlaying("walk"));
}

TEST_F(ClipListAnimationTest, AClipSetPastItsEndEndsAtTheNextUpdateWhateverItsSpeed) {
    animation.Play("jab");
    ClipListState& jab = *animation.State("jab");
    jab.speed = Fix64::Zero; // a caller drives the time
    jab.time = Fix64::One;
    // With speed zero the clock adds nothing, so the clip ends because its time is at the end, not
    // because it moved there.
    animation.Update(Fix64::One / Fix64(60));
    EXPECT_FALSE(animation.IsPlaying("jab"));
}

TEST_F(ClipListAnimationTest, AnEndedClipHoldsItsLastFrameUntilAnotherFadesInOverIt) {
    animation.Play("jab");
    animation.Update(Fix64(2));
    animation.Sample();
    const ClipListState& jab = *animation.State("jab");
    EXPECT_FALSE(jab.enabled);
    EXPECT_EQ(jab.sampledWeight, Fix64::One) << "still shown";
    // The ended clip is disabled but still shown at full weight, so it takes part in the fade as
    // the source and gives up its weight to walk.
    animation.CrossFade("walk", Fix64::Half);
    animation.Update(Fix64::One / Fix64(4));
    animation.Sample();
    EXPECT_EQ(jab.sampledWeight, Fix64::Half);
    EXPECT_EQ(animation.State("walk")->sampledWeight, Fix64::Half);
    animation.Update(Fix64::One / Fix64(4));
    EXPECT_EQ(jab.weight, Fix64::Zero);
    EXPECT_FALSE(jab.fadingOut);
}

// A fade cut short by the next one: the clips it leaves fade on, the new one takes what they
// give up, and what is shown adds up to one at every step.
TEST_F(ClipListAnimationTest, AFadeCutShortByAnotherKeepsTheShownWeightsAddingUpToOne) {
    struct Case {
        const char* name;
        Fix64 duration;
        Fix64 step;
        // Must leave walk with some weight, or the second fade would not cut the first one short;
        // an assertion below checks this.
        int stepsBeforeTheNextFade;
    };
    const Case cases[] = {
        // A sixth of the fade a step, rounded down: six steps leave a sliver of walk.
        {"at the rounded tail", Fix64::FromDouble(0.1), Fix64::One / Fix64(60), 6},
        {"half way", Fix64::Half, Fix64::One / Fix64(4), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClipListAnimation clips;
        for (const char* name : {"walk", "jab", "guard"}) {
            clips.AddClip(Clip(WrapMode::Loop), name);
        }
        // Adds the live weights of the states, disabled ones included. The sum is compared with
        // exactly one, so a rounding loss in one clip has to be made up in another.
        const auto shown = [&clips] {
            Fix64 sum;
            for (const auto& state : clips.states()) {
                sum += state->weight;
            }
            return sum;
        };
        clips.Play("walk");
        clips.CrossFade("jab", c.duration);
        for (int i = 0; i < c.stepsBeforeTheNextFade; ++i) {
            clips.Update(c.step);
            EXPECT_EQ(shown(), Fix64::One) << "step " << i;
        }
        ASSERT_GT(clips.State("walk")->weight, Fix64::Zero) << "the first fade is not over";
        clips.CrossFade("guard", c.duration);
        // The limit of 20 ends the loop if guard never fills up. It is generous, since a fade
        // spans about 6 steps in the first case and 2 in the second; the check after the loop
        // tells a finished fade from a spent limit.
        for (int i = 0; clips.State("guard")->weight < Fix64::One && i < 20; ++i) {
            clips.Update(c.step);
            EXPECT_EQ(shown(), Fix64::One) << "step " << i << " of the second fade";
        }
        EXPECT_EQ(clips.State("guard")->weight, Fix64::One);
    }
}

TEST_F(ClipListAnimationTest, RestoringItsPlaybackBringsBackTheFadeAndWhatPlays) {
    animation.Play("walk");
    animation.CrossFade("jab", Fix64::Half);
    animation.Update(Fix64::One / Fix64(4));
    animation.Sample();
    const ClipListPlayback kept = animation.playback();
    ASSERT_EQ(kept.count, 2u);
    EXPECT_EQ(kept.clips[0].index, 0) << "the playing clip comes first";
    // Ends the fade and then plays the other clip, so that the checks after Restore cannot pass on
    // state left over from before.
    animation.Update(Fix64(3));
    animation.Play("walk");
    animation.Restore(kept);
    EXPECT_TRUE(animation.IsPlaying("jab"));
    EXPECT_TRUE(animation.State("walk")->fadingOut);
    EXPECT_EQ(animation.State("walk")->weight, Fix64::Half);
    EXPECT_EQ(animation.State("jab")->time, Fix64::One / Fix64(4));
    // Sampled values are part of the save, as they are back without another call to Sample.
    EXPECT_EQ(animation.State("jab")->sampledWeight, Fix64::Half);
}

TEST_F(ClipListAnimationTest, CrossFadingThroughMoreClipsThanASaveHoldsDropsTheFaintest) {
    // Two more than a save can hold, so the chain of fades has to drop clips on the way.
    const int clips = static_cast<int>(ClipListPlayback::kMaxClips) + 2;
    for (int i = 0; i < clips; ++i) {
        animation.AddClip(Clip(WrapMode::Loop), "step" + std::to_string(i));
    }
    // Each fade runs half as long as the one before, so every clip still shows when the next
    // fade begins.
    animation.Play("step0");
    for (int i = 1; i < clips; ++i) {
        animation.CrossFade("step" + std::to_string(i), Fix64(1));
        // Runs 1/4 of the one-second fade for the first i, then 1/8, then 1/16, so no fade gets to
        // finish before the next starts.
        animation.Update(Fix64::One / Fix64(2 << i));
        animation.Sample();
    }
    const ClipListPlayback kept = animation.playback();
    EXPECT_EQ(kept.count, ClipListPlayback::kMaxClips);
    EXPECT_GT(animation.State("step0")->sampledWeight, Fix64::Zero) << "the first clip is the strongest";
    EXPECT_EQ(animation.State("step1")->sampledWeight, Fix64::Zero) << "the faintest went";
    // A dropped clip must also leave its fade, or it would linger as a clip that the save does not
    // know.
    EXPECT_FALSE(animation.State("step1")->fadingOut);
    EXPECT_TRUE(animation.IsPlaying("step" + std::to_string(clips - 1)));
    // What a save holds is all there is: restoring it and saving again gives the same.
    animation.Play("walk");
    animation.Restore(kept);
    const ClipListPlayback again = animation.playback();
    ASSERT_EQ(again.count, kept.count);
    for (std::size_t i = 0; i < kept.count; ++i) {
        EXPECT_EQ(again.clips[i].index, kept.clips[i].index);
        EXPECT_EQ(again.clips[i].weight, kept.clips[i].weight);
    }
}

TEST_F(ClipListAnimationTest, SamplingFixesWhatTheDisplayShows) {
    animation.Play("walk");
    animation.State("walk")->SetNormalizedTime(Fix64::Half);
    animation.Sample();
    animation.State("walk")->time = Fix64::One;
    // The sample was taken at 0.5 and stays there although the live time has since moved to 1.
    // Setting times does not count as sampling, so the count stays at one.
    EXPECT_EQ(animation.State("walk")->sampledTime, Fix64::Half);
    EXPECT_EQ(animation.State("walk")->normalizedTime(), Fix64::One);
    EXPECT_EQ(animation.sampleCount(), 1);
}

} // namespace

} // namespace Korvo3D
