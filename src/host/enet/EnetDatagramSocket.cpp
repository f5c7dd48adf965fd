/*
 * Opens a UDP socket through ENet's plain socket calls, with no ENet host or peers involved. Open
 * does all the setup and hands out an object only once its socket is bound, so SendTo and Poll use
 * the state without checking it. Datagrams reach the caller when it calls Poll, which empties the
 * socket's queue in one go.
 */
#include "host/enet/EnetDatagramSocket.h"

#include "host/enet/EnetStartUp.h"

#include <enet/enet.h>

#include <array>

namespace Korvo3D {

namespace {

// The largest datagram read; longer ones arrive cut and are refused by their reader.
constexpr std::size_t MaxDatagramBytes = 1500;

} // namespace

struct EnetDatagramSocket::State {
    ENetSocket socket = ENET_SOCKET_NULL;
};

EnetDatagramSocket::~EnetDatagramSocket() {
    // Open's failing returns end here too: the socket is still null when it could not be made, and
    // set when only the binding failed.
    if (_state && _state->socket != ENET_SOCKET_NULL) {
        enet_socket_destroy(_state->socket);
    }
}

EnetDatagramSocket::Opened EnetDatagramSocket::Open(const std::string& address, std::uint16_t port, bool broadcast) {
    if (!StartEnet()) {
        return {nullptr, "the network could not be set up (ENet)"};
    }
    ENetAddress bind{};
    if (enet_address_set_host_ip(&bind, address.c_str()) != 0) {
        return {nullptr, "'" + address + "' is not an address"};
    }
    bind.port = port;
    std::unique_ptr<EnetDatagramSocket> made(new EnetDatagramSocket());
    made->_state = std::make_unique<State>();
    ENetSocket socket = enet_socket_create(ENET_SOCKET_TYPE_DATAGRAM);
    if (socket == ENET_SOCKET_NULL) {
        return {nullptr, "cannot make a socket"};
    }
    // Stored before binding, so that the failing returns below close it through the destructor.
    made->_state->socket = socket;
    // Poll reads until nothing is left; on a blocking socket that last read would hang.
    enet_socket_set_option(socket, ENET_SOCKOPT_NONBLOCK, 1);
    // Has to come before the bind, which is where the system checks whether the port may be
    // shared.
    enet_socket_set_option(socket, ENET_SOCKOPT_REUSEADDR, 1);
    if (broadcast) {
        enet_socket_set_option(socket, ENET_SOCKOPT_BROADCAST, 1);
    }
    if (enet_socket_bind(socket, &bind) != 0) {
        return {nullptr, "cannot bind " + address + ":" + std::to_string(port) + " (in use?)"};
    }
    ENetAddress bound{};
    if (enet_socket_get_address(socket, &bound) != 0) {
        return {nullptr, "cannot read the port bound"};
    }
    // Read back from the socket because a port of 0 lets the system choose the number.
    made->_port = bound.port;
    return {std::move(made), {}};
}

bool EnetDatagramSocket::SendTo(const std::string& address, std::uint16_t port, std::span<const std::uint8_t> bytes) {
    ENetAddress to{};
    if (enet_address_set_host_ip(&to, address.c_str()) != 0) {
        return false;
    }
    to.port = port;
    ENetBuffer buffer;
    // ENetBuffer has no const form; sending only reads the bytes.
    buffer.data = const_cast<std::uint8_t*>(bytes.data());
    buffer.dataLength = bytes.size();
    return enet_socket_send(_state->socket, &to, &buffer, 1) == static_cast<int>(bytes.size());
}

void EnetDatagramSocket::Poll(std::vector<Datagram>& received) {
    std::array<std::uint8_t, MaxDatagramBytes> data;
    for (;;) {
        ENetAddress from{};
        ENetBuffer buffer;
        buffer.data = data.data();
        buffer.dataLength = data.size();
        const int length = enet_socket_receive(_state->socket, &from, &buffer, 1);
        // ENet gives 0 when nothing is waiting and a negative number on an error. Either ends this
        // poll, and what was read before stays in the list.
        if (length <= 0) {
            return;
        }
        char text[64] = {};
        if (enet_address_get_host_ip(&from, text, sizeof text) != 0) {
            continue;
        }
        received.push_back({text, from.port, {data.begin(), data.begin() + length}});
    }
}

} // namespace Korvo3D
