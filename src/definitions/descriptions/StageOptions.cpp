/*
 * Invokes KORVO_DESCRIBE for StageOptions, the one record handled here.
 */
#include "definitions/StageOptions.h"
#include "definitions/RecordDescription.h"

namespace Korvo3D {

KORVO_DESCRIBE(StageOptions);

} // namespace Korvo3D
