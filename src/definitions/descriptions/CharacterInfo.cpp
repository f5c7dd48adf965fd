/*
 * Invokes KORVO_DESCRIBE for CharacterInfo and its costume and AI instruction records.
 */
#include "definitions/CharacterInfo.h"
#include "definitions/RecordDescription.h"

namespace Korvo3D {

KORVO_DESCRIBE(AltCostume);
KORVO_DESCRIBE(AIInstructionsSet);
KORVO_DESCRIBE(CharacterInfo);

} // namespace Korvo3D
