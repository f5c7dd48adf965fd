#pragma once

// Procedural head turning. Presentation only: never enters the simulation, so it has no
// fixed-point twins.

#include "definitions/CharacterEnums.h"
#include "fixedmath/Quaternion.h"
#include "fixedmath/Vector3.h"
#include "host/ResourceRef.h"
#include "util/FieldList.h"

#include <memory>
#include <vector>

namespace Korvo3D {

// A chain of bones, from firstTransform to lastTransform, bent towards the look target. Copying
// a segment copies its rotation array element by element.
struct BendingSegment {
    ResourceRef firstTransform; // bone references
    ResourceRef lastTransform;
    BodyPart bodyPart = BodyPart::head;
    float thresholdAngleDifference = 0;
    float bendingMultiplier = 0.7f;
    float maxAngleDifference = 30;
    float maxBendingAngle = 80;
    float responsiveness = 4;
    // Working values of the head look, carried from frame to frame.
    float angleH = 0; // smoothed horizontal bend, degrees
    float angleV = 0; // smoothed vertical bend, degrees
    Vector3 dirUp;
    Vector3 referenceLookDir;
    Vector3 referenceUpDir;
    int chainLength = 0;
    std::vector<Quaternion> origRotations;

    BendingSegment Clone() const;
};
KORVO_RECORD_TYPE(BendingSegment);
KORVO_FIELDS(BendingSegment) {
    KORVO_FIELD(firstTransform);
    KORVO_FIELD(lastTransform);
    KORVO_FIELD(bodyPart);
    KORVO_FIELD(thresholdAngleDifference);
    KORVO_FIELD(bendingMultiplier);
    KORVO_FIELD(maxAngleDifference);
    KORVO_FIELD(maxBendingAngle);
    KORVO_FIELD(responsiveness);
    KORVO_FIELD(angleH);
    KORVO_FIELD(angleV);
    KORVO_FIELD(dirUp);
    KORVO_FIELD(referenceLookDir);
    KORVO_FIELD(referenceUpDir);
    KORVO_FIELD(chainLength);
    KORVO_FIELD(origRotations);
}
KORVO_CLONEABLE(BendingSegment)

// A bone kept out of the bend, with how much of it is undone.
struct NonAffectedJoints {
    ResourceRef joint; // bone reference
    BodyPart bodyPart = BodyPart::none;
    float effect = 0;

    NonAffectedJoints Clone() const;
};
KORVO_RECORD_TYPE(NonAffectedJoints);
KORVO_FIELDS(NonAffectedJoints) {
    KORVO_FIELD(joint);
    KORVO_FIELD(bodyPart);
    KORVO_FIELD(effect);
}
KORVO_CLONEABLE(NonAffectedJoints)

struct HeadLook {
    bool enabled = false;
    std::vector<std::shared_ptr<BendingSegment>> segments;
    std::vector<std::shared_ptr<NonAffectedJoints>> nonAffectedJoints;
    BodyPart target = BodyPart::head;
    float effect = 1;
    bool overrideAnimation = true;
    bool disableOnHit = true;
};
KORVO_RECORD_TYPE(HeadLook);
KORVO_FIELDS(HeadLook) {
    KORVO_FIELD(enabled);
    KORVO_FIELD(segments);
    KORVO_FIELD(nonAffectedJoints);
    KORVO_FIELD(target);
    KORVO_FIELD(effect);
    KORVO_FIELD(overrideAnimation);
    KORVO_FIELD(disableOnHit);
}

} // namespace Korvo3D
