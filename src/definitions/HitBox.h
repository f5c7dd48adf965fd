#pragma once

// The geometry of fighters and their attacks: hit boxes (regions of the body that receive hits
// and push), hurt boxes (the striking areas of a hit) and block areas (regions that make the
// opponent guard in advance), all of one shape record. The simulation tests only the Fix64 twins.

#include "definitions/CharacterEnums.h"
#include "definitions/GameEnums.h"
#include "fixedmath/FPRect.h"
#include "fixedmath/FPVector.h"
#include "fixedmath/Fix64.h"
#include "fixedmath/Rect.h"
#include "fixedmath/Vector2.h"
#include "host/ResourceRef.h"
#include "util/FieldList.h"

namespace Korvo3D {

// Every box starts as a 4 by 4 rectangle at its bone.
inline constexpr Rect kDefaultBoxRect{0, 0, 4, 4};

inline FPLibrary::FPRect DefaultBoxFPRect() {
    FPLibrary::FPRect rect;
    rect.width = 4;
    rect.height = 4;
    rect.RefreshPoints();
    return rect;
}

// The shape of an area tested for contact, placed at the bone of its body part: a circle of
// _radius, or the rectangle _rect about the bone. Hit boxes, hurt boxes and block areas all
// have one; what they are tested against, and where they stand, is up to whoever tests them.
struct BoxShape {
    BodyPart bodyPart = BodyPart::none;
    HitBoxShape shape = HitBoxShape::circle;
    Rect rect = kDefaultBoxRect;
    FPLibrary::FPRect _rect = DefaultBoxFPRect();
    bool followXBounds = false;
    bool followYBounds = false;
    float radius = 0.5f;
    FPLibrary::Fix64 _radius = FPLibrary::Fix64::FromDouble(0.5);
    Vector2 offSet; // display only
    FPLibrary::FPVector _offSet;
};

// The shape's fields after the body part, as every record stores them (a hit box keeps its type
// between the two).
template <class Record, class Visitor> void VisitShapeFields(Record& record, Visitor& visitor) {
    KORVO_FIELD(shape);
    KORVO_FIELD(rect);
    KORVO_FIELD(_rect);
    KORVO_FIELD(followXBounds);
    KORVO_FIELD(followYBounds);
    KORVO_FIELD(radius);
    KORVO_FIELD(_radius);
    KORVO_FIELD(offSet);
    KORVO_FIELD(_offSet);
}

// One body region of a fighter, authored on the character's model. Each fighter has its own
// copies, so the run-time values below are that fighter's.
struct HitBox : BoxShape {
    bool defaultVisibility = true;
    HitBoxType type = HitBoxType::high;
    CollisionType collisionType = CollisionType::bodyCollider;
    ResourceRef position; // the bone it follows
    FPLibrary::FPVector mappedPosition;

    // Run time (not authored): 1 for the region struck by the last successful hit test; the
    // model's rendered bounds; hidden by invincibility or knock-down; active now.
    int state = 0;
    Rect rendererBounds;
    bool hide = false;
    bool visibility = false;

    HitBox Clone() const;
};
KORVO_RECORD_TYPE(HitBox);
KORVO_FIELDS(HitBox) {
    KORVO_FIELD(defaultVisibility);
    KORVO_FIELD(bodyPart);
    KORVO_FIELD(type);
    VisitShapeFields(record, visitor);
    KORVO_FIELD(collisionType);
    KORVO_FIELD(position);
    KORVO_FIELD(mappedPosition);
}
KORVO_CLONEABLE(HitBox)

// A striking area of a hit. It is a definition shared by every fighter that plays the move:
// where it stands in a frame is the attacker's own (HitBoxesScript).
struct HurtBox : BoxShape {
    HurtBox Clone() const;
};
KORVO_RECORD_TYPE(HurtBox);
KORVO_FIELDS(HurtBox) {
    KORVO_FIELD(bodyPart);
    VisitShapeFields(record, visitor);
}
KORVO_CLONEABLE(HurtBox)

// An area that, inside its frame window, makes the opponent block in advance. A body part of
// none means the move has no block area. Like a hurt box, where it stands is the fighter's own.
struct BlockArea : BoxShape {
    int activeFramesBegin = 0;
    int activeFramesEnds = 0;
};
KORVO_RECORD_TYPE(BlockArea);
KORVO_FIELDS(BlockArea) {
    KORVO_FIELD(activeFramesBegin);
    KORVO_FIELD(activeFramesEnds);
    KORVO_FIELD(bodyPart);
    VisitShapeFields(record, visitor);
}

} // namespace Korvo3D
