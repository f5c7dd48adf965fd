#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Korvo3D {

class GameSession;
struct GlobalInfo;
struct MatchSummary;

// What a person presses in the menus.
enum class MenuInput : int { Up = 0, Down = 1, Left = 2, Right = 3, Confirm = 4, Cancel = 5, Start = 6 };

// One line of a menu script.
struct MenuScriptLine {
    enum class Kind : int {
        Press = 0,      // `input` held for one step, then released for one
        Wait = 1,       // `steps` steps with nothing pressed
        WaitScreen = 2, // until the screen `screen` is current, at most MenuScript::ScreenBound steps
        WaitMatch = 3,  // until the match ends, at most MenuScript::MatchBound steps
    };
    Kind kind = Kind::Press;
    int player = 1; // who presses
    MenuInput input = MenuInput::Confirm;
    std::int64_t steps = 0;
    std::string screen;
    int line = 0; // in the file, from 1

    friend bool operator==(const MenuScriptLine&, const MenuScriptLine&) = default;
};

// Menu inputs played one after the other, a line each:
//
//   # the versus menu, player against computer
//   wait-screen MainMenuScreen
//   down
//   confirm
//   p2 left          (player 2; without "p2" player 1 presses)
//   wait 30
//   wait-match
//
// Words: up, down, left, right, confirm, cancel, start; `wait N`; `wait-screen NAME`;
// `wait-match`; `#` starts a comment; blank lines are skipped.
struct MenuScript {
    // The longest a wait-screen or a wait-match waits, and the most steps a whole script plays,
    // so that a script that never gets where it waits ends all the same.
    static constexpr std::int64_t ScreenBound = 60 * 60;     // a minute
    static constexpr std::int64_t MatchBound = 60 * 60 * 30; // half an hour
    static constexpr std::int64_t TotalBound = 60 * 60 * 60; // an hour
    static constexpr std::int64_t MaxWait = TotalBound;

    std::filesystem::path file; // what errors name
    std::vector<MenuScriptLine> lines;
};

struct MenuScriptParse {
    std::optional<MenuScript> script; // none when a line is not understood
    std::string error;                // "FILE:LINE: why", or "FILE: why" when it cannot be read
};
// `file` only names the script in errors.
MenuScriptParse ParseMenuScript(std::string_view text, const std::filesystem::path& file);
MenuScriptParse ReadMenuScript(const std::filesystem::path& file);

// How a played script ended.
struct MenuScriptEnd {
    enum class Kind : int {
        Finished = 0, // every line was played
        Quit = 1,     // the game was quit (Korvo::Quit) before or at the last line
        Failed = 2,   // a wait did not end within its bound, the script ran past the total, or it cannot be played
    };
    Kind kind = Kind::Finished;
    std::string error; // with Failed: "FILE:LINE: why"
};

// The first press the pack gives the player no input for, as "FILE:LINE: why"; empty when the
// pack has an input for every press.
std::string CheckMenuScript(const MenuScript& script, const GlobalInfo& config);

// Plays a menu script on a session with its own scripted device: each press goes through the
// pack's bindings of the player's input (the key a keyboard would press), so the screens see
// the same input edges a person's keyboard gives them.
MenuScriptEnd PlayMenuScript(const MenuScript& script, GameSession& session);

// The physical input a press is made with: the first key (else any input) bound to the
// player's authored input for it, or the authored input's own name when nothing is bound;
// empty when the pack gives the player no such input.
std::string MenuInputName(const GlobalInfo& config, int player, MenuInput input);

} // namespace Korvo3D
