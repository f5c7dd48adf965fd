/*
 * Turns the text of the network options into a NetplayCommandLine and plays one side of a network
 * match from it. ParseNetplayOption handles one option at a time: it picks the field by the
 * option's name, checks the value with the small parsers above it, and answers with an empty
 * string or a message. RunNetplayMatch then goes through fixed stages: find a host if asked to,
 * open the connection, wait for the peer, create the match, step it in real time and print the
 * result. The waits and the match measure time in milliseconds on the steady clock.
 */
#include "Netplay.h"

#include "app/NetworkMatch.h"
#include "network/NetworkFluxCapacitor.h"

#include <charconv>
#include <chrono>
#include <thread>

namespace Korvo3D {

namespace {

// A whole number within [low, high]; none otherwise.
std::optional<std::int64_t> Number(std::string_view text, std::int64_t low, std::int64_t high) {
    std::int64_t value = 0;
    // from_chars stops at the first character that is no digit, so `end` must be the end of the
    // text: "12x" reads 12 but is refused. Empty text and a leading space or plus are refused
    // through `error`.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < low || value > high) {
        return std::nullopt;
    }
    return value;
}

// A port from `low` (0: any the system picks) to 65535.
std::string ParsePort(std::string_view name, std::string_view text, std::uint16_t& port, std::int64_t low = 1) {
    // Callers that leave `low` at 1 refuse port 0, since a peer cannot connect to it; --host and
    // --net-discovery-port pass 0 to let the system pick.
    const auto value = Number(text, low, 65535);
    if (!value) {
        return std::string(name) + ": '" + std::string(text) + "' is not a port (" + std::to_string(low) + " to 65535)";
    }
    port = static_cast<std::uint16_t>(*value);
    return {};
}

// Four numbers from 0 to 255 between dots.
bool IsDottedAddress(std::string_view text) {
    for (int part = 0; part < 4; ++part) {
        const std::size_t dot = part < 3 ? text.find('.') : text.size();
        if (dot == std::string_view::npos || !Number(text.substr(0, dot), 0, 255) || dot > 3) {
            return false;
        }
        // The fourth part has no dot after it, so dot + 1 would be one past the text's end; the
        // minimum keeps remove_prefix within its precondition.
        text.remove_prefix(std::min(text.size(), dot + 1));
    }
    return text.empty();
}

std::string ParseJoin(std::string_view text, NetplayCommandLine& netplay) {
    if (text == "lan") {
        netplay.role = NetworkState::Client;
        netplay.joinFirstFound = true;
        return {};
    }
    // Splitting at the last colon lets the address itself contain colons. The address must not be
    // empty, but its form is not checked here.
    const std::size_t colon = text.rfind(':');
    if (colon == std::string_view::npos || colon == 0) {
        return "--join: '" + std::string(text) + "' is not ADDRESS:PORT";
    }
    // Address and role are stored before the port is checked, so after an error `netplay` is
    // already partly changed.
    netplay.address = std::string(text.substr(0, colon));
    netplay.role = NetworkState::Client;
    return ParsePort("--join", text.substr(colon + 1), netplay.port);
}

// Leaves `into` untouched when the text is refused.
std::string ParseAmount(std::string_view name, std::string_view text, std::int64_t high, std::int64_t& into) {
    const auto value = Number(text, 0, high);
    if (!value) {
        return std::string(name) + ": '" + std::string(text) + "' is not a whole number from 0 to " +
               std::to_string(high);
    }
    into = *value;
    return {};
}

// Goes through a 64-bit local because the fault percentages are int fields. Unlike ParseAmount it
// writes `into` on an error too, setting it to 0.
std::string ParsePercent(std::string_view name, std::string_view text, int& into) {
    std::int64_t value = 0;
    std::string error = ParseAmount(name, text, 100, value);
    into = static_cast<int>(value);
    return error;
}

} // namespace

