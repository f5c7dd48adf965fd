/*
 * Invokes KORVO_DESCRIBE for the camera options and character rotation records.
 */
#include "definitions/CameraOptions.h"
#include "definitions/RecordDescription.h"

namespace Korvo3D {

KORVO_DESCRIBE(CameraOptions);
KORVO_DESCRIBE(CharacterRotationOptions);

} // namespace Korvo3D
