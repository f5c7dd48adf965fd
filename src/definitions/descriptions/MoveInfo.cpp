/*
 * Invokes KORVO_DESCRIBE for AnimSpeedKeyFrame first and then for MoveInfo.
 */
#include "definitions/MoveInfo.h"
#include "definitions/RecordDescription.h"

namespace Korvo3D {

KORVO_DESCRIBE(AnimSpeedKeyFrame);
KORVO_DESCRIBE(MoveInfo);

} // namespace Korvo3D
