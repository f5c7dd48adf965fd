/*
 * Joins a match, either at a typed address or by searching the LAN and trying the found matches
 * one after another. A search fills _foundServers through OnMatchesDiscovered, and TryConnect
 * takes one match at a time, called again by OnJoinError after a failure. _searchingService and
 * _joiningService remember which service holds this screen's handlers, so that the two stop
 * methods can remove them from that same service.
 */
#include "screens/JoinGameScreen.h"

#include "definitions/GlobalInfo.h"
#include "definitions/NetworkOptions.h"
#include "engine/core/Korvo.h"

namespace Korvo3D {

namespace {

using Discovered = Delegate<void(std::span<const MatchInformation>)>;
using Plain = Delegate<void()>;

} // namespace

// The handlers are bound to this object, so they must leave the service before it is destroyed.
JoinGameScreen::~JoinGameScreen() {
    StopSearchingLanGames();
    StopListeningToJoin();
}

void JoinGameScreen::OnShow() {
    StopSearchingLanGames();
    BindNetworkScreenOperations(*this, {{"GoToNetworkGameScreen", [this] { GoToNetworkGameScreen(); }},
                                        {"GoToConnectionLostScreen", [this] { GoToConnectionLostScreen(); }},
                                        {"JoinGame", [this] { JoinGame(NetworkScreenText(*this, addressField)); }},
                                        {"JoinFirstLanGame", [this] { JoinFirstLanGame(); }},
                                        {"RefreshGameList", [this] { RefreshGameList(); }}});
}

void JoinGameScreen::OnHide() {
    StopSearchingLanGames();
    StopListeningToJoin();
}

void JoinGameScreen::GoToNetworkGameScreen() {
    StopSearchingLanGames();
    Korvo::StartNetworkGameScreen();
}

void JoinGameScreen::GoToConnectionLostScreen() {
    StopSearchingLanGames();
    Korvo::StartConnectionLostScreen();
}

void JoinGameScreen::JoinGame(const std::string& address) {
    StopSearchingLanGames();
    // A typed address is joined at the game's port.
    Korvo::JoinGame(MatchInformation(address, Korvo::config->networkOptions->port));
}

void JoinGameScreen::JoinFirstLanGame() {
    // The mode is set before the service is fetched, so the search uses the one multiplayerAPI()
    // gives for LAN.
    Korvo::SetMultiplayerMode(Korvo::MultiplayerMode::Lan);
    MultiplayerAPI* service = Korvo::multiplayerAPI();
    if (service == nullptr) {
        return;
    }
    StopSearchingLanGames();
    _searchingService = service;
    service->OnMatchesDiscovered.Replace(Discovered::Of<&JoinGameScreen::OnMatchesDiscovered>(this));
    service->OnMatchDiscoveryError.Replace(Plain::Of<&JoinGameScreen::OnMatchDiscoveryError>(this));
    service->StartSearchingMatches(0, 20, {});
}

// Can be called repeatedly: without a running search it still empties the found list and clears
// _connecting, which also ends any further attempts from an older list.
void JoinGameScreen::StopSearchingLanGames() {
    if (_searchingService != nullptr) {
        _searchingService->OnMatchesDiscovered.Remove(Discovered::Of<&JoinGameScreen::OnMatchesDiscovered>(this));
        _searchingService->OnMatchDiscoveryError.Remove(Plain::Of<&JoinGameScreen::OnMatchDiscoveryError>(this));
        _searchingService->StopSearchingMatches();
        _searchingService = nullptr;
    }
    _foundServers.clear();
    _connecting = false;
}

void JoinGameScreen::StopListeningToJoin() {
    if (_joiningService != nullptr) {
        _joiningService->OnJoined.Remove(Plain::Of<&JoinGameScreen::OnJoined>(this));
        _joiningService->OnJoinError.Remove(Plain::Of<&JoinGameScreen::OnJoinError>(this));
        _joiningService = nullptr;
    }
}

void JoinGameScreen::OnMatchesDiscovered(std::span<const MatchInformation> matches) {
    // The list goes with the search: keep what was heard first.
    std::vector<MatchInformation> found(matches.begin(), matches.end());
    // Clears _foundServers, so the copied list can only be stored after this call. An empty result
    // goes to the connection lost screen, while a list used up by failed joins ends in
    // OnLanGameNotFound.
    StopSearchingLanGames();
    if (found.empty()) {
        GoToConnectionLostScreen();
        return;
    }
    _foundServers = std::move(found);
    TryConnect();
}

void JoinGameScreen::OnMatchDiscoveryError() {
    StopSearchingLanGames();
    GoToConnectionLostScreen();
}

// With matches A and B, A is removed from the list and joined; if that fails and the service is
// Disconnected, the next call takes B, and after B fails the empty list leads to
// OnLanGameNotFound. _connecting keeps a second attempt from starting while one is pending.
void JoinGameScreen::TryConnect() {
    MultiplayerAPI* service = Korvo::multiplayerAPI();
    if (service == nullptr || service->GetConnectionState() != NetworkState::Disconnected || _connecting) {
        return;
    }
    if (_foundServers.empty()) {
        OnLanGameNotFound();
        return;
    }
    const MatchInformation match = _foundServers.front();
    _foundServers.erase(_foundServers.begin());
    _connecting = true;
    // Drops the handlers of an earlier attempt, so that they are not added twice. They are in
    // place before JoinGame starts, ready for its answer.
    StopListeningToJoin();
    _joiningService = service;
    service->OnJoined.Add(Plain::Of<&JoinGameScreen::OnJoined>(this));
    service->OnJoinError.Add(Plain::Of<&JoinGameScreen::OnJoinError>(this));
    Korvo::JoinGame(match);
}

void JoinGameScreen::OnJoined() {
    // The hub's own answer starts the game.
    StopListeningToJoin();
}

void JoinGameScreen::OnJoinError() {
    StopListeningToJoin();
    // Has to be cleared first, or TryConnect would return without trying the next match.
    _connecting = false;
    TryConnect();
}

void JoinGameScreen::OnLanGameNotFound() {
    GoToConnectionLostScreen();
}

void DefaultJoinGameScreen::JoinFirstLanGame() {
    JoinGameScreen::JoinFirstLanGame();
    SetNetworkScreenText(*this, connectionStatus, "Searching LAN Games...");
}

void DefaultJoinGameScreen::OnLanGameNotFound() {
    SetNetworkScreenText(*this, connectionStatus, "LAN Game not found");
}

} // namespace Korvo3D
