#pragma once

#include "definitions/CharacterEnums.h"
#include "fixedmath/FPTransform.h"
#include "fixedmath/Fix64.h"

#include <string>
#include <string_view>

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

    virtual PossibleStates CurrentState() const = 0;
    virtual void ChangeState(PossibleStates state) = 0;
    virtual SubStates CurrentSubState() const = 0;
    virtual void ChangeSubState(SubStates subState) = 0;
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
    // The fighter stays stunned for `seconds` from now, or `seconds` longer than it would.
    virtual void StunFor(FPLibrary::Fix64 seconds) = 0;
    virtual void ProlongStun(FPLibrary::Fix64 seconds) = 0;
    virtual bool IsBlocking() const = 0;
    virtual bool BlockStunned() const = 0;
    virtual bool IsAirRecovering() const = 0;
    // The fighter is back on its feet (or down): whatever juggle it recovered from is over.
    virtual void EndAirRecovery() = 0;
    // A block the fighter was about to raise is not raised.
    virtual void ClearPotentialBlock() = 0;
    // The clip of the hit reaction the fighter plays; empty for none.
    virtual const std::string& CurrentHitAnimation() const = 0;
    virtual void SetCurrentHitAnimation(std::string_view name) = 0;
    virtual void ShakeCamera(FPLibrary::Fix64 density) = 0;
    // How far through its jump the fighter is, 0 to 1.
    virtual void SetNormalizedJumpArc(FPLibrary::Fix64 arc) = 0;
    virtual void KillCurrentMove() = 0;
};

} // namespace Korvo3D
