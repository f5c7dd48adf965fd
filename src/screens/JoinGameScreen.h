#pragma once

#include "engine/core/KorvoScreen.h"
#include "engine/core/MultiplayerAPI.h"
#include "screens/NetworkScreenDefaults.h"

#include <span>
#include <string>
#include <vector>

namespace Korvo3D {

// Joining a match: by the address typed into the screen's address field (at the game's port),
// or the first match heard on the local network, trying each one heard until one takes.
class JoinGameScreen : public KorvoScreen {
public:
    // The text field the address is typed into (a node of the screen's tree).
    std::string addressField;

    ~JoinGameScreen() override;
    // Stops any search; binds GoToNetworkGameScreen, GoToConnectionLostScreen, JoinGame,
    // JoinFirstLanGame and RefreshGameList in the tree.
    void OnShow() override;
    void OnHide() override;
    virtual void GoToNetworkGameScreen();
    virtual void GoToConnectionLostScreen();
    virtual void RefreshGameList() {}
    // Joins the address in the text (a typed address), at networkOptions.port.
    virtual void JoinGame(const std::string& address);
    virtual void JoinFirstLanGame();
    virtual void StopSearchingLanGames();
    virtual void OnJoined();
    virtual void OnJoinError();
    virtual void OnMatchesDiscovered(std::span<const MatchInformation> matches);
    virtual void OnMatchDiscoveryError();
    virtual void OnLanGameNotFound();
    virtual void TryConnect();

    bool connecting() const { return _connecting; }

protected:
    bool _connecting = false;
    std::vector<MatchInformation> _foundServers;

private:
    void StopListeningToJoin();
    // The service the handlers were added to (the hub may change its mode meanwhile).
    MultiplayerAPI* _searchingService = nullptr;
    MultiplayerAPI* _joiningService = nullptr;
};

// The join screen as the pack shows it: "Searching LAN Games..." in connectionStatus while it
// searches, and "LAN Game not found" (staying on the screen) when nothing could be joined;
// cancel goes back to the network menu.
class DefaultJoinGameScreen : public DefaultNetworkScreenOf<JoinGameScreen> {
public:
    std::string connectionStatus;

    template <class Fields> void ReadFields(Fields& fields) {
        audio.Read(fields);
        fields.Node("connectionStatus", connectionStatus);
        fields.Node("addressField", addressField);
    }
    void JoinFirstLanGame() override;
    void OnLanGameNotFound() override;

protected:
    void Cancel() override { GoToNetworkGameScreen(); }
};

} // namespace Korvo3D
