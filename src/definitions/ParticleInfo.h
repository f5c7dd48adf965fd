#pragma once

#include "definitions/CharacterEnums.h"
#include "fixedmath/FPVector.h"
#include "fixedmath/Fix64.h"
#include "fixedmath/Vector3.h"
#include "host/ResourceRef.h"
#include "util/FieldList.h"

namespace Korvo3D {

// A visual effect spawned by a move or a basic move. Its lifetime in frames (from _duration) and
// its place (from _positionOffSet) are part of the simulated state of spawned objects.
struct ParticleInfo {
    bool editorToggle = false;
    ResourceRef template_;
    float duration = 1; // seconds
    FPLibrary::Fix64 _duration = 1;
    bool stick = false; // attached to the body part
    bool destroyOnMoveOver = false;
    bool followRotation = false;
    bool lockLocalPosition = false;
    bool mirrorOn2PSide = false;
    Vector3 initialRotation;
    Vector3 positionOffSet;
    FPLibrary::FPVector _positionOffSet;
    BodyPart bodyPart = BodyPart::none;

    ParticleInfo Clone() const;
};
KORVO_RECORD_TYPE(ParticleInfo);
KORVO_FIELDS(ParticleInfo) {
    KORVO_FIELD(editorToggle);
    KORVO_FIELD_AS("template", template_);
    KORVO_FIELD(duration);
    KORVO_FIELD(_duration);
    KORVO_FIELD(stick);
    KORVO_FIELD(destroyOnMoveOver);
    KORVO_FIELD(followRotation);
    KORVO_FIELD(lockLocalPosition);
    KORVO_FIELD(mirrorOn2PSide);
    KORVO_FIELD(initialRotation);
    KORVO_FIELD(positionOffSet);
    KORVO_FIELD(_positionOffSet);
    KORVO_FIELD(bodyPart);
}
KORVO_CLONEABLE(ParticleInfo)

} // namespace Korvo3D
