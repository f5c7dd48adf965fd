#pragma once

// The game program's command line and its headless run, apart from main() so that the tests
// can run them.
//
// Adding an option is one entry in DeclareOptions (CommandLine.cpp): its name, its value's rule
// (ProgramOptions: WholeNumber, Text, Choice, Flag) and where it applies (Applies: anywhere,
// only with --headless, only in the window; and, when a replay fixes it, why). The parse,
// --help and the checks of what goes together follow from that entry; the field it sets goes
// into KorvoCommandLine or HeadlessMatchOptions.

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
    // The match was decided, the window closed, the game quit, the screenshot written or the menu
    // script played (--version: the self-check passed).
    Decided = 0,
    // An error: content, a replay or recording file, a replay ending elsewhere, a sync test, a
    // menu script's wait that did not end.
    Failed = 1,
    Usage = 2,     // the command line, or a menu script, is not understood
    Undecided = 3, // the frame cap stopped the match, or its replay ended, before a decision
};

// The --help text: every option, then the exit statuses.
std::string KorvoHelp();

struct KorvoCommandLine {
    std::filesystem::path dataDir;
    bool help = false;    // --help: the usage, and nothing else
    bool version = false; // --version: the version, the self-check and where the settings are
    bool headless = false;
    // The window: player 1 at the keyboard against the computer, or two players.
    bool twoPlayers = false;
    // Set: the computers' exhibition in a window for `frames` frames, the last one written here.
    std::filesystem::path screenshot;
    std::int64_t frames = 600;
    bool json = false;
    std::optional<std::filesystem::path> content;
    std::filesystem::path record;
    std::filesystem::path replay;
    // Set: the screens played from this script of menu inputs (headless, or in the window with
    // screenshotScreens) instead of a match set up on the command line.
    std::filesystem::path menuScript;
    // Set: a PNG of the window written here at each screen the menu script comes to.
    std::filesystem::path screenshotScreens;
    // The window goes straight into a match set up on the command line instead of starting at
    // the intro screen; set by --quick-match and by any option that sets the match up.
    bool quickMatch = false;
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

// --headless --menu-script FILE: the screens played from the script, each screen change printed
// as "screen: NAME" and each match's result as the headless match's last line. A script that is
// not understood is refused (Usage) before anything is played; a wait that never ends fails.
KorvoExit RunHeadlessScreens(KorvoCommandLine& options, const std::filesystem::path& defaultContent, std::ostream& out,
                             std::ostream& err);

// Without --headless: the match in a window until it is decided or the window is closed, or with
// --screenshot the computers' exhibition for the frames asked and the last one written as PNG.
// With no display (or no OpenGL 3.3) the window says so in one line on `err`; a screenshot then
// fails, a match is played headless instead.
KorvoExit RunWindow(KorvoCommandLine& options, const std::filesystem::path& defaultContent, std::ostream& out,
                    std::ostream& err);

} // namespace Korvo3D
