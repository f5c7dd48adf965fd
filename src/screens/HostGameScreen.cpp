/*
 * Connects the hosting screen's widgets to the Korvo hub, which does the actual hosting and screen
 * changes.
 */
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

void DefaultHostGameScreen::StartHostGame() {
    // The text is set before the base method hosts the match. The operation bound in OnShow
    // reaches this override because StartHostGame is virtual.
    SetNetworkScreenText(*this, connectionStatus, "Waiting for players...");
    HostGameScreen::StartHostGame();
}

} // namespace Korvo3D
