/*
 * Checks the command line from the parsing of its arguments to the runs they start. The first
 * tests hand argument lists to the parser and look at the options or the error that comes back.
 * The later ones parse a list and then run a headless match, a menu script or the window with
 * string streams for output, and compare the exit status and the text written. Matches are really
 * played on the default content, so their lengths are kept short through round, time and frame
 * limits. The working directory and the display variables belong to the whole process, so two
 * small guard classes change them and put them back when their scope ends.
 */
#include "CommandLine.h"

#include "definitions/WholeFile.h"
#include "engine/history/FluxGameReplay.h"
#include "support/TempDirectory.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace Korvo3D {
namespace {

namespace fs = std::filesystem;
using test_support::TempDirectory;
using ::testing::HasSubstr;
using ::testing::Not;

KorvoCommandLineParse Parse(const std::vector<std::string_view>& arguments) {
    return ParseKorvoCommandLine(arguments, "/data");
}

// Each refusal must name the option, quote the value as typed and say which kind of mistake it is.
// Text that is not wholly digits, such as ' 5', '5x' or an empty value, is "not a whole number",
// while a readable number outside the limits is "out of range".
TEST(KorvoCommandLine, EveryNumericOptionRefusesWhatIsNoWholeNumberInItsRange) {
    struct Case {
        std::vector<std::string_view> arguments;
        const char* error;
    };
    // The values sit next to the limits where that matters: 2147483648 is one above the largest
    // seed, and 0 and 100 lie on either side of the 1 to 99 rounds. The twenty nines do not fit in
    // 64 bits and must still be reported as out of range, not as unreadable. Expected texts are
    // substrings, so several stop before the range is repeated.
    const std::vector<Case> cases = {
        {{"--seed", "abc"}, "--seed: 'abc' is not a whole number (0 to 2147483647)"},
        {{"--seed", "-1"}, "--seed: '-1' is out of range (0 to 2147483647)"},
        {{"--seed", "2147483648"}, "--seed: '2147483648' is out of range"},
        {{"--seed", " 5"}, "--seed: ' 5' is not a whole number"},
        {{"--seed", "5x"}, "--seed: '5x' is not a whole number"},
        {{"--rounds", "0"}, "--rounds: '0' is out of range (1 to 99)"},
        {{"--rounds", "100"}, "--rounds: '100' is out of range (1 to 99)"},
        {{"--round-time", "1.5"}, "--round-time: '1.5' is not a whole number (1 to 3600 seconds)"},
        {{"--round-time", ""}, "--round-time: '' is not a whole number"},
        {{"--max-frames", "0"}, "--max-frames: '0' is out of range (1 to 5184000, a day of frames"},
        {{"--max-frames", "99999999999999999999"}, "--max-frames: '99999999999999999999' is out of range"},
        {{"--sync-test", "2147483647"},
         "--sync-test: '2147483647' is out of range (1 to 600: the frame history holds no more for it)"},
        {{"--sync-test", "1000000"}, "--sync-test: '1000000' is out of range"},
        {{"--sync-test", "-5"}, "--sync-test: '-5' is out of range"},
    };
    for (const Case& c : cases) {
        // The cases leave out --headless, which goes in front here: --max-frames is refused
        // without it, and that refusal would hide the range error being looked for.
        std::vector<std::string_view> arguments = {"--headless"};
        arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
        const auto parsed = Parse(arguments);
        EXPECT_FALSE(parsed.options) << c.error;
        EXPECT_THAT(parsed.error, HasSubstr(c.error));
    }

    // The limits themselves are accepted. The largest frame count is a day at 60 frames a second:
    // 24 * 3600 * 60 = 5184000.
    const auto bounds = Parse({"--headless", "--seed", "0", "--rounds", "99", "--round-time", "3600", "--max-frames",
                               "5184000", "--sync-test", "600"});
    ASSERT_TRUE(bounds.options) << bounds.error;
    const HeadlessMatchOptions& match = bounds.options->match;
    EXPECT_EQ(match.seed, 0);
    EXPECT_EQ(match.rounds, 99);
    // The round time is typed in whole seconds but stored as a fixed-point number, so the expected
    // value is built as one too.
    EXPECT_EQ(match.roundTimer, FPLibrary::Fix64(3600));
    EXPECT_EQ(match.frameCap, 5184000);
    EXPECT_EQ(match.syncTestFrames, 600);
}

// An option that would have no effect is an error and is not dropped silently, so a new option
// needs a decision for each mode it can be combined with. The order of arguments must not matter:
// the second case puts --rounds ahead of --replay and expects the same refusal as the case with
// --seed after it.
TEST(KorvoCommandLine, OptionsThatWouldBeIgnoredAreRefusedWithTheReason) {
    struct Case {
        std::vector<std::string_view> arguments;
        const char* error;
    };
    // One text serves every set-up option given with --replay, since the reason is the same for
    // all of them. The cases match it without the option's name in front.
    const char* setUp = "does not apply with --replay: a replay plays the set-up it was recorded with";
    const std::vector<Case> cases = {
        {{"--headless", "--replay", "m.rpl", "--seed", "3"}, setUp},
        {{"--headless", "--rounds", "3", "--replay", "m.rpl"}, setUp},
        {{"--headless", "--replay", "m.rpl", "--p1-character", "ada"}, setUp},
        {{"--headless", "--replay", "m.rpl", "--opponents", "scripted"}, setUp},
        {{"--headless", "--replay", "m.rpl", "--max-frames", "10"}, "a replay plays to its own end"},
        {{"--headless", "--replay", "m.rpl", "--record", "n.rpl"}, "a replay is a recording already"},
        {{"--max-frames", "3"}, "--max-frames needs --headless"},
        {{"--json"}, "--json needs --headless"},
        {{"--headless", "--screenshot", "s.png"}, "--screenshot does not apply with --headless"},
        {{"--headless", "--two-players"}, "--two-players does not apply with --headless"},
        {{"--frames", "3"}, "--frames needs --screenshot"},
        {{"--screenshot", "s.png", "--two-players"}, "--two-players does not apply with --screenshot"},
        {{"--screenshot", "s.png", "--frames", "0"}, "--frames: '0' is out of range (1 to 5184000)"},
        {{"--headless", "--data-dir", "d"}, "--data-dir does not apply with --headless"},
        {{"--headless", "--opponents", "smart"}, "--opponents: 'smart' is not an opponent (random, scripted or fuzzy"},
        {{"--headless", "--opponents", "fuzzy,"}, "--opponents: 'fuzzy,' is not an opponent"},
        {{"--headless", "--opponents", "fuzzy,random,random"}, "--opponents: 'fuzzy,random,random' is not an"},
        {{"--headless", "--difficulty", "Brutal"},
         "--difficulty: 'Brutal' is not a difficulty level (VeryEasy, Easy, Normal, Hard, VeryHard, Impossible"},
        {{"--headless", "--replay", "m.rpl", "--difficulty", "Hard"}, setUp},
        {{"--headless", "--seed"}, "--seed needs a value"},
        {{"--headless", "--no-such-option", "3"}, "unknown argument '--no-such-option'"},
        {{"--headless", "stray"}, "unknown argument 'stray'"},
        {{"--headless", "--window"}, "unknown argument '--window'"},
        {{"--headless", "--menu-script", "m.txt", "--rounds", "2"},
         "--rounds does not apply with --menu-script: the screens set the match up"},
        {{"--headless", "--menu-script", "m.txt", "--json"}, "--json does not apply with --menu-script"},
        {{"--headless", "--replay", "m.rpl", "--menu-script", "m.txt"},
         "--replay does not apply with --menu-script: the screens set the match up"},
        {{"--menu-script", "m.txt"}, "--menu-script needs --headless or --screenshot-screens"},
        {{"--screenshot-screens", "shots"}, "--screenshot-screens needs --menu-script"},
        {{"--headless", "--menu-script", "m.txt", "--screenshot-screens", "shots"},
         "--screenshot-screens does not apply with --headless"},
        {{"--quick-match", "--menu-script", "m.txt", "--screenshot-screens", "shots"},
         "--quick-match does not apply with --menu-script"},
    };
    for (const Case& c : cases) {
        const auto parsed = Parse(c.arguments);
        EXPECT_FALSE(parsed.options) << c.error;
        EXPECT_THAT(parsed.error, HasSubstr(c.error));
    }
    // Without --headless the set-up options are still valid: they describe the match that the
    // window opens with.
    const auto window = Parse({"--two-players", "--p1-character", "ada", "--stage", "gym", "--seed", "3"});
    ASSERT_TRUE(window.options) << window.error;
    EXPECT_TRUE(window.options->twoPlayers);
    EXPECT_EQ(window.options->match.stage, "gym");
    // Setting a match up asks the window for that match instead of the intro screen.
    for (const auto& arguments : std::vector<std::vector<std::string_view>>{
             {"--quick-match"}, {"--two-players"}, {"--p2-character", "ada"}, {"--difficulty", "Hard"}}) {
        // One set-up option is enough. For example, --difficulty Hard alone must turn quickMatch
        // on although --quick-match was not typed.
        const auto quick = Parse(arguments);
        ASSERT_TRUE(quick.options) << quick.error;
        EXPECT_TRUE(quick.options->quickMatch) << arguments.front();
    }
    EXPECT_FALSE(Parse({}).options->quickMatch);
    // With a menu script --seed is still accepted, while --rounds is refused above because the
    // screens choose the rounds.
    const auto screens = Parse({"--menu-script", "m.txt", "--screenshot-screens", "shots", "--seed", "2"});
    ASSERT_TRUE(screens.options) << screens.error;
    EXPECT_EQ(screens.options->screenshotScreens, "shots");
    const auto screenshot = Parse({"--screenshot", "s.png", "--frames", "42", "--seed", "7"});
    ASSERT_TRUE(screenshot.options) << screenshot.error;
    EXPECT_EQ(screenshot.options->screenshot, "s.png");
    EXPECT_EQ(screenshot.options->frames, 42);
    // A replay can be combined with options that leave its set-up alone: how it is checked, how it
    // is printed and where the content is read from.
    const auto replay = Parse({"--headless", "--replay", "m.rpl", "--sync-test", "8", "--json", "--content", "c"});
    ASSERT_TRUE(replay.options) << replay.error;
    EXPECT_EQ(replay.options->replay, "m.rpl");
    EXPECT_EQ(replay.options->match.syncTestFrames, 8);
}

TEST(KorvoCommandLine, OpponentsAndDifficultiesAreGivenForBothPlayersOrEach) {
    struct Case {
        std::vector<std::string_view> arguments;
        HeadlessOpponentKinds opponents;
        HeadlessDifficulties difficulty;
    };
    // One value counts for both players, and a pair separated by a comma gives player 1 first:
    // "Hard,Normal" is Hard for player 1 and Normal for player 2. Level names match whatever their
    // case, as "impossible" shows. Without --difficulty the expected value is the empty default,
    // which is not the same as naming a level.
    const std::vector<Case> cases = {
        {{"--headless"}, HeadlessOpponents::Random, {}},
        {{"--headless", "--opponents", "fuzzy"}, HeadlessOpponents::Fuzzy, {}},
        {{"--headless", "--opponents", "fuzzy,random", "--difficulty", "impossible"},
         {HeadlessOpponents::Fuzzy, HeadlessOpponents::Random},
         {AIDifficultyLevel::Impossible, AIDifficultyLevel::Impossible}},
        {{"--headless", "--opponents", "scripted,fuzzy", "--difficulty", "Hard,Normal"},
         {HeadlessOpponents::Scripted, HeadlessOpponents::Fuzzy},
         {AIDifficultyLevel::Hard, AIDifficultyLevel::Normal}},
    };
    for (const Case& c : cases) {
        const auto parsed = Parse(c.arguments);
        ASSERT_TRUE(parsed.options) << parsed.error;
        EXPECT_EQ(parsed.options->match.opponents, c.opponents) << OpponentKindsText(c.opponents);
        EXPECT_EQ(parsed.options->match.difficulty, c.difficulty) << DifficultyLevelsText(c.difficulty);
    }
}

// One run of `korvo --headless ...` on the default pack.
struct Ran {
    // Starts as Usage so that arguments the parser refuses, which return before any match is run,
    // already carry that status.
    KorvoExit exit = KorvoExit::Usage;
    std::string out;
    std::string err;

