#pragma once

#include "host/PacketTransport.h"

#include <vector>

namespace Korvo3D {

// A transport in front of another that can take in what arrives before anyone reads it (while
// a match is still being set up) and hands it on first to the next Poll, so nothing that came
// early is lost.
class HeldTransport final : public PacketTransport {
public:
    explicit HeldTransport(PacketTransport& inner) : _inner(inner) {}

    // Takes in what has arrived (which also lets the transport notice its peer).
    void Hold() { _inner.Poll(_held); }

    bool Send(std::span<const std::uint8_t> bytes, bool reliable) override { return _inner.Send(bytes, reliable); }
    void Poll(std::vector<Received>& received) override {
        for (Received& packet : _held) {
            received.push_back(std::move(packet));
        }
        _held.clear();
        _inner.Poll(received);
    }
    bool HasPeer() const override { return _inner.HasPeer(); }
    bool PeerLost() const override { return _inner.PeerLost(); }

private:
    PacketTransport& _inner;
    std::vector<Received> _held;
};

} // namespace Korvo3D
