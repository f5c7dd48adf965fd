/*
 * Invokes KORVO_DESCRIBE for HeadLook and its segment and joint records.
 */
#include "definitions/HeadLook.h"
#include "definitions/RecordDescription.h"

namespace Korvo3D {

KORVO_DESCRIBE(BendingSegment);
KORVO_DESCRIBE(NonAffectedJoints);
KORVO_DESCRIBE(HeadLook);

} // namespace Korvo3D
