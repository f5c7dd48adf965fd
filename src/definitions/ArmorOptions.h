#pragma once

#include "definitions/CharacterEnums.h"
#include "definitions/HitOptions.h"
#include "util/FieldList.h"

#include <memory>
#include <vector>

namespace Korvo3D {

// Super armour of a move: inside its window the first hitAbsorption hits are absorbed.
struct ArmorOptions {
    int activeFramesBegin = 0;
    int activeFramesEnds = 0;
    bool overrideHitEffects = false;
    std::shared_ptr<HitTypeOptions> hitEffects;
    int hitAbsorption = 0;
    int damageAbsorption = 0;                   // percent of the damage absorbed
    std::vector<BodyPart> nonAffectedBodyParts; // kept with the record; the armour covers every region
    // The hits absorbed so far are counted by each execution of the move (PlayingMove).
};
KORVO_RECORD_TYPE(ArmorOptions);
KORVO_FIELDS(ArmorOptions) {
    KORVO_FIELD(activeFramesBegin);
    KORVO_FIELD(activeFramesEnds);
    KORVO_FIELD(overrideHitEffects);
    KORVO_FIELD(hitEffects);
    KORVO_FIELD(hitAbsorption);
    KORVO_FIELD(damageAbsorption);
    KORVO_FIELD(nonAffectedBodyParts);
}

} // namespace Korvo3D
