/*
 * Invokes KORVO_DESCRIBE for the stored story records; StoryModeInfo, being run-time progress, is
 * left out.
 */
#include "definitions/StoryMode.h"
#include "definitions/RecordDescription.h"

namespace Korvo3D {

KORVO_DESCRIBE(StoryModeBattle);
KORVO_DESCRIBE(FightsGroup);
KORVO_DESCRIBE(CharacterStory);
KORVO_DESCRIBE(CharacterStories);
KORVO_DESCRIBE(StoryMode);

} // namespace Korvo3D
