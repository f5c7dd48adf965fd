/*
 * Opens the versus menu: after the base OnShow, Open gets the three pairings and the main menu as
 * named operations.
 */
#include "screens/DefaultVersusModeScreen.h"

namespace Korvo3D {

void DefaultVersusModeScreen::OnShow() {
    VersusModeScreen::OnShow();
    Open(true, {{"SelectPlayerVersusPlayer", [this] { SelectPlayerVersusPlayer(); }},
                {"SelectPlayerVersusCpu", [this] { SelectPlayerVersusCpu(); }},
                {"SelectCpuVersusCpu", [this] { SelectCpuVersusCpu(); }},
                {"GoToMainMenu", [this] { GoToMainMenu(); }}});
}

} // namespace Korvo3D
