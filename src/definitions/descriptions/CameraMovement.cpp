/*
 * Invokes KORVO_DESCRIBE for CameraMovement, the one record handled here.
 */
#include "definitions/CameraMovement.h"
#include "definitions/RecordDescription.h"

namespace Korvo3D {

KORVO_DESCRIBE(CameraMovement);

} // namespace Korvo3D
