#pragma once

// The battle camera and the fighters' facing.

#include "definitions/GameEnums.h"
#include "fixedmath/FPVector.h"
#include "fixedmath/Fix64.h"
#include "fixedmath/Vector3.h"
#include "util/FieldList.h"

namespace Korvo3D {

// The battle camera. Its pose is simulated state, so the camera reads only the fixed-point twins;
// the floats are what an author edits and what the drawing may show before the camera is set up.
struct CameraOptions {
    Vector3 initialDistance;
    FPLibrary::FPVector _initialDistance;
    Vector3 initialRotation; // Euler degrees
    FPLibrary::FPVector _initialRotation;
    float initialFieldOfView = 0;
    FPLibrary::Fix64 _initialFieldOfView;
    bool followJumpingCharacter = false;
    float movementSpeed = 15;
    FPLibrary::Fix64 _movementSpeed = 15;
    float minZoom = 38;
    FPLibrary::Fix64 _minZoom = 38;
    float maxZoom = 54;
    FPLibrary::Fix64 _maxZoom = 54;
    float maxDistance = 22;
    FPLibrary::Fix64 _maxDistance = 22;
    bool enableLookAt = false;
    float rotationSpeed = 20;
    FPLibrary::Fix64 _rotationSpeed = 20;
    float heightOffSet = 4;
    Vector3 rotationOffSet{0, 4, 0};
    FPLibrary::FPVector _rotationOffSet{0, 4, 0};
    MotionSensor motionSensor = MotionSensor::None;
    float motionSensibility = 1;
};

KORVO_RECORD_TYPE(CameraOptions);
KORVO_FIELDS(CameraOptions) {
    KORVO_FIELD(initialDistance);
    KORVO_FIELD(_initialDistance);
    KORVO_FIELD(initialRotation);
    KORVO_FIELD(_initialRotation);
    KORVO_FIELD(initialFieldOfView);
    KORVO_FIELD(_initialFieldOfView);
    KORVO_FIELD(followJumpingCharacter);
    KORVO_FIELD(movementSpeed);
    KORVO_FIELD(_movementSpeed);
    KORVO_FIELD(minZoom);
    KORVO_FIELD(_minZoom);
    KORVO_FIELD(maxZoom);
    KORVO_FIELD(_maxZoom);
    KORVO_FIELD(maxDistance);
    KORVO_FIELD(_maxDistance);
    KORVO_FIELD(enableLookAt);
    KORVO_FIELD(rotationSpeed);
    KORVO_FIELD(_rotationSpeed);
    KORVO_FIELD(heightOffSet);
    KORVO_FIELD(rotationOffSet);
    KORVO_FIELD(_rotationOffSet);
    KORVO_FIELD(motionSensor);
    KORVO_FIELD(motionSensibility);
}

// Facing and mirroring. The fixed-point twins are not set by construction (0).
struct CharacterRotationOptions {
    bool autoMirror = true;
    bool rotateWhileJumping = false;
    bool rotateOnMoveOnly = false;
    bool fixRotationWhenStunned = false;
    bool fixRotationWhenBlocking = true;
    bool fixRotationOnHit = true;
    float rotationSpeed = 10;
    FPLibrary::Fix64 _rotationSpeed = 0;
    float mirrorBlending = 0.1f;
    FPLibrary::Fix64 _mirrorBlending = 0;
};

KORVO_RECORD_TYPE(CharacterRotationOptions);
KORVO_FIELDS(CharacterRotationOptions) {
    KORVO_FIELD(autoMirror);
    KORVO_FIELD(rotateWhileJumping);
    KORVO_FIELD(rotateOnMoveOnly);
    KORVO_FIELD(fixRotationWhenStunned);
    KORVO_FIELD(fixRotationWhenBlocking);
    KORVO_FIELD(fixRotationOnHit);
    KORVO_FIELD(rotationSpeed);
    KORVO_FIELD(_rotationSpeed);
    KORVO_FIELD(mirrorBlending);
    KORVO_FIELD(_mirrorBlending);
}

} // namespace Korvo3D
