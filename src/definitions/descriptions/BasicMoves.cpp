/*
 * Invokes KORVO_DESCRIBE for BasicMoveInfo first and then for BasicMoves.
 */
#include "definitions/BasicMoves.h"
#include "definitions/RecordDescription.h"

namespace Korvo3D {

KORVO_DESCRIBE(BasicMoveInfo);
KORVO_DESCRIBE(BasicMoves);

} // namespace Korvo3D
