/*
 * Invokes KORVO_DESCRIBE for AIInfo and the definition, reaction and rule-generator records
 * declared with it, keeping them in one source file.
 */
#include "definitions/AIInfo.h"
#include "definitions/RecordDescription.h"

namespace Korvo3D {

KORVO_DESCRIBE(DamageDefinitions);
KORVO_DESCRIBE(DistanceDefinitions);
KORVO_DESCRIBE(DesirabilityDefinitions);
KORVO_DESCRIBE(HealthDefinitions);
KORVO_DESCRIBE(SpeedDefinitions);
KORVO_DESCRIBE(AIDefinitions);
KORVO_DESCRIBE(AIReactionParameters);
KORVO_DESCRIBE(AIAdvancedOptions);
KORVO_DESCRIBE(AIRulesGenerator);
KORVO_DESCRIBE(AIInfo);

} // namespace Korvo3D
