/*
 * Both ways out of the pause menu unpause the game before anything else.
 */
#include "screens/PauseScreen.h"

#include "engine/core/Korvo.h"

namespace Korvo3D {

void PauseScreen::GoToMainMenu() {
    Korvo::PauseGame(false);
    Korvo::StartMainMenuScreen();
}

void PauseScreen::ResumeGame() {
    Korvo::PauseGame(false);
}

} // namespace Korvo3D
