/*
 * Invokes KORVO_DESCRIBE for MoveInputs, the one record handled here.
 */
#include "definitions/MoveInputs.h"
#include "definitions/RecordDescription.h"

namespace Korvo3D {

KORVO_DESCRIBE(MoveInputs);

} // namespace Korvo3D
