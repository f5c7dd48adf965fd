#pragma once

#include "fixedmath/Fix64.h"

namespace Korvo3D {

struct BasicMoveInfo;

// Everything of a fighter's physics that a rollback restores: plain values and one pointer to
// an authored basic move, so a snapshot is a copy of these bytes. PhysicsScript derives from it;
// a snapshot takes and gives back this base.
struct PhysicsState {
    // Seconds from the top of the current flight to the ground.
    FPLibrary::Fix64 airTime;
    // Downward acceleration: weight times the global gravity.
    FPLibrary::Fix64 appliedGravity;
    // Jumps since the last landing.
    int currentAirJumps = 0;
    // Hit pause or a cinematic: nothing moves.
    bool freeze = false;
    // Ground bounces in the current flight.
    int groundBounceTimes = 0;
    // World units per second along the fight axis; the sign is the world direction.
    FPLibrary::Fix64 horizontalForce;
    bool isGroundBouncing = false;
    bool isLanding = false;
    bool isTakingOff = false;
    // A wall bounce happened and no force was added since.
    bool isWallBouncing = false;
    // The walking axis value (sign = world direction); 0 when not walking.
    FPLibrary::Fix64 moveDirection;
    // No air animation is chosen (knock-down hits).
    bool overrideAirAnimation = false;
    // Replaces the stunned air animation; null for none.
    const BasicMoveInfo* overrideStunAnimation = nullptr;
    // Upward speed.
    FPLibrary::Fix64 verticalForce;
    // Speed at ground contact of the current flight; 0 on the ground after landing.
    FPLibrary::Fix64 verticalTotalForce;
    // Wall bounces during the current stun.
    int wallBounceTimes = 0;

    friend bool operator==(const PhysicsState&, const PhysicsState&) = default;
};

} // namespace Korvo3D
