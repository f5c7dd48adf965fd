/*
 * Invokes KORVO_DESCRIBE for StanceInfo, the one record handled here.
 */
#include "definitions/StanceInfo.h"
#include "definitions/RecordDescription.h"

namespace Korvo3D {

KORVO_DESCRIBE(StanceInfo);

} // namespace Korvo3D
