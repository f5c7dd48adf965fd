/*
 * Checks the LAN announcement format and the exchange between announcers and a searcher. An
 * announcement is serialized to a 12-byte prefix followed by the port as text, and parsing must
 * give back an equal value or refuse the bytes. The socket test polls two announcers and one
 * searcher with a simulated clock over real loopback sockets, until each expected kind of datagram
 * has been counted.
 */
#include "network/LanDiscovery.h"

#include "host/enet/EnetDatagramSocket.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace Korvo3D {
namespace {

using Bytes = std::vector<std::uint8_t>;

TEST(LanDiscoveryTest, AnnouncementsComeBackEqualAndMalformedOnesAreRefused) {
    const LanAnnouncement announcement{GameDiscoveryIdentity(), 1337};
    const Bytes good = Serialize(announcement);
    // The port as text, in 16-bit code units.
    EXPECT_EQ(Bytes(good.begin() + 12, good.end()), (Bytes{'1', 0, '3', 0, '3', 0, '7', 0}));
    EXPECT_EQ(ParseAnnouncement(good), announcement);

    // Keeps the valid 12-byte prefix and replaces only the port text, so a refusal is due to the
    // digits.
    auto withPort = [&](std::string_view digits) {
        Bytes bytes(good.begin(), good.begin() + 12);
        for (const char c : digits) {
            bytes.push_back(static_cast<std::uint8_t>(c));
            bytes.push_back(0);
        }
        return bytes;
    };
    Bytes wide = good;
    // Byte 13 is the high half of the first code unit: '1' turns from 0x0031 into 0x0131. Reading
    // low bytes alone would still give 1337.
    wide[13] = 1;
    struct Case {
        const char* name;
        Bytes bytes;
    };
    // The port must lie in 1 to 65535. The six digits are refused for their length, since 000080
    // would otherwise be the valid port 80.
    const Case cases[] = {
        {"empty", {}},
        {"no port", withPort("")},
        {"half a code unit", Bytes(good.begin(), good.end() - 1)},
        {"a letter", withPort("13a7")},
        {"a code unit beyond one byte", wide},
        {"port 0", withPort("0")},
        {"port 65536", withPort("65536")},
        {"six digits", withPort("000080")},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(ParseAnnouncement(c.bytes)) << c.name;
    }
}

// The key and version are never negative, also for a text whose 32-bit hash is the smallest
// 32-bit number, which has no absolute value.
TEST(LanDiscoveryTest, KeysAreNeverNegative) {
    EXPECT_EQ(DiscoveryHash("qqk42v"), 0); // hashes to 0x80000000
    EXPECT_GE(GameDiscoveryIdentity().key, 0);
    EXPECT_GE(GameDiscoveryIdentity().version, 0);
}

// Real sockets on loopback: the announcer is pointed at the searcher's own port.
TEST(LanDiscoveryTest, ASearcherHearsEachMatchOnceAndCountsWhatItCannotRead) {
    auto listening = EnetDatagramSocket::Open("127.0.0.1", 0, false);
    ASSERT_TRUE(listening.socket) << listening.error;
    auto sending = EnetDatagramSocket::Open("127.0.0.1", 0, true);
    ASSERT_TRUE(sending.socket) << sending.error;
    const std::uint16_t port = listening.socket->port();
    ASSERT_NE(port, 0);

    LanSearcher searcher(*listening.socket);
    std::vector<FoundMatch> found;
    searcher.onMatchFound = [&](const FoundMatch& match) { found.push_back(match); };
    // 4242 is the port being announced, while port is where the datagrams are sent.
    LanAnnouncer announcer(*sending.socket, "127.0.0.1", port, 4242, GameDiscoveryIdentity(), 10);
    DiscoveryIdentity otherVersion = GameDiscoveryIdentity();
    // Flipping the lowest bit always gives a different version and cannot change its sign.
    otherVersion.version ^= 1;
    LanAnnouncer older(*sending.socket, "127.0.0.1", port, 4343, otherVersion, 10);
    const Bytes noise = {'h', 'e', 'l', 'l', 'o'};
    ASSERT_TRUE(sending.socket->SendTo("127.0.0.1", port, noise));

    // The clock advances 5 ms a turn, at most 400 turns, and the real sleep gives the sockets time
    // to deliver.
    for (std::int64_t now = 0; now < 2000 && (announcer.sent() < 3 || searcher.otherGames() == 0 ||
                                              searcher.malformed() == 0 || found.empty());
         now += 5) {
        announcer.Poll(now);
        older.Poll(now);
        searcher.Poll(now);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // Picks up what arrived during the last sleep, so a repeated announcement could still show up
    // as a second match before the count is checked.
    searcher.Poll(2000);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].address, "127.0.0.1");
    EXPECT_EQ(found[0].port, 4242);
    EXPECT_EQ(searcher.matches().size(), 1u);
    EXPECT_GE(announcer.sent(), 3);
    EXPECT_EQ(searcher.malformed(), 1);
    EXPECT_GE(searcher.otherGames(), 1);
}

} // namespace
} // namespace Korvo3D
