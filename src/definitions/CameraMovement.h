#pragma once

#include "definitions/MoveEnums.h"
#include "fixedmath/FPVector.h"
#include "fixedmath/Fix64.h"
#include "fixedmath/Vector3.h"
#include "host/ResourceRef.h"
#include "util/FieldList.h"

namespace Korvo3D {

// A camera cinematic started by a move. The camera's pose is simulated state, so the shot's target
// (position, rotation, field of view, speed), the duration and the animation speeds reach the
// simulation through their Fix64 twins; the floats are the authored values they agree with.
struct CameraMovement {
    CinematicType cinematicType = CinematicType::CameraEditor;
    ResourceRef animationClip; // AnimationFile
    ResourceRef template_;     // Template
    float camAnimationSpeed = 1;
    float blendSpeed = 100;
    Vector3 sceneObjectPosition;
    Vector3 position; // camera target relative to the fighter, x mirrored by side
    FPLibrary::FPVector _position;
    Vector3 rotation; // Euler degrees
    FPLibrary::FPVector _rotation;
    int castingFrame = 0;
    float duration = 0; // seconds until the camera is released
    FPLibrary::Fix64 _duration;
    float fieldOfView = 0;
    FPLibrary::Fix64 _fieldOfView;
    float camSpeed = 2;
    FPLibrary::Fix64 _camSpeed = 2;
    bool freezePhysics = false;
    float myAnimationSpeed = 100; // percent
    FPLibrary::Fix64 _myAnimationSpeed = 100;
    float opAnimationSpeed = 100;
    FPLibrary::Fix64 _opAnimationSpeed = 100;
    bool previewToggle = false;

    CameraMovement Clone() const;
};
KORVO_RECORD_TYPE(CameraMovement);
KORVO_FIELDS(CameraMovement) {
    KORVO_FIELD(cinematicType);
    KORVO_FIELD(animationClip);
    KORVO_FIELD_AS("template", template_);
    KORVO_FIELD(camAnimationSpeed);
    KORVO_FIELD(blendSpeed);
    KORVO_FIELD(sceneObjectPosition);
    KORVO_FIELD(position);
    KORVO_FIELD(_position);
    KORVO_FIELD(rotation);
    KORVO_FIELD(_rotation);
    KORVO_FIELD(castingFrame);
    KORVO_FIELD(duration);
    KORVO_FIELD(_duration);
    KORVO_FIELD(fieldOfView);
    KORVO_FIELD(_fieldOfView);
    KORVO_FIELD(camSpeed);
    KORVO_FIELD(_camSpeed);
    KORVO_FIELD(freezePhysics);
    KORVO_FIELD(myAnimationSpeed);
    KORVO_FIELD(_myAnimationSpeed);
    KORVO_FIELD(opAnimationSpeed);
    KORVO_FIELD(_opAnimationSpeed);
    KORVO_FIELD(previewToggle);
}
KORVO_CLONEABLE(CameraMovement)

} // namespace Korvo3D
