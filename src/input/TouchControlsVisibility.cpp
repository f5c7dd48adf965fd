/*
 * Compares this step's flags with the stored ones and reports at most one change, the HUD's taking
 * precedence over the pause's.
 */
#include "input/TouchControlsVisibility.h"

namespace Korvo3D {

std::optional<TouchControlsVisibility::Change> TouchControlsVisibility::Update(bool battleGUIShown, bool gamePaused) {
    std::optional<Change> change;
    if (battleGUIShown != prevBattleGUI) {
        // A HUD appearing while paused gives {false, true}; unpausing later gives {true, true}.
        change = Change{battleGUIShown && !gamePaused, battleGUIShown};
    } else if (gamePaused != prevGamePaused && battleGUIShown) {
        change = Change{!gamePaused, true};
    }
    prevBattleGUI = battleGUIShown;
    prevGamePaused = gamePaused;
    return change;
}

} // namespace Korvo3D
