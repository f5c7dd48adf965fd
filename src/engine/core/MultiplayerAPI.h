#pragma once

#include "host/Component.h"
#include "util/Event.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Korvo3D {

enum class NetworkState : int { Disconnected = 0, Client = 1, Server = 2 };

// Where a match is reached: one address and port.
struct ConnectionInformation {
    std::string publicAddress;
    std::string privateAddress;
    int port = 0;
};

// A match to join: found on the local network or typed as an address.
struct MatchInformation {
    std::vector<ConnectionInformation> connections;
    std::string matchName;
    int currentPlayers = 0;
    int maxPlayers = 2;
    bool isPublic = true;

    MatchInformation() = default;
    MatchInformation(std::string address, int port) : connections{{address, address, port}} {}
};

// What a hosted match is made with.
struct MatchCreationRequest {
    std::string matchName;
    int maxPlayers = 2;
    std::string password;
    int port = 0;
    bool publicMatch = true;
};

// A session service: finds, creates, joins and leaves two-player matches and carries the
// game's byte messages. So far only what the hub and the frame loop use. The hub holds its
// services through this interface; the networked services themselves live in network/.
class MultiplayerAPI : public Component {
public:
    using Bytes = std::span<const std::uint8_t>;

    Event<> OnInitializationError;
    Event<> OnInitializationSuccessful;
    Event<Bytes> OnMessageReceived;
    Event<> OnDisconnection;
    Event<> OnJoined;
    Event<> OnJoinError;
    Event<std::span<const MatchInformation>> OnMatchesDiscovered;
    Event<> OnMatchDiscoveryError;
    Event<> OnMatchCreated;
    Event<> OnMatchCreationError;
    Event<> OnMatchDestroyed;
    Event<> OnPlayerConnectedToMatch;
    Event<> OnPlayerDisconnectedFromMatch;

    virtual int Connections() const = 0;
    virtual float SendRate() const = 0;
    virtual void SetSendRate(float seconds) = 0;
    // No identifier is an error (OnInitializationError); otherwise it is kept and
    // OnInitializationSuccessful is raised.
    virtual void Initialize(std::optional<std::string_view> uuid);
    virtual void DisconnectFromMatch() = 0;
    // The match operations a service offers; one that finds and makes no matches answers each
    // with its failure event.
    virtual void JoinMatch(const MatchInformation& /*match*/, const std::string& /*password*/) { OnJoinError.Raise(); }
    virtual void CreateMatch(const MatchCreationRequest& /*request*/) { OnMatchCreationError.Raise(); }
    virtual void StartSearchingMatches(int /*startPage*/, int /*pageSize*/, const std::string& /*filter*/) {
        OnMatchDiscoveryError.Raise();
    }
    virtual void StopSearchingMatches() {}
    virtual void DestroyMatch() = 0;
    virtual NetworkState GetConnectionState() const = 0;
    virtual int GetLastPing() const = 0;
    virtual bool SendNetworkMessage(Bytes bytes) = 0;

    bool IsClient() const { return GetConnectionState() == NetworkState::Client; }
    bool IsServer() const { return GetConnectionState() == NetworkState::Server; }
    bool IsConnected() const { return GetConnectionState() != NetworkState::Disconnected; }
    const std::string& uuid() const { return _uuid; }

protected:
    std::string _uuid;
};

} // namespace Korvo3D
