#pragma once

// The geometry of fighters and their attacks: hit boxes (regions of the body that receive hits
// and push), hurt boxes (the striking areas of a hit) and block areas (regions that make the
// opponent guard in advance). The simulation tests only the Fix64 twins.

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

// One body region of a fighter, authored on the character's model.
struct HitBox {
    bool defaultVisibility = true;
    BodyPart bodyPart = BodyPart::none;
    HitBoxType type = HitBoxType::high;
    HitBoxShape shape = HitBoxShape::circle;
    Rect rect = kDefaultBoxRect;
    FPLibrary::FPRect _rect = DefaultBoxFPRect();
    bool followXBounds = false;
    bool followYBounds = false;
    float radius = 0.5f;
    FPLibrary::Fix64 _radius = FPLibrary::Fix64::FromDouble(0.5);
    Vector2 offSet; // display only
    FPLibrary::FPVector _offSet;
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
    KORVO_FIELD(shape);
    KORVO_FIELD(rect);
    KORVO_FIELD(_rect);
    KORVO_FIELD(followXBounds);
    KORVO_FIELD(followYBounds);
    KORVO_FIELD(radius);
    KORVO_FIELD(_radius);
    KORVO_FIELD(offSet);
    KORVO_FIELD(_offSet);
    KORVO_FIELD(collisionType);
    KORVO_FIELD(position);
    KORVO_FIELD(mappedPosition);
}
KORVO_CLONEABLE(HitBox)

// A striking area of a hit.
struct HurtBox {
    BodyPart bodyPart = BodyPart::none;
    HitBoxShape shape = HitBoxShape::circle;
    Rect rect = kDefaultBoxRect;
    FPLibrary::FPRect _rect = DefaultBoxFPRect();
    bool followXBounds = false;
    bool followYBounds = false;
    float radius = 0.5f;
    FPLibrary::Fix64 _radius = FPLibrary::Fix64::FromDouble(0.5);
    Vector2 offSet;
    FPLibrary::FPVector _offSet;

    // Run time (not authored): used as a block area; world position this frame; rendered bounds.
    bool isBlock = false;
    FPLibrary::FPVector position;
    Rect rendererBounds;

    HurtBox Clone() const;
};
KORVO_RECORD_TYPE(HurtBox);
KORVO_FIELDS(HurtBox) {
    KORVO_FIELD(bodyPart);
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
KORVO_CLONEABLE(HurtBox)

// An area that, inside its frame window, makes the opponent block in advance. A body part of
// none means the move has no block area.
struct BlockArea {
    int activeFramesBegin = 0;
    int activeFramesEnds = 0;
    BodyPart bodyPart = BodyPart::none;
    HitBoxShape shape = HitBoxShape::circle;
    Rect rect = kDefaultBoxRect;
    FPLibrary::FPRect _rect = DefaultBoxFPRect();
    bool followXBounds = false;
    bool followYBounds = false;
    float radius = 0.5f;
    FPLibrary::Fix64 _radius = FPLibrary::Fix64::FromDouble(0.5);
    Vector2 offSet;
    FPLibrary::FPVector _offSet;

    // Run time (not authored): world position this frame.
    FPLibrary::FPVector position;
};
KORVO_RECORD_TYPE(BlockArea);
KORVO_FIELDS(BlockArea) {
    KORVO_FIELD(activeFramesBegin);
    KORVO_FIELD(activeFramesEnds);
    KORVO_FIELD(bodyPart);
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

} // namespace Korvo3D
