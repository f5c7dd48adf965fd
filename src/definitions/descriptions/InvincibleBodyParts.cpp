/*
 * Invokes KORVO_DESCRIBE for InvincibleBodyParts, the one record handled here.
 */
#include "definitions/InvincibleBodyParts.h"
#include "definitions/RecordDescription.h"

namespace Korvo3D {

KORVO_DESCRIBE(InvincibleBodyParts);

} // namespace Korvo3D
