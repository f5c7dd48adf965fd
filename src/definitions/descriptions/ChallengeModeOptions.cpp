/*
 * Invokes KORVO_DESCRIBE for ActionSequence first and then for ChallengeModeOptions.
 */
#include "definitions/ChallengeModeOptions.h"
#include "definitions/RecordDescription.h"

namespace Korvo3D {

KORVO_DESCRIBE(ActionSequence);
KORVO_DESCRIBE(ChallengeModeOptions);

} // namespace Korvo3D
