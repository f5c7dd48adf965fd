#pragma once

#include "animation/Skeleton.h"
#include "definitions/HitBox.h"

#include <memory>
#include <vector>

namespace Korvo3D {

// The fighter's hit boxes made from its skeleton's regions: one HitBox per region, in region
// order (the order of the baked maps), following the region's bone. Regions bake to their
// centre and the simulation tests circles, so a capsule becomes a circle that covers it
// (radius + length / 2).
class SkeletonHitBoxes {
public:
    static std::vector<std::shared_ptr<HitBox>> Build(const Skeleton& skeleton);
};

} // namespace Korvo3D
