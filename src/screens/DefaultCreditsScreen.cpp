/*
 * Opens the credits menu after the base's OnShow and binds its exit.
 */
#include "screens/DefaultCreditsScreen.h"

namespace Korvo3D {

void DefaultCreditsScreen::OnShow() {
    CreditsScreen::OnShow();
    Open(true, {{"GoToMainMenuScreen", [this] { GoToMainMenuScreen(); }}});
}

} // namespace Korvo3D
