/*
 * Invokes KORVO_DESCRIBE for the move event records, from particle effects and sounds to forces
 * and visibility changes.
 */
#include "definitions/MoveEvents.h"
#include "definitions/RecordDescription.h"

namespace Korvo3D {

KORVO_DESCRIBE(MoveParticleEffect);
KORVO_DESCRIBE(SlowMoEffect);
KORVO_DESCRIBE(SoundEffect);
KORVO_DESCRIBE(InGameAlert);
KORVO_DESCRIBE(StanceChange);
KORVO_DESCRIBE(AppliedForce);
KORVO_DESCRIBE(BodyPartVisibilityChange);

} // namespace Korvo3D
