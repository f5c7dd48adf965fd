/*
 * Steps a list of animation clips by hand with fixed-point time and checks when a clip counts as
 * playing. The fixture adds "jab", which leaves its wrap mode to the animation, and "walk", which
 * loops by itself. Nothing advances until Update is called.
 */
#include "host/animation/ClipListAnimation.h"

#include <gtest/gtest.h>

#include <memory>

namespace Korvo3D {

namespace {

using FPLibrary::Fix64;

// The length stays at its default; the tests below rely on it being one, so that normalized time
// and time agree.
std::shared_ptr<const AnimationClip> Clip(WrapMode wrapMode) {
    auto clip = std::make_shared<AnimationClip>();
    clip->wrapMode = wrapMode;
    return clip;
}

class ClipListAnimationTest : public ::testing::Test {
protected:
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
    EXPECT_FALSE(animation.IsPlaying("walk"));
    EXPECT_TRUE(animation.IsPlaying("jab"));
    // A quarter of the half-second fade-in and fade-out is half of it, so both weights stand at
    // one half.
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
    animation.State("jab")->time = Fix64::Half;
    // From 0.5 another 0.5 reaches the end exactly, and that is enough to stop the clip.
    animation.Update(Fix64::Half);
    EXPECT_FALSE(animation.IsPlaying("jab"));

    animation.Play("walk");
    animation.Update(Fix64(3));
    EXPECT_TRUE(animation.IsPlaying("walk"));
}

TEST_F(ClipListAnimationTest, SamplingFixesWhatTheDisplayShows) {
    animation.Play("walk");
    animation.State("walk")->SetNormalizedTime(Fix64::Half);
    animation.Sample();
    // Moving the time after sampling must not change what was sampled.
    animation.State("walk")->time = Fix64::One;
    EXPECT_EQ(animation.State("walk")->sampledTime, Fix64::Half);
    EXPECT_EQ(animation.State("walk")->normalizedTime(), Fix64::One);
    EXPECT_EQ(animation.sampleCount(), 1);
}

} // namespace

} // namespace Korvo3D
