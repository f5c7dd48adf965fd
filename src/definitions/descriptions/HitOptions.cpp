/*
 * Invokes KORVO_DESCRIBE for the hit type, hit and counter-hit option records.
 */
#include "definitions/HitOptions.h"
#include "definitions/RecordDescription.h"

namespace Korvo3D {

KORVO_DESCRIBE(HitTypeOptions);
KORVO_DESCRIBE(HitOptions);
KORVO_DESCRIBE(CounterHitOptions);

} // namespace Korvo3D
