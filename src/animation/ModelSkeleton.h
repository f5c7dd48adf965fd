#pragma once

#include "animation/Skeleton.h"
#include "host/Component.h"

#include <memory>

namespace Korvo3D {

// The skeleton a fighter's model is posed on: what a renderer hands ClipListAnimation::Pose.
class ModelSkeleton : public Component {
public:
    ModelSkeleton() = default;
    explicit ModelSkeleton(std::shared_ptr<const Skeleton> posedOn) : skeleton(std::move(posedOn)) {}

    std::shared_ptr<const Skeleton> skeleton;
};

} // namespace Korvo3D
