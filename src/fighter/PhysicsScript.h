#pragma once

#include "fighter/PhysicsController.h"
#include "fighter/PhysicsMoveSet.h"
#include "fighter/PhysicsState.h"
#include "fixedmath/FPTransform.h"
#include "fixedmath/FPVector.h"
#include "fixedmath/Fix64.h"
#include "host/Component.h"
#include "util/Handle.h"

namespace Korvo3D {

struct BasicMoveInfo;
struct BounceOptions;
struct CharacterInfo;
struct Hit;
struct MoveInfo;
struct PhysicsData;
struct PullIn;

// A fighter's movement: walking, jumping, pushes, friction and gravity once per simulated
// frame, bounces of a stunned fighter off the walls and the floor, landing, confinement to the
// stage and near the opponent, and the choice of the locomotion and air animations. Everything
// simulated is Fix64 and dt is the hub's fixedDeltaTime. It moves the controller's world
// transform, which carries no rotation, along the world axes; z never changes.
//
// The rollback state is the PhysicsState base. The links (controller, move set, physics data)
// are wired once by Initialize and are not state. A physics without a controller (the hub's
// plain fighter) stands on the ground and does nothing else.
class PhysicsScript : public Component, public Handled, public PhysicsState {
public:
    PhysicsController* controlScript = nullptr;
    PhysicsMoveSet* moveSetScript = nullptr;

    // Start-up: links the fighter and takes its gravity from the character's weight. A
    // character without physics data is warned about and moves by the defaults.
    void Initialize(const CharacterInfo& character, PhysicsController& controller, PhysicsMoveSet& moveSet);

    FPLibrary::FPTransform& worldTransform() const { return controlScript->WorldTransform(); }
    const FPLibrary::FPTransform* opWorldTransform() const { return controlScript->OpWorldTransform(); }
    const PhysicsData& physics() const { return *_physics; }

    // Walks: mirror 1 walks forward, any other value back; direction is the axis value.
    void Move(int mirror, FPLibrary::Fix64 direction);
    void Jump();
    // Jumps with the given upward speed.
    void Jump(FPLibrary::Fix64 jumpForce);
    // push.x is multiplied by mirror: the caller gives the world direction.
    void AddForce(FPLibrary::FPVector push, int mirror);
    void ResetForces(bool resetX, bool resetY);
    // The per-frame step, with the current move or null.
    void ApplyForces() { ApplyForces(nullptr); }
    void ApplyForces(const MoveInfo* move);
    // Puts the fighter on the ground at once.
    void ForceGrounded();

    virtual bool IsGrounded() const;
    bool IsJumping() const { return currentAirJumps > 0; }
    bool IsMoving() const { return moveDirection != FPLibrary::Fix64(0); }

    // Juggle weight.
    void ApplyNewWeight(FPLibrary::Fix64 newWeight);
    void ResetWeight();
    // The airTime an upward speed would give from the current height, changing nothing. 0 when
    // there is no gravity or the flight would not reach the ground from above (the fighter is
    // already below it).
    FPLibrary::Fix64 GetPossibleAirTime(FPLibrary::Fix64 appliedForce) const;
    // Ends the landing recovery (a delayed action).
    void ResetLanding() { isLanding = false; }

    PhysicsState SaveState() const { return *this; }
    void LoadState(const PhysicsState& state) { static_cast<PhysicsState&>(*this) = state; }

private:
    void SetVerticalData(FPLibrary::Fix64 verticalSpeed);
    void ApplyFriction(FPLibrary::Fix64 friction, FPLibrary::Fix64 dt);
    void ApplyGravity(FPLibrary::Fix64 dt);
    void ApplyPullIn(const PullIn& pullIn, FPLibrary::Fix64 dt);
    void Confine();
    bool IsWalkingForward() const;
    bool IsWalkingBack() const;
    PossibleStates JumpState() const;

    // Bounces (PhysicsScriptBounce.cpp).
    void TryWallBounce();
    bool TryGroundBounce();
    bool IsAtCameraEdge(const Hit& hit) const;
    void PlayBounceEffects(const BounceOptions& options);

    // Landing and animations (PhysicsScriptAnimation.cpp).
    void Land();
    void LandStunned();
    void LandStanding();
    void PlayWalkingAnimation(const MoveInfo* move);
    void ChooseAirAnimation(const MoveInfo* move);
    // How much of the flight an air clip spans: a rising knock-back clip spans it twice.
    enum class FlightSpan { Once, Twice };
    const BasicMoveInfo& RisingAnimation(FlightSpan& span) const;
    const BasicMoveInfo& FallingAnimation() const;
    // The rise or fall of a fighter that is not stunned.
    const BasicMoveInfo& FlightAnimation(const BasicMoveInfo& forward, const BasicMoveInfo& back,
                                         const BasicMoveInfo& straight, const char* missing) const;
    bool KnockBackApplies() const;
    void PlayAirAnimation(const BasicMoveInfo& chosen, FlightSpan span);

    const PhysicsData* _physics = nullptr;
};

} // namespace Korvo3D
