/*
 * Forwards each main menu choice to a static call on Korvo, which starts the chosen screen or
 * mode, or quits. The methods keep no state and do not call one another, so a subclass can
 * override one without affecting the rest.
 */
#include "screens/MainMenuScreen.h"

#include "engine/core/Korvo.h"

namespace Korvo3D {

void MainMenuScreen::Quit() {
    Korvo::Quit();
}
void MainMenuScreen::GoToBluetoothPlayScreen() {
    Korvo::StartBluetoothGameScreen();
}
void MainMenuScreen::GoToSearchMatchScreen() {
    Korvo::StartSearchMatchScreen();
}
void MainMenuScreen::GoToStoryModeScreen() {
    Korvo::StartStoryMode();
}
void MainMenuScreen::GoToVersusModeScreen() {
    Korvo::StartVersusModeScreen();
}
void MainMenuScreen::GoToTrainingModeScreen() {
    Korvo::StartTrainingMode();
}
void MainMenuScreen::GoToNetworkPlayScreen() {
    Korvo::StartNetworkGameScreen();
}
void MainMenuScreen::GoToOptionsScreen() {
    Korvo::StartOptionsScreen();
}
void MainMenuScreen::GoToCreditsScreen() {
    Korvo::StartCreditsScreen();
}

} // namespace Korvo3D
