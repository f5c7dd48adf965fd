/*
 * Invokes KORVO_DESCRIBE for the combo and the bounce option records.
 */
#include "definitions/ComboOptions.h"
#include "definitions/RecordDescription.h"

namespace Korvo3D {

KORVO_DESCRIBE(ComboOptions);
KORVO_DESCRIBE(BounceOptions);

} // namespace Korvo3D
