#include "animation/AnimationBaker.h"

#include "animation/AnimationFixtures.h"
#include "fixedmath/GeometryExpect.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace Korvo3D {
namespace {

using AnimationFixtures::LoadClip;
using AnimationFixtures::LoadSkeleton;
using FPLibrary::Fix64;
using FPLibrary::FPVector;
using GeometryExpect::Fx;
using GeometryExpect::Near;
using GeometryExpect::V;

// The fixed-point sine and arc cosine are good to about 1e-5.
constexpr double kTolerance = 5e-5;

BakedClip BakeOrFail(const Skeleton& skeleton, const AnimationClip& clip, const BakeSettings& settings = {}) {
    auto result = AnimationBaker::Bake(skeleton, clip, settings);
    EXPECT_TRUE(result.ok()) << result.errors.front();
    return result.value.value_or(BakedClip{});
}

FPVector Fist(const BakedClip& bake, int frame) {
    return bake.map.animationMaps.at(static_cast<size_t>(frame))->hitBoxMaps.at(1)->mappedPosition;
}

TEST(AnimationBakerTest, SwingBakesTheFistWhereItIsComputedByHand) {
    const BakedClip bake = BakeOrFail(LoadSkeleton(), LoadClip(AnimationFixtures::kSwing));

    // One second at 60 frames per second: frames 0 to 60, both ends included.
    ASSERT_EQ(bake.map.animationMaps.size(), 61u);
    EXPECT_EQ(bake.map.length, Fix64::One);
    EXPECT_FALSE(bake.map.bakeSpeed);
    EXPECT_EQ(bake.map.clip.path, AnimationFixtures::kClipFile);
    // The root turns by 90 degrees * f / 60 about y, carrying the arm: the fist is at
    // (cos a, 1.5, -sin a). Frame 15 shows the rotation turns at an even rate.
    const struct {
        int frame;
        double degrees;
    } cases[] = {{0, 0}, {15, 22.5}, {30, 45}, {60, 90}};
    for (const auto& c : cases) {
        const double a = c.degrees * std::numbers::pi / 180;
        EXPECT_TRUE(Near(Fist(bake, c.frame), V(std::cos(a), 1.5, -std::sin(a)), kTolerance)) << "frame " << c.frame;
    }
    // The capsule's centre is halfway along the arm.
    EXPECT_TRUE(Near(bake.map.animationMaps[60]->hitBoxMaps[0]->mappedPosition, V(0, 1.5, -0.5), kTolerance));
    for (const auto& frame : bake.map.animationMaps) {
        EXPECT_EQ(frame->hitBoxMaps[0]->bodyPart, BodyPart::rightUpperArm);
        EXPECT_EQ(frame->hitBoxMaps[1]->bodyPart, BodyPart::rightHand);
        EXPECT_EQ(frame->deltaDisplacement, FPVector());
    }
}

TEST(AnimationBakerTest, BakedBitsArePinned) {
    // The same clip must give the same raws with every compiler and optimisation level.
    const BakedClip bake = BakeOrFail(LoadSkeleton(), LoadClip(AnimationFixtures::kSwing));
    const FPVector fist = Fist(bake, 30);
    EXPECT_EQ(fist.x.RawValue(), 3037000499);
    EXPECT_EQ(fist.y.RawValue(), 6442450946);
    EXPECT_EQ(fist.z.RawValue(), -3037000498);
}

TEST(AnimationBakerTest, KeyedArmTurnsAboutItsOwnRestAxes) {
    // A key on the arm itself is applied in the arm's rest frame: 90 degrees about its z undoes
    // the rest rotation, so the arm points straight up.
    const AnimationClip clip = LoadClip(R"({"name": "raise", "length": 0.5, "keys": [
        {"time": 0.5, "rotations": {"arm": [0, 0, 90]}}]})");
    const BakedClip bake = BakeOrFail(LoadSkeleton(), clip);
    ASSERT_EQ(bake.map.animationMaps.size(), 31u);
    EXPECT_TRUE(Near(Fist(bake, 30), V(0, 2.5, 0), kTolerance));
    // Before its only key a track holds that key.
    EXPECT_EQ(Fist(bake, 0), Fist(bake, 30));
}

TEST(AnimationBakerTest, RootMotionIsTakenOutOfThePositionsAndReportedPerFrame) {
    const AnimationClip clip = LoadClip(R"({"name": "step", "length": 1, "keys": [
        {"time": 0, "root": [0, 0, 0]}, {"time": 1, "root": [2, 0, -1]}]})");
    const BakedClip bake = BakeOrFail(LoadSkeleton(), clip);
    FPVector total;
    for (const auto& frame : bake.map.animationMaps) {
        EXPECT_TRUE(Near(frame->hitBoxMaps[1]->mappedPosition, V(1, 1.5, 0), kTolerance)) << "frame " << frame->frame;
        total += frame->deltaDisplacement;
        if (frame->frame > 0) {
            EXPECT_TRUE(Near(frame->deltaDisplacement, V(2.0 / 60, 0, -1.0 / 60), 1e-8)) << "frame " << frame->frame;
        }
    }
    EXPECT_EQ(bake.map.animationMaps[0]->deltaDisplacement, FPVector());
    // The displacements add up to the whole movement, to the last bit.
    EXPECT_EQ(total, FPVector(Fix64(2), Fix64::Zero, Fix64(-1)));
}

