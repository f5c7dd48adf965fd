/*
 * Invokes KORVO_DESCRIBE for SimpleAIStep first and then for SimpleAIBehaviour.
 */
#include "definitions/SimpleAIBehaviour.h"
#include "definitions/RecordDescription.h"

namespace Korvo3D {

KORVO_DESCRIBE(SimpleAIStep);
KORVO_DESCRIBE(SimpleAIBehaviour);

} // namespace Korvo3D
