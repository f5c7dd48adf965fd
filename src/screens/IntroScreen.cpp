/*
 * Leaves the intro by asking Korvo for the main menu.
 */
#include "screens/IntroScreen.h"

#include "engine/core/Korvo.h"

namespace Korvo3D {

void IntroScreen::GoToMainMenu() {
    Korvo::StartMainMenuScreen(FPLibrary::Fix64::Zero);
}

} // namespace Korvo3D
