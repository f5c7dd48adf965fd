/*
 * Invokes KORVO_DESCRIBE for the language, combo announcer and announcer records.
 */
#include "definitions/LanguageOptions.h"
#include "definitions/RecordDescription.h"

namespace Korvo3D {

KORVO_DESCRIBE(LanguageOptions);
KORVO_DESCRIBE(ComboAnnouncer);
KORVO_DESCRIBE(AnnouncerOptions);

} // namespace Korvo3D
