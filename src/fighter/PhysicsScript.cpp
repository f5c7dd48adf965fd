// Forces, flight data, the per-frame step and confinement. Bounces are in
// PhysicsScriptBounce.cpp, landing and animations in PhysicsScriptAnimation.cpp.

#include "fighter/PhysicsScript.h"

#include "definitions/CharacterInfo.h"
#include "definitions/Hit.h"
#include "definitions/MoveInfo.h"
#include "definitions/PhysicsData.h"
#include "fighter/PhysicsRecords.h"
#include "fixedmath/FPMath.h"
#include "host/Log.h"

namespace Korvo3D {

using FPLibrary::Fix64;
using FPLibrary::FPMath;
using FPLibrary::FPVector;
using FPLibrary::Space;

namespace {

// The speed a fighter whose feet leave the ground without vertical speed starts to fall at.
constexpr Fix64 StartFallingSpeed = -Fix64::FromRaw(429496729); // 0.1

} // namespace

void PhysicsScript::Initialize(const CharacterInfo& character, PhysicsController& controller, PhysicsMoveSet& moveSet) {
    controlScript = &controller;
    moveSetScript = &moveSet;
    if (character.physics == nullptr) {
        Log::Warning("(" + character.characterName + ") has no physics data; the defaults are used.");
    }
    // Points into the character's record or at the static fallback of Or, so physics() can be
    // dereferenced from here on. It is a plain pointer and keeps nothing alive: a character's own
    // record must outlive its use here.
    _physics = &PhysicsRecords::Or(character.physics);
    PhysicsRecords::WarnMissing();
    // Must follow the assignment of _physics, since the weight is read through physics().
    ResetWeight();
}

// ---- Flight data ----

Fix64 PhysicsScript::GetPossibleAirTime(Fix64 appliedForce) const {
    // The fall time from the top of the flight (v^2 / 2g above the current height) to y = 0.
    // Without gravity there is no such time, and a fighter already below the ground with too
    // little speed to come back above it has none either: both would take the root of a
    // negative number.
    const Fix64 g = appliedGravity;
    if (g == Fix64(0)) {
        return 0;
    }
    const Fix64 y = worldTransform().position().y;
    // With gravity 20, speed 10 and height 0 the top is 100 / 40 = 2.5 up, the radicand is 2.5 * 2
    // / 20 = 0.25 and the fall takes 0.5 seconds.
    const Fix64 radicand = (appliedForce * appliedForce / (Fix64(2) * g) + y) * Fix64(2) / g;
    return radicand < Fix64(0) ? Fix64(0) : Fix64::Sqrt(radicand);
}

// verticalTotalForce is the speed at which the flight would reach y = 0. From height 0 it equals
// the launch speed: gravity 20 and an airTime of 0.5 give back 10. The animation choice measures
// verticalForce against it, and a nonzero value on the ground tells ApplyForces that a landing is
// due.
void PhysicsScript::SetVerticalData(Fix64 verticalSpeed) {
    airTime = GetPossibleAirTime(verticalSpeed);
    verticalTotalForce = appliedGravity * airTime;
}

// Changes the gravity alone. airTime and verticalTotalForce keep the values worked out under the
// old weight until SetVerticalData runs again.
void PhysicsScript::ApplyNewWeight(Fix64 newWeight) {
    appliedGravity = newWeight * PhysicsRecords::Config()._gravity;
}

void PhysicsScript::ResetWeight() {
    ApplyNewWeight(physics()._weight);
}

// ---- Commands ----

void PhysicsScript::Move(int mirror, Fix64 direction) {
    // Refusing input off the ground also keeps a walk command from changing moveDirection in
    // mid-flight, where ApplyGravity uses it for the sideways drift.
    if (!IsGrounded() || freeze || isTakingOff || isLanding) {
        return;
    }
    // Digital input drops the strength of the axis: 0.3 becomes 1 and -0.3 becomes -1. A direction
    // of 0 counts as positive.
    if (PhysicsRecords::Input().forceDigitalInput) {
        direction = direction < Fix64(0) ? Fix64(-1) : Fix64(1);
    }
    moveDirection = direction;
    if (mirror == 1) {
        controlScript->CurrentSubState() = SubStates::MovingForward;
        horizontalForce = physics()._moveForwardSpeed * direction;
    } else {
        controlScript->CurrentSubState() = SubStates::MovingBack;
        horizontalForce = physics()._moveBackSpeed * direction;
    }
}

void PhysicsScript::Jump() {
    Jump(physics()._jumpForce);
}

void PhysicsScript::Jump(Fix64 jumpForce) {
    if (isTakingOff && currentAirJumps > 0) {
        return;
    }
    if (controlScript->CurrentMove() != nullptr) {
        return;
    }
    // The landing flag and the stored move are cleared before the checks below, so a jump refused
    // for being down, blocking or stunned has still ended the landing recovery.
    isLanding = isTakingOff = false;
    controlScript->ClearStoredMove();
    controlScript->PotentialBlock() = false;
    const SubStates subState = controlScript->CurrentSubState();
    if (controlScript->CurrentState() == PossibleStates::Down || subState == SubStates::Blocking ||
        subState == SubStates::Stunned) {
        return;
    }
    // The jump off the ground is counted too: with multiJumps at 2 a fighter gets that one and one
    // more in the air. Land and ForceGrounded set the count back to 0.
    if (currentAirJumps >= physics().multiJumps) {
        return;
    }
    ++currentAirJumps;
    horizontalForce = physics()._jumpDistance * moveDirection;
    verticalForce = jumpForce;
    SetVerticalData(jumpForce);
}

void PhysicsScript::AddForce(FPVector push, int mirror) {
    push.x *= Fix64(mirror);
    isGroundBouncing = isWallBouncing = false;
    // Without cumulativeForce a push replaces the current speeds instead of adding to them, which
    // also leaves the falling case below nothing to do.
    if (!physics().cumulativeForce) {
        horizontalForce = verticalForce = 0;
    }
    // With cumulative pushes, a fighter falling at -6 and pushed up by 10 would rise at only 4.
    // The option drops the fall first, so it rises at the full 10.
    if (verticalForce < Fix64(0) && push.y > Fix64(0) && PhysicsRecords::Combo().resetFallingForceOnHit) {
        verticalForce = 0;
    }
    horizontalForce += push.x;
    verticalForce += push.y;
    // Has to come last, because the flight data must be worked out from the final vertical speed.
    SetVerticalData(verticalForce);
}

// The flight data are left as they are, so a fighter stopped in mid-air still has its landing
// pending.
void PhysicsScript::ResetForces(bool resetX, bool resetY) {
    if (resetX) {
        horizontalForce = 0;
        moveDirection = 0;
    }
    if (resetY) {
        verticalForce = 0;
    }
}

void PhysicsScript::ForceGrounded() {
    verticalForce = horizontalForce = 0;
    SetVerticalData(0);
    currentAirJumps = 0;
    isGroundBouncing = isLanding = isTakingOff = isWallBouncing = false;
    const Fix64 y = worldTransform().position().y;
    if (y != Fix64(0)) {
        worldTransform().Translate(0, -y, 0, Space::World);
    }
    controlScript->CurrentState() = PossibleStates::Stand;
}

bool PhysicsScript::IsGrounded() const {
    if (controlScript == nullptr) {
        return true;
    }
    // Confine lifts a fighter that sank below the ground to exactly this height, which still
    // counts as grounded.
    return worldTransform().position().y <= PhysicsRecords::Stage()._groundHeight;
}

// ---- The per-frame step ----

void PhysicsScript::ApplyForces(const MoveInfo* move) {
    // The speeds are left untouched, so a frozen fighter resumes its motion where it stopped.
    if (freeze) {
        return;
    }
    const Fix64 dt = Korvo::fixedDeltaTime();
    controlScript->NormalizedJumpArc() =
        Fix64(1) - (verticalForce + verticalTotalForce) / (Fix64(2) * verticalTotalForce);

    // A walking fighter is slowed by the stage's friction and one without a direction by its own;
    // highMovingFriction applies the stage's to both.
    Fix64 friction = moveDirection != Fix64(0) || physics().highMovingFriction ? PhysicsRecords::Stage()._groundFriction
                                                                               : physics()._friction;
    if (move != nullptr && move->ignoreFriction) {
        friction = 0;
    }

    // A pull-in takes the place of friction, wall bounce and gravity for this frame; confinement
    // and landing still follow.
    if (const PullIn* pullIn = controlScript->ActivePullIn()) {
        ApplyPullIn(*pullIn, dt);
    } else {
        if (!IsGrounded()) {
            friction = 0;
            // ApplyGravity does nothing at a speed of exactly 0, so without this nudge a fighter
            // in the air with no vertical speed would hang there.
            if (verticalForce == Fix64(0)) {
                verticalForce = StartFallingSpeed;
            }
        }
        if (horizontalForce != Fix64(0) && !isTakingOff) {
            ApplyFriction(friction, dt);
            // Tested between friction and the move, so that a change it makes to horizontalForce
            // takes effect in the same frame.
            TryWallBounce();
            worldTransform().Translate(horizontalForce * dt, 0, 0, Space::World);
        }
        if (move == nullptr || !move->ignoreGravity) {
            ApplyGravity(dt);
        }
    }

    // Comes after the moves so that the landing test and the animation choice below work from the
    // final position.
    Confine();
    if (controlScript->CurrentState() == PossibleStates::Down) {
        return;
    }
    if (IsGrounded()) {
        // Land sets this to 0, so a landing is handled once and not again on each frame spent on
        // the ground.
        if (verticalTotalForce != Fix64(0)) {
            if (TryGroundBounce()) {
                return;
            }
            Land();
        }
        PlayWalkingAnimation(move);
    } else {
        ChooseAirAnimation(move);
    }
    if (horizontalForce == Fix64(0) && verticalForce == Fix64(0)) {
        moveDirection = 0;
    }
}

void PhysicsScript::ApplyFriction(Fix64 friction, Fix64 dt) {
    // Friction slows the fighter down to a stop, never into the other direction.
    const Fix64 slowDown = friction * dt;
    // With friction 50 and dt 0.02 the slow-down is 1, so a speed of 0.4 ends at 0 and not at
    // -0.6.
    horizontalForce = horizontalForce > Fix64(0) ? FPMath::Max(Fix64(0), horizontalForce - slowDown)
                                                 : FPMath::Min(Fix64(0), horizontalForce + slowDown);
}

void PhysicsScript::ApplyGravity(Fix64 dt) {
    // Upward speed counts even on the ground, or a jump could never leave it; downward speed
    // counts only in the air. On the ground the other branch clears it, except for a stunned
    // fighter, which keeps it.
    if (verticalForce > Fix64(0) || (verticalForce < Fix64(0) && !IsGrounded())) {
        verticalForce -= appliedGravity * dt;
        worldTransform().Translate(moveDirection * dt * physics()._jumpDistance, verticalForce * dt, 0, Space::World);
    } else if (verticalForce < Fix64(0) && controlScript->CurrentSubState() != SubStates::Stunned) {
        verticalForce = 0;
    }
}

void PhysicsScript::ApplyPullIn(const PullIn& pullIn, Fix64 dt) {
    FPVector& position = worldTransform().position();
    // Covers a share of the remaining way: dt 0.02 and speed 10 give a fifth of it per frame. The
    // steps shrink near the target, so _targetDistance decides when the fighter is close enough.
    position = FPVector::Lerp(position, pullIn.position, dt * Fix64(pullIn.speed));
    if (pullIn.forceStand && !IsGrounded()) {
        ForceGrounded();
    }
    // A pull-in of a fighter that is not stunned (the attacker's own) lasts one frame.
    if (FPVector::Distance(worldTransform().position(), pullIn.position) <= pullIn._targetDistance ||
        controlScript->CurrentSubState() != SubStates::Stunned) {
        controlScript->EndPullIn();
    }
}

void PhysicsScript::Confine() {
    FPVector& position = worldTransform().position();
    if (const FPLibrary::FPTransform* opponent = opWorldTransform()) {
        const Fix64 maxDistance = PhysicsRecords::Camera()._maxDistance;
        const Fix64 opponentX = opponent->position().x;
        position.x = FPMath::Clamp(position.x, opponentX - maxDistance, opponentX + maxDistance);
    }
    const StageOptions& stage = PhysicsRecords::Stage();
    // The stage comes after the opponent so that its edges win. With the opponent at 8, a maximum
    // distance of 10 and a right boundary of 12, an x of 20 becomes 18 and then 12.
    position.x = FPMath::Clamp(position.x, stage._leftBoundary, stage._rightBoundary);
    position.y = FPMath::Max(position.y, stage._groundHeight);
}

// ---- Directions ----

bool PhysicsScript::IsWalkingForward() const {
    // moveDirection runs along the world x axis, so its sign means forward or back only together
    // with the side. At 0 the fighter walks neither way.
    const int mirror = controlScript->Mirror();
    return (moveDirection > Fix64(0) && mirror == -1) || (moveDirection < Fix64(0) && mirror == 1);
}

bool PhysicsScript::IsWalkingBack() const {
    const int mirror = controlScript->Mirror();
    return (moveDirection > Fix64(0) && mirror == 1) || (moveDirection < Fix64(0) && mirror == -1);
}

// The side is read anew on each call, so a fighter that changes sides while rising turns from a
// forward jump into a back jump.
PossibleStates PhysicsScript::JumpState() const {
    if (moveDirection == Fix64(0)) {
        return PossibleStates::NeutralJump;
    }
    if (IsWalkingForward()) {
        return PossibleStates::ForwardJump;
    }
    return IsWalkingBack() ? PossibleStates::BackJump : PossibleStates::NeutralJump;
}

} // namespace Korvo3D
