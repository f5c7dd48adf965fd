/*
 * Turns korvo's arguments into a KorvoCommandLine and runs what they ask for, reporting the
 * outcome as a KorvoExit. One table pairs every declared option with the rule for where it
 * applies; parsing fills the fields, and the rules are then checked against the options actually
 * given. The run functions take the filled options: a headless match, a menu script with or
 * without a window, or the window itself. The window path may fall back to the headless match, so
 * options are passed by mutable reference, and the headless match moves its part out of them.
 */
#include "CommandLine.h"

#include "ProgramOptions.h"

#include "app/GameSession.h"
#include "app/MatchEventLog.h"
#include "app/MenuScript.h"
#include "app/ScreenShots.h"
#include "app/WindowMatch.h"
#include "app/WindowSession.h"
#include "definitions/GameGUI.h"
#include "definitions/GlobalInfo.h"
#include "engine/history/FluxGameReplay.h"
#include "engine/history/FluxSyncTest.h"
#include "fixedmath/Fix64.h"
#include "host/sdl/PngWriter.h"
#include "host/sqlite/SqlitePreferences.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <limits>
#include <optional>
#include <random>
#include <system_error>
#include <vector>

namespace Korvo3D {

namespace fs = std::filesystem;
using FPLibrary::Fix64;

namespace {

// Where an option applies.
enum class Applies {
    // An option declared with an empty rule, as --frames and --headless are, gets this value and
    // passes the two mode checks.
    Anywhere = 0,
    Headless = 1, // with --headless only
    Window = 2,   // without --headless only
};

// A rule with Applies::Window must also set notHeadless: CheckCombination appends it to a string
// without testing for null. The other two limits are independent of applies, and their defaults
// forbid nothing.
struct OptionRule {
    Applies applies = Applies::Anywhere;
    // With Window: why the option does not apply with --headless.
    const char* notHeadless = nullptr;
    // Why a replay leaves no room for the option; null when it goes with one.
    const char* notWithReplay = nullptr;
    // The screenshot plays the computers' exhibition, which leaves no room for the option.
    bool notWithScreenshot = false;
};

// The option belongs to the CLI::App it was declared on, so this entry is good only as long as
// that app lives. CheckCombination finds an entry by comparing the pointer, not the name.
struct DeclaredOption {
    const CLI::Option* option;
    OptionRule rule;
};

// Also serves as a marker: ParseKorvoCommandLine compares a rule's notWithReplay with this very
// pointer to recognise an option that sets the match up. A rule that repeats the words in a
// literal of its own could miss that test, so use the constant.
constexpr const char* kReplaySetUp = "a replay plays the set-up it was recorded with";

constexpr const char* kAboutTheWindow = "it is about the window";

// What goes with --menu-script: the screens set the match up, the rest is the program's.
constexpr std::string_view kWithMenuScript[] = {"--menu-script", "--headless", "--content", "--seed",
                                                "--screenshot-screens"};

// Becomes the footer of the help. It is kept by hand, so a change to which KorvoExit a run
// function returns needs a matching change here.
constexpr const char* kExitStatus =
    "without --headless a window opens at the intro screen (WASD to move, J to confirm, K to go back);\n"
    "with --quick-match, or any option that sets a match up, it goes straight into a match: player 1\n"
    "(WASD, J K U I) against the computer, or with --two-players player 2 on the arrows and the numpad;\n"
    "with no display it plays headless instead\n"
    "exit status: 0 the match was decided, the window closed, the game quit or the screenshot written\n"
    "             (--version: the self-check passed; --menu-script: the script played to its end),\n"
    "             1 an error (content, a replay or recording file, a replay ending in another state,\n"
    "               a failed sync test, a menu script's wait that did not end),\n"
    "             2 a command line or a menu script not understood,\n"
    "             3 the frame cap (or the end of the replay) stopped the match undecided";

// Each error on a line of its own.
KorvoExit Failed(std::ostream& err, const std::vector<std::string>& errors) {
    for (const std::string& error : errors) {
        err << "korvo: " << error << '\n';
    }
    return KorvoExit::Failed;
}

// Every option of the program, with the field it sets and where it applies.
std::vector<DeclaredOption> DeclareOptions(CLI::App& app, KorvoCommandLine& o) {
    namespace po = ProgramOptions;
    HeadlessMatchOptions& m = o.match;
    const OptionRule headless{Applies::Headless};
    // The two set-up rules differ in the last field alone: with setUp an option may go with
    // --screenshot, as the boxers and the stage do, while matchSetUp refuses it, as for the rounds
    // and the round time.
    const OptionRule setUp{Applies::Anywhere, nullptr, kReplaySetUp};
    const OptionRule matchSetUp{Applies::Anywhere, nullptr, kReplaySetUp, true};
    const OptionRule window{Applies::Window, kAboutTheWindow};
    using po::Into;
    // Each setter writes straight into o through a captured reference, so o must not be moved or
    // destroyed between this call and the end of parsing.
    std::vector<DeclaredOption> declared = {
        {po::Text(app, "--data-dir", "DIR", "where the player's settings are kept", Into(o.dataDir)),
         {Applies::Window, "a headless match keeps no settings", nullptr, true}},
        {po::Flag(app, "--version", "print the version, a self-check of the tables and where the settings are",
                  o.version),
         window},
        {po::Flag(app, "--two-players", "two people at one keyboard (player 2: the arrows and the numpad)",
                  o.twoPlayers),
         {Applies::Window, kAboutTheWindow, nullptr, true}},
        {po::Text(app, "--screenshot", "FILE.png",
                  "play the computers' exhibition in a window and write its last frame as PNG",
                  [&o](const std::string& value) { o.screenshot = fs::path(value); }),
         window},
        {po::WholeNumber(app, "--frames", "N", "frames the screenshot's exhibition plays; default: 600", 1,
                         HeadlessMatchOptions::MaxFrameCap,
                         [&o](std::int64_t v) {
                             // The number of frames WriteScreenshot plays and the match's own
                             // frame cap are set together; a lower cap would stop the match before
                             // the picture's frame.
                             o.frames = v;
                             o.match.frameCap = v;
                         }),
         {}},
        {po::Flag(app, "--headless", "play without a window: computer opponents, printing what happens", o.headless),
         {}},
        {po::Flag(app, "--quick-match", "open the window straight into a match instead of at the intro screen",
                  o.quickMatch),
         {Applies::Window, kAboutTheWindow, nullptr, true}},
        {po::Text(app, "--menu-script", "FILE",
                  "play the screens from a script of menu inputs (see the README): with --headless printing each "
                  "screen change and match result, or in the window with --screenshot-screens",
                  Into(o.menuScript)),
         {Applies::Anywhere, nullptr, "a replay plays a match, not the screens", true}},
        {po::Text(app, "--screenshot-screens", "DIR",
                  "play the --menu-script in a window and write a PNG of each screen it comes to into DIR",
                  Into(o.screenshotScreens)),
         {Applies::Window, kAboutTheWindow, nullptr, true}},
        {po::Text(app, "--content", "DIR", "the content pack; default: the one installed with the game",
                  [&o](const std::string& value) { o.content = fs::path(value); }),
         headless},
        {po::Text(app, "--p1-character", "ID", "player 1's boxer, by id or name; default: the pack's first",
                  Into(m.player1Character)),
         setUp},
        {po::Text(app, "--p2-character", "ID", "player 2's boxer; default: the pack's second",
                  Into(m.player2Character)),
         setUp},
        {po::Text(app, "--stage", "ID", "the stage, by id or name; default: the pack's first", Into(m.stage)), setUp},
        {po::WholeNumber(app, "--seed", "N", "fixes the opponents' choices, and with them the match", 0,
                         std::numeric_limits<std::int32_t>::max(), Into(m.seed)),
         setUp},
        {po::WholeNumber(app, "--rounds", "N", "rounds of the match; default: the pack's", 1, FluxMatchSetup::MaxRounds,
                         Into(m.rounds)),
         matchSetUp},
        {po::WholeNumber(
             app, "--round-time", "SECONDS", "length of a round; default: the pack's", 1,
             FluxMatchSetup::MaxRoundTimerSeconds,
             [&m](std::int64_t v) { m.roundTimer = FPLibrary::Fix64(static_cast<int>(v)); }, " seconds"),
         matchSetUp},
        {po::Parsed(app, "--opponents", "KIND[,KIND]", kOpponentKindsHelp,
                    [&m](const std::string& value) { return ParseOpponentKinds(value, m.opponents); }),
         {Applies::Headless, nullptr, kReplaySetUp}},
        {po::Parsed(app, "--difficulty", "LEVEL[,LEVEL]", kDifficultyLevelsHelp,
                    [&m](const std::string& value) { return ParseDifficultyLevels(value, m.difficulty); }),
         setUp},
        {po::WholeNumber(app, "--max-frames", "N", "stops the match undecided after this many frames", 1,
                         HeadlessMatchOptions::MaxFrameCap, Into(m.frameCap),
                         ", a day of frames: the longest match a replay holds"),
         {Applies::Headless, nullptr, "a replay plays to its own end"}},
        {po::Flag(app, "--json", "print the match's events as JSON lines", o.json), headless},
        {po::Text(app, "--record", "FILE", "record the match's inputs into a replay file", Into(o.record)),
         {Applies::Headless, nullptr, "a replay is a recording already"}},
        {po::Text(app, "--replay", "FILE", "play a recorded match again and check that it ends as recorded",
                  Into(o.replay)),
         headless},
        {po::WholeNumber(app, "--sync-test", "N",
                         "simulate every frame again from N frames back and compare the states", 1,
                         FluxSyncTest::MaxFrames, Into(m.syncTestFrames), ": the frame history holds no more for it"),
         headless},
    };
    // The netplay options come from a table of their own and join this one under the headless
    // rule, so CheckCombination treats them like the rest. An empty type name marks an option that
    // takes no value.
    for (const NetplayOption& net : NetplayOptions()) {
        // The one switch among them: announcing the hosted match.
        if (std::string_view(net.typeName).empty()) {
            declared.push_back({po::Flag(app, net.name, net.description, o.netplay.announce), headless});
            continue;
        }
        // One parser serves all the netplay options that take a value, so the setter carries the
        // name to tell it which one was given. The name is captured by value because net lasts
        // only for one turn of the loop.
        declared.push_back({po::Checked(app, net.name, net.typeName, net.description,
                                        [&o, name = net.name](const std::string& value) {
                                            return ParseNetplayOption(name, value, o.netplay);
                                        }),
                            headless});
    }
    return declared;
}

// Empty when the options given go together; otherwise why not.
std::string CheckCombination(const KorvoCommandLine& options, const std::vector<DeclaredOption>& declared,
                             const std::vector<const CLI::Option*>& given) {
    // The first conflict found is the one reported. For example, with --headless and --two-players
    // the first passes, having an empty rule, and the second gives "--two-players does not apply
    // with --headless: it is about the window".
    for (const CLI::Option* option : given) {
        const auto found =
            std::find_if(declared.begin(), declared.end(), [&](const DeclaredOption& d) { return d.option == option; });
        // An option that is not in the table has no rule to break.
        if (found == declared.end()) {
            continue;
        }
        const std::string name = option->get_name();
        const OptionRule& rule = found->rule;
        if (rule.applies == Applies::Headless && !options.headless) {
            return name + " needs --headless";
        }
        if (rule.applies == Applies::Window && options.headless) {
            return name + " does not apply with --headless: " + rule.notHeadless;
        }
        // The test looks at the replay field rather than at the list of given options, so it does
        // not matter whether --replay comes before or after the option on the command line.
        if (rule.notWithReplay != nullptr && !options.replay.empty()) {
            return name + " does not apply with --replay: " + rule.notWithReplay;
        }
        if (rule.notWithScreenshot && !options.screenshot.empty()) {
            return name + " does not apply with --screenshot: it plays the computers' exhibition";
        }
        // Checked inside the loop because it concerns --frames having been typed; the field itself
        // holds a frame count in either case.
        if (name == "--frames" && options.screenshot.empty()) {
            return "--frames needs --screenshot";
        }
        // A list of what is allowed, so a newly declared option is refused with a script until it
        // is added there. With --menu-script, --headless and --rounds 3, the first two are in the
        // list and --rounds is refused. The rules above still hold: --content is in the list but
        // needs --headless all the same.
        if (!options.menuScript.empty() &&
            std::find(std::begin(kWithMenuScript), std::end(kWithMenuScript), name) == std::end(kWithMenuScript)) {
            return name + " does not apply with --menu-script: the screens set the match up";
        }
    }
    // The checks after the loop are for a missing partner, which no single option's rule can
    // express. A script needs one of two ways to be played, and the loop has already refused both
    // together, since --screenshot-screens applies to the window only.
    if (!options.menuScript.empty() && !options.headless && options.screenshotScreens.empty()) {
        return "--menu-script needs --headless or --screenshot-screens";
    }
    if (!options.screenshotScreens.empty() && options.menuScript.empty()) {
        return "--screenshot-screens needs --menu-script";
    }
    return {};
}

// Shared by KorvoHelp and the parser, so that both build the same help text.
void Describe(CLI::App& app) {
    app.description("Korvo: one-on-one boxing bouts.");
    app.name("korvo");
    app.footer(kExitStatus);
}

std::string Hex(std::uint64_t value) {
    // Sixteen digits and the terminating null. Leading zeros are kept, so 255 becomes
    // 00000000000000ff and two digests line up digit for digit.
    char text[17];
    std::snprintf(text, sizeof(text), "%016" PRIx64, value);
    return text;
}

// The sync test's verdict: empty when it passed, else why it did not.
std::string SyncTestFailure(const FluxSyncTest& sync, std::int64_t frames) {
    // A mismatch is reported before the count is looked at. A test that compared nothing is a
    // failure too, for instance when a match stops before the history reaches far enough back; a
    // pass therefore means that at least one frame was compared.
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

// Nothing is parsed here, so the setters do not run; the local options only give DeclareOptions
// something to bind to.
std::string KorvoHelp() {
    KorvoCommandLine options;
    CLI::App app;
    Describe(app);
    DeclareOptions(app, options);
    return app.help();
}

// Returns options or an error, not both: a usage error leaves the options empty, while help comes
// back as options with the help flag set. The options are moved out only after parsing, because
// the app's setters refer to this local until then.
KorvoCommandLineParse ParseKorvoCommandLine(std::span<const std::string_view> arguments,
                                            const fs::path& defaultDataDir) {
    KorvoCommandLine options;
    // Set before parsing, so that --data-dir overwrites it when given.
    options.dataDir = defaultDataDir;
    CLI::App app;
    Describe(app);
    const std::vector<DeclaredOption> declared = DeclareOptions(app, options);
    const ProgramOptions::ParseResult parsed = ProgramOptions::Parse(app, arguments);
    if (parsed.outcome == ProgramOptions::ParseResult::Outcome::Usage) {
        return {std::nullopt, parsed.error};
    }
    // Returns ahead of CheckCombination, so a request for help is answered even when the other
    // options would not go together.
    if (parsed.outcome == ProgramOptions::ParseResult::Outcome::Help) {
        options.help = true;
        return {std::move(options), {}};
    }
    if (std::string error = CheckCombination(options, declared, parsed.given); !error.empty()) {
        return {std::nullopt, error};
    }
    // An option that sets the match up asks for that match, not for the screens.
    for (const DeclaredOption& option : declared) {
        // For example, --p1-character or --rounds sets quickMatch through its replay rule, while
        // --two-players has no such rule and is matched by name. --seed counts too, even beside a
        // window's menu script, which does no harm because RunWindow looks at screenshotScreens
        // before quickMatch.
        const bool given = std::find(parsed.given.begin(), parsed.given.end(), option.option) != parsed.given.end();
        if (given && (option.rule.notWithReplay == kReplaySetUp || option.option->get_name() == "--two-players")) {
            options.quickMatch = true;
        }
    }
    return {std::move(options), {}};
}

// Moves options.match into the match, so the caller must not use that field afterwards. Once the
// match has been played the function does not return early: each later check can turn the exit
// status into a failure, and all of them get to report.
KorvoExit RunHeadlessMatch(KorvoCommandLine& options, const fs::path& defaultContent, std::ostream& out,
                           std::ostream& err) {
    HeadlessMatchOptions& matchOptions = options.match;
    matchOptions.contentDirectory = options.content.value_or(defaultContent);
    // A netplay match is run elsewhere from start to end; the recording, replay and sync test
    // handling below is not reached.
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
    // The replay is read in full before the match is made, because Create takes the replay as part
    // of its options.
    if (!options.replay.empty()) {
        auto read = FluxGameReplay::Read(options.replay);
        if (!read.replay) {
            err << "korvo: " << read.error << '\n';
            return KorvoExit::Failed;
        }
        matchOptions.replay = std::move(read.replay);
    }
    // Both values are taken now because the move into Create below takes the replay away. A replay
    // that carries no final digest is still played, but its end is not compared with anything.
    const bool checked = matchOptions.replay && matchOptions.replay->finalDigest;
    const std::uint64_t expected = checked ? *matchOptions.replay->finalDigest : 0;
    auto made = HeadlessMatch::Create(std::move(matchOptions));
    if (!made.match) {
        return Failed(err, made.errors);
    }
    HeadlessMatch& match = *made.match;
    // Begin comes before the first frame, and the hook is set before Run, so that the recording
    // misses no inputs. The hook refers to the local writer, which is declared before the match
    // and so outlives it.
    if (writer.IsOpen()) {
        writer.Begin(match.setup());
        match.onInputs = [&writer](std::int64_t frame, const FrameInput& player1, const FrameInput& player2) {
            writer.Frame(frame, player1, player2);
        };
    }
    MatchEventLog log(out, options.json ? MatchEventLog::Format::Json : MatchEventLog::Format::Text);
    match.onStep = [&log](std::int64_t) { log.Step(); };
    const HeadlessMatchEnd end = match.Run();
    // StateDigest is static and reads the state without going through this match, so it is taken
    // straight after Run, while that state is still the one the match ended in.
    const std::uint64_t digest = HeadlessMatch::StateDigest();
    log.Finish({match.winner(), match.rounds(), match.frames(), digest, end});

    // Starts from how the match ended. The checks below only ever change it to Failed, so a
    // decided match with a bad recording, sync test or replay digest still exits as an error.
    KorvoExit exit = end == HeadlessMatchEnd::Decided ? KorvoExit::Decided : KorvoExit::Undecided;
    // The digest goes into the recording as it is finished; it is what a later --replay compares
    // its own end with.
    if (std::string error; writer.IsOpen() && !writer.Finish(digest, error)) {
        err << "korvo: cannot record: " << error << '\n';
        exit = KorvoExit::Failed;
    }
    // Null when no sync test was asked for, in which case neither line is printed.
    if (const FluxSyncTest* sync = match.syncTest()) {
        if (const std::string failure = SyncTestFailure(*sync, match.frames()); !failure.empty()) {
            err << "korvo: " << failure << '\n';
            exit = KorvoExit::Failed;
        } else {
            out << "sync test: " << sync->checkedFrames() << " frames simulated again from " << sync->frames()
                << " frames back, all equal\n";
        }
    }
    // Compared even when the frame cap or the end of the inputs stopped the match, since the
    // digest describes the state reached and not the result.
    if (checked && expected != digest) {
        err << "korvo: the replay ends in digest " << Hex(digest) << ", it was recorded ending in " << Hex(expected)
            << '\n';
        exit = KorvoExit::Failed;
    }
    return exit;
}

namespace {

// Shared by the headless and the window scripts. Quitting from the menus is a normal end for a
// script, so it prints a line but exits like one that played through.
KorvoExit PlayedScript(const MenuScriptEnd& end, std::ostream& out, std::ostream& err) {
    if (end.kind == MenuScriptEnd::Kind::Failed) {
        err << "korvo: " << end.error << '\n';
        return KorvoExit::Failed;
    }
    if (end.kind == MenuScriptEnd::Kind::Quit) {
        out << "quit\n";
    }
    return KorvoExit::Decided;
}

} // namespace

// The script is read before the content is loaded, so a mistake in it is reported at once. A
// script that cannot be read or does not fit the pack gives the usage status, while a pack that
// does not load gives the error status.
KorvoExit RunHeadlessScreens(KorvoCommandLine& options, const fs::path& defaultContent, std::ostream& out,
                             std::ostream& err) {
    const MenuScriptParse script = ReadMenuScript(options.menuScript);
    if (!script.script) {
        err << "korvo: " << script.error << '\n';
        return KorvoExit::Usage;
    }
    GameSessionOptions sessionOptions;
    sessionOptions.contentDirectory = options.content.value_or(defaultContent);
    // Of the match options only the seed is passed on; the screens choose the rest.
    sessionOptions.seed = options.match.seed;
    auto made = GameSession::Create(std::move(sessionOptions));
    if (!made.session) {
        return Failed(err, made.errors);
    }
    GameSession& session = *made.session;
    // This check has to wait for the session, since it compares the script with the configuration
    // the session loaded. It still comes before the first input is played.
    if (const std::string error = CheckMenuScript(*script.script, session.config()); !error.empty()) {
        err << "korvo: " << error << '\n';
        return KorvoExit::Usage;
    }
    // Only the result of each match is printed, in the headless match's words.
    MatchEventLog results([&out](const MatchEvent& event) {
        if (event.name == "result") {
            out << event.AsText() << '\n';
        }
    });
    session.onScreenChanged = [&out](const std::string& screen) { out << "screen: " << screen << '\n'; };
    // Both hooks must be in place before PlayMenuScript starts, or the first changes would go
    // unprinted. They refer to locals, so they are good only until this function returns.
    session.onMatchEnded = [&results](const MatchSummary& result) { results.Finish(result); };
    return PlayedScript(PlayMenuScript(*script.script, session), out, err);
}

namespace {

KorvoExit WriteScreenshot(WindowMatch& window, const KorvoCommandLine& options, std::ostream& out, std::ostream& err) {
    // The frames are played as fast as they draw, each counted as a sixtieth of a second.
    for (std::int64_t frame = 0; frame < options.frames; ++frame) {
        // A false return alone does not stop the loop; it is an error only if the window was asked
        // to close with frames still to play. With 600 frames, a close during frame index 599
        // passes, because 599 + 1 is not below 600, and the picture is written.
        if (!window.StepAndDraw(1.0f / 60) && frame + 1 < options.frames && window.window().closeRequested()) {
            err << "korvo: the window was closed before the screenshot\n";
            return KorvoExit::Failed;
        }
    }
    int width = 0;
    int height = 0;
    // Read after the last draw, so the pixels are that frame's. ReadPixels also fills in the width
    // and height, which WritePng needs to make sense of the buffer.
    const std::vector<std::uint8_t> pixels = window.renderer().ReadPixels(width, height);
    if (const std::string error = WritePng(options.screenshot, width, height, pixels); !error.empty()) {
        err << "korvo: " << error << '\n';
        return KorvoExit::Failed;
    }
    out << "screenshot: " << options.screenshot.string() << " (" << width << "x" << height << ", frame "
        << window.match().frames() << ")\n";
    return KorvoExit::Decided;
}

} // namespace

namespace {

// What can fail cheaply comes first: the script is read and the directory made before a window
// opens.
KorvoExit RunWindowScreens(KorvoCommandLine& options, const fs::path& defaultContent, std::ostream& out,
                           std::ostream& err) {
    const MenuScriptParse script = ReadMenuScript(options.menuScript);
    if (!script.script) {
        err << "korvo: " << script.error << '\n';
        return KorvoExit::Usage;
    }
    std::error_code ec;
    // A directory that already exists is not an error. The overload with an error code is used so
    // that a failure becomes a message instead of an exception.
    fs::create_directories(options.screenshotScreens, ec);
    if (ec) {
        err << "korvo: cannot make " << options.screenshotScreens.string() << ": " << ec.message() << '\n';
        return KorvoExit::Failed;
    }
    WindowSessionOptions window;
    window.scripted = true;
    // Without waiting for the display's refresh, the script runs as fast as it can be drawn.
    window.window.vsync = false;
    window.session.contentDirectory = options.content.value_or(defaultContent);
    window.session.seed = options.match.seed;
    auto opened = WindowSession::Open(std::move(window));
    if (!opened.session) {
        return Failed(err, opened.errors);
    }
    GameSession& session = opened.session->session();
    if (const std::string error = CheckMenuScript(*script.script, session.config()); !error.empty()) {
        err << "korvo: " << error << '\n';
        return KorvoExit::Usage;
    }
    // Attached before the script plays, so that the screens it comes to are seen from the start.
    ScreenShots shots(*opened.session, options.screenshotScreens);
    shots.onWritten = [&out](const fs::path& file, const std::string& screen) {
        out << "screenshot: " << file.string() << " (" << screen << ")\n";
    };
    const KorvoExit exit = PlayedScript(PlayMenuScript(*script.script, session), out, err);
    // Called whether or not the script succeeded, and before error() is read, so that a failure
    // while finishing is noticed too. A failed picture then outranks the script's own exit status.
    shots.Finish();
    if (!shots.error().empty()) {
        err << "korvo: " << shots.error() << '\n';
        return KorvoExit::Failed;
    }
    return exit;
}

// The game from its intro screen, in the window; none when the pack's screens show nothing to
// start at (or the window cannot be opened), and the caller goes straight into a match.
std::optional<KorvoExit> RunWindowGame(const KorvoCommandLine& options, const fs::path& defaultContent,
                                       std::ostream& err) {
    // Owns the preferences that the session gets as a plain pointer below. It is declared before
    // opened so that it is destroyed after the session that uses it.
    auto settings = SqlitePreferences::Open(options.dataDir);
    WindowSessionOptions window;
    window.session.contentDirectory = options.content.value_or(defaultContent);
    window.session.preferences = settings.preferences.get();
    window.session.opponentsThinkOnWorker = true;
    window.needsScreen = true;
    auto opened = WindowSession::Open(std::move(window));
    if (!opened.session) {
        // Only these two causes let the caller try a match instead. Other errors, such as a pack
        // that does not load, are final and are printed here.
        if (opened.noWindow || opened.noScreen) {
            return std::nullopt;
        }
        return Failed(err, opened.errors);
    }
    opened.session->Play();
    return KorvoExit::Decided;
}

} // namespace

// Tries the most specific request first: scripted screens, then the game from its intro screen,
// then a single match, which serves --screenshot, --quick-match and the case where the intro could
// not be shown.
KorvoExit RunWindow(KorvoCommandLine& options, const fs::path& defaultContent, std::ostream& out, std::ostream& err) {
    if (!options.screenshotScreens.empty()) {
        return RunWindowScreens(options, defaultContent, out, err);
    }
    const bool screenshot = !options.screenshot.empty();
    if (!screenshot && !options.quickMatch) {
        if (const std::optional<KorvoExit> played = RunWindowGame(options, defaultContent, err)) {
            return *played;
        }
    }
    WindowMatchOptions window;
    // Copied, not moved: if no window opens, the headless fallback below still needs options.match
    // as the command line left it.
    window.match = options.match;
    // The computer boxes in the window: the rule-based opponent.
    window.match.opponents = HeadlessOpponentKinds(HeadlessOpponents::Fuzzy);
    window.match.contentDirectory = options.content.value_or(defaultContent);
    if (screenshot) {
        // The picture needs neither the display's pace nor sound. The cap equals the number of
        // frames WriteScreenshot steps through, so both count to the same last frame.
        window.window.vsync = false;
        window.sound = false;
        window.match.frameCap = options.frames;
    } else {
        // Player 1 is a person here, and player 2 stays with the computer unless --two-players was
        // given. The screenshot sets neither, which leaves both boxers to the computer.
        window.match.player1Human = true;
        window.match.player2Human = options.twoPlayers;
        window.match.opponentsThinkOnWorker = true;
        // A stage of the pack at random (the choice is the set-up's, never the simulation's).
        window.match.stageIndex = std::random_device()();
        // Long enough for any match a person plays.
        window.match.frameCap = HeadlessMatchOptions::MaxFrameCap;
    }
    // The player's settings file: volumes, mutes, difficulty, unlocked characters and the
    // players' own bindings (what goes wrong opening it is logged, and the game goes on with
    // what it could open).
    auto settings = screenshot ? SqlitePreferences::OpenResult{} : SqlitePreferences::Open(options.dataDir);
    // A plain pointer into settings, which must therefore outlive the match opened below. For a
    // screenshot the settings file is not opened at all, so the player's own settings have no part
    // in the picture.
    window.preferences = settings.preferences.get();
    auto opened = WindowMatch::Open(std::move(window));
    if (!opened.match) {
        // A screenshot cannot fall back, because a headless match draws nothing to write; it goes
        // on to report the failure. The reason for the missing window is printed first, so the
        // player knows why text appears instead.
        if (opened.noWindow && !screenshot) {
            err << "korvo: " << opened.errors.front() << "; playing the headless exhibition instead\n";
            // The fallback uses the command line's own match options, not the window's copy, so
            // the human players and the raised frame cap set above do not reach it. Set-up options
            // such as --rounds still apply.
            options.headless = true;
            // The exhibition the window would have shown: the rule-based opponents box.
            options.match.opponents = HeadlessOpponentKinds(HeadlessOpponents::Fuzzy);
            return RunHeadlessMatch(options, defaultContent, out, err);
        }
        return Failed(err, opened.errors);
    }
    if (screenshot) {
        return WriteScreenshot(*opened.match, options, out, err);
    }
    opened.match->Play();
    return KorvoExit::Decided;
}

} // namespace Korvo3D
