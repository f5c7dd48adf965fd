#pragma once

#include "fixedmath/Fix64.h"
#include "util/FieldList.h"

namespace Korvo3D {

// A character's movement and jump tuning. Speeds are in units per second.
struct PhysicsData {
    float moveForwardSpeed = 4;
    FPLibrary::Fix64 _moveForwardSpeed = 4;
    float moveBackSpeed = 3.5f;
    FPLibrary::Fix64 _moveBackSpeed = FPLibrary::Fix64::FromDouble(3.5);
    // The stage's friction also applies while not walking; without it _friction applies then.
    bool highMovingFriction = true;
    float friction = 30;
    FPLibrary::Fix64 _friction = 30;
    bool canCrouch = true; // kept with the character; crouching is gated by the basic moves
    int crouchDelay = 2;   // kept with the character; no rule reads it
    int standingDelay = 2; // kept with the character; no rule reads it
    bool canJump = true;
    bool pressureSensitiveJump = false; // jump height depends on how long up is held
    bool overrideCrouch = false;        // kept with the character; no rule reads it
    float jumpForce = 40;
    FPLibrary::Fix64 _jumpForce = 40;
    float minJumpForce = 30;
    FPLibrary::Fix64 _minJumpForce = 30;
    int minJumpDelay = 4; // lower bound of a pressure-sensitive jump's force
    float jumpDistance = 8;
    FPLibrary::Fix64 _jumpDistance = 8;
    bool cumulativeForce = true; // pushes add to the current speeds instead of replacing them
    int multiJumps = 1;
    float weight = 175;
    FPLibrary::Fix64 _weight = 175;
    int jumpDelay = 8;             // frames of take-off
    int landingDelay = 7;          // frames of landing recovery
    float groundCollisionMass = 2; // minimum distance kept between the fighters' bodies
    FPLibrary::Fix64 _groundCollisionMass = 2;
};
KORVO_RECORD_TYPE(PhysicsData);
KORVO_FIELDS(PhysicsData) {
    KORVO_FIELD(moveForwardSpeed);
    KORVO_FIELD(_moveForwardSpeed);
    KORVO_FIELD(moveBackSpeed);
    KORVO_FIELD(_moveBackSpeed);
    KORVO_FIELD(highMovingFriction);
    KORVO_FIELD(friction);
    KORVO_FIELD(_friction);
    KORVO_FIELD(canCrouch);
    KORVO_FIELD(crouchDelay);
    KORVO_FIELD(standingDelay);
    KORVO_FIELD(canJump);
    KORVO_FIELD(pressureSensitiveJump);
    KORVO_FIELD(overrideCrouch);
    KORVO_FIELD(jumpForce);
    KORVO_FIELD(_jumpForce);
    KORVO_FIELD(minJumpForce);
    KORVO_FIELD(_minJumpForce);
    KORVO_FIELD(minJumpDelay);
    KORVO_FIELD(jumpDistance);
    KORVO_FIELD(_jumpDistance);
    KORVO_FIELD(cumulativeForce);
    KORVO_FIELD(multiJumps);
    KORVO_FIELD(weight);
    KORVO_FIELD(_weight);
    KORVO_FIELD(jumpDelay);
    KORVO_FIELD(landingDelay);
    KORVO_FIELD(groundCollisionMass);
    KORVO_FIELD(_groundCollisionMass);
}

} // namespace Korvo3D
