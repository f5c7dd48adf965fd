/*
 * Leads away from a lost connection: showing the screen binds two named operations to virtual
 * methods, so a derived class can redirect either, and the network menu opens with the configured
 * fade.
 */
#include "screens/ConnectionLostScreen.h"

#include "definitions/GameGUI.h"
#include "definitions/GlobalInfo.h"
#include "engine/core/Korvo.h"

namespace Korvo3D {

void ConnectionLostScreen::OnShow() {
    BindNetworkScreenOperations(*this, {{"GoToMainMenu", [this] { GoToMainMenu(); }},
                                        {"GoToNetworkGameScreen", [this] { GoToNetworkGameScreen(); }}});
}

void ConnectionLostScreen::GoToMainMenu() {
    Korvo::StartMainMenuScreen();
}

void ConnectionLostScreen::GoToNetworkGameScreen() {
    Korvo::GoToNetworkGameScreen(Korvo::config->gameGUI->screenFadeDuration);
}

} // namespace Korvo3D
