#include "CommandLine.h"

#include "app/MatchEventLog.h"
#include "engine/history/FluxGameReplay.h"
#include "engine/history/FluxSyncTest.h"
#include "fixedmath/Fix64.h"

#include <algorithm>
#include <charconv>
#include <cinttypes>
#include <cstdio>
#include <functional>
#include <limits>
#include <system_error>
#include <vector>

namespace Korvo3D {

namespace fs = std::filesystem;

const char* const KorvoUsage =
    "usage: korvo [--help] [--data-dir DIR]\n"
    "       korvo --headless [--content DIR] [--p1-character ID] [--p2-character ID] [--stage ID]\n"
    "                        [--seed N] [--rounds N] [--round-time SECONDS] [--opponents random|scripted]\n"
    "                        [--max-frames N] [--json] [--record FILE] [--sync-test N]\n"
    "       korvo --headless [--content DIR] --replay FILE [--json] [--sync-test N]\n"
    "       korvo --headless (--host PORT | --join ADDRESS:PORT) [--net-delay MS] [--net-jitter MS]\n"
    "                        [--net-loss PERCENT] [--net-duplicate PERCENT] [--net-reorder PERCENT]\n"
    "                        [--net-frames N] [--net-password TEXT] and the match options above\n"
    "exit status: 0 the match was decided (without --headless: the self-check passed),\n"
    "             1 an error (content, a replay or recording file, a replay ending in another state,\n"
    "               a failed sync test), 2 a command line not understood,\n"
    "             3 the frame cap (or the end of the replay) stopped the match undecided\n";

namespace {

// A whole-number option: its bounds and, for a message, why they are what they are.
struct NumberOption {
    const char* name;
    std::int64_t minimum;
    std::int64_t maximum;
    const char* bound; // after the range in a message; may be empty
    std::function<void(HeadlessMatchOptions&, std::int64_t)> set;
};

const std::vector<NumberOption>& NumberOptions() {
    static const std::vector<NumberOption> options = {
        {"--seed", 0, std::numeric_limits<std::int32_t>::max(), "",
         [](HeadlessMatchOptions& o, std::int64_t v) { o.seed = static_cast<std::int32_t>(v); }},
        {"--rounds", 1, FluxMatchSetup::MaxRounds, "",
         [](HeadlessMatchOptions& o, std::int64_t v) { o.rounds = static_cast<std::int32_t>(v); }},
        {"--round-time", 1, FluxMatchSetup::MaxRoundTimerSeconds, " seconds",
         [](HeadlessMatchOptions& o, std::int64_t v) { o.roundTimer = FPLibrary::Fix64(static_cast<int>(v)); }},
        {"--max-frames", 1, HeadlessMatchOptions::MaxFrameCap, ", a day of frames: the longest match a replay holds",
         [](HeadlessMatchOptions& o, std::int64_t v) { o.frameCap = v; }},
        {"--sync-test", 1, FluxSyncTest::MaxFrames, ": the frame history holds no more for it",
         [](HeadlessMatchOptions& o, std::int64_t v) { o.syncTestFrames = static_cast<int>(v); }},
    };
    return options;
}

// Empty when the value is a whole number in the option's range; otherwise why not.
std::string ParseNumber(const NumberOption& option, std::string_view text, std::int64_t& value) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    const std::string range =
        "(" + std::to_string(option.minimum) + " to " + std::to_string(option.maximum) + option.bound + ")";
    const std::string quoted = std::string(option.name) + ": '" + std::string(text) + "'";
    if (error == std::errc::result_out_of_range && end == text.data() + text.size()) {
        return quoted + " is out of range " + range;
    }
    if (error != std::errc() || end != text.data() + text.size()) {
        return quoted + " is not a whole number " + range;
    }
    if (value < option.minimum || value > option.maximum) {
        return quoted + " is out of range " + range;
    }
    return {};
}

// Why an option given with --replay does not apply; null when it does.
const char* ReplayConflict(std::string_view name) {
    if (name == "--max-frames") {
        return "a replay plays to its own end";
    }
    if (name == "--record") {
        return "a replay is a recording already";
    }
    for (const char* setUp :
         {"--p1-character", "--p2-character", "--stage", "--seed", "--rounds", "--round-time", "--opponents"}) {
        if (name == setUp) {
            return "a replay plays the set-up it was recorded with";
        }
    }
    return nullptr;
}

// Reads the value of an option that takes one; empty when it is understood, else why not.
std::string ParseValue(std::string_view name, std::string_view value, KorvoCommandLine& options) {
    HeadlessMatchOptions& match = options.match;
    for (const NumberOption& option : NumberOptions()) {
        if (name == option.name) {
            std::int64_t number = 0;
            std::string error = ParseNumber(option, value, number);
            if (error.empty()) {
                option.set(match, number);
            }
            return error;
        }
    }
    if (value.empty()) {
        return std::string(name) + ": the value is empty";
    }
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
    } else if (name == "--opponents") {
        if (value != "random" && value != "scripted") {
            return "--opponents: '" + std::string(value) + "' is neither random nor scripted";
        }
        match.opponents = value == "random" ? HeadlessOpponents::Random : HeadlessOpponents::Scripted;
    } else if (name == "--record") {
        options.record = value;
    } else if (name == "--replay") {
        options.replay = value;
    }
    return {};
}

bool TakesValue(std::string_view name) {
    for (const char* option : {"--data-dir", "--content", "--p1-character", "--p2-character", "--stage", "--opponents",
                               "--record", "--replay"}) {
        if (name == option) {
            return true;
        }
    }
    return std::any_of(NumberOptions().begin(), NumberOptions().end(),
                       [&](const NumberOption& option) { return name == option.name; });
}

