#pragma once

// The game program's command line and its headless run, apart from main() so that the tests
// can run them.

#include "Netplay.h"
#include "app/HeadlessMatch.h"

#include <filesystem>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>

namespace Korvo3D {

// What the program's exit status tells.
enum class KorvoExit : int {
    Decided = 0,   // the match was decided (or, without --headless, the self-check passed)
    Failed = 1,    // an error: content, a replay or recording file, a replay ending elsewhere, a sync test
    Usage = 2,     // the command line is not understood
    Undecided = 3, // the frame cap stopped the match, or its replay ended, before a decision
};

extern const char* const KorvoUsage;

struct KorvoCommandLine {
    std::filesystem::path dataDir;
    bool help = false; // --help: the usage, and nothing else
    bool headless = false;
    bool json = false;
    std::optional<std::filesystem::path> content;
    std::filesystem::path record;
    std::filesystem::path replay;
    HeadlessMatchOptions match;
    NetplayCommandLine netplay;
};

struct KorvoCommandLineParse {
    std::optional<KorvoCommandLine> options; // none when the arguments are not understood
    std::string error;                       // why, naming the argument
};

// The arguments after the program's name; dataDir starts as `defaultDataDir`.
KorvoCommandLineParse ParseKorvoCommandLine(std::span<const std::string_view> arguments,
                                            const std::filesystem::path& defaultDataDir);

// Plays the match the options set up, printing its events to `out` and what went wrong to
// `err`; the pack is `defaultContent` unless the options name one. Returns the exit status.
KorvoExit RunHeadlessMatch(KorvoCommandLine& options, const std::filesystem::path& defaultContent, std::ostream& out,
                           std::ostream& err);

} // namespace Korvo3D
