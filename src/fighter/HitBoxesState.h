#pragma once

// What a rollback restores of a fighter's hit boxes. Definitions (regions, hurt boxes, block
// areas, baked maps) are held by pointer or span; the vectors are sized once per fighter, so
// saving into a state that was saved before reuses its storage and allocates nothing.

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

// The run-time values of one hurt box of the hit under test.
struct HurtBoxState {
    HurtBox* hurtBox = nullptr;
    Rect rendererBounds;
    bool isBlock = false;
    FPLibrary::FPVector position;
};

struct BlockAreaState {
    BlockArea* blockArea = nullptr;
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
    // The hit's list of hurt boxes, and the run-time values of each of them.
    std::span<const std::shared_ptr<HurtBox>> activeHurtBoxList;
    std::vector<HurtBoxState> activeHurtBoxes;
    BlockAreaState blockableArea;
    FPLibrary::FPVector deltaPosition;
};

} // namespace Korvo3D
