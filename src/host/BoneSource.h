#pragma once

#include "fixedmath/Rect.h"
#include "fixedmath/Vector3.h"
#include "host/ResourceRef.h"

#include <optional>
#include <string_view>

namespace Korvo3D {

// The drawn model of a fighter, as far as its rendered bounds go.
class ModelRenderer {
public:
    virtual ~ModelRenderer() = default;
    // World bounds stored as (minimum x, minimum y, maximum x, maximum y) in x, y, width, height.
    virtual Rect Bounds() const = 0;
};

// The live bones of a fighter's model, for hit boxes that follow the playing animation rather
// than baked maps. Bones are named by ResourceRef (the bone's name in the model); positions are
// host floats and are converted once where they enter the simulation.
class BoneSource {
public:
    virtual ~BoneSource() = default;
    // The bone's world position now; none when the model has no such bone.
    virtual std::optional<Vector3> BoneWorldPosition(const ResourceRef& bone) const = 0;
    // Whether the model has a bone of that exact name.
    virtual bool HasBone(std::string_view name) const = 0;
    // The model's renderer; none when it draws nothing.
    virtual const ModelRenderer* Renderer() const { return nullptr; }
};

} // namespace Korvo3D
