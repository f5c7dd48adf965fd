#include "animation/AnimationClip.h"

#include "animation/AnimationFixtures.h"
#include "fixedmath/GeometryExpect.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace Korvo3D {
namespace {

using AnimationFixtures::LoadClip;
using FPLibrary::Fix64;
using FPLibrary::FPQuaternion;
using FPLibrary::FPVector;
using GeometryExpect::Fx;
using GeometryExpect::Near;
using GeometryExpect::V;

// Where a rotation takes the forward axis.
FPVector Forward(const FPQuaternion& q) {
    return q * FPVector::forward;
}

FPVector ForwardTurnedAboutY(double degrees) {
    const double a = degrees * std::numbers::pi / 180;
    return V(std::sin(a), 0, std::cos(a));
}

TEST(AnimationClipTest, PositionsBlendLinearlyAndHoldOutsideTheirKeys) {
    const AnimationClip clip = LoadClip(R"({"name": "slide", "length": 1, "keys": [
        {"time": 0.2, "root": [0, 0, 0]},
        {"time": 0.6, "root": [2, 4, -6]},
        {"time": 0.8, "root": [2, 4, 0]}]})");
    const struct {
        double time;
        FPVector root;
    } cases[] = {
        {0, V(0, 0, 0)},   // before the first key
        {0.2, V(0, 0, 0)}, // on a key: the key itself
        {0.6, V(2, 4, -6)},
        {1, V(2, 4, 0)}, // after the last key
    };
    for (const auto& c : cases) {
        EXPECT_EQ(clip.Sample(Fx(c.time)).rootPosition, c.root) << c.time;
    }
    // A quarter of the way from 0.2 to 0.6.
    EXPECT_TRUE(Near(clip.Sample(Fx(0.3)).rootPosition, V(0.5, 1, -1.5), 1e-8));
    EXPECT_TRUE(Near(clip.Sample(Fx(0.7)).rootPosition, V(2, 4, -3), 1e-8));
}

TEST(AnimationClipTest, RotationsTurnAtAnEvenRateAlongTheShorterArc) {
    const AnimationClip clip = LoadClip(R"({"name": "turn", "length": 3, "keys": [
        {"time": 0, "rotations": {"a": [0, 0, 0], "b": [0, 170, 0], "c": [0, 30, 0]}},
        {"time": 1, "rotations": {"a": [0, 90, 0], "b": [0, -170, 0], "c": [0, 30, 0]}},
        {"time": 3, "rotations": {"a": [0, 90, 0]}}]})");
    ASSERT_EQ(clip.tracks.size(), 3u);
    const struct {
        double time;
        double a, b; // degrees about y of tracks a and b
    } cases[] = {
        {0.25, 22.5, 175}, // slerp: a normalised blend would give a about 21.6 degrees
        {0.5, 45, 180},    // b passes through 180, not back through 0
        {0.75, 67.5, 185},
        {2, 90, 190}, // a: equal keys hold still
    };
    for (const auto& c : cases) {
        const Pose pose = clip.Sample(Fx(c.time));
        EXPECT_TRUE(Near(Forward(pose.rotations[0]), ForwardTurnedAboutY(c.a), 5e-5)) << c.time;
        EXPECT_TRUE(Near(Forward(pose.rotations[1]), ForwardTurnedAboutY(c.b), 5e-5)) << c.time;
    }
    // Between two equal keys the rotation stays that key (a slerp of equal rotations divides by
    // the sine of a zero angle).
    const FPQuaternion held = clip.Sample(Fx(0.5)).rotations[2];
    EXPECT_EQ(held, clip.Sample(Fix64::Zero).rotations[2]);
}

TEST(AnimationClipTest, WrapModesMapPlayTimeOntoTheClip) {
    // The root's x is the clip time, so the sampled root shows where a play time landed.
    const auto clipWith = [](const char* wrapMode) {
        return LoadClip(std::string(R"({"name": "t", "length": 1, "wrapMode": ")") + wrapMode +
                        R"(", "keys": [{"time": 0, "root": [0, 0, 0]}, {"time": 1, "root": [1, 0, 0]}]})");
    };
    const struct {
        const char* wrapMode;
        double time;
        double clipTime;
    } cases[] = {
        {"Once", 0.5, 0.5},        {"Once", 1, 1},           {"Once", 1.5, 1},      {"Once", -0.5, 0},
        {"ClampForever", 7, 1},    {"Default", 1.25, 1},     {"Loop", 0.5, 0.5},    {"Loop", 1, 0},
        {"Loop", 1.25, 0.25},      {"Loop", 2.5, 0.5},       {"Loop", -0.25, 0.75}, {"PingPong", 0.75, 0.75},
        {"PingPong", 1, 1},        {"PingPong", 1.25, 0.75}, {"PingPong", 2, 0},    {"PingPong", 2.25, 0.25},
        {"PingPong", -0.25, 0.25},
    };
    for (const auto& c : cases) {
        const AnimationClip clip = clipWith(c.wrapMode);
        EXPECT_EQ(clip.WrapTime(Fx(c.time)), Fx(c.clipTime)) << c.wrapMode << " at " << c.time;
        EXPECT_EQ(clip.Evaluate(Fx(c.time)).rootPosition.x, Fx(c.clipTime)) << c.wrapMode << " at " << c.time;
    }
}

} // namespace
} // namespace Korvo3D
