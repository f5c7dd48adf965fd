/*
 * Reads a menu script, checks it against a pack's inputs and plays it on a running session.
 * Parsing turns the text into a list of lines and stops at the first bad one; CheckMenuScript then
 * looks for presses the configuration cannot supply. PlayMenuScript carries out the lines in
 * order, each press or wait advancing the session through a single Step helper that also enforces
 * the overall limit. MenuInputName serves both the check and the playing, so the name that was
 * checked is the name that gets pressed. Errors tied to a line carry the file and line number.
 */
#include "app/MenuScript.h"

#include "app/GameSession.h"
#include "definitions/GlobalInfo.h"
#include "definitions/InputOptions.h"
#include "definitions/InputReferences.h"
#include "definitions/WholeFile.h"
#include "input/AuthoredBindings.h"

#include <algorithm>
#include <charconv>
#include <utility>

namespace Korvo3D {

namespace {

// Read in both directions: ParseLine goes from word to input, and CheckMenuScript from input back
// to word for its message.
constexpr std::pair<std::string_view, MenuInput> kInputWords[] = {
    {"up", MenuInput::Up},       {"down", MenuInput::Down},       {"left", MenuInput::Left},
    {"right", MenuInput::Right}, {"confirm", MenuInput::Confirm}, {"cancel", MenuInput::Cancel},
    {"start", MenuInput::Start},
};

// Text for the error message only. A word added to ParseLine has to be added here by hand.
constexpr const char* kWords =
    "up, down, left, right, confirm, cancel, start (each after p2 for player 2), wait N, wait-screen NAME, wait-match";

// The words are views into the given text and must not outlive it. A carriage return counts as a
// blank, so a line ending in \r\n leaves no stray character on its last word.
std::vector<std::string_view> Words(std::string_view text) {
    std::vector<std::string_view> words;
    std::size_t at = 0;
    while (true) {
        at = text.find_first_not_of(" \t\r", at);
        if (at == std::string_view::npos) {
            return words;
        }
        // For the last word the search finds no blank and returns npos, which min turns into the
        // end of the text.
        const std::size_t end = std::min(text.find_first_of(" \t\r", at), text.size());
        words.push_back(text.substr(at, end - at));
        at = end;
    }
}

// The line's meaning, or why it has none.
std::string ParseLine(std::vector<std::string_view> words, MenuScriptLine& line) {
    // The words must not be empty, which ParseMenuScript ensures. A player prefix is removed so
    // that the rest parses as if it had none, but only an input may follow it: "p2 wait 5" is
    // refused.
    if (words.front() == "p1" || words.front() == "p2") {
        line.player = words.front() == "p2" ? 2 : 1;
        words.erase(words.begin());
        if (words.empty()) {
            return "'p" + std::to_string(line.player) + "' needs an input after it (up, down, left, right, " +
                   "confirm, cancel or start)";
        }
        const auto found = std::find_if(std::begin(kInputWords), std::end(kInputWords),
                                        [&](const auto& entry) { return entry.first == words.front(); });
        if (found == std::end(kInputWords)) {
            return "'" + std::string(words.front()) + "' is not an input a player presses (up, down, left, right, " +
                   "confirm, cancel or start)";
        }
    }
    const std::string word(words.front());
    // Gives an empty string when nothing is left over, so its result can be returned as the line's
    // verdict. An empty argument allows one word, otherwise two: "up down" yields "'up' takes
    // nothing after it, not 'down'", while "wait 5" passes. Missing arguments are tested before it
    // is called.
    const auto extra = [&](const char* takes) {
        return words.size() > 2 || (words.size() > 1 && std::string_view(takes).empty())
                   ? "'" + word + "' takes " + (std::string_view(takes).empty() ? "nothing" : takes) +
                         " after it, not '" + std::string(words.back()) + "'"
                   : std::string();
    };
    for (const auto& [name, input] : kInputWords) {
        if (word == name) {
            line.kind = MenuScriptLine::Kind::Press;
            line.input = input;
            return extra("");
        }
    }
    if (word == "wait") {
        line.kind = MenuScriptLine::Kind::Wait;
        if (words.size() < 2) {
            return "'wait' needs a number of steps (1 to " + std::to_string(MenuScript::MaxWait) + ")";
        }
        const std::string_view number = words[1];
        std::int64_t steps = 0;
        const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), steps);
        // The whole word has to be used up, so "5x" fails although from_chars reads a 5. A value
        // too large for 64 bits comes back as an error, and "-3" parses but fails the lower limit.
        if (error != std::errc() || end != number.data() + number.size() || steps < 1 || steps > MenuScript::MaxWait) {
            return "'" + std::string(number) + "' is not a number of steps (1 to " +
                   std::to_string(MenuScript::MaxWait) + ")";
        }
        line.steps = steps;
        return extra("one number");
    }
    if (word == "wait-screen") {
        line.kind = MenuScriptLine::Kind::WaitScreen;
        if (words.size() < 2) {
            return "'wait-screen' needs the name of a screen (MainMenuScreen, BattleGUI, ...)";
        }
        // Copied, because the script outlives the text the words point into. The name is not
        // checked here; a misspelt screen shows up as a timeout when the script is played.
        line.screen = std::string(words[1]);
        return extra("one name");
    }
    if (word == "wait-match") {
        line.kind = MenuScriptLine::Kind::WaitMatch;
        return extra("");
    }
    return "unknown word '" + word + "' (" + kWords + ")";
}

