// The hub's network session: hosting and joining a match through the current service, starting
// the game once both devices are there, and leaving it, with the connection-lost screen when
// the other device goes.

#include "definitions/DebugOptions.h"
#include "definitions/GameGUI.h"
#include "definitions/GlobalInfo.h"
#include "definitions/NetworkOptions.h"
#include "engine/core/FluxCapacitor.h"
#include "engine/core/Korvo.h"
#include "engine/core/MultiplayerAPI.h"
#include "host/Log.h"

namespace Korvo3D {

using FPLibrary::Fix64;

namespace {

void ConnectionLog(const std::string& line) {
    if (Korvo::config->debugOptions->connectionLog) {
        Log::Information(line);
    }
}

// A battle's end is seen before the connection-lost screen comes up.
void StartConnectionLostScreenAfterBattle() {
    Korvo::StartConnectionLostScreenIfMainMenuNotLoaded(Korvo::config->gameGUI->screenFadeDuration);
}

// What every loss of the other device does: the frame loop forgets the match, and unless the
// program is closing the connection-lost screen follows (after a second when a battle is on).
void OnConnectionLost() {
    if (Korvo::fluxCapacitor) {
        Korvo::fluxCapacitor->Initialize(Korvo::currentFrame, -1);
    }
    if (Korvo::closing) {
        return;
    }
    Korvo::disconnecting = true;
    if (Korvo::currentScreen == nullptr) {
        Korvo::DelayLocalAction(Action::Of<&StartConnectionLostScreenAfterBattle>(), Fix64(1));
    } else {
        Korvo::StartConnectionLostScreen(Korvo::config->gameGUI->screenFadeDuration);
    }
}

template <class... Args> using Handler = Delegate<void(Args...)>;

template <class... Args> void Listen(Event<Args...>& event, Handler<Args...> handler, bool listen) {
    if (listen) {
        event.Replace(handler);
    } else {
        event.Remove(handler);
    }
}

// The hub's answers to the service's events, added or removed together.
void ListenToService(MultiplayerAPI& service, bool listen) {
    Listen(service.OnDisconnection, Handler<>::Of<&Korvo::OnDisconnectedFromServer>(), listen);
    Listen(service.OnJoined, Handler<>::Of<&Korvo::OnJoined>(), listen);
    Listen(service.OnJoinError, Handler<>::Of<&Korvo::OnJoinError>(), listen);
    Listen(service.OnPlayerConnectedToMatch, Handler<>::Of<&Korvo::OnPlayerConnectedToMatch>(), listen);
    Listen(service.OnPlayerDisconnectedFromMatch, Handler<>::Of<&Korvo::OnPlayerDisconnectedFromMatch>(), listen);
    Listen(service.OnMatchesDiscovered, Handler<std::span<const MatchInformation>>::Of<&Korvo::OnMatchesDiscovered>(),
           listen);
    Listen(service.OnMatchDiscoveryError, Handler<>::Of<&Korvo::OnMatchDiscoveryError>(), listen);
    Listen(service.OnMatchCreated, Handler<>::Of<&Korvo::OnMatchCreated>(), listen);
    Listen(service.OnMatchDestroyed, Handler<>::Of<&Korvo::OnMatchDestroyed>(), listen);
}

} // namespace

void Korvo::EnsureNetworkDisconnection() {
    MultiplayerAPI* service = multiplayerAPI();
    if (disconnecting || service == nullptr) {
        return;
    }
    if (service->IsServer()) {
        RemoveNetworkEventListeners();
        service->DestroyMatch();
    } else if (service->IsClient()) {
        RemoveNetworkEventListeners();
        service->DisconnectFromMatch();
    }
}

void Korvo::HostGame() {
    if (!isNetworkAddonInstalled) {
        return;
    }
    SetMultiplayerMode(MultiplayerMode::Lan);
    AddNetworkEventListeners();
    MatchCreationRequest request;
    request.port = config->networkOptions->port;
    request.maxPlayers = 1;
    request.publicMatch = false;
    multiplayerAPI()->CreateMatch(request);
}

void Korvo::JoinGame(const MatchInformation& match) {
    if (!isNetworkAddonInstalled) {
        return;
    }
    SetMultiplayerMode(MultiplayerMode::Lan);
    AddNetworkEventListeners();
    multiplayerAPI()->JoinMatch(match, {});
}

void Korvo::DisconnectFromGame() {
    MultiplayerAPI* service = multiplayerAPI();
    if (!isNetworkAddonInstalled || service == nullptr) {
        return;
    }
    if (service->IsServer()) {
        service->DestroyMatch();
    } else if (service->IsClient()) {
        service->DisconnectFromMatch();
    }
}

void Korvo::AddNetworkEventListeners() {
    if (MultiplayerAPI* service = multiplayerAPI()) {
        // Each replaced, so that hosting or joining twice never doubles a listener.
        ListenToService(*service, true);
    }
}

void Korvo::RemoveNetworkEventListeners() {
    if (MultiplayerAPI* service = multiplayerAPI()) {
        ListenToService(*service, false);
    }
}

void Korvo::StartNetworkGame(Fix64 fadeTime, int localPlayer, bool startImmediately) {
    disconnecting = false;
    // The service decides who plays the remote side; the local side reads this device.
    localPlayerController = localPlayer == 1 ? p1Controller : p2Controller;
    // Both devices count the frames of the match from the same start, whenever each got here.
    if (fluxCapacitor) {
        fluxCapacitor->Initialize(0, -1);
    }
    gameMode = GameMode::NetworkGame;
    SetCPU(1, false);
    SetCPU(2, false);
    if (startImmediately) {
        StartLoadingBattleScreen(fadeTime);
    } else {
        StartCharacterSelectionScreen(fadeTime);
    }
}

void Korvo::OnJoined() {
    ConnectionLog("Connected to server");
    StartNetworkGame(Fix64(1) / Fix64(2), 2, false);
}

void Korvo::OnPlayerConnectedToMatch() {
    ConnectionLog("Player connected");
    StartNetworkGame(Fix64(1) / Fix64(2), 1, false);
}

void Korvo::OnJoinError() {
    ConnectionLog("Could not connect to server");
    StartConnectionLostScreen(config->gameGUI->screenFadeDuration);
}

void Korvo::OnDisconnectedFromServer() {
    ConnectionLog("Disconnected from server");
    OnConnectionLost();
}

void Korvo::OnPlayerDisconnectedFromMatch() {
    ConnectionLog("Clean up after player");
    OnConnectionLost();
}

void Korvo::OnMatchesDiscovered(std::span<const MatchInformation> matches) {
    MultiplayerAPI* service = multiplayerAPI();
    service->OnMatchesDiscovered.Remove(Handler<std::span<const MatchInformation>>::Of<&Korvo::OnMatchesDiscovered>());
    service->OnMatchDiscoveryError.Remove(Handler<>::Of<&Korvo::OnMatchDiscoveryError>());
    AddNetworkEventListeners();
    if (matches.empty()) {
        StartConnectionLostScreen();
        return;
    }
    service->JoinMatch(matches.front(), {});
}

void Korvo::OnMatchDiscoveryError() {
    MultiplayerAPI* service = multiplayerAPI();
    service->OnMatchesDiscovered.Remove(Handler<std::span<const MatchInformation>>::Of<&Korvo::OnMatchesDiscovered>());
    service->OnMatchDiscoveryError.Remove(Handler<>::Of<&Korvo::OnMatchDiscoveryError>());
    StartConnectionLostScreen();
}

} // namespace Korvo3D
