/*
 * Invokes KORVO_DESCRIBE for InputOptions, the one record handled here.
 */
#include "definitions/InputOptions.h"
#include "definitions/RecordDescription.h"

namespace Korvo3D {

KORVO_DESCRIBE(InputOptions);

} // namespace Korvo3D
