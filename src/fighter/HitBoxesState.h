#pragma once

// What a rollback restores of a fighter's hit boxes. Definitions (regions, hurt boxes, block
// areas, baked maps) are held by pointer or span, beside where this fighter placed them; the
// vectors are sized once per fighter, so saving into a state that was saved before reuses its
// storage and allocates nothing.

#include "definitions/HitBox.h"
#include "definitions/MoveEnums.h"
#include "definitions/SerializedAnimationMap.h"
#include "fixedmath/FPVector.h"
#include "fixedmath/Fix64.h"
#include "fixedmath/Rect.h"

#include <memory>
#include <span>
#include <vector>

namespace Korvo3D {

// The run-time values of one body region.
struct HitBoxState {
    HitBox* hitBox = nullptr;
    Rect rendererBounds;
    int state = 0;
    bool hide = false;
    bool visibility = false;
    // Restored too, so that a test made before the next posing sees the saved pose.
    FPLibrary::FPVector mappedPosition;
};

// One hurt box of the hit under test as this fighter placed it: the shared definition, the
// model's rendered bounds (when the box follows them), whether it stands for a block area, and
// where it is this frame.
struct HurtBoxState {
    const HurtBox* hurtBox = nullptr;
    Rect rendererBounds;
    bool isBlock = false;
    FPLibrary::FPVector position;
};

// The block area of the current move as this fighter placed it.
struct BlockAreaState {
    const BlockArea* blockArea = nullptr;
    FPLibrary::FPVector position;
};

struct HitBoxesState {
    bool isHit = false;
    HitConfirmType hitConfirmType = HitConfirmType::Hit;
    FPLibrary::Fix64 collisionBoxSize;
    bool currentMirror = false;
    bool bakeSpeed = false;
    std::span<const std::shared_ptr<AnimationMap>> animationMaps;
    std::vector<HitBoxState> hitBoxes;
    // The hit's list of hurt boxes, and where this fighter placed each of them.
    std::span<const std::shared_ptr<HurtBox>> activeHurtBoxList;
    std::vector<HurtBoxState> activeHurtBoxes;
    BlockAreaState blockableArea;
    FPLibrary::FPVector deltaPosition;
};

} // namespace Korvo3D
