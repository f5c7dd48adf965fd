#pragma once

#include "host/DatagramSocket.h"

#include <memory>
#include <string>

namespace Korvo3D {

// A datagram socket over ENet's portable sockets, never blocking. Several may listen on one
// port (the discovery port of two programs on one machine).
class EnetDatagramSocket final : public DatagramSocket {
public:
    struct Opened {
        std::unique_ptr<EnetDatagramSocket> socket;
        std::string error;
    };
    // Bound to the address ("0.0.0.0": every interface) and port (0: one the system picks);
    // with broadcast, it may send to a broadcast address.
    static Opened Open(const std::string& address, std::uint16_t port, bool broadcast);
    ~EnetDatagramSocket() override;

    bool SendTo(const std::string& address, std::uint16_t port, std::span<const std::uint8_t> bytes) override;
    void Poll(std::vector<Datagram>& received) override;
    std::uint16_t port() const override { return _port; }

private:
    EnetDatagramSocket() = default;
    struct State;
    std::unique_ptr<State> _state;
    std::uint16_t _port = 0;
};

} // namespace Korvo3D
