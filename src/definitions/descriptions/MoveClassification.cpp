/*
 * Invokes KORVO_DESCRIBE for MoveClassification, the one record handled here.
 */
#include "definitions/MoveClassification.h"
#include "definitions/RecordDescription.h"

namespace Korvo3D {

KORVO_DESCRIBE(MoveClassification);

} // namespace Korvo3D
