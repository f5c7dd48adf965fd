/*
 * Finds bones by linear search and poses them by forward kinematics in fixed-point arithmetic.
 * Solve turns key rotations into one transform per bone, and RegionCentre reads that result by
 * bone index, so both need the same bone order.
 */
#include "animation/Skeleton.h"

#include <cassert>

namespace Korvo3D {

using FPLibrary::Fix64;
using FPLibrary::FPQuaternion;
using FPLibrary::FPVector;

int Skeleton::FindBone(std::string_view boneName) const {
    for (size_t i = 0; i < bones.size(); ++i) {
        if (bones[i].name == boneName) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// If a body part is listed twice, the first entry wins.
int Skeleton::BoneOf(BodyPart bodyPart) const {
    for (const BodyPartBone& entry : bodyParts) {
        if (entry.bodyPart == bodyPart) {
            return entry.bone;
        }
    }
    return -1;
}

std::vector<BoneTransform> Skeleton::Solve(std::span<const FPQuaternion> keyRotations,
                                           const FPVector& rootPosition) const {
    assert(keyRotations.size() == bones.size());
    std::vector<BoneTransform> pose(bones.size());
    for (size_t i = 0; i < bones.size(); ++i) {
        const Bone& bone = bones[i];
        // The key turns the bone about its own rest axes, so it follows the rest rotation.
        const FPQuaternion local = bone.rotation * keyRotations[i];
        if (bone.parent < 0) {
            pose[i] = {rootPosition + bone.position, local};
        } else {
            // Already solved, because a parent's index is lower than its child's; in another order
            // this would read a default transform.
            const BoneTransform& parent = pose[static_cast<size_t>(bone.parent)];
            pose[i] = {parent.position + parent.rotation * bone.position, parent.rotation * local};
        }
    }
    return pose;
}

FPVector Skeleton::RegionCentre(const BoneRegion& region, std::span<const BoneTransform> pose) const {
    const BoneTransform& bone = pose[static_cast<size_t>(region.bone)];
    // With the bone at (1, 2, 0), an identity rotation and offset 3, the centre is (1, 5, 0).
    return bone.position + bone.rotation * FPVector(Fix64::Zero, region.offset, Fix64::Zero);
}

} // namespace Korvo3D
