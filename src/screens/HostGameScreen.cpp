#include "screens/HostGameScreen.h"

#include "engine/core/Korvo.h"

namespace Korvo3D {

void HostGameScreen::OnShow() {
    BindNetworkScreenOperations(*this, {{"GoToNetworkGameScreen", [this] { GoToNetworkGameScreen(); }},
                                        {"GoToConnectionLostScreen", [this] { GoToConnectionLostScreen(); }},
                                        {"StartHostGame", [this] { StartHostGame(); }}});
}

void HostGameScreen::GoToNetworkGameScreen() {
    Korvo::StartNetworkGameScreen();
}

void HostGameScreen::GoToConnectionLostScreen() {
    Korvo::StartConnectionLostScreen();
}

void HostGameScreen::StartHostGame() {
    Korvo::HostGame();
}

void DefaultHostGameScreen::OnShow() {
    HostGameScreen::OnShow();
    OpenNetworkScreen(*this, audio);
}

void DefaultHostGameScreen::StartHostGame() {
    SetNetworkScreenText(*this, connectionStatus, "Waiting for players...");
    HostGameScreen::StartHostGame();
}

void DefaultHostGameScreen::DoFixedUpdate(const InputEventsMap& player1PreviousInputs,
                                          const InputEventsMap& player1CurrentInputs,
                                          const InputEventsMap& player2PreviousInputs,
                                          const InputEventsMap& player2CurrentInputs) {
    StepNetworkScreen(*this, audio, player1PreviousInputs, player1CurrentInputs, player2PreviousInputs,
                      player2CurrentInputs, [this] { GoToNetworkGameScreen(); });
}

} // namespace Korvo3D
