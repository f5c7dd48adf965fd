/*
 * Invokes KORVO_DESCRIBE for BlockOptions, the one record handled here.
 */
#include "definitions/BlockOptions.h"
#include "definitions/RecordDescription.h"

namespace Korvo3D {

KORVO_DESCRIBE(BlockOptions);

} // namespace Korvo3D
