#pragma once

#include "definitions/AIEnums.h"
#include "definitions/CharacterEnums.h"
#include "util/FieldList.h"

#include <memory>
#include <vector>

namespace Korvo3D {

// One accepted state of a fighter, as a move condition.
struct PossibleMoveStates {
    PossibleStates possibleState = PossibleStates::Stand;
    JumpArc jumpArc = JumpArc::Any;
    int jumpArcBegins = 0; // percent of the jump arc
    int jumpArcEnds = 100;
    CharacterDistance opponentDistance = CharacterDistance::Any;
    int proximityRangeBegins = 0; // percent of the largest fighter distance, for Other
    int proximityRangeEnds = 100;
    bool movingForward = true;
    bool movingBack = true;
    bool standBy = true;
    bool blocking = false;
    bool stunned = false;

    PossibleMoveStates Clone() const;
};
KORVO_RECORD_TYPE(PossibleMoveStates);
KORVO_FIELDS(PossibleMoveStates) {
    KORVO_FIELD(possibleState);
    KORVO_FIELD(jumpArc);
    KORVO_FIELD(jumpArcBegins);
    KORVO_FIELD(jumpArcEnds);
    KORVO_FIELD(opponentDistance);
    KORVO_FIELD(proximityRangeBegins);
    KORVO_FIELD(proximityRangeEnds);
    KORVO_FIELD(movingForward);
    KORVO_FIELD(movingBack);
    KORVO_FIELD(standBy);
    KORVO_FIELD(blocking);
    KORVO_FIELD(stunned);
}
KORVO_CLONEABLE(PossibleMoveStates)

// States a fighter must be in; an empty list accepts any.
struct PlayerConditions {
    std::vector<BasicMoveReference> basicMoveLimitation;
    std::vector<std::shared_ptr<PossibleMoveStates>> possibleMoveStates;
    bool basicMovesToggle = false;
    bool statesToggle = false;
};
KORVO_RECORD_TYPE(PlayerConditions);
KORVO_FIELDS(PlayerConditions) {
    KORVO_FIELD(basicMoveLimitation);
    KORVO_FIELD(possibleMoveStates);
    KORVO_FIELD(basicMovesToggle);
    KORVO_FIELD(statesToggle);
}

} // namespace Korvo3D
