/*
 * Invokes KORVO_DESCRIBE for SubKnockdownOptions first and then for KnockDownOptions.
 */
#include "definitions/KnockDownOptions.h"
#include "definitions/RecordDescription.h"

namespace Korvo3D {

KORVO_DESCRIBE(SubKnockdownOptions);
KORVO_DESCRIBE(KnockDownOptions);

} // namespace Korvo3D
