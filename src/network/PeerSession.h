#pragma once

#include "engine/core/MultiplayerAPI.h"
#include "host/PacketTransport.h"
#include "network/LinkConditioner.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Korvo3D {

enum class DisconnectReason : std::uint8_t {
    None,
    TimedOut,        // nothing heard from the peer for too long
    PeerLeft,        // the transport lost the peer
    Mismatch,        // the peer plays another content pack or other options
    Desynchronized,  // the two states parted
    RollbackRefused, // a rollback was needed and not allowed
    Left,            // this side left
};
std::string_view DisconnectReasonName(DisconnectReason reason);

// What both sides must share to play one match; exchanged in the hello.
struct SessionIdentity {
    std::uint64_t pack = 0;
    std::uint64_t options = 0;
    friend bool operator==(const SessionIdentity&, const SessionIdentity&) = default;
};

// The session with one peer over a packet transport: the game's messages go unreliable, the
// hello and the pings reliable. Outgoing packets pass the link conditioner first. Its clock is
// the caller's: Poll(nowMs) once per step delivers what has arrived (OnMessageReceived for game
// messages), answers and measures pings, and notices a silent or lost peer.
class PeerSession final : public MultiplayerAPI {
public:
    static constexpr std::int64_t PingIntervalMs = 200;
    static constexpr std::int64_t DefaultTimeoutMs = 5000;

    PeerSession(PacketTransport& transport, NetworkState role, SessionIdentity identity, LinkFaults faults = {},
                std::uint64_t seed = 1);

    void Poll(std::int64_t nowMs);

    int Connections() const override { return _connected ? 1 : 0; }
    float SendRate() const override { return _sendRate; }
    void SetSendRate(float seconds) override { _sendRate = seconds; }
    void DisconnectFromMatch() override { Disconnect(DisconnectReason::Left); }
    void DestroyMatch() override { Disconnect(DisconnectReason::Left); }
    NetworkState GetConnectionState() const override { return _connected ? _role : NetworkState::Disconnected; }
    // The smoothed round trip of our own pings, from the first sample on; 0 before it.
    int GetLastPing() const override { return static_cast<int>(_roundTripMs); }
    bool SendNetworkMessage(Bytes bytes) override;
    // A game message that must arrive (the state digests): on the reliable channel.
    bool SendReliableMessage(Bytes bytes);

    // Ends the session for the reason (the first reason given stays).
    void Disconnect(DisconnectReason reason);
    DisconnectReason disconnectReason() const { return _reason; }
    // The hello of the peer arrived and agreed.
    bool connected() const { return _connected; }
    // Every packet queued so far has left (the conditioner holds none back).
    bool flushed() const { return _pending.empty(); }
    std::int64_t timeoutMs = DefaultTimeoutMs;

    struct Traffic {
        std::int64_t messagesSent = 0;
        std::int64_t bytesSent = 0;
        std::int64_t messagesReceived = 0;
        std::int64_t bytesReceived = 0;
        std::int64_t malformedPackets = 0;
    };
    const Traffic& traffic() const { return _traffic; }

private:
    enum class Kind : std::uint8_t { Game = 0, Hello = 1, Ping = 2, Pong = 3, Bye = 4 };
    struct Pending {
        std::int64_t dueMs;
        std::uint64_t order;
        bool reliable;
        std::vector<std::uint8_t> bytes;
    };

    bool SendGame(Bytes bytes, bool reliable);
    void Queue(Kind kind, std::span<const std::uint8_t> payload, bool reliable);
    void Flush();
    void Receive(const PacketTransport::Received& packet);

    PacketTransport& _transport;
    NetworkState _role;
    SessionIdentity _identity;
    LinkConditioner _conditioner;
    std::vector<Pending> _pending;
    std::uint64_t _order = 0;
    std::vector<PacketTransport::Received> _received;
    std::int64_t _nowMs = 0;
    std::int64_t _lastHeardMs = 0;
    std::int64_t _nextPingMs = 0;
    std::int64_t _roundTripMs = 0;
    bool _measured = false;
    bool _helloSent = false;
    bool _connected = false;
    bool _ended = false;
    DisconnectReason _reason = DisconnectReason::None;
    float _sendRate = 0;
    Traffic _traffic;
};

} // namespace Korvo3D
