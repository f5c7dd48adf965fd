/*
 * Invokes KORVO_DESCRIBE for RoundOptions, the one record handled here.
 */
#include "definitions/RoundOptions.h"
#include "definitions/RecordDescription.h"

namespace Korvo3D {

KORVO_DESCRIBE(RoundOptions);

} // namespace Korvo3D
