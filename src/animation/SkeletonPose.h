#pragma once

#include "animation/AnimationClip.h"
#include "animation/Skeleton.h"

#include "fixedmath/Fix64.h"

#include <span>
#include <vector>

namespace Korvo3D {

// One clip's contribution to a displayed pose: the clip time to sample, its blend weight and
// whether it is shown mirrored (reflected across the fighter's x = 0 plane).
struct ClipSample {
    const AnimationClip* clip = nullptr;
    FPLibrary::Fix64 time;
    FPLibrary::Fix64 weight = FPLibrary::Fix64::One;
    bool mirror = false;
};

// Poses a skeleton from weighted clip samples, for display only: cross-fades blend the solved
// bone transforms of two clips, which is good enough to look at and never feeds the simulation.
class SkeletonPose {
public:
    // One transform per bone. Tracks are matched to bones by name; a bone no track moves keeps
    // its rest rotation. Weights are relative; no sample or no positive weight gives the rest pose.
    static std::vector<BoneTransform> Blend(const Skeleton& skeleton, std::span<const ClipSample> samples);

    // The transforms of one clip at one clip time, unmirrored.
    static std::vector<BoneTransform> Solve(const Skeleton& skeleton, const AnimationClip& clip, FPLibrary::Fix64 time);
};

} // namespace Korvo3D
