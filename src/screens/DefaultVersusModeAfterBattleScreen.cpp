/*
 * Opens the menu after a versus battle: the base screen's OnShow runs first, then Open receives
 * each operation name with the method it calls.
 */
#include "screens/DefaultVersusModeAfterBattleScreen.h"

namespace Korvo3D {

void DefaultVersusModeAfterBattleScreen::OnShow() {
    VersusModeAfterBattleScreen::OnShow();
    Open(false, {{"RepeatBattle", [this] { RepeatBattle(); }},
                 {"GoToCharacterSelectionScreen", [this] { GoToCharacterSelectionScreen(); }},
                 {"GoToStageSelectionScreen", [this] { GoToStageSelectionScreen(); }},
                 {"GoToMainMenu", [this] { GoToMainMenu(); }}});
}

} // namespace Korvo3D
