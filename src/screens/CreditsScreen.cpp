/*
 * Leaves the credits by starting the main menu through the engine.
 */
#include "screens/CreditsScreen.h"

#include "engine/core/Korvo.h"

namespace Korvo3D {

void CreditsScreen::GoToMainMenuScreen() {
    Korvo::StartMainMenuScreen();
}

} // namespace Korvo3D
