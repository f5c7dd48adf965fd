#pragma once

#include "definitions/BasicMoves.h"
#include "definitions/CharacterEnums.h"
#include "util/FieldList.h"

#include <memory>
#include <vector>

namespace Korvo3D {

struct MoveInfo;
struct StanceInfo;

// The move set of one combat stance, held inside a character. StanceInfo is the same move set
// as an asset of its own.
struct MoveSetData {
    CombatStances combatStance = CombatStances::Stance1;
    MoveInfo* cinematicIntro = nullptr; // played before the first round
    MoveInfo* cinematicOutro = nullptr; // the victory move
    std::shared_ptr<BasicMoves> basicMoves = std::make_shared<BasicMoves>();
    std::vector<MoveInfo*> attackMoves;
    // Editor display state only.
    bool enabledBasicMovesToggle = false;
    bool basicMovesToggle = false;
    bool attackMovesToggle = false;

    // A new stance asset sharing this move set's stance, intro, outro, basic moves and attack moves.
    std::shared_ptr<StanceInfo> ConvertData() const;

    MoveSetData Clone() const;
};
KORVO_RECORD_TYPE(MoveSetData);
KORVO_FIELDS(MoveSetData) {
    KORVO_FIELD(combatStance);
    KORVO_FIELD(cinematicIntro);
    KORVO_FIELD(cinematicOutro);
    KORVO_FIELD(basicMoves);
    KORVO_FIELD(attackMoves);
    KORVO_FIELD(enabledBasicMovesToggle);
    KORVO_FIELD(basicMovesToggle);
    KORVO_FIELD(attackMovesToggle);
}
KORVO_CLONEABLE(MoveSetData)

} // namespace Korvo3D
