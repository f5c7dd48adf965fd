#pragma once

#include "engine/core/KorvoScreen.h"
#include "screens/NetworkScreenDefaults.h"

#include <string>

namespace Korvo3D {

// The network menu: host a match, join one, or go back to the main menu.
class NetworkGameScreen : public KorvoScreen {
public:
    // Binds GoToMainMenu, GoToHostGameScreen and GoToJoinGameScreen in the screen's tree.
    void OnShow() override;
    virtual void GoToMainMenu();
    virtual void GoToHostGameScreen();
    virtual void GoToJoinGameScreen();
    // The device's host name resolved to its addresses: the last one, as text (empty when the
    // name does not resolve).
    virtual std::string GetIp();
};

// The network menu as the pack shows it: this device's address and the game's port in
// myInfoText; cancel goes back to the main menu.
class DefaultNetworkScreen : public DefaultNetworkScreenOf<NetworkGameScreen> {
public:
    // The text widget for "IP: ...\nPort: ..." (a node of the screen's tree).
    std::string myInfoText;

    template <class Fields> void ReadFields(Fields& fields) {
        audio.Read(fields);
        fields.Node("myInfoText", myInfoText);
    }
    void OnShow() override;

protected:
    void Cancel() override { GoToMainMenu(); }
};

} // namespace Korvo3D
