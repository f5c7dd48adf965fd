#pragma once

#include "host/BoneSource.h"

namespace Korvo3D {

class HitBoxesScript;

// A model's drawn bounds as the headless host knows them: the box around every body region of
// the fighter as it is posed now (each region a circle around its posed position). Hit and hurt
// boxes that follow the model's bounds read it.
class RegionBounds final : public ModelRenderer {
public:
    explicit RegionBounds(const HitBoxesScript& hitBoxes) : _hitBoxes(hitBoxes) {}

    // (minimum x, minimum y, maximum x, maximum y) in x, y, width, height; all zero without regions.
    Rect Bounds() const override;

private:
    const HitBoxesScript& _hitBoxes;
};

} // namespace Korvo3D