// Built on the first call and shared after that, so the reference stays valid. A name here that
// takes a value needs its branch in ParseNetplayOption, or it is answered as an unknown argument;
// --net-announce takes no value and has no branch there.
const std::vector<NetplayOption>& NetplayOptions() {
    static const std::vector<NetplayOption> options = {
        {"--host", "PORT", "host a network match on this port (0: any free one, printed): the server, player 1"},
        {"--join", "ADDRESS:PORT",
         "join the network match hosted there (lan: the first one heard on the local network): the client, player 2"},
        {"--net-announce", "", "the host announces its match on the local network every second (see --net-broadcast)"},
        {"--net-broadcast", "ADDRESS",
         "where the host's announcements go (default 255.255.255.255: the whole local network; 127.0.0.1: this "
         "machine only)"},
        {"--net-discovery-port", "PORT",
         "the port announcements go to and are heard on (default 1338; 0 for --join lan: any free one, printed)"},
        {"--net-delay", "MS", "the link conditioner: milliseconds added to every packet (0 to 10000)"},
        {"--net-jitter", "MS", "the link conditioner: up to this many milliseconds more, at random (0 to 10000)"},
        {"--net-loss", "PERCENT", "the link conditioner: packets lost"},
        {"--net-duplicate", "PERCENT", "the link conditioner: packets sent twice"},
        {"--net-reorder", "PERCENT", "the link conditioner: packets overtaken by the next"},
        {"--net-frames", "N",
         "an undecided network match stops once frame N is confirmed on both sides (a multiple of 30; default: the "
         "frame cap)"},
        {"--net-password", "TEXT", "the match's password; the host refuses a client that gives another"},
    };
    return options;
}

std::string ParseNetplayOption(std::string_view name, std::string_view value, NetplayCommandLine& netplay) {
    if (name == "--host") {
        netplay.role = NetworkState::Server;
        return ParsePort(name, value, netplay.port, 0);
    }
    if (name == "--net-broadcast") {
        if (!IsDottedAddress(value)) {
            return "--net-broadcast: '" + std::string(value) + "' is not an address like 192.168.1.255";
        }
        netplay.broadcastAddress = std::string(value);
        return {};
    }
    if (name == "--net-discovery-port") {
        return ParsePort(name, value, netplay.discoveryPort, 0);
    }
    if (name == "--join") {
        return ParseJoin(value, netplay);
    }
    if (name == "--net-delay") {
        return ParseAmount(name, value, 10000, netplay.faults.delayMs);
    }
    if (name == "--net-jitter") {
        return ParseAmount(name, value, 10000, netplay.faults.jitterMs);
    }
    if (name == "--net-loss") {
        return ParsePercent(name, value, netplay.faults.lossPercent);
    }
    if (name == "--net-duplicate") {
        return ParsePercent(name, value, netplay.faults.duplicatePercent);
    }
    if (name == "--net-reorder") {
        return ParsePercent(name, value, netplay.faults.reorderPercent);
    }
    if (name == "--net-password") {
        netplay.password = std::string(value);
        return {};
    }
    if (name == "--net-frames") {
        // The amount is stored before the multiple of 30 is checked: 90 is accepted, while 45 is
        // refused although `frames` already holds it. An explicit 0 is refused as well; the frame
        // cap is chosen by leaving the option out.
        std::string error = ParseAmount(name, value, HeadlessMatchOptions::MaxFrameCap, netplay.frames);
        if (error.empty() && (netplay.frames < 30 || netplay.frames % 30 != 0)) {
            error = "--net-frames: " + std::string(value) + " is not a positive multiple of 30";
        }
        return error;
    }
    return "unknown argument '" + std::string(name) + "'";
}

