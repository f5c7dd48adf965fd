/*
 * Takes a two-player match on the local network from hosting, joining or searching through to play
 * and back to idle. The public calls open the sockets and set the stage, and Poll then does the
 * waiting, so it must be called regularly for anything to progress. Once a peer arrives, a scene
 * object is made to carry its session and the remote player's controller; once that session is
 * connected, the network frame loop replaces the current one. Whether the match fails, is left or
 * loses its peer, it returns to idle through EndMatch, which raises no event itself: its callers
 * do so afterwards.
 */
#include "app/LanSession.h"

#include "app/NetworkMatch.h"
#include "definitions/GlobalInfo.h"
#include "definitions/InputOptions.h"
#include "definitions/NetworkOptions.h"
#include "engine/core/FluxCapacitor.h"
#include "engine/core/Korvo.h"
#include "host/Log.h"
#include "host/Scene.h"
#include "input/DummyInputController.h"
#include "network/LanDiscovery.h"
#include "network/NetworkFluxCapacitor.h"
#include "util/Fnv1a.h"

#include <chrono>

namespace Korvo3D {

namespace {

// The options both devices must agree on to play one match.
std::uint64_t AgreedOptions(const GlobalInfo& config) {
    const NetworkOptions& network = *config.networkOptions;
    // The separators keep neighbouring values apart: a message size of 1 with a buffer of 23 and a
    // size of 12 with a buffer of 3 would otherwise both read "123".
    return Fnv1a::Hash(std::to_string(config.inputOptions->forceDigitalInput) + "|" +
                       std::to_string(static_cast<int>(network.networkMessageSize)) + "|" +
                       std::to_string(network.maxBufferSize) + "|" + std::to_string(Korvo::fps));
}

std::int64_t Milliseconds(float seconds) {
    // Truncates rather than rounds: 1.5 gives 1500, but 0.7, which a float holds as slightly less,
    // gives 699.
    return static_cast<std::int64_t>(static_cast<double>(seconds) * 1000.0);
}

} // namespace

LanSessionService::LanSessionService(LanSessionSettings settings) : _settings(std::move(settings)) {
    // The default clock is steady, so changes to the system time cannot stretch or cut short the
    // timeouts. A clock given in the settings must count milliseconds too.
    if (!_settings.clockMs) {
        _settings.clockMs = [] {
            return std::chrono::duration_cast<std::chrono::milliseconds>(
                       std::chrono::steady_clock::now().time_since_epoch())
                .count();
        };
    }
}

LanSessionService::~LanSessionService() = default;

std::int64_t LanSessionService::Now() const {
    return _settings.clockMs();
}

int LanSessionService::Connections() const {
    return _stage == Stage::Playing && _peer != nullptr ? _peer->Connections() : 0;
}

NetworkState LanSessionService::GetConnectionState() const {
    // A hosted match is a server from the start; a client only once it has joined.
    if (_role == NetworkState::Server) {
        return NetworkState::Server;
    }
    // A client still connecting reads as disconnected even if its peer already reports a
    // connection, because the controllers and frame loop are put in place only by Connected.
    return _stage == Stage::Playing && _peer != nullptr && _peer->connected() ? _role : NetworkState::Disconnected;
}

int LanSessionService::GetLastPing() const {
    return _peer != nullptr ? _peer->GetLastPing() : 0;
}

bool LanSessionService::SendNetworkMessage(Bytes bytes) {
    return GetConnectionState() != NetworkState::Disconnected && _peer->SendNetworkMessage(bytes);
}

std::uint16_t LanSessionService::hostPort() const {
    // A joining client has a set-up as well, so the role is checked: only a host gets a port other
    // than 0.
    return _setup && _role == NetworkState::Server ? _setup->port() : 0;
}

std::uint16_t LanSessionService::searchPort() const {
    return _search ? _search->port() : 0;
}

void LanSessionService::CreateMatch(const MatchCreationRequest& request) {
    if (_stage != Stage::Idle) {
        OnMatchCreationError.Raise();
        return;
    }
    StopSearchingMatches();
    // A discovery port of 0 or more in the settings overrides the configured one; a negative one
    // leaves the choice to the configuration. Searching follows the same rule.
    const NetworkOptions& network = *Korvo::config->networkOptions;
    // The hosted match is announced, so that a device searching the local network finds it.
    const NetworkMatchSetup::Announcing announce{
        _settings.broadcastAddress,
        static_cast<std::uint16_t>(_settings.discoveryPort >= 0 ? _settings.discoveryPort : network.lanDiscoveryPort)};
    auto opened = NetworkMatchSetup::Host("0.0.0.0", static_cast<std::uint16_t>(request.port), announce);
    if (!opened.setup) {
        Log::Error("Cannot host a match at port " + std::to_string(request.port) + ": " + opened.error);
        OnMatchCreationError.Raise();
        return;
    }
    _setup = std::move(opened.setup);
    _role = NetworkState::Server;
    _stage = Stage::Hosting;
    _lastReason = DisconnectReason::None;
    OnMatchCreated.Raise();
}

// Only the first connection listed is tried, and the second argument is ignored. Success here just
// means the attempt has begun: OnJoined or a later OnJoinError comes from Poll.
void LanSessionService::JoinMatch(const MatchInformation& match, const std::string&) {
    if (_stage != Stage::Idle || match.connections.empty()) {
        OnJoinError.Raise();
        return;
    }
    const ConnectionInformation& connection = match.connections.front();
    auto opened = NetworkMatchSetup::Join(connection.publicAddress, static_cast<std::uint16_t>(connection.port));
    if (!opened.setup) {
        Log::Error("Cannot join " + connection.publicAddress + ":" + std::to_string(connection.port) + ": " +
                   opened.error);
        OnJoinError.Raise();
        return;
    }
    _setup = std::move(opened.setup);
    _role = NetworkState::Client;
    _stage = Stage::Joining;
    _startedMs = Now();
    _lastReason = DisconnectReason::None;
}

void LanSessionService::StartSearchingMatches(int, int, const std::string&) {
    // A search already running keeps its open socket; calling again only restarts its clocks.
    if (!_search) {
        const int port =
            _settings.discoveryPort >= 0 ? _settings.discoveryPort : Korvo::config->networkOptions->lanDiscoveryPort;
        auto opened = LanMatchSearch::Open(static_cast<std::uint16_t>(port));
        if (!opened.search) {
            Log::Error(opened.error);
            OnMatchDiscoveryError.Raise();
            return;
        }
        _search = std::move(opened.search);
    }
    _heard.clear();
    _searchStartMs = _lastSearchPollMs = Now();
}

void LanSessionService::StopSearchingMatches() {
    _search.reset();
    _heard.clear();
}

void LanSessionService::Poll() {
    const std::int64_t now = Now();
    if (_search) {
        _search->Poll(now);
        const NetworkOptions& network = *Korvo::config->networkOptions;
        const std::int64_t timeout = Milliseconds(network.lanDiscoverySearchTimeout);
        const std::int64_t interval = Milliseconds(network.lanDiscoverySearchInterval);
        // A timeout of zero or less searches without limit.
        const bool timedOut = timeout > 0 && now > _searchStartMs + timeout;
        // Results are looked at once per interval, not at every poll: with an interval of 500 ms
        // and a search begun at 10000, first at 10501. Timing out forces one last look, so matches
        // heard since the previous one still count before an error is raised.
        if (timedOut || now > _lastSearchPollMs + interval) {
            _lastSearchPollMs = now;
            std::vector<MatchInformation> found;
            for (const FoundMatch& match : _search->searcher().matches()) {
                // A match is joined at the game's port, whatever port it announced.
                found.emplace_back(match.address, network.port);
            }
            if (!found.empty()) {
                // Stopping comes before the event, so a new search started by a handler is not
                // torn down here.
                StopSearchingMatches();
                OnMatchesDiscovered.Raise(found);
            } else if (timedOut) {
                StopSearchingMatches();
                OnMatchDiscoveryError.Raise();
            }
        }
    }
    // The stage is read after the search events, so a match that a handler has just joined is
    // polled in this same call.
    switch (_stage) {
    case Stage::Idle:
        return;
    case Stage::Hosting:
    case Stage::Joining:
        _setup->Poll(now);
        if (_setup->peerArrived()) {
            StartPeer();
        } else if (_stage == Stage::Joining && now - _startedMs > _settings.joinTimeoutMs) {
            EndMatch();
            OnJoinError.Raise();
        }
        return;
    case Stage::Connecting:
        _setup->Poll(now);
        _peer->Poll(now);
        if (_peer->connected() && _peer->flushed()) {
            Connected();
        } else if (_peer->disconnectReason() != DisconnectReason::None || now - _startedMs > _settings.joinTimeoutMs) {
            // Role and reason are read first because EndMatch resets the role and drops the peer.
            // After a plain timeout the reason is still None.
            const bool host = _role == NetworkState::Server;
            _lastReason = _peer->disconnectReason();
            EndMatch();
            // A host whose visitor was refused goes on waiting for another.
            if (!host) {
                OnJoinError.Raise();
            }
        }
        return;
    case Stage::Playing:
        _setup->Poll(now);
        _peer->Poll(now);
        // The disconnection callback only sets a flag, so the peer is not destroyed while its own
        // Poll may still be running.
        if (_peerLost) {
            PeerLost();
        }
        return;
    }
}

void LanSessionService::StartPeer() {
    GlobalInfo& config = *Korvo::config;
    // Both components sit on this one object, so destroying it in EndMatch removes the session and
    // the controller together.
    SceneObject& match = Scene::Current()->Create("Network Match", &sceneObject());
    const SessionIdentity identity{_settings.packIdentity, AgreedOptions(config)};
    _peer = &match.AddComponent<PeerSession>(_setup->transport(), _role, identity);
    _peer->OnDisconnection.Add(Delegate<void()>::Of<&LanSessionService::OnPeerDisconnection>(this));
    // The frame loop listens to this service: the peer's game messages are raised here.
    _peer->OnMessageReceived.Add(Delegate<void(Bytes)>::Of<&LanSessionService::OnPeerMessage>(this));
    _remote = &match.AddComponent<DummyInputController>();
    _peerLost = false;
    _stage = Stage::Connecting;
    // Connecting gets a full time limit of its own: with a limit of 5000 ms, a client may take
    // nearly 10000 ms in all before it fails.
    _startedMs = Now();
}

void LanSessionService::Connected() {
    GlobalInfo& config = *Korvo::config;
    // The host plays player 1 and the client player 2, so the remote side is 2 on the host and 1
    // on the client.
    const int remote = _role == NetworkState::Server ? 2 : 1;
    _remote->Initialize(remote == 1 ? config.player1_Inputs : config.player2_Inputs);
    _remote->SetPlayer(remote);
    Korvo::remotePlayerController = _remote;
    Korvo::localPlayerController = remote == 1 ? Korvo::p2Controller : Korvo::p1Controller;
    config.networkOptions->allowRollBacks = true;
    // Connected from here on: the frame loop finds the remote side as it starts.
    _stage = Stage::Playing;
    Korvo::fluxCapacitor = std::make_unique<NetworkFluxCapacitor>(*_peer, 0, config.networkOptions->maxBufferSize);
    if (_role == NetworkState::Server) {
        OnPlayerConnectedToMatch.Raise();
    } else {
        OnJoined.Raise();
    }
}

void LanSessionService::OnPeerMessage(Bytes bytes) {
    OnMessageReceived.Raise(bytes);
}

void LanSessionService::OnPeerDisconnection() {
    _peerLost = true;
}

void LanSessionService::PeerLost() {
    const bool host = _role == NetworkState::Server;
    _lastReason = _peer->disconnectReason();
    EndMatch();
    if (host) {
        OnPlayerDisconnectedFromMatch.Raise();
    } else {
        OnDisconnection.Raise();
    }
}

void LanSessionService::Leave() {
    if (_stage == Stage::Idle) {
        return;
    }
    if (_peer != nullptr) {
        // Unsubscribed first, so that disconnecting on purpose is not also noted as a lost peer.
        _peer->OnDisconnection.Remove(Delegate<void()>::Of<&LanSessionService::OnPeerDisconnection>(this));
        _peer->Disconnect(DisconnectReason::Left);
        _lastReason = DisconnectReason::Left;
    }
    EndMatch();
    OnDisconnection.Raise();
}

void LanSessionService::EndMatch() {
    // Only a match in play has installed the network frame loop. Its replacement carries on from
    // the current frame.
    if (_stage == Stage::Playing && Korvo::config != nullptr) {
        // The network frame loop reads the peer's session, which goes with the match.
        Korvo::fluxCapacitor =
            std::make_unique<FluxCapacitor>(Korvo::currentFrame, Korvo::config->networkOptions->maxBufferSize);
    }
    if (_peer != nullptr) {
        _peer->OnDisconnection.Remove(Delegate<void()>::Of<&LanSessionService::OnPeerDisconnection>(this));
        _peer->OnMessageReceived.Remove(Delegate<void(Bytes)>::Of<&LanSessionService::OnPeerMessage>(this));
        Scene::Current()->Destroy(&_peer->sceneObject());
    }
    // A controller that something else has installed since is left in place.
    if (Korvo::remotePlayerController == _remote) {
        Korvo::remotePlayerController = nullptr;
    }
    if (_setup) {
        _setup->Close();
    }
    _setup.reset();
    _peer = nullptr;
    _remote = nullptr;
    _peerLost = false;
    _stage = Stage::Idle;
    _role = NetworkState::Disconnected;
}

} // namespace Korvo3D
