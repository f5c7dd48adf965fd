/*
 * Checks the session handshake, the round-trip measurement and the ENet transport's limit of one
 * peer. The first two tests join a server and a client session through an in-memory link and poll
 * both with a simulated clock, so no real time passes. The transport test uses real loopback
 * sockets and has to poll repeatedly with short sleeps until an event shows up.
 */
#include "network/PeerSession.h"

#include "host/enet/EnetTransport.h"
#include "network/InMemoryLink.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace Korvo3D {
namespace {

// Both sessions polled from one thread with one clock, until both have settled.
void Settle(PeerSession& a, PeerSession& b) {
    // Runs the full simulated second, 100 polls for each side, whether or not the sessions settle
    // earlier.
    for (std::int64_t now = 0; now < 1000; now += 10) {
        a.Poll(now);
        b.Poll(now);
    }
}

TEST(PeerSessionTest, APeerWithAnotherPackOrOtherOptionsIsRefused) {
    // Each identity differs from the host's {1, 10} in one field only, so either difference is
    // enough for a refusal.
    for (const SessionIdentity other : {SessionIdentity{2, 10}, SessionIdentity{1, 11}}) {
        InMemoryLink link;
        PeerSession host(link.host(), NetworkState::Server, {1, 10});
        PeerSession client(link.client(), NetworkState::Client, other);
        Settle(host, client);
        EXPECT_FALSE(host.connected());
        EXPECT_FALSE(client.connected());
        EXPECT_EQ(host.disconnectReason(), DisconnectReason::Mismatch);
        EXPECT_FALSE(client.SendNetworkMessage(std::vector<std::uint8_t>{0}));
    }
}

TEST(PeerSessionTest, RoundTripFromOwnPingsSeededByTheFirstSample) {
    InMemoryLink link;
    LinkFaults faults;
    faults.delayMs = 40;
    PeerSession host(link.host(), NetworkState::Server, {1, 1}, faults);
    PeerSession client(link.client(), NetworkState::Client, {1, 1}, faults);
    Settle(host, client);
    ASSERT_TRUE(host.connected());
    // 40 ms each way, measured on 10 ms polls.
    EXPECT_GE(host.GetLastPing(), 80);
    // Each direction can wait up to one more 10 ms poll, so 80 grows to at most 100.
    EXPECT_LE(host.GetLastPing(), 100);
    EXPECT_EQ(host.Connections(), 1);
    EXPECT_TRUE(host.IsServer());
    EXPECT_TRUE(client.IsClient());
}

TEST(PeerSessionTest, EnetHostTakesOnePeerOnLoopback) {
    // A port the system picks: two runs at once never meet.
    auto host = EnetTransport::Host("127.0.0.1", 0);
    ASSERT_TRUE(host.transport) << host.error;
    const std::uint16_t port = host.transport->port();
    ASSERT_NE(port, 0);
    auto first = EnetTransport::Join("127.0.0.1", port);
    ASSERT_TRUE(first.transport) << first.error;
    std::vector<PacketTransport::Received> received;
    std::vector<PacketTransport::Received> ignored;
    // Gives up after 400 turns of 5 ms, about two seconds, without reporting it; the assertions
    // after a call check whether the condition was met. The host is polled in each turn, but a
    // client makes progress only if it is passed in.
    auto pollUntil = [&](auto done, auto&... clients) {
        for (int i = 0; i < 400 && !done(); ++i) {
            host.transport->Poll(received);
            (clients.transport->Poll(ignored), ...);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    };
    pollUntil([&] { return first.transport->HasPeer() && host.transport->HasPeer(); }, first);
    ASSERT_TRUE(first.transport->HasPeer());
    const std::uint8_t hello[] = {1, 2, 3};
    ASSERT_TRUE(first.transport->Send(hello, true));
    pollUntil([&] { return !received.empty(); }, first);

    // Joining succeeds locally even though the host is full; the refusal appears only once both
    // sides are polled.
    auto second = EnetTransport::Join("127.0.0.1", port);
    ASSERT_TRUE(second.transport) << second.error;
    pollUntil([&] { return host.transport->refusedPeers() > 0; }, first, second);
    // The vector has collected messages since the first poll, so a size of 1 also shows that
    // nothing from the second client got through.
    ASSERT_EQ(received.size(), 1u);
    EXPECT_TRUE(received[0].reliable);
    EXPECT_EQ(received[0].bytes, (std::vector<std::uint8_t>{1, 2, 3}));
    EXPECT_EQ(host.transport->refusedPeers(), 1);
}

} // namespace
} // namespace Korvo3D
