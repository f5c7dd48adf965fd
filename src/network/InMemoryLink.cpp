/*
 * Joins two transports through a pair of queues, crossed so that what one end sends is what the
 * other polls. Each queue has its own mutex and the closed flag another, so both threads can work
 * at once. The ends refer back into the link and must not be used after it is destroyed.
 */
#include "network/InMemoryLink.h"

namespace Korvo3D {

class InMemoryLink::End final : public PacketTransport {
public:
    End(InMemoryLink& link, Queue& in, Queue& out) : _link(link), _in(in), _out(out) {}

    bool Send(std::span<const std::uint8_t> bytes, bool reliable) override {
        if (PeerLost()) {
            return false;
        }
        // PeerLost has already released the state mutex, so the two locks are not held together.
        std::lock_guard lock(_out.mutex);
        _out.packets.push_back({reliable, {bytes.begin(), bytes.end()}});
        return true;
    }
    void Poll(std::vector<Received>& received) override {
        std::lock_guard lock(_in.mutex);
        for (Received& packet : _in.packets) {
            received.push_back(std::move(packet));
        }
        // Poll does not look at the closed flag, so packets queued before Close can still be
        // collected.
        _in.packets.clear();
    }
    bool HasPeer() const override { return !PeerLost(); }
    bool PeerLost() const override {
        std::lock_guard lock(_link._stateMutex);
        return _link._closed;
    }

private:
    InMemoryLink& _link;
    Queue& _in;
    Queue& _out;
};

InMemoryLink::InMemoryLink() {
    _ends[0] = std::make_unique<End>(*this, _queues[0], _queues[1]);
    _ends[1] = std::make_unique<End>(*this, _queues[1], _queues[0]);
}

InMemoryLink::~InMemoryLink() = default;

PacketTransport& InMemoryLink::host() {
    return *_ends[0];
}

PacketTransport& InMemoryLink::client() {
    return *_ends[1];
}

void InMemoryLink::Close() {
    std::lock_guard lock(_stateMutex);
    _closed = true;
}

} // namespace Korvo3D