std::string Located(const std::filesystem::path& file, int line, const std::string& what) {
    return file.string() + ":" + std::to_string(line) + ": " + what;
}

// Returns the first matching entry in the player's list, or null when there is none. Any player
// number but 2 uses player 1's list.
const InputReferences* ReferenceFor(const GlobalInfo& config, int player, MenuInput input) {
    const auto& references = player == 2 ? config.player2_Inputs : config.player1_Inputs;
    const InputOptions* options = config.inputOptions.get();
    for (const auto& reference : references) {
        if (reference == nullptr) {
            continue;
        }
        switch (input) {
        case MenuInput::Up:
        case MenuInput::Down:
            // Up and down share one axis entry, as left and right do below. Which side of it to
            // push is decided later by Negative.
            if (reference->inputType == InputType::VerticalAxis) {
                return reference.get();
            }
            break;
        case MenuInput::Left:
        case MenuInput::Right:
            if (reference->inputType == InputType::HorizontalAxis) {
                return reference.get();
            }
            break;
        case MenuInput::Confirm:
        case MenuInput::Cancel:
        case MenuInput::Start: {
            // Start is settled first because it does not depend on the options. The null test must
            // come before the confirm and cancel buttons are read from them; without options both
            // become Forward.
            const ButtonPress wanted = input == MenuInput::Start     ? ButtonPress::Start
                                       : options == nullptr          ? ButtonPress::Forward
                                       : input == MenuInput::Confirm ? options->confirmButton
                                                                     : options->cancelButton;
            if (reference->inputType == InputType::Button && reference->engineRelatedButton == wanted) {
                return reference.get();
            }
            break;
        }
        }
    }
    return nullptr;
}

// Judges by the source's name alone: one that contains "joystick", "stick" or "touch" is not a
// key. The comparison is case-sensitive.
bool IsKey(std::string_view name) {
    return name.find("joystick") == std::string_view::npos && name.find("stick") == std::string_view::npos &&
           name.find("touch") == std::string_view::npos;
}

// Down and left take an axis's negative sources. Everything else, buttons included, takes the
// positive ones.
bool Negative(MenuInput input) {
    return input == MenuInput::Down || input == MenuInput::Left;
}

} // namespace

