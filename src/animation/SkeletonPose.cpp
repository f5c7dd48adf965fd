#include "animation/SkeletonPose.h"

namespace Korvo3D {

using FPLibrary::Fix64;
using FPLibrary::FPQuaternion;
using FPLibrary::FPVector;

namespace {

// Reflection across the x = 0 plane: positions flip x; a rotation keeps its x axis component
// and turns the other way about y and z.
BoneTransform Mirrored(const BoneTransform& transform) {
    const FPQuaternion& r = transform.rotation;
    return {FPVector(-transform.position.x, transform.position.y, transform.position.z),
            FPQuaternion(r.x, -r.y, -r.z, r.w)};
}

std::vector<BoneTransform> RestPose(const Skeleton& skeleton) {
    const std::vector<FPQuaternion> identity(skeleton.bones.size(), FPQuaternion::identity);
    return skeleton.Solve(identity, FPVector());
}

} // namespace

std::vector<BoneTransform> SkeletonPose::Solve(const Skeleton& skeleton, const AnimationClip& clip, Fix64 time) {
    const Pose pose = clip.Sample(time);
    std::vector<FPQuaternion> keyRotations(skeleton.bones.size(), FPQuaternion::identity);
    for (size_t i = 0; i < clip.tracks.size(); ++i) {
        const int bone = skeleton.FindBone(clip.tracks[i].bone);
        if (bone >= 0) {
            keyRotations[static_cast<size_t>(bone)] = pose.rotations[i];
        }
    }
    return skeleton.Solve(keyRotations, pose.rootPosition);
}

std::vector<BoneTransform> SkeletonPose::Blend(const Skeleton& skeleton, std::span<const ClipSample> samples) {
    std::vector<BoneTransform> blended;
    Fix64 total;
    for (const ClipSample& sample : samples) {
        if (sample.clip == nullptr || sample.weight <= Fix64::Zero) {
            continue;
        }
        std::vector<BoneTransform> pose = Solve(skeleton, *sample.clip, sample.time);
        if (sample.mirror) {
            for (BoneTransform& transform : pose) {
                transform = Mirrored(transform);
            }
        }
        total += sample.weight;
        if (blended.empty()) {
            blended = std::move(pose);
            continue;
        }
        // Folding sample by sample with its share of the weight so far gives the weighted mean.
        const Fix64 share = sample.weight / total;
        for (size_t i = 0; i < blended.size(); ++i) {
            blended[i].position = FPVector::Lerp(blended[i].position, pose[i].position, share);
            FPQuaternion to = pose[i].rotation;
            if (FPQuaternion::Dot(blended[i].rotation, to) < Fix64::Zero) {
                to = FPQuaternion::Multiply(to, -Fix64::One); // the same rotation, the shorter way round
            }
            blended[i].rotation = FPQuaternion::Lerp(blended[i].rotation, to, share);
        }
    }
    return blended.empty() ? RestPose(skeleton) : blended;
}

} // namespace Korvo3D
