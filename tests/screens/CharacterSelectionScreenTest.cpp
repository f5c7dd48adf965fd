/*
 * Checks the character selection screen through the same inputs and calls that a player or the
 * frame loop would use. The fixture shows a screen over five fighters, optionally configured
 * first, and the tests move cursors, confirm and cancel, then read the hover indices, the picks
 * held by Korvo and the marker states. The picks, the mode and the computer setting are global, so
 * a test sets its mode before it shows the screen. Indices run from 0: ann is 0, bob is 1,
 * extra[0] is 2 and extra[1] is 3.
 */
#include "screens/CharacterSelectionScreen.h"

#include "engine/core/FluxCapacitor.h"
#include "screens/SelectionTestWorld.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace Korvo3D {
namespace {

using testing::SelectionWorld;

class CharacterSelectionTest : public SelectionWorld {
protected:
    // All tiles are put in one row, so left and right walk the whole list. With five tiles, player
    // 1 starts at 0 and player 2 at 4.
    DefaultCharacterSelectionScreen& ShowDefault(int tiles = 5) {
        return Show<DefaultCharacterSelectionScreen>([tiles](auto& screen) {
            screen.tileCount = tiles;
            screen.tilesPerRow = tiles;
        });
    }
};

// A pick is left over from before on purpose, since showing the screen has to clear it. Player 2's
// cursor starts on the last of the five fighters, and a player number other than 1 or 2 throws.
TEST_F(CharacterSelectionTest, ShowingClearsThePicksAndPlacesTheCursorsAtBothEnds) {
    world.config->player1Character = &world.ann;
    auto& screen = Show<CharacterSelectionScreen>();
    EXPECT_EQ(screen.selectableCharacters.size(), 5u);
    EXPECT_EQ(Korvo::GetPlayer1(), nullptr);
    EXPECT_EQ(screen.p1HoverIndex, 0);
    EXPECT_EQ(screen.p2HoverIndex, 4);
    EXPECT_THROW(screen.GetHoverIndex(3), std::out_of_range);
}

TEST_F(CharacterSelectionTest, EachModeOffersItsOwnList) {
    Korvo::gameMode = GameMode::StoryMode;
    EXPECT_EQ(Show<CharacterSelectionScreen>().selectableCharacters.size(), 2u);
}

TEST_F(CharacterSelectionTest, CancellingWithNoFighterLeavesAfterFortyEightSteps) {
    struct Case {
        GameMode mode;
        const char* leadsTo;
    };
    for (const Case& c :
         {Case{GameMode::VersusMode, "MainMenuScreen"}, Case{GameMode::NetworkGame, "NetworkGameScreen"}}) {
        Korvo::gameMode = c.mode;
        // The add-on flag is set only for the network case, in which cancelling leads back to the
        // network screen and not to the main menu.
        Korvo::isNetworkAddonInstalled = c.mode == GameMode::NetworkGame;
        auto& screen = ShowDefault();
        world.device.Press("P1Button2");
        int pressed = 0;
        // Waits until the cancel has been read, so that the count of 48 below starts when the
        // closing begins. The limit of 5 makes an unread cancel fail at the assertion.
        while (!screen.closing && pressed < 5) {
            world.Step();
            ++pressed;
        }
        world.device.Clear();
        ASSERT_TRUE(screen.closing) << "the cancel is read";
        // Closing: nothing is picked or hovered any more.
        screen.OnCharacterSelectionAllowed(1, 1);
        screen.SetHoverIndex(1, 3);
        EXPECT_EQ(Korvo::GetPlayer1(), nullptr);
        EXPECT_EQ(screen.p1HoverIndex, 0);
        // The screen is gone once the next one is shown.
        int steps = 0;
        while (!Started(c.leadsTo) && steps < 100) {
            world.Step();
            ++steps;
        }
        EXPECT_EQ(steps, 48) << c.leadsTo << ": 0.8 s at 60 steps a second";
    }
}

// The first cancel takes the fighter back and only a cancel without one closes the screen. The
// cursor stays on index 1 after the cancel, so the next move right reaches extra[0] at index 2.
TEST_F(CharacterSelectionTest, APickIsFinalUntilCancelledAndCancellingOnlyClearsIt) {
    auto& screen = ShowDefault();
    Right(1);
    Confirm(1);
    EXPECT_EQ(Korvo::GetPlayer1(), &world.bob);
    Right(1);
    EXPECT_EQ(screen.p1HoverIndex, 1) << "a player with a fighter does not move its cursor";
    screen.SelectOption(3, 1);
    EXPECT_EQ(Korvo::GetPlayer1(), &world.bob) << "nor picks another";

    Cancel(1);
    EXPECT_EQ(Korvo::GetPlayer1(), nullptr);
    EXPECT_FALSE(screen.closing) << "a cancel that clears a fighter stays on the screen";
    Right(1);
    Confirm(1);
    EXPECT_EQ(Korvo::GetPlayer1(), &extra[0]);
    // Sixty steps are more than the 48 that closing takes, so a screen that had started to leave
    // would be gone by now.
    world.Step(60);
    EXPECT_TRUE(StayedOn()) << "the screen does not advance by itself";
}

TEST_F(CharacterSelectionTest, TwoPlayersEachDriveTheirOwnCursor) {
    auto& screen = ShowDefault();
    // Player 2 starts at index 4, so one move left reaches index 3, which is extra[1]. Player 1's
    // cursor and pick must not be touched by it.
    Left(2);
    Confirm(2);
    EXPECT_EQ(Korvo::GetPlayer2(), &extra[1]);
    EXPECT_EQ(Korvo::GetPlayer1(), nullptr);
    Confirm(1);
    EXPECT_EQ(Korvo::GetPlayer1(), &world.ann);
    Cancel(2);
    EXPECT_EQ(Korvo::GetPlayer2(), nullptr);
    EXPECT_EQ(Korvo::GetPlayer1(), &world.ann);
    EXPECT_EQ(screen.p2HoverIndex, 3);
}

// Player 1's input goes to whichever side still needs a fighter: first its own, then the
// computer's. After its own pick, a move left takes player 2's cursor from 4 to 3, and the next
// confirm picks extra[1] for player 2.
TEST_F(CharacterSelectionTest, AgainstTheComputerPlayerOnePicksBothFighters) {
    Korvo::SetCPU(2, true);
    auto& screen = ShowDefault();
    Confirm(1);
    EXPECT_EQ(Korvo::GetPlayer1(), &world.ann);
    Left(1);
    EXPECT_EQ(screen.p2HoverIndex, 3) << "player 1's input now moves the opponent's cursor";
    EXPECT_EQ(screen.p1HoverIndex, 0);
    Confirm(2);
    EXPECT_EQ(Korvo::GetPlayer2(), nullptr) << "player 2's own input is not read";
    Confirm(1);
    EXPECT_EQ(Korvo::GetPlayer2(), &extra[1]);
    Cancel(1);
    EXPECT_EQ(Korvo::GetPlayer2(), &extra[1]) << "the computer's fighter is not player 2's to cancel";
    EXPECT_EQ(Korvo::GetPlayer1(), nullptr);
}

TEST_F(CharacterSelectionTest, StoryModeHidesTheOpponent) {
    Korvo::gameMode = GameMode::StoryMode;
    auto& screen = ShowDefault();
    EXPECT_EQ(screen.namePlayer2, "???");
    EXPECT_FALSE(screen.portraitPlayer2Shown);
    using Marker = DefaultCharacterSelectionScreen::Marker;
    // The first flag of a marker is true while it is hidden and the second becomes true with the
    // pick. In story mode the opponent's marker and the shared one stay hidden.
    EXPECT_EQ(screen.hudPlayer1, (Marker{false, false}));
    EXPECT_EQ(screen.hudPlayer2, (Marker{true, false}));
    EXPECT_EQ(screen.hudBothPlayers, (Marker{true, false}));
    Confirm(1);
    EXPECT_EQ(screen.hudPlayer1, (Marker{false, true}));
    // Called without a player, this would give the fighter to the side that still has none. In
    // story mode it must leave player 2 empty.
    screen.TrySelectCharacter(1);
    EXPECT_EQ(Korvo::GetPlayer2(), nullptr) << "the story chooses the opponent";
    EXPECT_EQ(screen.namePlayer2, "???");
}

// The last usable index is set by the smaller of the tile and fighter counts. With 3 tiles 999
// becomes 2, with 9 tiles and five fighters it becomes 4, and -7 becomes 0.
TEST_F(CharacterSelectionTest, DefaultCursorsAreClampedToTheTilesInUse) {
    struct Case {
        int tiles;
        int player1;
        int player2;
        int expected1;
        int expected2;
    };
    for (const Case& c : {Case{5, 0, 999, 0, 4}, Case{3, -7, 999, 0, 2}, Case{5, 2, 2, 2, 2}, Case{9, 0, 999, 0, 4}}) {
        auto& screen = Show<DefaultCharacterSelectionScreen>([&c](auto& s) {
            s.tileCount = c.tiles;
            s.defaultCharacterPlayer1 = c.player1;
            s.defaultCharacterPlayer2 = c.player2;
        });
        EXPECT_EQ(screen.p1HoverIndex, c.expected1) << c.tiles << " tiles";
        EXPECT_EQ(screen.p2HoverIndex, c.expected2) << c.tiles << " tiles";
        EXPECT_EQ(screen.namePlayer2, world.config->characters[static_cast<std::size_t>(c.expected2)]->characterName);
    }
}

// Indices past the tiles are ignored and not clamped: hovering 4 leaves the cursor at 0 and
// picking 4 picks nobody, although a fifth fighter exists.
TEST_F(CharacterSelectionTest, FewerTilesThanFightersLimitWhoCanBeHoveredOrPicked) {
    auto& screen = ShowDefault(3);
    EXPECT_EQ(screen.GetMaxCharacterIndex(), 2);
    screen.SetHoverIndex(1, 4);
    EXPECT_EQ(screen.p1HoverIndex, 0);
    screen.TrySelectCharacter(4, 1);
    EXPECT_EQ(Korvo::GetPlayer1(), nullptr);
    Left(1);
    EXPECT_EQ(screen.p1HoverIndex, 2) << "wrapping lands on the last tile in use";
}

TEST_F(CharacterSelectionTest, BothCursorsOnOneTileShowTheSharedMarker) {
    using Marker = DefaultCharacterSelectionScreen::Marker;
    auto& screen = ShowDefault();
    EXPECT_EQ(screen.hudPlayer1, (Marker{false, false}));
    EXPECT_EQ(screen.hudBothPlayers, (Marker{true, false}));
    // Moves player 2 onto player 1's tile. The two single markers hide and the shared one appears
    // in their place, and it turns to picked after both have confirmed.
    screen.MoveCursor(2, 0);
    EXPECT_EQ(screen.hudPlayer1, (Marker{true, false}));
    EXPECT_EQ(screen.hudPlayer2, (Marker{true, false}));
    EXPECT_EQ(screen.hudBothPlayers, (Marker{false, false}));
    Confirm(1);
    Confirm(2);
    EXPECT_EQ(Korvo::GetPlayer2(), &world.ann) << "both players may pick the same fighter";
    EXPECT_EQ(screen.hudBothPlayers, (Marker{false, true}));
}

// Sideways wrapping stays within the row, so left from 3 gives 4. Down from 2 finds no tile below
// it and takes the last one, 4, and down from 4 returns to the top of its column at 1. Without
// wrapping, a move off the edge gives -1.
TEST_F(CharacterSelectionTest, CursorMovesFollowTheRowsOfTiles) {
    using Direction = DefaultCharacterSelectionScreen::Direction;
    struct Case {
        int from;
        Direction direction;
        bool wrap;
        int expected;
    };
    // Five tiles in rows of three: 0 1 2 / 3 4.
    for (const Case& c :
         {Case{0, Direction::Right, true, 1}, Case{2, Direction::Right, true, 0}, Case{2, Direction::Right, false, -1},
          Case{3, Direction::Left, true, 4}, Case{2, Direction::Down, true, 4}, Case{4, Direction::Down, true, 1},
          Case{1, Direction::Up, false, -1}, Case{0, Direction::Up, true, 3}}) {
        auto& screen = Show<DefaultCharacterSelectionScreen>([&c](auto& s) {
            s.tileCount = 5;
            s.tilesPerRow = 3;
            s.wrapInput = c.wrap;
        });
        EXPECT_EQ(screen.NextTile(c.from, c.direction), c.expected)
            << c.from << " direction " << static_cast<int>(c.direction);
    }
}

TEST_F(CharacterSelectionTest, InANetworkMatchOnlyTheLocalPlayerPicksAndThePickWaitsForItsFrame) {
    // Makes player 2 the local one, so the call without a player below stands for player 2 and a
    // pick for player 1 is dropped.
    Connect(2);
    Korvo::gameMode = GameMode::NetworkGame;
    auto& screen = ShowDefault();
    screen.TrySelectCharacter(1, 1);
    EXPECT_FALSE(Korvo::fluxCapacitor->PendingOptionSelection(1).has_value()) << "not for the remote player";
    screen.TrySelectCharacter(3);
    EXPECT_EQ(Korvo::fluxCapacitor->PendingOptionSelection(2), std::optional<std::int8_t>(3));
    EXPECT_EQ(Korvo::GetPlayer2(), nullptr) << "applied only when the frame loop confirms it";
    // SelectOption applies a choice at once, whereas TrySelectCharacter in a network match only
    // leaves it pending.
    screen.SelectOption(3, 2);
    EXPECT_EQ(Korvo::GetPlayer2(), &extra[1]);
}

} // namespace
} // namespace Korvo3D