TEST(AnimationBakerTest, FramesCoverTheClipAndCountPlayTimeWithBakeSpeed) {
    const struct {
        double length;
        BakeSettings settings;
        int lastFrame;
    } cases[] = {
        {1, {}, 60},
        {0.5, {}, 30},
        {0.51, {}, 30},             // 30.6 frames: the last whole frame inside the clip
        {1, {false, Fix64(2)}, 60}, // the speed only counts with bakeSpeed
        {1, {true, Fix64(2)}, 30},
        {1, {true, Fix64::Half}, 120},
    };
    for (const auto& c : cases) {
        AnimationClip clip;
        clip.length = Fx(c.length);
        EXPECT_EQ(AnimationBaker::LastFrame(clip, c.settings), c.lastFrame) << c.length;
        EXPECT_LE(AnimationBaker::FrameTime(c.lastFrame, clip, c.settings), clip.length) << c.length;
    }
    const AnimationClip swing = LoadClip(AnimationFixtures::kSwing);
    const BakedClip fast = BakeOrFail(LoadSkeleton(), swing, {true, Fix64(2)});
    const BakedClip normal = BakeOrFail(LoadSkeleton(), swing);
    ASSERT_EQ(fast.map.animationMaps.size(), 31u);
    EXPECT_TRUE(fast.map.bakeSpeed);
    EXPECT_EQ(fast.speed, Fix64(2));
    EXPECT_EQ(Fist(fast, 15), Fist(normal, 30));
    EXPECT_EQ(Fist(fast, 30), Fist(normal, 60));
}

TEST(AnimationBakerTest, BadInputsAreReportedNotBaked) {
    const Skeleton skeleton = LoadSkeleton();
    const AnimationClip clip = LoadClip(R"({"name": "punch", "length": 1, "keys": [
        {"time": 0, "root": [0, 0, 0]},
        {"time": 0.5, "rotations": {"arm": [0, 0, 0], "fist": [0, 0, 0], "a/b": [0, 0, 0]}}]})");
    EXPECT_EQ(AnimationBaker::Bake(skeleton, clip).errors,
              (std::vector<std::string>{
                  "content/animation/swing.json: /keys/1/rotations/fist: no bone \"fist\" in skeleton \"tiny\"",
                  "content/animation/swing.json: /keys/1/rotations/a~1b: no bone \"a/b\" in skeleton \"tiny\""}));
    const AnimationClip swing = LoadClip(AnimationFixtures::kSwing);
    EXPECT_EQ(AnimationBaker::Bake(skeleton, swing, {true, Fix64::Zero}).errors,
              (std::vector<std::string>{
                  "content/animation/swing.json: bake speed: expected a number from 0.01 to 100, got 0"}));
    AnimationClip longClip = swing;
    longClip.length = Fix64(600);
    EXPECT_EQ(AnimationBaker::Bake(skeleton, longClip, {true, Fix64::EN2}).errors,
              (std::vector<std::string>{
                  "content/animation/swing.json: /length: the bake would have 3600000 frames, more than 100000"}));
}

TEST(AnimationBakerTest, BakesAreReproducibleAndStampedWithTheirInputs) {
    const ContentFile skeleton{AnimationFixtures::kSkeletonFile, AnimationFixtures::kSkeleton};
    const ContentFile clip{AnimationFixtures::kClipFile, AnimationFixtures::kSwing};
    const auto first = AnimationBaker::Bake(skeleton, clip);
    const auto second = AnimationBaker::Bake(skeleton, clip);
    ASSERT_TRUE(first.ok() && second.ok());
    EXPECT_EQ(AnimationFormat::WriteBake(*first.value), AnimationFormat::WriteBake(*second.value));
    // The hash function is part of every bake on disk; changing it makes them all stale.
    EXPECT_EQ(first.value->inputHash, "fnv1a64:d272b4cdf382fdfe");
    EXPECT_TRUE(AnimationBaker::IsFresh(*first.value, skeleton.bytes, clip.bytes));

    ContentFile changedClip = clip;
    changedClip.bytes.replace(changedClip.bytes.find("90"), 2, "80");
    const auto changed = AnimationBaker::Bake(skeleton, changedClip);
    ASSERT_TRUE(changed.ok());
    EXPECT_NE(changed.value->inputHash, first.value->inputHash);
    EXPECT_FALSE(AnimationBaker::IsFresh(*first.value, skeleton.bytes, changedClip.bytes));
    // Any edit counts, even one that bakes the same maps.
    EXPECT_FALSE(AnimationBaker::IsFresh(*first.value, skeleton.bytes + " ", clip.bytes));
    // Moving bytes from one file to the other is a different input too.
    EXPECT_NE(AnimationBaker::InputHash("ab", "c", {}), AnimationBaker::InputHash("a", "bc", {}));
    EXPECT_NE(AnimationBaker::InputHash("a", "b", {}), AnimationBaker::InputHash("a", "b", {true, Fix64(2)}));
    // A bake made from memory has no inputs to match.
    const auto fromMemory = AnimationBaker::Bake(LoadSkeleton(), LoadClip(AnimationFixtures::kSwing));
    ASSERT_TRUE(fromMemory.ok());
    EXPECT_FALSE(AnimationBaker::IsFresh(*fromMemory.value, skeleton.bytes, clip.bytes));
}

TEST(AnimationBakerTest, BakingFilesReportsEveryBrokenInput) {
    const ContentFile skeleton{AnimationFixtures::kSkeletonFile, "{"};
    const ContentFile clip{AnimationFixtures::kClipFile, "[]"};
    const auto result = AnimationBaker::Bake(skeleton, clip);
    ASSERT_EQ(result.errors.size(), 2u);
    EXPECT_EQ(result.errors[0].rfind("content/skeletons/tiny.json: line 1, column 2: invalid JSON: ", 0), 0u)
        << result.errors[0];
    EXPECT_EQ(result.errors[1], "content/animation/swing.json: (root): expected an object, got an array of 0 values");
}

} // namespace
} // namespace Korvo3D
