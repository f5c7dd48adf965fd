#pragma once

// The network options of `korvo --headless` and the network match they play.

#include "app/HeadlessMatch.h"
#include "engine/core/MultiplayerAPI.h"
#include "network/LanDiscovery.h"
#include "network/LinkConditioner.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace Korvo3D {

struct NetplayCommandLine {
    // --host PORT: server; --join ADDRESS:PORT (or lan): client. None: no network match.
    std::optional<NetworkState> role;
    std::string address = "127.0.0.1";
    // 0 for a host: one the system picks, printed before the match.
    std::uint16_t port = 0;
    // --join lan: the first match heard on the local network.
    bool joinFirstFound = false;
    // The host announces its match on the local network (--net-announce) to this address.
    bool announce = false;
    std::string broadcastAddress = DefaultBroadcastAddress;
    // Where announcements go and are heard; 0 for a searcher: one the system picks, printed.
    std::uint16_t discoveryPort = DefaultDiscoveryPort;
    LinkFaults faults;
    // At most this many confirmed frames; 0: the match's frame cap.
    std::int64_t frames = 0;
    // The match's password: the host refuses a client that gives another.
    std::string password;
};

// The network options, for the program's command line.
struct NetplayOption {
    const char* name;
    const char* typeName;
    const char* description;
};
const std::vector<NetplayOption>& NetplayOptions();
// Empty when the value is understood; otherwise why not, naming the option.
std::string ParseNetplayOption(std::string_view name, std::string_view value, NetplayCommandLine& netplay);

// Plays one side of a network match in real time, printing the statistics and the final line
// (the same on both sides) to out. False on a failure, said on err.
bool RunNetplayMatch(NetplayCommandLine netplay, HeadlessMatchOptions match,
                     const std::filesystem::path& reportDirectory, std::ostream& out, std::ostream& err);

} // namespace Korvo3D
