/*
 * Invokes KORVO_DESCRIBE for CustomControls, the one record handled here.
 */
#include "definitions/CustomControls.h"
#include "definitions/RecordDescription.h"

namespace Korvo3D {

KORVO_DESCRIBE(CustomControls);

} // namespace Korvo3D
