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

void DefaultConnectionLostScreen::OnShow() {
    ConnectionLostScreen::OnShow();
    OpenNetworkScreen(*this, audio);
}

void DefaultConnectionLostScreen::DoFixedUpdate(const InputEventsMap& player1PreviousInputs,
                                                const InputEventsMap& player1CurrentInputs,
                                                const InputEventsMap& player2PreviousInputs,
                                                const InputEventsMap& player2CurrentInputs) {
    StepNetworkScreen(*this, audio, player1PreviousInputs, player1CurrentInputs, player2PreviousInputs,
                      player2CurrentInputs, [this] { GoToMainMenu(); });
}

} // namespace Korvo3D
