/*
 * Invokes KORVO_DESCRIBE for the baked map records, from region to whole clip.
 */
#include "definitions/SerializedAnimationMap.h"
#include "definitions/RecordDescription.h"

namespace Korvo3D {

KORVO_DESCRIBE(HitBoxMap);
KORVO_DESCRIBE(AnimationMap);
KORVO_DESCRIBE(SerializedAnimationMap);

} // namespace Korvo3D
