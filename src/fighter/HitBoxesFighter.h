#pragma once

#include "fixedmath/FPVector.h"
#include "fixedmath/Vector3.h"

#include <span>
#include <string_view>

namespace Korvo3D {

struct MoveInfo;

// What a fighter's hit boxes read of their controller and its move set: where the fighter's
// root is, which way it faces, whether its character uses baked maps, and what its animation is
// doing. The controller provides it (itself or through a small adapter) for as long as the hit
// boxes live.
class HitBoxesFighter {
public:
    virtual ~HitBoxesFighter() = default;

    // The fighter's root in the world (the controller's world transform position).
    virtual FPLibrary::FPVector RootPosition() const = 0;
    // The controller's facing: 1 or -1.
    virtual int Mirror() const = 0;
    // The character's useAnimationMaps.
    virtual bool UsesAnimationMaps() const = 0;
    // The name of the clip the move set plays now.
    virtual std::string_view CurrentClipName() const = 0;
    // The playing animation's own root movement this frame, as the host animation reports it.
    virtual Vector3 AnimationDeltaPosition() const = 0;
    // The attack moves of the move set; null entries are content faults.
    virtual std::span<MoveInfo* const> AttackMoves() const = 0;
};

} // namespace Korvo3D
