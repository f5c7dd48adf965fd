#pragma once

#include "host/PacketTransport.h"

#include <deque>
#include <memory>
#include <mutex>

namespace Korvo3D {

// Two transports joined back to back in memory, each used from its own thread: what one sends,
// the other receives, in order and without loss (faults come from the session's conditioner).
class InMemoryLink {
public:
    InMemoryLink();
    ~InMemoryLink();
    PacketTransport& host();
    PacketTransport& client();
    // Cuts the link: both ends see their peer lost.
    void Close();

private:
    struct Queue {
        std::mutex mutex;
        std::deque<PacketTransport::Received> packets;
    };
    class End;
    Queue _queues[2];
    std::unique_ptr<End> _ends[2];
    std::mutex _stateMutex;
    bool _closed = false;
};

} // namespace Korvo3D
