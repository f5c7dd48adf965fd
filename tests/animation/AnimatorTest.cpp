/*
 * Drives an Animator by hand through Play, CrossFade and Update and checks the playback it
 * reports: time, fades, root motion, parameters and restoring. The fixture fills the slots of an
 * override controller with a looping walk and a short jab before handing it over. Times are binary
 * fractions such as 1/8, which fixed point holds exactly, so results are compared without a
 * tolerance.
 */
#include "animation/Animator.h"

#include "host/LogCapture.h"

#include <gtest/gtest.h>

#include <memory>

namespace Korvo3D {

namespace {

using FPLibrary::Fix64;
using FPLibrary::FPVector;

// Without travel the clip has no root keys. With it, the root goes from the origin to travel along
// x over one length, so a looping clip gains travel on each pass.
std::shared_ptr<const AnimationClip> Clip(WrapMode wrapMode, Fix64 length = Fix64::One, Fix64 travel = Fix64::Zero) {
    auto clip = std::make_shared<AnimationClip>();
    clip->length = length;
    clip->wrapMode = wrapMode;
    if (travel != Fix64::Zero) {
        clip->rootMotion = {{Fix64::Zero, {}}, {length, FPVector(travel, Fix64::Zero, Fix64::Zero)}};
    }
    return clip;
}

class AnimatorTest : public ::testing::Test {
protected:
    AnimatorTest() {
        slots->SetClip("State1", walk);
        slots->SetClip("State2", walk);
        slots->SetClip("State3", walk);
        slots->SetClip("Default", jab);
        animator.SetController(slots);
    }

    std::shared_ptr<const AnimatorController> controller =
        std::make_shared<const AnimatorController>(AnimatorController::PlaybackController());
    // Declared after controller because its initializer reads it; members are built in declaration
    // order.
    std::shared_ptr<AnimatorOverrideController> slots = std::make_shared<AnimatorOverrideController>(controller);
    std::shared_ptr<const AnimationClip> walk = Clip(WrapMode::Loop, Fix64::One, Fix64(4));
    std::shared_ptr<const AnimationClip> jab = Clip(WrapMode::Once, Fix64::Half);
    Animator animator;
};

TEST_F(AnimatorTest, OverrideSlotsAreTheControllersStates) {
    EXPECT_FALSE(slots->SetClip("State9", walk));
    EXPECT_EQ(slots->Clip(controller->FindState("State1")), walk.get());
    // The fixture gives State4 no clip, so it yields null, as does the index 99 below.
    EXPECT_EQ(slots->Clip(controller->FindState("State4")), nullptr);
    EXPECT_EQ(slots->Clip(99), nullptr);
}

TEST_F(AnimatorTest, TimeMovesOnlyByUpdatesAtTheSpeedAndNeverBackwards) {
    animator.Play("State1", Fix64::Half);
    EXPECT_EQ(animator.playback().time, Fix64::Half);
    animator.SetSpeed(Fix64(2));
    // 1/8 at speed 2 is 1/4 of play time, so 0.5 becomes 0.75.
    animator.Update(Fix64::One / Fix64(8));
    EXPECT_EQ(animator.playback().time, Fix64(3) / Fix64(4));
    animator.SetSpeed(-Fix64::One);
    EXPECT_EQ(animator.speed(), Fix64::Zero);
    animator.automaticUpdate = false;
    animator.AutomaticUpdate(Fix64::One);
    EXPECT_EQ(animator.playback().time, Fix64(3) / Fix64(4));
}

TEST_F(AnimatorTest, ACrossFadeKeepsTheSourceCurrentUntilItHasRun) {
    animator.Play("Default", Fix64::Zero);
    animator.CrossFade("State1", Fix64::One / Fix64(4), Fix64::Half);
    EXPECT_EQ(animator.CurrentStateName(), "Default");
    EXPECT_EQ(animator.CurrentClipInfo().clip, jab.get());
    EXPECT_TRUE(animator.IsInTransition());
    animator.SetSpeed(Fix64(2)); // fades run in play time
    animator.Update(Fix64::One / Fix64(16));
    EXPECT_TRUE(animator.IsInTransition());
    // At speed 2 each 1/16 counts as 1/8 of the fade, so the second update completes its 1/4. The
    // target ran during the fade as well, from 0.5 to 0.75.
    animator.Update(Fix64::One / Fix64(16));
    EXPECT_FALSE(animator.IsInTransition());
    EXPECT_EQ(animator.CurrentStateName(), "State1");
    EXPECT_EQ(animator.playback().time, Fix64(3) / Fix64(4));
}

TEST_F(AnimatorTest, RootMotionCountsEveryPassOfALoopAndFlipsWhenMirroredOrReversed) {
    animator.applyRootMotion = true;
    struct Case {
        const char* state;
        Fix64 expected;
    };
    // The three states share the walk clip, so a different sign comes from the state and not from
    // the clip. The distance is 1.5 lengths times a travel of 4, which is 6.
    for (const Case& c : {Case{"State1", Fix64(6)}, Case{"State2", Fix64(-6)}, Case{"State3", Fix64(-6)}}) {
        SCOPED_TRACE(c.state);
        animator.Play(c.state, Fix64(3) / Fix64(4));
        animator.Update(Fix64(3) / Fix64(2)); // from 0.75 to 2.25: one and a half clips, two loop ends
        EXPECT_EQ(animator.deltaPosition().x, c.expected);
    }
    animator.applyRootMotion = false;
    animator.Update(Fix64::One);
    EXPECT_EQ(animator.deltaPosition(), FPVector());
}

TEST_F(AnimatorTest, ParametersAreBitsThatANewControllerClears) {
    LogCapture log;
    animator.SetBool("Mirror", true);
    EXPECT_TRUE(animator.GetBool("Mirror"));
    EXPECT_FALSE(animator.GetBool("Missing"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "no parameter named 'Missing'"));
    // The new override wraps the same base controller, and the parameters are cleared all the
    // same.
    animator.SetController(std::make_shared<AnimatorOverrideController>(controller));
    EXPECT_FALSE(animator.GetBool("Mirror"));
}

TEST_F(AnimatorTest, UnknownStatesAreIgnoredQuietlyWhenWarningsAreOff) {
    animator.Play("State1", Fix64::Zero);
    animator.logWarnings = false;
    LogCapture log;
    animator.Play("Nowhere", Fix64::Half);
    animator.CrossFade("Nowhere", Fix64::One, Fix64::Half);
    EXPECT_EQ(animator.CurrentStateName(), "State1");
    EXPECT_FALSE(animator.IsInTransition());
    EXPECT_TRUE(log.messages().empty());
}

TEST_F(AnimatorTest, RestoringAPlaybackRestoresTheFadeToo) {
    animator.Play("Default", Fix64::Zero);
    animator.CrossFade("State1", Fix64::Half, Fix64::Zero);
    animator.Update(Fix64::One / Fix64(8));
    const AnimatorPlayback saved = animator.playback();
    animator.Update(Fix64::One);
    animator.Restore(saved);
    // The fade had run 1/8 when saved. The full second in between finished it, so only a restored
    // fade can stand at 1/8 + 1/8 = 1/4 of its 1/2.
    animator.Update(Fix64::One / Fix64(8));
    EXPECT_TRUE(animator.IsInTransition());
    EXPECT_EQ(animator.playback().fadeElapsed, Fix64::One / Fix64(4));
}

} // namespace

} // namespace Korvo3D
