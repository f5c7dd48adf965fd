/*
 * Invokes KORVO_DESCRIBE for AIRule and its condition, event and reaction records.
 */
#include "definitions/AIRule.h"
#include "definitions/RecordDescription.h"

namespace Korvo3D {

KORVO_DESCRIBE(AICondition);
KORVO_DESCRIBE(AIEvent);
KORVO_DESCRIBE(AIReaction);
KORVO_DESCRIBE(AIRule);

} // namespace Korvo3D
