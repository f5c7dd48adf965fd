#pragma once

#include "definitions/CharacterEnums.h"
#include "definitions/HitBox.h"
#include "util/FieldList.h"

#include <memory>
#include <vector>

namespace Korvo3D {

// An invincibility window of a move: all hit boxes, or those of the listed body parts (the first
// region of each, on the fighter that plays the move), are hidden.
struct InvincibleBodyParts {
    std::vector<BodyPart> bodyParts;
    bool completelyInvincible = true;
    bool ignoreBodyColliders = false; // the fighters' bodies stop pushing each other
    int activeFramesBegin = 0;
    int activeFramesEnds = 0;
    // Kept with the record (stored packs hold it) and never read: the regions hidden are the
    // fighter's own, found by bodyParts.
    std::vector<std::shared_ptr<HitBox>> hitBoxes;

    // The window starts at activeFramesBegin and ends before activeFramesEnds: from that frame on
    // the boxes are shown again.
    bool IsActiveAt(int frame) const { return frame >= activeFramesBegin && frame < activeFramesEnds; }

    InvincibleBodyParts Clone() const;
};
KORVO_RECORD_TYPE(InvincibleBodyParts);
KORVO_FIELDS(InvincibleBodyParts) {
    KORVO_FIELD(bodyParts);
    KORVO_FIELD(completelyInvincible);
    KORVO_FIELD(ignoreBodyColliders);
    KORVO_FIELD(activeFramesBegin);
    KORVO_FIELD(activeFramesEnds);
    KORVO_FIELD(hitBoxes);
}
KORVO_CLONEABLE(InvincibleBodyParts)

} // namespace Korvo3D