namespace {

// The steady clock keeps a change of the system's time from shortening or stretching the timeouts.
std::int64_t SinceMs(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
}

// The first match heard on the local network, or why none.
std::string FindMatch(NetplayCommandLine& netplay, std::ostream& out) {
    auto opened = LanMatchSearch::Open(netplay.discoveryPort);
    if (!opened.search) {
        return opened.error;
    }
    LanMatchSearch& search = *opened.search;
    // The port is read back from the search because the option may have been 0. endl flushes, so
    // the line is visible during the wait that follows.
    out << "searching the local network on port " << search.port() << std::endl;
    const auto started = std::chrono::steady_clock::now();
    // The list is tested before the time, so a match heard in the last poll still counts. Sleeping
    // 10 ms between polls keeps the wait from using a whole processor core.
    while (search.searcher().matches().empty()) {
        if (SinceMs(started) > 30000) {
            return "no match heard on the local network within 30 s (" + std::to_string(search.searcher().malformed()) +
                   " malformed announcements)";
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        search.Poll(SinceMs(started));
    }
    // With several matches heard, the first in the list is taken. The caller then joins through
    // these two fields as if they had come from the command line.
    netplay.address = search.searcher().matches().front().address;
    netplay.port = search.searcher().matches().front().port;
    out << "found a match at " << netplay.address << ":" << netplay.port << std::endl;
    return {};
}

} // namespace

// Needs `netplay.role` to be set, since it is dereferenced when the match options are filled.
// `netplay` is a copy, so a found address and port do not reach the caller.
bool RunNetplayMatch(NetplayCommandLine netplay, HeadlessMatchOptions match,
                     const std::filesystem::path& reportDirectory, std::ostream& out, std::ostream& err) {
    const bool host = netplay.role == NetworkState::Server;
    if (!host && netplay.joinFirstFound) {
        if (std::string error = FindMatch(netplay, out); !error.empty()) {
            err << "korvo: " << error << '\n';
            return false;
        }
    }
    std::optional<NetworkMatchSetup::Announcing> announce;
    if (netplay.announce) {
        announce = NetworkMatchSetup::Announcing{netplay.broadcastAddress, netplay.discoveryPort};
    }
    // A match announced beyond this machine is listened for on every interface.
    const bool wide = netplay.announce && !netplay.broadcastAddress.starts_with("127.");
    // Without an announcement beyond this machine the host listens on `netplay.address`, by
    // default the loopback address, which other machines cannot reach.
    auto opened = host ? NetworkMatchSetup::Host(wide ? "0.0.0.0" : netplay.address, netplay.port, announce)
                       : NetworkMatchSetup::Join(netplay.address, netplay.port);
    if (!opened.setup) {
        err << "korvo: " << opened.error << '\n';
        return false;
    }
    NetworkMatchSetup& setup = *opened.setup;
    if (host) {
        // Prints the port really opened, which differs from `netplay.port` when that was 0.
        out << "hosting on " << netplay.address << ":" << setup.port() << std::endl;
    }
    const auto started = std::chrono::steady_clock::now();
    // One clock with one zero serves the wait for the peer, NetworkMatch::Create and each Step, so
    // their times can be compared.
    auto clock = [started] { return SinceMs(started); };
    // Both sides wait here, and Poll is what moves the connection forward; without it the loop
    // would run into its 60 s limit.
    while (!setup.peerArrived()) {
        if (clock() > 60000) {
            err << "korvo: no peer came within 60 s\n";
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        setup.Poll(clock());
    }
    NetworkMatchOptions options;
    // `match` is moved from here and must not be read afterwards.
    options.match = std::move(match);
    options.role = *netplay.role;
    options.faults = netplay.faults;
    options.frames = netplay.frames;
    options.password = netplay.password;
    options.reportDirectory = reportDirectory;
    options.connectTimeoutMs = 30000;
    auto made = NetworkMatch::Create(std::move(options), setup.transport(), clock);
    if (!made.match) {
        for (const std::string& error : made.errors) {
            err << "korvo: " << error << '\n';
        }
        return false;
    }
    // `game` refers into `made`, and the match was given the transport of `setup`, so both stay in
    // scope until the function returns.
    NetworkMatch& game = *made.match;
    // One step each 1/60 s of real time.
    const auto step = std::chrono::microseconds(1000000 / 60);
    // Deadlines advance by a fixed step instead of being counted from the end of each Step. After
    // a Step of 40 ms the next deadlines have already passed, so sleep_until returns at once until
    // the match has caught up, and delays do not add up.
    auto next = std::chrono::steady_clock::now();
    // Taken after the connection stage so that the statistics cover playing time alone: a peer
    // arriving after 12 s does not add those 12 s.
    const std::int64_t begun = clock();
    while (game.Step(clock())) {
        next += step;
        std::this_thread::sleep_until(next);
    }
    setup.Close();
    for (const std::string& line : game.Statistics(clock() - begun).Lines()) {
        out << line << '\n';
    }
    out << game.FinalLine() << '\n';
    // A match that ends without a final digest counts as a failure, even though its statistics and
    // final line are printed.
    return game.finalDigest().has_value();
}

} // namespace Korvo3D
