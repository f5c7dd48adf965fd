#pragma once

#include "host/PacketTransport.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Korvo3D {

// A packet transport over ENet (UDP) with one peer: the host listens and takes the first client
// (a second is refused), the client connects to it. Unreliable packets go unsequenced on
// channel 0, reliable ones on channel 1.
class EnetTransport final : public PacketTransport {
public:
    struct Opened {
        std::unique_ptr<EnetTransport> transport;
        std::string error;
    };
    // Listens on the address ("127.0.0.1") and port; port 0: one the system picks (port()).
    static Opened Host(const std::string& address, std::uint16_t port);
    static Opened Join(const std::string& address, std::uint16_t port);
    ~EnetTransport() override;

    bool Send(std::span<const std::uint8_t> bytes, bool reliable) override;
    void Poll(std::vector<Received>& received) override;
    bool HasPeer() const override;
    bool PeerLost() const override { return _lost; }
    // Sends what is queued and says goodbye to the peer.
    void Close();
    int refusedPeers() const { return _refused; }
    // The local port: the one listened on, for a host.
    std::uint16_t port() const;

private:
    struct State;
    EnetTransport();
    std::unique_ptr<State> _state;
    bool _lost = false;
    int _refused = 0;
};

} // namespace Korvo3D
