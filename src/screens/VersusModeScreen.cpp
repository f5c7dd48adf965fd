/*
 * Each menu action passes straight to the Korvo call that starts the chosen mode or the main menu,
 * keeping no state here.
 */
#include "screens/VersusModeScreen.h"

#include "engine/core/Korvo.h"

namespace Korvo3D {

void VersusModeScreen::SelectPlayerVersusPlayer() {
    Korvo::StartPlayerVersusPlayer();
}
void VersusModeScreen::SelectPlayerVersusCpu() {
    Korvo::StartPlayerVersusCpu();
}
void VersusModeScreen::SelectCpuVersusCpu() {
    Korvo::StartCpuVersusCpu();
}
void VersusModeScreen::GoToMainMenu() {
    Korvo::StartMainMenuScreen();
}

} // namespace Korvo3D
