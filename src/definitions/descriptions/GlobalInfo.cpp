/*
 * Invokes KORVO_DESCRIBE for GlobalInfo, the one record handled here.
 */
#include "definitions/GlobalInfo.h"
#include "definitions/RecordDescription.h"

namespace Korvo3D {

KORVO_DESCRIBE(GlobalInfo);

} // namespace Korvo3D
