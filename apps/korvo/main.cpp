// The game program. Until the window exists, `korvo --headless` plays a match between two
// computer opponents and prints what happens; without it the program prints its version, a
// self-check of the fixed-point lookup tables and where the player's settings are kept.

#include "engine/history/FluxGameReplay.h"
#include "engine/history/FluxSyncTest.h"
#include "fixedmath/Fix64.h"
#include "fixedmath/Fix64Tables.h"
#include "host/DataDirectory.h"
#include "host/headless/HeadlessMatch.h"
#include "host/headless/MatchEventLog.h"
#include "host/sqlite/SqlitePreferences.h"

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

namespace {

namespace fs = std::filesystem;
using Korvo3D::HeadlessMatch;
using Korvo3D::HeadlessMatchOptions;

constexpr const char* kUsage =
    "usage: korvo [--data-dir DIR]\n"
    "       korvo --headless [--content DIR] [--p1-character ID] [--p2-character ID] [--stage ID]\n"
    "                        [--seed N] [--rounds N] [--round-time SECONDS] [--opponents random|scripted]\n"
    "                        [--max-frames N] [--json] [--record FILE] [--replay FILE] [--sync-test N]\n";

struct Options {
    fs::path dataDir;
    bool headless = false;
    bool json = false;
    std::optional<fs::path> content;
    fs::path record;
    fs::path replay;
    HeadlessMatchOptions match;
};

template <class T> bool ParseNumber(std::string_view text, T& value, T minimum) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size() && value >= minimum;
}

bool ParseSeconds(std::string_view text, FPLibrary::Fix64& seconds) {
    int whole = 0;
    if (!ParseNumber(text, whole, 1) || whole > 3600) {
        return false;
    }
    seconds = FPLibrary::Fix64(whole);
    return true;
}

// Reads the value of an option that takes one; false when it is missing or malformed.
bool ParseOption(std::string_view name, std::string_view value, Options& options) {
    HeadlessMatchOptions& match = options.match;
    if (name == "--data-dir") {
        options.dataDir = value;
    } else if (name == "--content") {
        options.content = fs::path(value);
    } else if (name == "--p1-character") {
        match.player1Character = value;
    } else if (name == "--p2-character") {
        match.player2Character = value;
    } else if (name == "--stage") {
        match.stage = value;
    } else if (name == "--seed") {
        return ParseNumber(value, match.seed, std::numeric_limits<std::int32_t>::min());
    } else if (name == "--rounds") {
        return ParseNumber(value, match.rounds, 1) && match.rounds <= 99;
    } else if (name == "--round-time") {
        return ParseSeconds(value, match.roundTimer);
    } else if (name == "--max-frames") {
        return ParseNumber(value, match.frameCap, std::int64_t{1});
    } else if (name == "--sync-test") {
        return ParseNumber(value, match.syncTestFrames, 1);
    } else if (name == "--opponents" && (value == "random" || value == "scripted")) {
        match.opponents = value == "random" ? Korvo3D::HeadlessOpponents::Random : Korvo3D::HeadlessOpponents::Scripted;
    } else if (name == "--record") {
        options.record = value;
    } else if (name == "--replay") {
        options.replay = value;
    } else {
        return false;
    }
    return !value.empty();
}

bool TakesValue(std::string_view name) {
    for (const char* option :
         {"--data-dir", "--content", "--p1-character", "--p2-character", "--stage", "--seed", "--rounds",
          "--round-time", "--max-frames", "--sync-test", "--opponents", "--record", "--replay"}) {
        if (name == option) {
            return true;
        }
    }
    return false;
}

// Returns nothing, after printing why, when the arguments are not understood.
std::optional<Options> ParseArguments(int argc, char** argv) {
    Options options;
    options.dataDir = Korvo3D::DataDirectory::Default();
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--headless" || arg == "--json") {
            (arg == "--headless" ? options.headless : options.json) = true;
        } else if (TakesValue(arg) && i + 1 < argc && ParseOption(arg, argv[i + 1], options)) {
            ++i;
        } else {
            std::fprintf(stderr, "korvo: unknown, incomplete or malformed argument '%s'\n%s", argv[i], kUsage);
            return std::nullopt;
        }
    }
    const bool headlessOnly = options.json || options.content || !options.record.empty() || !options.replay.empty() ||
                              options.match.syncTestFrames > 0;
    if (headlessOnly && !options.headless) {
        std::fprintf(stderr, "korvo: these options need --headless\n%s", kUsage);
        return std::nullopt;
    }
    return options;
}

