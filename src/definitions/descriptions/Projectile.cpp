/*
 * Invokes KORVO_DESCRIBE for Projectile, the one record handled here.
 */
#include "definitions/Projectile.h"
#include "definitions/RecordDescription.h"

namespace Korvo3D {

KORVO_DESCRIBE(Projectile);

} // namespace Korvo3D
