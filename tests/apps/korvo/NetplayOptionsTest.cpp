/*
 * Checks how command-line arguments become netplay settings, calling ParseKorvoCommandLine
 * directly. Each call takes a list of arguments and a directory and gives back a result with
 * options or an error text. The first test reads the netplay part of the options for hosting,
 * joining and finding a game on the local network; the second runs a table of bad arguments and
 * expects no options and a telling error. The tests share no state, so a case can be added to
 * either alone.
 */
#include "CommandLine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Korvo3D {
namespace {

TEST(NetplayOptions, HostAndJoinWithTheLinkFaults) {
    const std::vector<std::string_view> host = {
        "--headless", "--host",       "7000", "--net-delay",     "50",  "--net-jitter",
        "5",          "--net-loss",   "5",    "--net-duplicate", "2",   "--net-reorder",
        "100",        "--net-frames", "600",  "--net-password",  "ring"};
    const auto parsed = ParseKorvoCommandLine(host, "/data");
    // Stops the test when parsing failed, because the next line reads through options, which would
    // then be empty.
    ASSERT_TRUE(parsed.options) << parsed.error;
    const NetplayCommandLine& netplay = parsed.options->netplay;
    EXPECT_EQ(netplay.role, NetworkState::Server);
    EXPECT_EQ(netplay.port, 7000);
    EXPECT_EQ(netplay.faults.delayMs, 50);
    EXPECT_EQ(netplay.faults.jitterMs, 5);
    EXPECT_EQ(netplay.faults.lossPercent, 5);
    EXPECT_EQ(netplay.faults.duplicatePercent, 2);
    EXPECT_EQ(netplay.faults.reorderPercent, 100);
    // 600 is 20 times 30, so it meets the rule that the refusal test breaks with 45.
    EXPECT_EQ(netplay.frames, 600);
    EXPECT_EQ(netplay.password, "ring");

    const std::vector<std::string_view> join = {"--headless", "--join", "127.0.0.1:7000"};
    const auto joined = ParseKorvoCommandLine(join, "/data");
    ASSERT_TRUE(joined.options) << joined.error;
    EXPECT_EQ(joined.options->netplay.role, NetworkState::Client);
    // The text is split at the colon: the address keeps what stands before it, the port what
    // follows.
    EXPECT_EQ(joined.options->netplay.address, "127.0.0.1");
    EXPECT_EQ(joined.options->netplay.port, 7000);

    // A host on any free port, announced on this machine only; a client that joins what it hears.
    const std::vector<std::string_view> lanHost = {
        "--headless", "--host", "0", "--net-announce", "--net-broadcast", "127.0.0.1", "--net-discovery-port", "4100"};
    const auto announced = ParseKorvoCommandLine(lanHost, "/data");
    ASSERT_TRUE(announced.options) << announced.error;
    // Zero lies inside the accepted range and comes through as given; parsing does not pick a
    // port.
    EXPECT_EQ(announced.options->netplay.port, 0);
    EXPECT_TRUE(announced.options->netplay.announce);
    EXPECT_EQ(announced.options->netplay.broadcastAddress, "127.0.0.1");
    EXPECT_EQ(announced.options->netplay.discoveryPort, 4100);
    const std::vector<std::string_view> lanJoin = {"--headless", "--join", "lan"};
    const auto searching = ParseKorvoCommandLine(lanJoin, "/data");
    ASSERT_TRUE(searching.options) << searching.error;
    EXPECT_TRUE(searching.options->netplay.joinFirstFound);
    EXPECT_EQ(searching.options->netplay.discoveryPort, DefaultDiscoveryPort);
    EXPECT_FALSE(searching.options->netplay.announce);
}

TEST(NetplayOptions, RefusesWhatItCannotUse) {
    struct Case {
        std::vector<std::string_view> arguments;
        const char* error;
    };
    // Several values sit just outside a limit: -1 and 65536 around the ports, 101 above the
    // percentages. 45 is positive but leaves 15 when divided by 30.
    const std::vector<Case> cases = {
        {{"--headless", "--host", "-1"}, "--host: '-1' is not a port (0 to 65535)"},
        {{"--headless", "--host", "65536"}, "--host: '65536' is not a port"},
        {{"--headless", "--join", "127.0.0.1"}, "--join: '127.0.0.1' is not ADDRESS:PORT"},
        {{"--headless", "--join", ":80"}, "--join: ':80' is not ADDRESS:PORT"},
        {{"--headless", "--join", "127.0.0.1:x"}, "--join: 'x' is not a port"},
        {{"--headless", "--net-loss", "101"}, "--net-loss: '101' is not a whole number from 0 to 100"},
        {{"--headless", "--net-delay", "-1"}, "--net-delay: '-1' is not a whole number"},
        {{"--headless", "--net-frames", "45"}, "--net-frames: 45 is not a positive multiple of 30"},
        {{"--host", "7000"}, "--host needs --headless"},
        {{"--headless", "--net-broadcast", "127.0.0"}, "--net-broadcast: '127.0.0' is not an address"},
        {{"--headless", "--net-broadcast", "1.2.3.256"}, "--net-broadcast: '1.2.3.256' is not an address"},
        {{"--headless", "--net-broadcast", "1.2.3.4.5"}, "--net-broadcast: '1.2.3.4.5' is not an address"},
        {{"--headless", "--net-discovery-port", "70000"}, "--net-discovery-port: '70000' is not a port"},
    };
    for (const Case& c : cases) {
        const auto parsed = ParseKorvoCommandLine(c.arguments, "/data");
        EXPECT_FALSE(parsed.options) << c.error;
        // Looks for the phrase anywhere in the error, so a case may give just the part that
        // matters. Both texts are printed, since the loop goes on after a failure.
        EXPECT_NE(parsed.error.find(c.error), std::string::npos) << parsed.error << " / " << c.error;
    }
}

} // namespace
} // namespace Korvo3D
