/*
 * Follows a menu script from its text to the keys it presses: words are parsed into lines, text
 * that is not understood is refused with a message, and a player's input is looked up as a key of
 * the content pack. Two small builders make the expected lines, which are compared whole with the
 * parsed ones. A parse yields either a script or an error, so the script is checked before its
 * lines are read. Only the last test needs a game session, for the pack's key bindings.
 */
#include "app/MenuScript.h"

#include "app/GameSession.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace Korvo3D {
namespace {

using ::testing::HasSubstr;
using Kind = MenuScriptLine::Kind;

// A word without a prefix belongs to player 1, so "down" and "p1 down" make the same line. The
// line number is 1 because each expected text is a single line.
MenuScriptLine Press(MenuInput input, int player = 1) {
    MenuScriptLine line;
    line.kind = Kind::Press;
    line.input = input;
    line.player = player;
    line.line = 1;
    return line;
}

// Only a plain wait uses the steps and only a wait for a screen uses the name. The other fields
// keep their defaults, as the parser has to leave them.
MenuScriptLine Waiting(Kind kind, std::int64_t steps = 0, std::string screen = {}) {
    MenuScriptLine line;
    line.kind = kind;
    line.steps = steps;
    line.screen = std::move(screen);
    line.line = 1;
    return line;
}

// Some rows test the reading around a word: spaces on both sides, a tab as separator, the carriage
// return left by a Windows line end, and a comment after the word. The waits of 1 and 216000 are
// the two ends of the accepted range.
TEST(MenuScript, EachWordOfTheFormatReadsAsItsLine) {
    const struct {
        const char* text;
        MenuScriptLine line;
    } cases[] = {
        {"up", Press(MenuInput::Up)},
        {"down", Press(MenuInput::Down)},
        {"  left  ", Press(MenuInput::Left)},
        {"right\r", Press(MenuInput::Right)},
        {"confirm # the first button", Press(MenuInput::Confirm)},
        {"cancel", Press(MenuInput::Cancel)},
        {"start", Press(MenuInput::Start)},
        {"p2 confirm", Press(MenuInput::Confirm, 2)},
        {"p1\tdown", Press(MenuInput::Down, 1)},
        {"wait 1", Waiting(Kind::Wait, 1)},
        {"wait 216000", Waiting(Kind::Wait, MenuScript::MaxWait)},
        {"wait-screen MainMenuScreen", Waiting(Kind::WaitScreen, 0, "MainMenuScreen")},
        {"wait-match", Waiting(Kind::WaitMatch)},
    };
    for (const auto& c : cases) {
        const MenuScriptParse parsed = ParseMenuScript(c.text, "walk.txt");
        // The script is dereferenced on the next lines, so a failed parse has to end the test
        // here.
        ASSERT_TRUE(parsed.script) << c.text << ": " << parsed.error;
        ASSERT_EQ(parsed.script->lines.size(), 1u) << c.text;
        EXPECT_EQ(parsed.script->lines.front(), c.line) << c.text;
    }
}

// Words are matched with their case, so "UP" is unknown. A number has to be read to its end, which
// refuses "2x", and one too large for 64 bits must be refused and not wrap round into the range.
TEST(MenuScript, ALineNotUnderstoodIsNamedWithItsFileAndLine) {
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {"jump", "walk.txt:1: unknown word 'jump' (up, down"},
        {"\n\n  # comment\nUP", "walk.txt:4: unknown word 'UP'"},
        {"wait", "walk.txt:1: 'wait' needs a number of steps (1 to 216000)"},
        {"wait 0", "walk.txt:1: '0' is not a number of steps (1 to 216000)"},
        {"wait -3", "'-3' is not a number of steps"},
        {"wait 2x", "'2x' is not a number of steps"},
        {"wait 216001", "'216001' is not a number of steps"},
        {"wait 99999999999999999999", "'99999999999999999999' is not a number of steps"},
        {"wait 3 4", "'wait' takes one number after it, not '4'"},
        {"confirm now", "'confirm' takes nothing after it, not 'now'"},
        {"wait-match 5", "'wait-match' takes nothing after it, not '5'"},
        {"wait-screen", "'wait-screen' needs the name of a screen"},
        {"wait-screen A B", "'wait-screen' takes one name after it, not 'B'"},
        {"p2", "'p2' needs an input after it"},
        {"p2 wait 3", "'wait' is not an input a player presses"},
        {"p3 up", "unknown word 'p3'"},
    };
    for (const auto& c : cases) {
        const MenuScriptParse parsed = ParseMenuScript(c.text, "walk.txt");
        EXPECT_FALSE(parsed.script) << c.text;
        // Only a part is compared, so a row may leave out the file and line or cut the list of
        // known words short.
        EXPECT_THAT(parsed.error, HasSubstr(c.error)) << c.text;
    }
    const MenuScriptParse missing = ReadMenuScript("/no/such/walk.txt");
    EXPECT_FALSE(missing.script);
    // A file that cannot be read has no line to name, so the message carries the path alone.
    EXPECT_EQ(missing.error, "/no/such/walk.txt: the menu script cannot be read");
}

TEST(MenuScript, CommentsAndBlankLinesAreSkippedAndLinesKeepTheirNumbers) {
    const MenuScriptParse parsed = ParseMenuScript("# a walk\n\nconfirm\n   \np2 cancel # back\nwait 3", "w");
    ASSERT_TRUE(parsed.script) << parsed.error;
    const auto& lines = parsed.script->lines;
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].line, 3);
    EXPECT_EQ(lines[1].line, 5);
    EXPECT_EQ(lines[1].player, 2);
    EXPECT_EQ(lines[2].line, 6);
    EXPECT_EQ(lines[2].steps, 3);
}

TEST(MenuScript, PressesAreMadeWithTheKeysThePackBindsToEachPlayersInput) {
    GameSessionOptions options;
    options.contentDirectory = KORVO_SOURCE_DIR "/content";
    // The bindings are part of the pack, so a session has to load it first. A key changed in the
    // pack has to be changed in this table too.
    auto made = GameSession::Create(options);
    ASSERT_TRUE(made.session) << made.errors.front();
    const GlobalInfo& config = made.session->config();
    // The same input has another key for each player, such as "j" and "keypad 1" for confirm, so a
    // lookup that ignored the player would fail.
    const struct {
        int player;
        MenuInput input;
        const char* key;
    } cases[] = {
        {1, MenuInput::Up, "w"},
        {1, MenuInput::Down, "s"},
        {1, MenuInput::Left, "a"},
        {1, MenuInput::Right, "d"},
        {1, MenuInput::Confirm, "j"},
        {1, MenuInput::Cancel, "k"},
        {1, MenuInput::Start, "return"},
        {2, MenuInput::Up, "up"},
        {2, MenuInput::Left, "left"},
        {2, MenuInput::Confirm, "keypad 1"},
        {2, MenuInput::Start, "backspace"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MenuInputName(config, c.player, c.input), c.key) << c.key;
    }
}

} // namespace
} // namespace Korvo3D