MenuScriptParse ParseMenuScript(std::string_view text, const std::filesystem::path& file) {
    MenuScript script;
    script.file = file;
    int number = 0;
    std::size_t at = 0;
    // The comparison includes the end, so empty text is still read as one blank line. For "up\n",
    // of size 3, the second pass starts at 3, finds a blank line and moves to 4, which ends the
    // loop.
    while (at <= text.size()) {
        const std::size_t end = std::min(text.find('\n', at), text.size());
        std::string_view content = text.substr(at, end - at);
        at = end + 1;
        // Counted before blank and comment lines are skipped, so the numbers in messages match the
        // file.
        ++number;
        // A '#' starts a comment wherever it stands, even inside a word. Without one, find returns
        // npos and substr keeps the whole line.
        content = content.substr(0, content.find('#'));
        std::vector<std::string_view> words = Words(content);
        if (words.empty()) {
            continue;
        }
        MenuScriptLine line;
        line.line = number;
        if (std::string error = ParseLine(std::move(words), line); !error.empty()) {
            // The lines parsed so far are dropped: the caller gets a complete script or an error,
            // never part of one.
            return {std::nullopt, Located(file, number, error)};
        }
        script.lines.push_back(std::move(line));
    }
    return {std::move(script), {}};
}

MenuScriptParse ReadMenuScript(const std::filesystem::path& file) {
    const std::optional<std::string> text = WholeFile::Read(file);
    if (!text) {
        return {std::nullopt, file.string() + ": the menu script cannot be read"};
    }
    // The text needs to live only until this returns, since the lines keep copies of what they
    // use.
    return ParseMenuScript(*text, file);
}

// Picks what to press in order of preference: a key on the wanted side, then that side's first
// source, then a button's own name. With negative sources "joystick x" and "s", down gives "s". An
// empty result means the input cannot be pressed, and CheckMenuScript relies on that.
std::string MenuInputName(const GlobalInfo& config, int player, MenuInput input) {
    const InputReferences* reference = ReferenceFor(config, player, input);
    if (reference == nullptr || reference->inputButtonName.empty()) {
        return {};
    }
    const auto& references = player == 2 ? config.player2_Inputs : config.player1_Inputs;
    for (const InputBinding& binding : AuthoredBindings(references)) {
        if (binding.name != reference->inputButtonName) {
            continue;
        }
        const std::vector<std::string>& sources = Negative(input) ? binding.negative : binding.positive;
        const auto key = std::find_if(sources.begin(), sources.end(), [](const std::string& s) { return IsKey(s); });
        if (key != sources.end()) {
            return *key;
        }
        // A binding with nothing on the wanted side does not end the search; a later one of the
        // same name may still supply a source.
        if (!sources.empty()) {
            return sources.front();
        }
    }
    // Nothing bound: a button is pressed by its own name; an axis has no side to push.
    return reference->inputType == InputType::Button ? reference->inputButtonName : std::string();
}

// Reports the first press that cannot be made, or an empty string. Call it before PlayMenuScript,
// because playing does not test the name it presses.
std::string CheckMenuScript(const MenuScript& script, const GlobalInfo& config) {
    for (const MenuScriptLine& line : script.lines) {
        if (line.kind == MenuScriptLine::Kind::Press && MenuInputName(config, line.player, line.input).empty()) {
            // The search always succeeds, as a press gets its input from this same table, so the
            // result is used without an end test.
            const auto word = std::find_if(std::begin(kInputWords), std::end(kInputWords),
                                           [&](const auto& entry) { return entry.second == line.input; });
            return Located(script.file, line.line,
                           "player " + std::to_string(line.player) + " has no input for '" + std::string(word->first) +
                               "' in the pack");
        }
    }
    return {};
}

namespace {

// Plays the script's lines while the session goes on.
class ScriptPlayer {
public:
    // Keeps references only, so the script, session and device must outlive the player.
    ScriptPlayer(const MenuScript& script, GameSession& session, ScriptedInputDevice& device)
        : _script(script), _session(session), _device(device) {}

