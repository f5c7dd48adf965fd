/*
 * Invokes KORVO_DESCRIBE for InputReferences, the one record handled here.
 */
#include "definitions/InputReferences.h"
#include "definitions/RecordDescription.h"

namespace Korvo3D {

KORVO_DESCRIBE(InputReferences);

} // namespace Korvo3D
