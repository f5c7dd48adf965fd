/*
 * Invokes KORVO_DESCRIBE for the AI difficulty, distance and option records.
 */
#include "definitions/AIOptions.h"
#include "definitions/RecordDescription.h"

namespace Korvo3D {

KORVO_DESCRIBE(AIDifficultySettings);
KORVO_DESCRIBE(AIDistanceBehaviour);
KORVO_DESCRIBE(AIOptions);

} // namespace Korvo3D
