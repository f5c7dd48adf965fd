/*
 * Invokes KORVO_DESCRIBE for ArmorOptions, the one record handled here.
 */
#include "definitions/ArmorOptions.h"
#include "definitions/RecordDescription.h"

namespace Korvo3D {

KORVO_DESCRIBE(ArmorOptions);

} // namespace Korvo3D
