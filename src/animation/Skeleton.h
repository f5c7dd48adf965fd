#pragma once

#include "definitions/CharacterEnums.h"
#include "definitions/GameEnums.h"
#include "fixedmath/FPQuaternion.h"
#include "fixedmath/FPVector.h"
#include "fixedmath/Fix64.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Korvo3D {

// One bone of a character: a joint with a rest pose relative to its parent. A bone points along
// its own +y axis, from its joint to its tip `length` further on.
struct Bone {
    std::string name;
    int parent = -1;              // index of the parent bone, -1 for a root bone; parents come first
    FPLibrary::FPVector position; // rest offset of the joint from the parent's joint, in the parent's frame
    FPLibrary::FPQuaternion rotation = FPLibrary::FPQuaternion::identity; // rest rotation relative to the parent
    FPLibrary::Fix64 length;                                              // joint to tip
    FPLibrary::Fix64 radius; // thickness (display, and a guide for sizing regions)

    friend bool operator==(const Bone&, const Bone&) = default;
};

// How a region covers its bone. Both shapes bake to their centre point; the simulation tests
// circles, so a capsule's hit box needs a radius that covers radius + length / 2.
enum class RegionShape : int { circle = 0, capsule = 1 };
KORVO_ENUM_NAMES(RegionShape, {RegionShape::circle, "circle"}, {RegionShape::capsule, "capsule"})

// A hit-box region that follows a bone: its centre sits `offset` along the bone from the joint;
// a capsule reaches `length` / 2 to either side of the centre along the bone. The collision type
// and height class become the fighter's HitBox of that body part.
struct BoneRegion {
    int bone = 0;
    BodyPart bodyPart = BodyPart::none;
    RegionShape shape = RegionShape::circle;
    FPLibrary::Fix64 radius;
    FPLibrary::Fix64 offset;
    FPLibrary::Fix64 length;                                   // capsules only
    CollisionType collisionType = CollisionType::bodyCollider; // pushes and is hit, as a HitBox by default
    HitBoxType type = HitBoxType::high;                        // height class for blocking and hit reactions

    friend bool operator==(const BoneRegion&, const BoneRegion&) = default;
};

// Which bone stands for an engine body part (effects, head look, live posing).
struct BodyPartBone {
    BodyPart bodyPart = BodyPart::none;
    int bone = 0;

    friend bool operator==(const BodyPartBone&, const BodyPartBone&) = default;
};

// Where a bone is in the fighter's space in one pose.
struct BoneTransform {
    FPLibrary::FPVector position;
    FPLibrary::FPQuaternion rotation;

    friend bool operator==(const BoneTransform&, const BoneTransform&) = default;
};

// A character's skeleton: its bones in parent-first order, the body-part map and the hit-box
// regions. Read from the content pack (AnimationFormat); immutable afterwards. Everything is
// Fix64 so that posing gives the same bits on every machine.
class Skeleton {
public:
    std::string name;
    std::string source; // file it was read from, for messages
    std::vector<Bone> bones;
    std::vector<BodyPartBone> bodyParts;
    std::vector<BoneRegion> regions;

    // Index of the bone with that name, or -1.
    int FindBone(std::string_view boneName) const;
    // Index of the bone mapped to that body part, or -1.
    int BoneOf(BodyPart bodyPart) const;

    // Forward kinematics. keyRotations holds one rotation per bone, applied in the bone's rest
    // frame (identity keeps the rest pose); root bones are placed at rootPosition plus their
    // rest offset. The result holds one transform per bone, in the fighter's space.
    std::vector<BoneTransform> Solve(std::span<const FPLibrary::FPQuaternion> keyRotations,
                                     const FPLibrary::FPVector& rootPosition) const;
    // The centre of a region in a solved pose.
    FPLibrary::FPVector RegionCentre(const BoneRegion& region, std::span<const BoneTransform> pose) const;

    friend bool operator==(const Skeleton&, const Skeleton&) = default;
};

} // namespace Korvo3D
