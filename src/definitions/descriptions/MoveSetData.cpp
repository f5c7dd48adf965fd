/*
 * Invokes KORVO_DESCRIBE for MoveSetData, the one record handled here.
 */
#include "definitions/MoveSetData.h"
#include "definitions/RecordDescription.h"

namespace Korvo3D {

KORVO_DESCRIBE(MoveSetData);

} // namespace Korvo3D
