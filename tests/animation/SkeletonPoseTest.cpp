/*
 * Poses a small skeleton from a swing clip and checks where the fist ends up. Clips are solved
 * alone, mirrored, blended with equal weights and played through an Animator. Each pose goes
 * through Fist, which turns the bone transforms into one point, and ExpectNear compares that point
 * with the expected one.
 */
#include "animation/SkeletonPose.h"

#include "AnimationFixtures.h"
#include "animation/Animator.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>

namespace Korvo3D {

namespace {

using FPLibrary::Fix64;
using FPLibrary::FPVector;

// The fist of the tiny skeleton swings from +x at time 0 to -z at time 1.
FPVector Fist(const std::vector<BoneTransform>& pose, const Skeleton& skeleton) {
    return skeleton.RegionCentre(skeleton.regions[1], pose);
}

void ExpectNear(const FPVector& actual, const FPVector& expected) {
    // Rotations in fixed point leave small rounding errors, so each axis gets a tolerance instead
    // of an exact match.
    EXPECT_NEAR(actual.x.AsDouble(), expected.x.AsDouble(), 1e-4);
    EXPECT_NEAR(actual.y.AsDouble(), expected.y.AsDouble(), 1e-4);
    EXPECT_NEAR(actual.z.AsDouble(), expected.z.AsDouble(), 1e-4);
}

TEST(SkeletonPose, BlendsWeightedClipsAndMirrorsAcrossTheMiddle) {
    const Skeleton skeleton = AnimationFixtures::LoadSkeleton();
    const AnimationClip swing = AnimationFixtures::LoadClip(AnimationFixtures::kSwing);
    const FPVector start(Fix64::One, Fix64(3) / Fix64(2), Fix64::Zero);
    const FPVector end(Fix64::Zero, Fix64(3) / Fix64(2), -Fix64::One);

    ExpectNear(Fist(SkeletonPose::Solve(skeleton, swing, Fix64::One), skeleton), end);
    // The sample holds the clip, its time, its weight and the mirror flag. At time 0 the fist is
    // at x = 1, so mirrored it is at x = -1 with the same height.
    const std::array<ClipSample, 1> mirrored{ClipSample{&swing, Fix64::Zero, Fix64::One, true}};
    ExpectNear(Fist(SkeletonPose::Blend(skeleton, mirrored), skeleton), FPVector(-Fix64::One, start.y, Fix64::Zero));
    // Equal weights of the two ends: the arm's rotation is blended, so the fist is half way round the arc.
    const std::array<ClipSample, 2> halves{ClipSample{&swing, Fix64::Zero, Fix64::One, false},
                                           ClipSample{&swing, Fix64::One, Fix64::One, false}};
    // The square root of 0.5 is about 0.707, which keeps the fist at distance 1 from the axis.
    // Averaging the two end positions would give 0.5 and -0.5 and fail.
    const Fix64 diagonal = Fix64::Sqrt(Fix64::Half);
    ExpectNear(Fist(SkeletonPose::Blend(skeleton, halves), skeleton), FPVector(diagonal, start.y, -diagonal));
    // With no samples at all the fist is expected where the swing starts.
    ExpectNear(Fist(SkeletonPose::Blend(skeleton, {}), skeleton), start);
}

TEST(SkeletonPose, AnAnimatorShowsItsCurrentStateAtItsTime) {
    const Skeleton skeleton = AnimationFixtures::LoadSkeleton();
    auto swing = std::make_shared<AnimationClip>(AnimationFixtures::LoadClip(AnimationFixtures::kSwing));
    auto slots = std::make_shared<AnimatorOverrideController>(
        std::make_shared<const AnimatorController>(AnimatorController::PlaybackController()));
    slots->SetClip("State2", swing);
    Animator animator;
    animator.SetController(slots);
    animator.Play("State2", Fix64::Zero); // reversed: starts at the clip's end
    ExpectNear(Fist(animator.Pose(skeleton), skeleton), FPVector(Fix64::Zero, Fix64(3) / Fix64(2), -Fix64::One));
}

} // namespace

} // namespace Korvo3D
