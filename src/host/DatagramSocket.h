#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace Korvo3D {

// A socket for single datagrams to and from any address: what the local-network discovery
// announces matches on and hears them with. A backend provides it.
class DatagramSocket {
public:
    struct Datagram {
        std::string address; // the sender's, dotted ("192.168.1.20")
        std::uint16_t port = 0;
        std::vector<std::uint8_t> bytes;
    };

    virtual ~DatagramSocket() = default;
    // False when the datagram could not be sent.
    virtual bool SendTo(const std::string& address, std::uint16_t port, std::span<const std::uint8_t> bytes) = 0;
    // Moves every datagram that has arrived since the last call to the end of received.
    virtual void Poll(std::vector<Datagram>& received) = 0;
    // The local port bound (the one the system picked, when asked for 0).
    virtual std::uint16_t port() const = 0;
};

} // namespace Korvo3D
