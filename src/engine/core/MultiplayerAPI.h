#pragma once

#include "host/Component.h"
#include "util/Event.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace Korvo3D {

enum class NetworkState : int { Disconnected = 0, Client = 1, Server = 2 };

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
    Event<> OnMatchDestroyed;

    virtual int Connections() const = 0;
    virtual float SendRate() const = 0;
    virtual void SetSendRate(float seconds) = 0;
    // No identifier is an error (OnInitializationError); otherwise it is kept and
    // OnInitializationSuccessful is raised.
    virtual void Initialize(std::optional<std::string_view> uuid);
    virtual void DisconnectFromMatch() = 0;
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
