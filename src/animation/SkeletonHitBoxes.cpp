/*
 * Turns each skeleton region into a circular hit box tied by name to the region's bone.
 */
#include "animation/SkeletonHitBoxes.h"

namespace Korvo3D {

using FPLibrary::Fix64;

std::vector<std::shared_ptr<HitBox>> SkeletonHitBoxes::Build(const Skeleton& skeleton) {
    std::vector<std::shared_ptr<HitBox>> boxes;
    boxes.reserve(skeleton.regions.size());
    for (const BoneRegion& region : skeleton.regions) {
        auto box = std::make_shared<HitBox>();
        box->bodyPart = region.bodyPart;
        box->type = region.type;
        box->shape = HitBoxShape::circle;
        box->collisionType = region.collisionType;
        // A capsule of radius 2 and length 6 gets 2 + 6 / 2 = 5, enough to reach both its ends.
        box->_radius = region.shape == RegionShape::capsule ? region.radius + region.length / Fix64(2) : region.radius;
        box->radius = box->_radius.AsFloat();
        // region.bone must be a valid index into the skeleton's bones.
        box->position.path = skeleton.bones[static_cast<size_t>(region.bone)].name;
        boxes.push_back(std::move(box));
    }
    return boxes;
}

} // namespace Korvo3D
