/*
 * Invokes KORVO_DESCRIBE for CharacterSpecificMoves first and then for OpponentOverride.
 */
#include "definitions/OpponentOverride.h"
#include "definitions/RecordDescription.h"

namespace Korvo3D {

KORVO_DESCRIBE(CharacterSpecificMoves);
KORVO_DESCRIBE(OpponentOverride);

} // namespace Korvo3D
