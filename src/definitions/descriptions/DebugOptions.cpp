/*
 * Invokes KORVO_DESCRIBE for the debug and the training mode records.
 */
#include "definitions/DebugOptions.h"
#include "definitions/RecordDescription.h"

namespace Korvo3D {

KORVO_DESCRIBE(CharacterDebugInfo);
KORVO_DESCRIBE(DebugOptions);
KORVO_DESCRIBE(TrainingModeOptions);

} // namespace Korvo3D
