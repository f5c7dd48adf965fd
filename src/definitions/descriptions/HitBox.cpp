/*
 * Invokes KORVO_DESCRIBE for the hit box, hurt box and block area records.
 */
#include "definitions/HitBox.h"
#include "definitions/RecordDescription.h"

namespace Korvo3D {

KORVO_DESCRIBE(HitBox);
KORVO_DESCRIBE(HurtBox);
KORVO_DESCRIBE(BlockArea);

} // namespace Korvo3D
