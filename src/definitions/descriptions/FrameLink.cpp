/*
 * Invokes KORVO_DESCRIBE for FrameLink, the one record handled here.
 */
#include "definitions/FrameLink.h"
#include "definitions/RecordDescription.h"

namespace Korvo3D {

KORVO_DESCRIBE(FrameLink);

} // namespace Korvo3D
