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
class DefaultHostGameScreen : public HostGameScreen {
public:
    NetworkScreenAudio audio;
    std::string connectionStatus;

    template <class Fields> void ReadFields(Fields& fields) {
        audio.Read(fields);
        fields.Node("connectionStatus", connectionStatus);
    }
    void OnShow() override;
    void StartHostGame() override;
    void DoFixedUpdate(const InputEventsMap& player1PreviousInputs, const InputEventsMap& player1CurrentInputs,
                       const InputEventsMap& player2PreviousInputs,
                       const InputEventsMap& player2CurrentInputs) override;
};

} // namespace Korvo3D
