/*
 * Invokes KORVO_DESCRIBE for PhysicsData, the one record handled here.
 */
#include "definitions/PhysicsData.h"
#include "definitions/RecordDescription.h"

namespace Korvo3D {

KORVO_DESCRIBE(PhysicsData);

} // namespace Korvo3D
