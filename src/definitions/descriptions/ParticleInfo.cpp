/*
 * Invokes KORVO_DESCRIBE for ParticleInfo, the one record handled here.
 */
#include "definitions/ParticleInfo.h"
#include "definitions/RecordDescription.h"

namespace Korvo3D {

KORVO_DESCRIBE(ParticleInfo);

} // namespace Korvo3D
