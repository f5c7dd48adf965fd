#pragma once

#include "definitions/CharacterEnums.h"
#include "fixedmath/FPTransform.h"
#include "fixedmath/Fix64.h"

#include <string>

namespace Korvo3D {

struct Hit;
struct MoveInfo;
struct PullIn;

// What a fighter's physics reads and writes on its fighter controller. The controller
// implements it over its own fields (the accessors are named after them), so the physics never
// depends on the controller's full shape.
class PhysicsController {
public:
    virtual ~PhysicsController() = default;

    // The fighter's simulated transform; x is the fight axis, y the height.
    virtual FPLibrary::FPTransform& WorldTransform() = 0;
    // The opponent's; null while there is none.
    virtual const FPLibrary::FPTransform* OpWorldTransform() const = 0;

    virtual PossibleStates& CurrentState() = 0;
    virtual SubStates& CurrentSubState() = 0;
    // -1 on the left side facing right, 1 on the right side facing left.
    virtual int Mirror() const = 0;
    // The move being played; null for none.
    virtual const MoveInfo* CurrentMove() const = 0;
    // Whether the move being played was forced by an opponent override that overrides the hit
    // animations (a thrown fighter's): a value of that execution, not of the move.
    virtual bool IsHitAnimationOverridden() const = 0;
    // Drops the buffered move.
    virtual void ClearStoredMove() = 0;
    // The hit that stunned the fighter; null for none.
    virtual const Hit* CurrentHit() const = 0;
    // The pull-in in progress; null for none.
    virtual const PullIn* ActivePullIn() const = 0;
    virtual void EndPullIn() = 0;
    virtual FPLibrary::Fix64& StunTime() = 0;
    virtual bool IsBlocking() const = 0;
    virtual bool BlockStunned() const = 0;
    virtual bool& IsAirRecovering() = 0;
    virtual bool& PotentialBlock() = 0;
    virtual std::string& CurrentHitAnimation() = 0;
    virtual FPLibrary::Fix64& ShakeCameraDensity() = 0;
    virtual FPLibrary::Fix64& NormalizedJumpArc() = 0;
    virtual void KillCurrentMove() = 0;
};

} // namespace Korvo3D
