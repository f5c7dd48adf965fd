#pragma once

// Baked hit-box maps: per frame of a clip, where each body region is relative to the fighter's
// root and how far the root moved. Baked from the clips by the content tool, read by the hit
// boxes so that no host animation time enters the simulation.

#include "definitions/CharacterEnums.h"
#include "fixedmath/FPVector.h"
#include "fixedmath/Fix64.h"
#include "host/ResourceRef.h"
#include "util/FieldList.h"

#include <memory>
#include <vector>

namespace Korvo3D {

// Position of one body region in one frame.
struct HitBoxMap {
    BodyPart bodyPart = BodyPart::none;
    FPLibrary::FPVector mappedPosition;
};
KORVO_RECORD_TYPE(HitBoxMap);
KORVO_FIELDS(HitBoxMap) {
    KORVO_FIELD(bodyPart);
    KORVO_FIELD(mappedPosition);
}

// One frame of a baked clip.
struct AnimationMap {
    int frame = 0;
    std::vector<std::shared_ptr<HitBoxMap>> hitBoxMaps;
    FPLibrary::FPVector deltaDisplacement; // root movement of this frame
};
KORVO_RECORD_TYPE(AnimationMap);
KORVO_FIELDS(AnimationMap) {
    KORVO_FIELD(frame);
    KORVO_FIELD(hitBoxMaps);
    KORVO_FIELD(deltaDisplacement);
}

// The baked map of one clip.
struct SerializedAnimationMap {
    std::vector<std::shared_ptr<AnimationMap>> animationMaps;
    ResourceRef clip;
    FPLibrary::Fix64 length; // clip length in seconds
    bool bakeSpeed = false;  // baked with the move's speed
};
KORVO_RECORD_TYPE(SerializedAnimationMap);
KORVO_FIELDS(SerializedAnimationMap) {
    KORVO_FIELD(animationMaps);
    KORVO_FIELD(clip);
    KORVO_FIELD(length);
    KORVO_FIELD(bakeSpeed);
}

} // namespace Korvo3D
