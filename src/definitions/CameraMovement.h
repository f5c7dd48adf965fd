#pragma once

#include "definitions/MoveEnums.h"
#include "fixedmath/Fix64.h"
#include "fixedmath/Vector3.h"
#include "host/ResourceRef.h"
#include "util/FieldList.h"

namespace Korvo3D {

// A camera cinematic started by a move. The camera itself is presentation; the duration, the
// animation speeds and the physics freeze act on the simulation through their Fix64 twins.
struct CameraMovement {
    CinematicType cinematicType = CinematicType::CameraEditor;
    ResourceRef animationClip; // AnimationFile
    ResourceRef template_;     // Template
    float camAnimationSpeed = 1;
    float blendSpeed = 100;
    Vector3 sceneObjectPosition;
    Vector3 position; // camera target relative to the fighter, x mirrored by side
    Vector3 rotation;
    int castingFrame = 0;
    float duration = 0; // seconds until the camera is released
    FPLibrary::Fix64 _duration;
    float fieldOfView = 0;
    float camSpeed = 2;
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
    KORVO_FIELD(rotation);
    KORVO_FIELD(castingFrame);
    KORVO_FIELD(duration);
    KORVO_FIELD(_duration);
    KORVO_FIELD(fieldOfView);
    KORVO_FIELD(camSpeed);
    KORVO_FIELD(freezePhysics);
    KORVO_FIELD(myAnimationSpeed);
    KORVO_FIELD(_myAnimationSpeed);
    KORVO_FIELD(opAnimationSpeed);
    KORVO_FIELD(_opAnimationSpeed);
    KORVO_FIELD(previewToggle);
}
KORVO_CLONEABLE(CameraMovement)

} // namespace Korvo3D
