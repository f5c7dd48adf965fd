#pragma once

#include "definitions/BasicMoves.h"
#include "definitions/CharacterEnums.h"
#include "util/FieldList.h"

#include <memory>
#include <vector>

namespace Korvo3D {

struct MoveInfo;
struct MoveSetData;

// The move set of one combat stance as an asset of its own, loaded by resource path in place of
// a character's own move sets.
struct StanceInfo {
    KORVO_ASSET;

    CombatStances combatStance = CombatStances::Stance1;
    MoveInfo* cinematicIntro = nullptr;
    MoveInfo* cinematicOutro = nullptr;
    std::shared_ptr<BasicMoves> basicMoves = std::make_shared<BasicMoves>();
    std::vector<MoveInfo*> attackMoves;

    // A new move set sharing this stance's intro, outro, basic moves and attack moves.
    std::shared_ptr<MoveSetData> ConvertData() const;
};
KORVO_RECORD_TYPE(StanceInfo);
KORVO_FIELDS(StanceInfo) {
    KORVO_FIELD(combatStance);
    KORVO_FIELD(cinematicIntro);
    KORVO_FIELD(cinematicOutro);
    KORVO_FIELD(basicMoves);
    KORVO_FIELD(attackMoves);
}

} // namespace Korvo3D