    // Takes the last "result: " in the output up to the end of its line, without the line break.
    // When no line break follows, the length passed to substr is larger than what is left and the
    // rest of the text is returned. Output without a result gives an empty string.
    std::string ResultLine() const {
        const auto start = out.rfind("result: ");
        return start == std::string::npos ? std::string() : out.substr(start, out.find('\n', start) - start);
    }
};

// Runs the arguments in this process and keeps both output streams apart. Callers leave --headless
// out because it is put in front here. A parse error ends up in err with an empty out, so a test
// that prints err on failure shows the reason in either case.
Ran RunKorvo(std::vector<std::string_view> arguments) {
    arguments.insert(arguments.begin(), "--headless");
    Ran run;
    auto parsed = Parse(arguments);
    if (!parsed.options) {
        run.err = parsed.error;
        return run;
    }
    std::ostringstream out;
    std::ostringstream err;
    run.exit = RunHeadlessMatch(*parsed.options, KORVO_SOURCE_DIR "/content", out, err);
    run.out = out.str();
    run.err = err.str();
    return run;
}

// A second of round: the scripted boxers decide it, the random ones draw round after round.
const std::vector<std::string_view> kDecided = {"--opponents", "scripted", "--rounds", "1", "--round-time", "1"};
// The cap falls a second into a minute-long round.
const std::vector<std::string_view> kUndecided = {"--rounds", "1", "--round-time", "60", "--max-frames", "250"};

// Works on its own copy of the first list, so the shared constant lists stay as they are for the
// other tests.
std::vector<std::string_view> With(std::vector<std::string_view> arguments, std::vector<std::string_view> more) {
    arguments.insert(arguments.end(), more.begin(), more.end());
    return arguments;
}

// The working directory while it lives.
class InDirectory {
public:
    // The old directory is stored in the initialiser, before the body changes it. Declare this
    // after the temporary directory it enters: locals are destroyed in reverse order, so the
    // process has left the directory by the time that one's destructor runs.
    explicit InDirectory(const fs::path& directory) : _before(fs::current_path()) { fs::current_path(directory); }
    ~InDirectory() { fs::current_path(_before); }
    InDirectory(const InDirectory&) = delete;
    InDirectory& operator=(const InDirectory&) = delete;

private:
    fs::path _before;
};

TEST(KorvoCommand, TheExitStatusTellsADecisionFromTheFrameCap) {
    const Ran decided = RunKorvo(kDecided);
    EXPECT_EQ(decided.exit, KorvoExit::Decided) << decided.err;
    EXPECT_THAT(decided.ResultLine(), HasSubstr("result: winner"));

    // A 60-second round is 3600 frames long, so the cap of 250 is reached first. Stopping there is
    // a result of its own and not an error, hence the empty error stream.
    const Ran capped = RunKorvo(kUndecided);
    EXPECT_EQ(capped.exit, KorvoExit::Undecided) << capped.err;
    EXPECT_THAT(capped.out, HasSubstr("frame 250: the frame cap of 250 frames stops the match undecided"));
    EXPECT_THAT(capped.ResultLine(), HasSubstr("no winner (the frame cap stopped the match)"));
    EXPECT_EQ(capped.err, "");
}

// The relative name match.rpl resolves inside the temporary directory. Each pass of the loop
// records over the previous file, so what is read back after the loop is the fuzzy match. The
// three set-ups cover a decided match, one stopped by the cap and one with rule-based opponents.
TEST(KorvoCommand, ARecordingInTheWorkingDirectoryPlaysBackToTheSameEnd) {
    const TempDirectory temp;
    const InDirectory inside(temp.Path());
    const std::vector<std::string_view> fuzzy = {"--opponents", "fuzzy", "--rounds", "1", "--round-time", "10"};
    for (const auto& arguments : {kDecided, kUndecided, fuzzy}) {
        // Both Decided and Undecided are fine for a recording. Which of the two it was is compared
        // with the playback below.
        const Ran recorded = RunKorvo(With(arguments, {"--record", "match.rpl"}));
        ASSERT_NE(recorded.exit, KorvoExit::Failed) << recorded.err;
        const Ran replayed = RunKorvo({"--replay", "match.rpl"});
        EXPECT_EQ(replayed.exit, recorded.exit) << replayed.err;
        EXPECT_EQ(replayed.err, "");
        // The same match to the same state; only why an undecided one stopped differs.
        const std::string result = recorded.ResultLine();
        // Compares from ", rounds" to the end of the line, which skips the part that names the
        // winner or the reason for stopping. A result line without that text would make substr
        // throw std::out_of_range, and the test would fail there.
        EXPECT_EQ(replayed.ResultLine().substr(replayed.ResultLine().find(", rounds")),
                  result.substr(result.find(", rounds")));
    }
    // A recording that ends elsewhere than it says is a failure.
    auto read = FluxGameReplay::Read("match.rpl");
    ASSERT_TRUE(read.replay) << read.error;
    // Only the stored digest moves, by one; the recorded match is untouched. Playback therefore
    // reaches the same state as before and the comparison at the end is what has to fail.
    read.replay->finalDigest = *read.replay->finalDigest + 1;
    std::string error;
    ASSERT_TRUE(read.replay->Write("match.rpl", error)) << error;
    const Ran mismatched = RunKorvo({"--replay", "match.rpl"});
    EXPECT_EQ(mismatched.exit, KorvoExit::Failed);
    EXPECT_THAT(mismatched.err, HasSubstr("it was recorded ending in"));
}

// The rule-based opponents decide on simulated steps with the match's seed: the same seed plays
// the same match, whose rollbacks re-simulate it exactly; and it is fought, not timed out.
TEST(KorvoCommand, AFuzzyMatchRepeatsFromItsSeedAndPassesTheSyncTest) {
    const std::vector<std::string_view> fuzzy = {"--opponents", "fuzzy", "--seed", "11", "--rounds", "1"};
    const Ran first = RunKorvo(fuzzy);
    ASSERT_EQ(first.exit, KorvoExit::Decided) << first.err;
    EXPECT_EQ(RunKorvo(fuzzy).ResultLine(), first.ResultLine());
    EXPECT_THAT(first.out, HasSubstr("knock-out: player"));
    EXPECT_THAT(first.out, Not(HasSubstr("time over")));

    const Ran synced = RunKorvo(With(fuzzy, {"--sync-test", "8"}));
    EXPECT_EQ(synced.exit, KorvoExit::Decided) << synced.err;
    EXPECT_EQ(synced.err, "");
    // Cuts the line in the same way as the replay test, so the checked run must agree with the
    // plain one on everything after the winner.
    const auto from = [](const std::string& line) { return line.substr(line.find(", rounds")); };
    EXPECT_EQ(from(synced.ResultLine()), from(first.ResultLine()));
}

TEST(KorvoCommand, FilesThatCannotServeAreRefusedBeforeTheMatch) {
    const TempDirectory temp;
    const std::string folder = temp.Path().generic_string();
    // Owns its strings, unlike the tables above, because the paths are put together at run time
    // and a view would need something else to keep them alive.
    struct Case {
        std::vector<std::string> arguments;
        std::string error;
    };
    const std::vector<Case> cases = {
        {{"--record", folder}, "korvo: cannot record: " + folder + ": is a directory"},
        {{"--record", folder + "/missing/match.rpl"}, "the folder " + folder + "/missing does not exist"},
        {{"--replay", folder}, "korvo: " + folder + ": is a directory, not a replay file"},
        {{"--content", KORVO_SOURCE_DIR "/README.md"}, KORVO_SOURCE_DIR "/README.md: (root): not a directory"},
    };
    for (const Case& c : cases) {
        // The braces build a list of views from the strings of the case. Those strings live in the
        // table, which outlasts the call.
        const Ran run = RunKorvo({c.arguments.begin(), c.arguments.end()});
        EXPECT_EQ(run.exit, KorvoExit::Failed) << c.error;
        EXPECT_THAT(run.err, HasSubstr(c.error));
        EXPECT_EQ(run.out, "") << "no match is played";
    }
    // Refusing to record must not create the folder that was absent.
    EXPECT_FALSE(fs::exists(temp.Path() / "missing"));
}

TEST(KorvoCommand, AMenuScriptIsCheckedBeforeAnythingIsPlayedAndAWaitThatNeverEndsFails) {
    const TempDirectory temp;
    // Writes the text over the same walk.txt each time and runs it through the headless screens,
    // not through RunKorvo, which would start a match instead.
    const auto run = [&temp](const std::string& text) {
        const fs::path file = temp.Path() / "walk.txt";
        std::string error;
        EXPECT_TRUE(WholeFile::Write(file, text, error)) << error;
        auto parsed = Parse({"--headless", "--menu-script", file.string()});
        EXPECT_TRUE(parsed.options) << parsed.error;
        std::ostringstream out;
        std::ostringstream err;
        Ran ran;
        ran.exit = RunHeadlessScreens(*parsed.options, KORVO_SOURCE_DIR "/content", out, err);
        ran.out = out.str();
        ran.err = err.str();
        return ran;
    };
    const std::string file = (temp.Path() / "walk.txt").string();
    // The first two lines are valid and the third is not. The empty output shows that the whole
    // script is checked before its first step is carried out.
    const Ran unknown = run("wait 2\nconfirm\nwave\n");
    EXPECT_EQ(unknown.exit, KorvoExit::Usage);
    EXPECT_THAT(unknown.err, HasSubstr("korvo: " + file + ":3: unknown word 'wave'"));
    EXPECT_EQ(unknown.out, "");
    const Ran never = run("# no such screen\nwait 2\nwait-screen Nowhere\n");
    EXPECT_EQ(never.exit, KorvoExit::Failed);
    EXPECT_THAT(never.err, HasSubstr(file + ":3: the screen Nowhere did not come within 3600 steps"));
    const Ran played = run("confirm\np2 cancel\nwait 10\n");
    EXPECT_EQ(played.exit, KorvoExit::Decided) << played.err;
    EXPECT_EQ(played.err, "");
    // The parser accepts a path to a file that does not exist. The error comes when the script is
    // read, and it counts as a usage error.
    auto missing = Parse({"--headless", "--menu-script", (temp.Path() / "none.txt").string()});
    ASSERT_TRUE(missing.options);
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(RunHeadlessScreens(*missing.options, KORVO_SOURCE_DIR "/content", out, err), KorvoExit::Usage);
    EXPECT_THAT(err.str(), HasSubstr("none.txt: the menu script cannot be read"));
}

TEST(KorvoCommand, ASyncTestThatCheckedNoFrameFails) {
    // Checking at depth 600 needs more frames than the 300 this match is allowed, so nothing is
    // compared. That must fail, or a run without a single check would look like a passed one.
    const Ran shallow = RunKorvo({"--sync-test", "600", "--max-frames", "300"});
    EXPECT_EQ(shallow.exit, KorvoExit::Failed);
    EXPECT_THAT(shallow.err, HasSubstr("sync test of 600 frames checked no frame: the match stopped after 300 frames"));
    EXPECT_THAT(shallow.out, ::testing::Not(HasSubstr("all equal")));

    const Ran deep = RunKorvo(With(kDecided, {"--sync-test", "4"}));
    EXPECT_EQ(deep.exit, KorvoExit::Decided) << deep.err;
    EXPECT_THAT(deep.out, HasSubstr("frames back, all equal"));
}

} // namespace
} // namespace Korvo3D

