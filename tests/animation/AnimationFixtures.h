#pragma once

// A two-bone character small enough to pose by hand: a root at the origin and an arm whose
// joint is 1.5 above it, turned from +y onto +x by its rest rotation, with a fist region at the
// arm's tip (length 1). At rest the fist is at (1, 1.5, 0).

#include "animation/AnimationFormat.h"

#include <gtest/gtest.h>

#include <string>

namespace AnimationFixtures {

inline const std::string kSkeletonFile = "content/skeletons/tiny.json";
inline const std::string kClipFile = "content/animation/swing.json";

inline const std::string kSkeleton = R"({
  "name": "tiny",
  "bones": [
    { "name": "root" },
    { "name": "arm", "parent": "root", "position": [0, 1.5, 0], "rotation": [0, 0, -90], "length": 1, "radius": 0.1 }
  ],
  "bodyParts": { "rightUpperArm": "arm" },
  "regions": [
    { "bone": "arm", "bodyPart": "rightUpperArm", "shape": "capsule", "radius": 0.1, "offset": 0.5, "length": 1 },
    { "bone": "arm", "bodyPart": "rightHand", "radius": 0.15, "offset": 1 }
  ]
})";

// The root turns 90 degrees about y over one second, swinging the arm from +x to -z.
inline const std::string kSwing = R"({
  "name": "swing",
  "length": 1,
  "wrapMode": "Once",
  "keys": [
    { "time": 0, "rotations": { "root": [0, 0, 0] } },
    { "time": 1, "rotations": { "root": [0, 90, 0] } }
  ]
})";

inline Korvo3D::Skeleton LoadSkeleton(const std::string& text = kSkeleton) {
    auto result = Korvo3D::AnimationFormat::ReadSkeleton(text, kSkeletonFile);
    EXPECT_TRUE(result.errors.empty()) << result.errors.front();
    return result.value.value_or(Korvo3D::Skeleton{});
}

inline Korvo3D::AnimationClip LoadClip(const std::string& text) {
    auto result = Korvo3D::AnimationFormat::ReadClip(text, kClipFile);
    EXPECT_TRUE(result.errors.empty()) << result.errors.front();
    return result.value.value_or(Korvo3D::AnimationClip{});
}

} // namespace AnimationFixtures