    MenuScriptEnd Play() {
        for (const MenuScriptLine& line : _script.lines) {
            // Set before the line is played, because TimedOut takes the line number from it.
            _line = &line;
            if (!PlayLine(line)) {
                return _end;
            }
        }
        return {};
    }

private:
    bool PlayLine(const MenuScriptLine& line) {
        switch (line.kind) {
        case MenuScriptLine::Kind::Press:
            _device.state().Press(MenuInputName(_session.config(), line.player, line.input));
            // The first step sees the input held and the second sees it released. Without the
            // second, two "down" lines in a row would look like one long press instead of two; as
            // it is, they take four steps.
            return Step() && Step();
        case MenuScriptLine::Kind::Wait:
            for (std::int64_t step = 0; step < line.steps; ++step) {
                if (!Step()) {
                    return false;
                }
            }
            return true;
        case MenuScriptLine::Kind::WaitScreen:
            // The screen is tested before any step, so waiting for the one already shown takes no
            // time.
            return WaitFor([&] { return _session.currentScreen() == line.screen; }, MenuScript::ScreenBound,
                           "the screen " + line.screen + " did not come");
        case MenuScriptLine::Kind::WaitMatch: {
            // Only a match that ends after this line begins will do; earlier ones are already in
            // the count. The failure text is also chosen now, from whether a match is running as
            // the wait starts.
            const int ended = _session.matchesEnded();
            return WaitFor([&] { return _session.matchesEnded() > ended; }, MenuScript::MatchBound,
                           _session.matchRunning() ? "the match did not end" : "no match began and ended");
        }
        }
        return true;
    }

    template <class Done> bool WaitFor(Done done, std::int64_t bound, const std::string& what) {
        // The condition is tested before the bound, so success after exactly the allowed number of
        // steps still counts.
        for (std::int64_t step = 0; !done(); ++step) {
            if (step >= bound) {
                return TimedOut(what + " within " + std::to_string(bound) +
                                " steps (the current screen: " + Shown(_session.currentScreen()) + ")");
            }
            if (!Step()) {
                return false;
            }
        }
        return true;
    }

    static std::string Shown(const std::string& screen) { return screen.empty() ? "none" : screen; }

    // One step with what the line holds, released after it.
    bool Step() {
        // Every step of a script passes through here, so this limit holds across all lines,
        // whatever each wait allows. It looks at the session's own step count.
        if (_session.steps() >= MenuScript::TotalBound) {
            return TimedOut("the script ran past " + std::to_string(MenuScript::TotalBound) + " steps");
        }
        const bool going = _session.Step();
        // Cleared only after the session has stepped, or the press would be gone before it was
        // read.
        _device.state().Clear();
        if (!going) {
            _end = {MenuScriptEnd::Kind::Quit, {}};
        }
        return going;
    }

    // Always returns false, so a caller can record the failure and stop the script in one
    // statement.
    bool TimedOut(const std::string& what) {
        _end = {MenuScriptEnd::Kind::Failed, Located(_script.file, _line->line, what)};
        return false;
    }

    const MenuScript& _script;
    GameSession& _session;
    ScriptedInputDevice& _device;
    const MenuScriptLine* _line = nullptr;
    MenuScriptEnd _end;
};

} // namespace

MenuScriptEnd PlayMenuScript(const MenuScript& script, GameSession& session) {
    ScriptedInputDevice* device = session.scriptedInput();
    // No single line is to blame here, so the message names only the file.
    if (device == nullptr) {
        return {MenuScriptEnd::Kind::Failed, script.file.string() + ": the session reads another device"};
    }
    // A session already asked to quit is not stepped again, and the script ends as a quit, not a
    // failure.
    if (session.quitRequested()) {
        return {MenuScriptEnd::Kind::Quit, {}};
    }
    return ScriptPlayer(script, session, *device).Play();
}

} // namespace Korvo3D
