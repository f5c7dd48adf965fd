/*
 * Invokes KORVO_DESCRIBE for CanvasScalerInformation first and then for GameGUI.
 */
#include "definitions/GameGUI.h"
#include "definitions/RecordDescription.h"

namespace Korvo3D {

KORVO_DESCRIBE(CanvasScalerInformation);
KORVO_DESCRIBE(GameGUI);

} // namespace Korvo3D