namespace Korvo3D {
namespace {

// No display at all while it lives: the window must say so rather than open somewhere unseen.
class NoDisplay {
public:
    // The value is copied into a string before unsetenv, because the pointer from getenv may not
    // stay valid once the environment changes. An empty optional records that the variable was not
    // set, which differs from being set to an empty text.
    NoDisplay() {
        for (const char* name : kNames) {
            const char* value = std::getenv(name);
            _saved.emplace_back(name, value != nullptr ? std::optional<std::string>(value) : std::nullopt);
            unsetenv(name);
        }
    }
    // Puts back the variables that had a value. The others were unset before and simply stay so.
    ~NoDisplay() {
        for (const auto& [name, value] : _saved) {
            if (value) {
                setenv(name, value->c_str(), 1);
            }
        }
    }

private:
    // SDL_VIDEODRIVER is cleared as well because SDL lets it choose the video driver, which could
    // open a window without either display variable.
    static constexpr const char* kNames[] = {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"};
    std::vector<std::pair<const char*, std::optional<std::string>>> _saved;
};

// The guard must outlive both runs. A screenshot cannot be made without a display, so it fails,
// while a match can still be played and falls back to the headless one with a notice on the error
// stream.
TEST(KorvoWindow, WithNoDisplayAScreenshotFailsInOneLineAndAMatchIsPlayedHeadless) {
    const NoDisplay none;
    struct Run {
        KorvoExit exit;
        std::string out, err;
    };
    auto run = [](std::vector<std::string_view> arguments) {
        auto parsed = ParseKorvoCommandLine(arguments, "/data");
        EXPECT_TRUE(parsed.options) << parsed.error;
        std::ostringstream out;
        std::ostringstream err;
        const KorvoExit exit = RunWindow(*parsed.options, KORVO_SOURCE_DIR "/content", out, err);
        return Run{exit, out.str(), err.str()};
    };
    const Run screenshot = run({"--screenshot", "/tmp/never-written.png", "--frames", "5"});
    EXPECT_EQ(screenshot.exit, KorvoExit::Failed);
    EXPECT_EQ(screenshot.err, "korvo: no display to open a window on (neither DISPLAY nor WAYLAND_DISPLAY is set)\n");
    EXPECT_FALSE(fs::exists("/tmp/never-written.png"));

    // No --headless is given, so the result line in the output proves the fallback took place. The
    // exit may be any status but Failed, as the test does not depend on how the match ends.
    const Run window = run({"--rounds", "1", "--round-time", "5"});
    EXPECT_EQ(window.err,
              "korvo: no display to open a window on (neither DISPLAY nor WAYLAND_DISPLAY is set); playing the "
              "headless exhibition instead\n");
    EXPECT_THAT(window.out, HasSubstr("result: "));
    EXPECT_NE(window.exit, KorvoExit::Failed);
}

} // namespace
} // namespace Korvo3D
