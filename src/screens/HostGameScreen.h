#pragma once

#include "engine/core/KorvoScreen.h"
#include "screens/NetworkScreenDefaults.h"

#include <string>

namespace Korvo3D {

// Hosting a match: waits for the other device, which starts the game.
class HostGameScreen : public KorvoScreen {
public:
    // Binds GoToNetworkGameScreen, GoToConnectionLostScreen and StartHostGame in the tree.
    void OnShow() override;
    virtual void GoToNetworkGameScreen();
    virtual void GoToConnectionLostScreen();
    virtual void StartHostGame();
};

// The host screen as the pack shows it: "Waiting for players..." in connectionStatus once the
// match is hosted; cancel goes back to the network menu.
class DefaultHostGameScreen : public DefaultNetworkScreenOf<HostGameScreen> {
public:
    std::string connectionStatus;

    template <class Fields> void ReadFields(Fields& fields) {
        audio.Read(fields);
        fields.Node("connectionStatus", connectionStatus);
    }
    void StartHostGame() override;

protected:
    void Cancel() override { GoToNetworkGameScreen(); }
};

} // namespace Korvo3D
