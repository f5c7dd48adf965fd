/*
 * Invokes KORVO_DESCRIBE for PossibleMoveStates first and then for PlayerConditions.
 */
#include "definitions/PlayerConditions.h"
#include "definitions/RecordDescription.h"

namespace Korvo3D {

KORVO_DESCRIBE(PossibleMoveStates);
KORVO_DESCRIBE(PlayerConditions);

} // namespace Korvo3D
