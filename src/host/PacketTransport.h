#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace Korvo3D {

// A connection to one peer that carries whole packets: reliable ones in order, unreliable ones
// perhaps lost, duplicated or out of order. What the session services of network play run on;
// a backend (or a test's in-memory pipe) provides it.
class PacketTransport {
public:
    struct Received {
        bool reliable = false;
        std::vector<std::uint8_t> bytes;
    };

    virtual ~PacketTransport() = default;
    // False when there is no peer or the packet could not be queued.
    virtual bool Send(std::span<const std::uint8_t> bytes, bool reliable) = 0;
    // Moves every packet that has arrived since the last call to the end of received.
    virtual void Poll(std::vector<Received>& received) = 0;
    // A peer is connected (the handshake of the transport itself is done).
    virtual bool HasPeer() const = 0;
    // The peer left or was lost as the transport sees it.
    virtual bool PeerLost() const = 0;
};

} // namespace Korvo3D
