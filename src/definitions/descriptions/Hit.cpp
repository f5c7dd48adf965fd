/*
 * Invokes KORVO_DESCRIBE for PullIn first and then for Hit.
 */
#include "definitions/Hit.h"
#include "definitions/RecordDescription.h"

namespace Korvo3D {

KORVO_DESCRIBE(PullIn);
KORVO_DESCRIBE(Hit);

} // namespace Korvo3D
