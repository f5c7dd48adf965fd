/*
 * Carries packets between two programs over ENet, for one peer at a time. Host and Join each
 * create an ENet host, but a client holds its peer from Join on, while a server learns its peer
 * from a connect event. Poll drives the connection: it completes the connecting, collects packets
 * and notices a loss, so Send fails until a Poll has seen the peer connect. Close ends the
 * connection but keeps the host, which the destructor frees.
 */
#include "host/enet/EnetTransport.h"

#include "host/enet/EnetStartUp.h"

#include <enet/enet.h>

#include <mutex>
#include <string>

namespace Korvo3D {

namespace {

// Poll tells reliable packets from unreliable ones by channel number alone, so both ends must use
// the same numbers.
constexpr enet_uint8 GameChannel = 0;
constexpr enet_uint8 ControlChannel = 1;
constexpr std::size_t Channels = 2;

} // namespace

// Threads that call this first at the same time wait for the one initialisation. A failure is
// remembered: later calls return false without trying again.
bool StartEnet() {
    static std::once_flag once;
    static bool ok = false;
    std::call_once(once, [] { ok = enet_initialize() == 0; });
    return ok;
}

struct EnetTransport::State {
    ENetHost* host = nullptr;
    // Set before the connection stands on a client, and null on a server until a client connects;
    // connected tells whether it can be used.
    ENetPeer* peer = nullptr;
    bool connected = false;
    bool server = false;
};

EnetTransport::EnetTransport() : _state(std::make_unique<State>()) {}

EnetTransport::~EnetTransport() {
    // Saying goodbye needs the host, so this comes before the host is destroyed.
    Close();
    if (_state->host != nullptr) {
        enet_host_destroy(_state->host);
    }
}

namespace {

// ENet set up and the address resolved; why not otherwise.
std::string EnetAddress(const std::string& address, std::uint16_t port, ENetAddress& into) {
    if (!StartEnet()) {
        return "the network could not be set up (ENet)";
    }
    into = ENetAddress{};
    // Looks up host names as well as numeric addresses, so it can wait on a name server.
    if (enet_address_set_host(&into, address.c_str()) != 0) {
        return "'" + address + "' is not an address";
    }
    into.port = port;
    return {};
}

} // namespace

EnetTransport::Opened EnetTransport::Host(const std::string& address, std::uint16_t port) {
    ENetAddress bind;
    if (std::string error = EnetAddress(address, port, bind); !error.empty()) {
        return {nullptr, error};
    }
    // std::make_unique cannot reach the private constructor.
    std::unique_ptr<EnetTransport> made(new EnetTransport());
    // Room for a second client only to refuse it properly.
    made->_state->host = enet_host_create(&bind, 2, Channels, 0, 0);
    if (made->_state->host == nullptr) {
        return {nullptr, "cannot listen on " + address + ":" + std::to_string(port) + " (in use?)"};
    }
    made->_state->server = true;
    return {std::move(made), {}};
}

EnetTransport::Opened EnetTransport::Join(const std::string& address, std::uint16_t port) {
    ENetAddress remote;
    if (std::string error = EnetAddress(address, port, remote); !error.empty()) {
        return {nullptr, error};
    }
    std::unique_ptr<EnetTransport> made(new EnetTransport());
    made->_state->host = enet_host_create(nullptr, 1, Channels, 0, 0);
    // This only starts the handshake. Join succeeds even when nobody listens at the address; the
    // outcome shows up later in Poll.
    made->_state->peer =
        made->_state->host != nullptr ? enet_host_connect(made->_state->host, &remote, Channels, 0) : nullptr;
    if (made->_state->peer == nullptr) {
        return {nullptr, "cannot connect to " + address + ":" + std::to_string(port)};
    }
    return {std::move(made), {}};
}

bool EnetTransport::Send(std::span<const std::uint8_t> bytes, bool reliable) {
    if (!_state->connected || _state->peer == nullptr) {
        return false;
    }
    ENetPacket* packet = enet_packet_create(bytes.data(), bytes.size(),
                                            reliable ? ENET_PACKET_FLAG_RELIABLE : ENET_PACKET_FLAG_UNSEQUENCED);
    if (packet == nullptr) {
        return false;
    }
    // Once queued, the packet belongs to ENet, which frees it; after a failure it is still ours to
    // destroy.
    if (enet_peer_send(_state->peer, reliable ? ControlChannel : GameChannel, packet) != 0) {
        enet_packet_destroy(packet);
        return false;
    }
    // Sends at once instead of leaving the packet queued until the next Poll.
    enet_host_flush(_state->host);
    return true;
}

void EnetTransport::Poll(std::vector<Received>& received) {
    if (_state->host == nullptr) {
        return;
    }
    ENetEvent event;
    // A timeout of 0 handles what is already there and never waits.
    while (enet_host_service(_state->host, &event, 0) > 0) {
        switch (event.type) {
        case ENET_EVENT_TYPE_CONNECT:
            // A server whose peer was lost has a null peer again, so it accepts the next client
            // instead of refusing it.
            if (_state->server && _state->peer != nullptr && event.peer != _state->peer) {
                // One peer per match.
                ++_refused;
                enet_peer_disconnect_now(event.peer, 0);
                break;
            }
            _state->peer = event.peer;
            _state->connected = true;
            break;
        case ENET_EVENT_TYPE_RECEIVE:
            if (event.peer == _state->peer) {
                received.push_back({event.channelID == ControlChannel,
                                    {event.packet->data, event.packet->data + event.packet->dataLength}});
            }
            // The packet came into our hands with the event, so it is destroyed even when its
            // sender is not the peer, and only after its bytes have been used.
            enet_packet_destroy(event.packet);
            break;
        case ENET_EVENT_TYPE_DISCONNECT:
            // A client whose attempt to connect fails also comes here, since its peer is set from
            // Join on. PeerLost can then be true without HasPeer ever having been.
            if (event.peer == _state->peer) {
                _state->connected = false;
                _state->peer = nullptr;
                _lost = true;
            }
            break;
        case ENET_EVENT_TYPE_NONE:
            break;
        }
    }
}

std::uint16_t EnetTransport::port() const {
    ENetAddress bound{};
    if (_state->host == nullptr || enet_socket_get_address(_state->host->socket, &bound) != 0) {
        return 0;
    }
    return bound.port;
}

bool EnetTransport::HasPeer() const {
    return _state->connected;
}

void EnetTransport::Close() {
    if (_state->host == nullptr || _state->peer == nullptr || !_state->connected) {
        return;
    }
    enet_host_flush(_state->host);
    // Unlike an immediate disconnect, this lets the packets already queued go out first.
    enet_peer_disconnect_later(_state->peer, 0);
    ENetEvent event;
    // A short wait for the goodbye to be acknowledged; the peer's loss is noticed either way.
    for (int i = 0; i < 50 && enet_host_service(_state->host, &event, 10) >= 0; ++i) {
        if (event.type == ENET_EVENT_TYPE_RECEIVE) {
            enet_packet_destroy(event.packet);
        } else if (event.type == ENET_EVENT_TYPE_DISCONNECT) {
            break;
        }
    }
    // Makes a second Close, such as the destructor's after an explicit one, return at once, and
    // makes Send refuse.
    _state->connected = false;
    _state->peer = nullptr;
}

} // namespace Korvo3D