// The default pack: next to the program when installed with it, else the source tree's.
fs::path DefaultContent(const char* program) {
    std::error_code ec;
    fs::path self = fs::read_symlink("/proc/self/exe", ec);
    if (ec) {
        self = fs::absolute(program, ec);
    }
    const fs::path beside = self.parent_path() / "content";
    if (!ec && fs::is_directory(beside / "characters", ec)) {
        return beside;
    }
    return KORVO_SOURCE_CONTENT;
}

int RunHeadless(Options& options, const char* program) {
    HeadlessMatchOptions& matchOptions = options.match;
    matchOptions.contentDirectory = options.content.value_or(DefaultContent(program));
    matchOptions.record = !options.record.empty();
    if (!options.replay.empty()) {
        auto read = Korvo3D::FluxGameReplay::Read(options.replay);
        if (!read.replay) {
            std::fprintf(stderr, "korvo: %s\n", read.error.c_str());
            return 1;
        }
        matchOptions.replay = std::move(read.replay);
    }
    const bool checked = matchOptions.replay && matchOptions.replay->finalDigest;
    const std::uint64_t expected = checked ? *matchOptions.replay->finalDigest : 0;
    auto made = HeadlessMatch::Create(std::move(matchOptions));
    if (!made.match) {
        for (const std::string& error : made.errors) {
            std::fprintf(stderr, "korvo: %s\n", error.c_str());
        }
        return 1;
    }
    HeadlessMatch& match = *made.match;
    using Format = Korvo3D::MatchEventLog::Format;
    Korvo3D::MatchEventLog log(std::cout, options.json ? Format::Json : Format::Text);
    match.onStep = [&log](std::int64_t) { log.Step(); };
    match.Run();
    const std::uint64_t digest = HeadlessMatch::StateDigest();
    log.Finish({match.winner(), match.rounds(), match.frames(), digest});

    if (!options.record.empty()) {
        Korvo3D::FluxGameReplay recording = match.recording();
        recording.finalDigest = digest;
        if (std::string error; !recording.Write(options.record, error)) {
            std::fprintf(stderr, "korvo: cannot write %s: %s\n", options.record.string().c_str(), error.c_str());
            return 1;
        }
    }
    if (const Korvo3D::FluxSyncTest* sync = match.syncTest()) {
        if (!sync->failure().empty()) {
            std::fprintf(stderr, "korvo: sync test of %d frames failed at %s\n", sync->frames(),
                         sync->failure().c_str());
            return 1;
        }
        std::printf("sync test: %lld frames simulated again from %d frames back, all equal\n",
                    static_cast<long long>(sync->checkedFrames()), sync->frames());
    }
    if (checked && expected != digest) {
        std::fprintf(stderr, "korvo: the replay ends in digest %016llx, it was recorded ending in %016llx\n",
                     static_cast<unsigned long long>(digest), static_cast<unsigned long long>(expected));
        return 1;
    }
    return 0;
}

bool CheckTable(const char* name, std::span<const int64_t> table, uint64_t expected) {
    const uint64_t hash = FPLibrary::Fix64Tables::Hash(table);
    const bool ok = hash == expected;
    std::printf("  %-8s %zu entries, first %lld, last %lld, hash %016llx %s\n", name, table.size(),
                static_cast<long long>(table.front()), static_cast<long long>(table.back()),
                static_cast<unsigned long long>(hash), ok ? "ok" : "MISMATCH");
    return ok;
}

bool SelfCheckTables() {
    using FPLibrary::Fix64Tables;
    bool ok = CheckTable("SinLut", Fix64Tables::Sin(), Fix64Tables::SinLutHash);
    ok = CheckTable("TanLut", Fix64Tables::Tan(), Fix64Tables::TanLutHash) && ok;
    ok = CheckTable("AcosLut", Fix64Tables::Acos(), Fix64Tables::AcosLutHash) && ok;
    std::printf("self-check %s\n", ok ? "passed" : "FAILED");
    return ok;
}

void ReportPreferences(const fs::path& dataDir) {
    const auto opened = Korvo3D::SqlitePreferences::Open(dataDir);
    if (opened.status == Korvo3D::PreferencesStatus::Opened) {
        std::printf("settings: %s\n", opened.preferences->file().string().c_str());
    } else {
        // The game goes on with defaults; the player is told why.
        std::printf("settings: %s\n", opened.message.c_str());
    }
}

} // namespace

int main(int argc, char** argv) {
    auto options = ParseArguments(argc, argv);
    if (!options) {
        return 2;
    }
    if (options->headless) {
        return RunHeadless(*options, argv[0]);
    }
    std::printf("Korvo %s\n", KORVO_VERSION);
    const bool ok = SelfCheckTables();
    ReportPreferences(options->dataDir);
    return ok ? 0 : 1;
}