// Empty when the options given go together; otherwise why not.
std::string CheckCombination(const KorvoCommandLine& options, const std::vector<std::string_view>& given) {
    for (const std::string_view name : given) {
        if (!options.headless && name != "--data-dir") {
            return std::string(name) + " needs --headless";
        }
        if (options.headless && name == "--data-dir") {
            return "--data-dir does not apply with --headless: a headless match keeps no settings";
        }
        if (const char* why = ReplayConflict(name); why != nullptr && !options.replay.empty()) {
            return std::string(name) + " does not apply with --replay: " + why;
        }
    }
    return {};
}

std::string Hex(std::uint64_t value) {
    char text[17];
    std::snprintf(text, sizeof(text), "%016" PRIx64, value);
    return text;
}

// The sync test's verdict: empty when it passed, else why it did not.
std::string SyncTestFailure(const FluxSyncTest& sync, std::int64_t frames) {
    if (!sync.failure().empty()) {
        return "sync test of " + std::to_string(sync.frames()) + " frames failed at " + sync.failure();
    }
    if (sync.checkedFrames() == 0) {
        return "sync test of " + std::to_string(sync.frames()) + " frames checked no frame: the match stopped after " +
               std::to_string(frames) + " frames, before any frame could be simulated again from " +
               std::to_string(sync.frames()) + " frames back";
    }
    return {};
}

} // namespace

KorvoCommandLineParse ParseKorvoCommandLine(std::span<const std::string_view> arguments,
                                            const fs::path& defaultDataDir) {
    KorvoCommandLine options;
    options.dataDir = defaultDataDir;
    std::vector<std::string_view> given;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string_view arg = arguments[i];
        if (arg == "--headless" || arg == "--help") {
            (arg == "--help" ? options.help : options.headless) = true;
            continue;
        }
        if (arg == "--json") {
            options.json = true;
        } else if (IsNetplayOption(arg) && i + 1 < arguments.size()) {
            if (std::string error = ParseNetplayOption(arg, arguments[++i], options.netplay); !error.empty()) {
                return {std::nullopt, error};
            }
        } else if (!TakesValue(arg)) {
            return {std::nullopt, "unknown argument '" + std::string(arg) + "'"};
        } else if (i + 1 == arguments.size()) {
            return {std::nullopt, std::string(arg) + " needs a value"};
        } else if (std::string error = ParseValue(arg, arguments[++i], options); !error.empty()) {
            return {std::nullopt, error};
        }
        given.push_back(arg);
    }
    if (std::string error = CheckCombination(options, given); !error.empty()) {
        return {std::nullopt, error};
    }
    return {std::move(options), {}};
}

KorvoExit RunHeadlessMatch(KorvoCommandLine& options, const fs::path& defaultContent, std::ostream& out,
                           std::ostream& err) {
    HeadlessMatchOptions& matchOptions = options.match;
    matchOptions.contentDirectory = options.content.value_or(defaultContent);
    if (options.netplay.role) {
        return RunNetplayMatch(options.netplay, std::move(matchOptions), options.dataDir, out, err) ? KorvoExit::Decided
                                                                                                    : KorvoExit::Failed;
    }
    // The recording's file is checked, and its scratch file made, before the match is played.
    FluxGameReplayWriter writer;
    if (std::string error; !options.record.empty() && !writer.Open(options.record, error)) {
        err << "korvo: cannot record: " << error << '\n';
        return KorvoExit::Failed;
    }
    if (!options.replay.empty()) {
        auto read = FluxGameReplay::Read(options.replay);
        if (!read.replay) {
            err << "korvo: " << read.error << '\n';
            return KorvoExit::Failed;
        }
        matchOptions.replay = std::move(read.replay);
    }
    const bool checked = matchOptions.replay && matchOptions.replay->finalDigest;
    const std::uint64_t expected = checked ? *matchOptions.replay->finalDigest : 0;
    auto made = HeadlessMatch::Create(std::move(matchOptions));
    if (!made.match) {
        for (const std::string& error : made.errors) {
            err << "korvo: " << error << '\n';
        }
        return KorvoExit::Failed;
    }
    HeadlessMatch& match = *made.match;
    if (writer.IsOpen()) {
        writer.Begin(match.setup());
        match.onInputs = [&writer](std::int64_t frame, const FrameInput& player1, const FrameInput& player2) {
            writer.Frame(frame, player1, player2);
        };
    }
    MatchEventLog log(out, options.json ? MatchEventLog::Format::Json : MatchEventLog::Format::Text);
    match.onStep = [&log](std::int64_t) { log.Step(); };
    const HeadlessMatchEnd end = match.Run();
    const std::uint64_t digest = HeadlessMatch::StateDigest();
    log.Finish({match.winner(), match.rounds(), match.frames(), digest, end});

    KorvoExit exit = end == HeadlessMatchEnd::Decided ? KorvoExit::Decided : KorvoExit::Undecided;
    if (std::string error; writer.IsOpen() && !writer.Finish(digest, error)) {
        err << "korvo: cannot record: " << error << '\n';
        exit = KorvoExit::Failed;
    }
    if (const FluxSyncTest* sync = match.syncTest()) {
        if (const std::string failure = SyncTestFailure(*sync, match.frames()); !failure.empty()) {
            err << "korvo: " << failure << '\n';
            exit = KorvoExit::Failed;
        } else {
            out << "sync test: " << sync->checkedFrames() << " frames simulated again from " << sync->frames()
                << " frames back, all equal\n";
        }
    }
    if (checked && expected != digest) {
        err << "korvo: the replay ends in digest " << Hex(digest) << ", it was recorded ending in " << Hex(expected)
            << '\n';
        exit = KorvoExit::Failed;
    }
    return exit;
}

} // namespace Korvo3D
