/*
 * Runs the choice of fighters: cursors move over a list of characters picked by game mode, and
 * confirm or cancel becomes an option number, a list index to select or a negative one to cancel.
 * Local options are applied at once, while in a network match the local player's option goes out
 * as a request and SelectOption applies an option given to it. The chosen fighters live in Korvo
 * rather than in the screen, so the checks for a taken slot ask there. Once the closing flag is
 * set, cursors and selections are frozen. The default screen adds a tile grid, names, sounds and
 * HUD flags.
 */
#include "screens/CharacterSelectionScreen.h"

#include "definitions/CharacterInfo.h"
#include "definitions/GlobalInfo.h"
#include "engine/core/FluxCapacitor.h"
#include "engine/core/Korvo.h"
#include "screens/MenuInput.h"
#include "screens/ScreenDelay.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>
#include <stdexcept>

namespace Korvo3D {

using FPLibrary::Fix64;

namespace {

// An option travels as one signed byte: an index beyond it cannot be sent, and names no
// fighter or stage a pack of this size has.
bool FitsAnOption(int index) {
    // The range includes -1, so a cancel can be sent too. Without this check the narrowing cast
    // would change the meaning: 200 would become -56, which reads as a cancel.
    return index >= std::numeric_limits<std::int8_t>::min() && index <= std::numeric_limits<std::int8_t>::max();
}

} // namespace

CharacterSelectionScreen::CharacterSelectionScreen() {
    hasFadeIn = true;
    hasFadeOut = true;
}

// A slot counts as taken as long as Korvo holds a character for it; no separate flag is kept here.
bool CharacterSelectionScreen::HasFighter(int player) {
    return Korvo::GetPlayer(player) != nullptr;
}

bool CharacterSelectionScreen::IsNetworkMatch() {
    return Korvo::isConnected();
}

// Throws for anything but 1 or 2, so callers check the player number first.
int CharacterSelectionScreen::GetHoverIndex(int player) const {
    if (player == 1) {
        return p1HoverIndex;
    }
    if (player == 2) {
        return p2HoverIndex;
    }
    throw std::out_of_range("player");
}

// Gives -1 for an empty list, which makes every index out of range for the checks built on it.
int CharacterSelectionScreen::GetMaxCharacterIndex() const {
    return static_cast<int>(selectableCharacters.size()) - 1;
}

// Out-of-range indices are ignored, not clamped, and the cursor stays where it was.
void CharacterSelectionScreen::SetHoverIndex(int player, int characterIndex) {
    if (characterIndex < 0 || closing || characterIndex > GetMaxCharacterIndex()) {
        return;
    }
    if (player == 1) {
        p1HoverIndex = characterIndex;
    } else if (player == 2) {
        p2HoverIndex = characterIndex;
    }
}

void CharacterSelectionScreen::OnShow() {
    KorvoScreen::OnShow();
    switch (Korvo::gameMode) {
    case GameMode::StoryMode:
        selectableCharacters = Korvo::GetStoryModeSelectableCharacters();
        break;
    case GameMode::TrainingRoom:
        selectableCharacters = Korvo::GetTrainingRoomSelectableCharacters();
        break;
    default:
        selectableCharacters = Korvo::GetVersusModeSelectableCharacters();
        break;
    }
    // Both slots are emptied because a fighter left in one would make OnCharacterSelectionAllowed
    // refuse a new choice for that player.
    Korvo::SetPlayer1(nullptr);
    Korvo::SetPlayer2(nullptr);
    SetHoverIndex(1, 0);
    // The cursors start at opposite ends of the list. With an empty list the index is -1 and the
    // call changes nothing.
    SetHoverIndex(2, GetMaxCharacterIndex());
}

void CharacterSelectionScreen::OnCharacterSelectionAllowed(int characterIndex, int player) {
    if (closing) {
        return;
    }
    // A cancel has two meanings. With both slots empty it leaves the screen; otherwise it frees
    // the slot of the player who cancelled, and does nothing if that player has no fighter.
    if (characterIndex < 0) {
        if (!HasFighter(1) && !HasFighter(2)) {
            GoToPreviousScreen();
        } else if ((player == 1 || player == 2) && HasFighter(player)) {
            Korvo::PlaySound(cancelSound);
            Korvo::SetPlayer(player, nullptr);
        }
        return;
    }
    // A player who already has a fighter must cancel before choosing another; a second confirm is
    // dropped without a sound.
    if (characterIndex > GetMaxCharacterIndex() || (player != 1 && player != 2) || HasFighter(player)) {
        return;
    }
    // The option need not come from this cursor's position, so the cursor is brought to the chosen
    // fighter.
    SetHoverIndex(player, characterIndex);
    CharacterInfo* character = selectableCharacters[static_cast<std::size_t>(characterIndex)];
    Korvo::PlaySound(selectSound);
    if (character != nullptr && !character->selectionSound.empty()) {
        Korvo::PlaySound(character->selectionSound);
    }
    Korvo::SetPlayer(player, character);
}

void CharacterSelectionScreen::TrySelectCharacter(int characterIndex, int player) {
    // In a network match nothing changes here: the choice is only requested, and only for the
    // local player, so input read for the other side is never sent.
    if (!IsNetworkMatch()) {
        OnCharacterSelectionAllowed(characterIndex, player);
    } else if (player == Korvo::GetLocalPlayer() && FitsAnOption(characterIndex)) {
        Korvo::fluxCapacitor->RequestOptionSelection(player, static_cast<std::int8_t>(characterIndex));
    }
}

// Without a player number, a local choice fills slot 1 first, then slot 2. In story mode this
// overload leaves slot 2 alone.
void CharacterSelectionScreen::TrySelectCharacter(int characterIndex) {
    if (IsNetworkMatch()) {
        TrySelectCharacter(characterIndex, Korvo::GetLocalPlayer());
    } else if (!HasFighter(1)) {
        TrySelectCharacter(characterIndex, 1);
    } else if (!HasFighter(2) && Korvo::gameMode != GameMode::StoryMode) {
        TrySelectCharacter(characterIndex, 2);
    }
}

void CharacterSelectionScreen::TrySelectCharacter() {
    if (IsNetworkMatch()) {
        const int local = Korvo::GetLocalPlayer();
        // GetHoverIndex throws for other numbers, so a local player that is neither 1 nor 2
        // selects nothing.
        if (local == 1 || local == 2) {
            TrySelectCharacter(GetHoverIndex(local), local);
        }
    } else if (!HasFighter(1)) {
        TrySelectCharacter(p1HoverIndex, 1);
    } else if (!HasFighter(2)) {
        TrySelectCharacter(p2HoverIndex, 2);
    }
}

void CharacterSelectionScreen::TryDeselectCharacter(int player) {
    TrySelectCharacter(-1, player);
}

void CharacterSelectionScreen::TryDeselectCharacter() {
    int player = 1;
    // Locally the latest choice is undone first: player 2's fighter if there is one and a person
    // plays that side, otherwise player 1's.
    if (IsNetworkMatch()) {
        player = Korvo::GetLocalPlayer();
    } else if (HasFighter(2) && !Korvo::GetCPU(2)) {
        player = 2;
    }
    TrySelectCharacter(-1, player);
}

void CharacterSelectionScreen::SelectOption(int option, int player) {
    OnCharacterSelectionAllowed(option, player);
}

void CharacterSelectionScreen::GoToPreviousScreen() {
    // Set before the delay starts, so that no cursor move or selection gets in while the action is
    // waiting.
    closing = true;
    Korvo::DelaySynchronizedAction(Action::Of<&CharacterSelectionScreen::LeaveBackwards>(this),
                                   ScreenDelaySteps(LeaveDelayTenths, 10));
}

void CharacterSelectionScreen::GoToNextScreen() {
    closing = true;
    Korvo::DelaySynchronizedAction(Action::Of<&CharacterSelectionScreen::LeaveForwards>(this),
                                   ScreenDelaySteps(LeaveDelayTenths, 10));
}

void CharacterSelectionScreen::LeaveBackwards() {
    // The mode is read when the delayed action runs, not when it was queued.
    if (Korvo::gameMode == GameMode::NetworkGame) {
        GoToNetworkGameScreen();
    } else {
        GoToMainMenuScreen();
    }
}

void CharacterSelectionScreen::LeaveForwards() {
    if (Korvo::gameMode == GameMode::StoryMode) {
        StartStoryMode();
    } else {
        GoToStageSelectionScreen();
    }
}

// This and the next four functions start their screen at once; the wait belongs to
// GoToPreviousScreen and GoToNextScreen.
void CharacterSelectionScreen::GoToMainMenuScreen() {
    closing = true;
    Korvo::StartMainMenuScreen();
}
void CharacterSelectionScreen::GoToNetworkGameScreen() {
    closing = true;
    Korvo::StartNetworkGameScreen();
}
void CharacterSelectionScreen::GoToStageSelectionScreen() {
    closing = true;
    Korvo::StartStageSelectionScreen();
}
void CharacterSelectionScreen::GoToVersusModeScreen() {
    closing = true;
    Korvo::StartVersusModeScreen();
}
void CharacterSelectionScreen::StartStoryMode() {
    closing = true;
    Korvo::StartStoryModeOpeningScreen();
}

// ---- The standard screen's rules ----

int DefaultCharacterSelectionScreen::GetMaxCharacterIndex() const {
    // A fighter without a tile cannot be reached, and neither can a tile without a fighter: 12
    // fighters on 8 tiles give 7.
    return std::min(static_cast<int>(selectableCharacters.size()), tileCount) - 1;
}

int DefaultCharacterSelectionScreen::Clamped(int index) const {
    // The inner max keeps the upper bound from falling below 0, since std::clamp is undefined when
    // its bounds are reversed. An empty list gives 0.
    return std::clamp(index, 0, std::max(0, GetMaxCharacterIndex()));
}

void DefaultCharacterSelectionScreen::OnShow() {
    // Must come first: it loads the list that Clamped measures the default indices against.
    CharacterSelectionScreen::OnShow();
    SetHoverIndex(1, Clamped(defaultCharacterPlayer1));
    if (Korvo::gameMode == GameMode::StoryMode) {
        namePlayer2 = "???";
        portraitPlayer2Shown = false;
        UpdateHud();
    } else {
        SetHoverIndex(2, Clamped(defaultCharacterPlayer2));
        portraitPlayer2Shown = true;
    }
}

void DefaultCharacterSelectionScreen::SetHoverIndex(int player, int characterIndex) {
    if (closing) {
        return;
    }
    // A stored index may be left from a longer list, so both cursors are pulled into range before
    // one moves, even if the new index is then ignored.
    p1HoverIndex = Clamped(p1HoverIndex);
    p2HoverIndex = Clamped(p2HoverIndex);
    CharacterSelectionScreen::SetHoverIndex(player, characterIndex);
    if (characterIndex >= 0 && characterIndex <= GetMaxCharacterIndex()) {
        const CharacterInfo* character = selectableCharacters[static_cast<std::size_t>(characterIndex)];
        const std::string name = character != nullptr ? character->characterName : std::string();
        if (player == 1) {
            namePlayer1 = name;
        } else if (player == 2 && Korvo::gameMode != GameMode::StoryMode) {
            namePlayer2 = name;
        }
    }
    UpdateHud();
}

void DefaultCharacterSelectionScreen::OnCharacterSelectionAllowed(int characterIndex, int player) {
    CharacterSelectionScreen::OnCharacterSelectionAllowed(characterIndex, player);
    UpdateHud();
}

void DefaultCharacterSelectionScreen::UpdateHud() {
    const bool story = Korvo::gameMode == GameMode::StoryMode;
    const bool sameTile = p1HoverIndex == p2HoverIndex;
    // The second flag of each tells whether the fighters are chosen. Outside story mode the first
    // depends on the cursors sharing a tile; in story mode it is fixed.
    hudPlayer1 = {story ? false : sameTile, HasFighter(1)};
    hudPlayer2 = {story ? true : sameTile, HasFighter(2)};
    hudBothPlayers = {story ? true : !sameTile, HasFighter(1) && HasFighter(2)};
}

void DefaultCharacterSelectionScreen::MoveCursor(int player, int characterIndex) {
    const int before = GetHoverIndex(player);
    SetHoverIndex(player, characterIndex);
    // Comparing afterwards keeps refused moves silent, such as those made while closing.
    if (GetHoverIndex(player) != before) {
        Korvo::PlaySound(moveCursorSound);
    }
}

void DefaultCharacterSelectionScreen::MoveCursor(int player, Fix64 horizontalAxis, Fix64 verticalAxis,
                                                 bool horizontalAxisDown, bool verticalAxisDown) {
    // A chosen fighter locks its player's cursor until the choice is cancelled.
    if ((player != 1 && player != 2) || HasFighter(player)) {
        return;
    }
    std::optional<Direction> direction;
    if (horizontalAxisDown && horizontalAxis != Fix64(0)) {
        direction = horizontalAxis > Fix64(0) ? Direction::Right : Direction::Left;
    }
    // Checked after the horizontal axis, so a diagonal press in one step moves vertically.
    if (verticalAxisDown && verticalAxis != Fix64(0)) {
        direction = verticalAxis > Fix64(0) ? Direction::Up : Direction::Down;
    }
    if (!direction) {
        return;
    }
    const int from = GetHoverIndex(player);
    const int next = NextTile(from, *direction);
    // NextTile gives -1 when there is nowhere to go, and wrapping in a row of one tile leads back
    // to the same tile.
    if (next >= 0 && next != from) {
        MoveCursor(player, next);
    }
}

int DefaultCharacterSelectionScreen::NextTile(int fromTile, Direction direction) const {
    const int tiles = TilesInUse();
    const int perRow = std::max(1, tilesPerRow);
    if (tiles <= 0 || fromTile < 0 || fromTile >= tiles) {
        return -1;
    }
    const int row = fromTile / perRow;
    // Rounded up to count a partly filled last row: 10 tiles, 4 per row, give (10 + 3) / 4 = 3
    // rows. Tile 9 is then in row 2, column 1, and that row is 2 long, so Right wraps to tile 8.
    const int rows = (tiles + perRow - 1) / perRow;
    const int rowStart = row * perRow;
    const int rowLength = std::min(perRow, tiles - rowStart);
    const int column = fromTile - rowStart;
    switch (direction) {
    case Direction::Right:
        if (column + 1 < rowLength) {
            return fromTile + 1;
        }
        return wrapInput ? rowStart : -1;
    case Direction::Left:
        if (column > 0) {
            return fromTile - 1;
        }
        return wrapInput ? rowStart + rowLength - 1 : -1;
    case Direction::Down:
    case Direction::Up: {
        int target = row + (direction == Direction::Down ? 1 : -1);
        if (target < 0 || target >= rows) {
            if (!wrapInput) {
                return -1;
            }
            // Adding rows first matters because % keeps a negative sign in C++. With 10 tiles, 4
            // per row, Up from tile 3 gives (-1 + 3) % 3 = 2, then 2 * 4 + 3 = 11, cut to tile 9.
            target = (target + rows) % rows;
        }
        // A shorter last row: the cursor lands on its last tile.
        return std::min(target * perRow + column, tiles - 1);
    }
    }
    return -1;
}

void DefaultCharacterSelectionScreen::DoFixedUpdate(const InputEventsMap& player1PreviousInputs,
                                                    const InputEventsMap& player1CurrentInputs,
                                                    const InputEventsMap& player2PreviousInputs,
                                                    const InputEventsMap& player2CurrentInputs) {
    CharacterSelectionScreen::DoFixedUpdate(player1PreviousInputs, player1CurrentInputs, player2PreviousInputs,
                                            player2CurrentInputs);
    const MenuInput one = MenuInput::Read(player1PreviousInputs, player1CurrentInputs);
    if (Korvo::gameMode == GameMode::StoryMode || Korvo::GetCPU(2)) {
        // Player 1 chooses both fighters: its own, then the opponent's.
        MoveCursor(HasFighter(1) ? 2 : 1, one.horizontalAxis, one.verticalAxis, one.horizontalAxisDown,
                   one.verticalAxisDown);
        // Read after the move, so a direction and confirm in the same step choose the tile just
        // reached. The overload picks the first empty slot, the same one the cursor line above
        // serves.
        if (one.confirmButtonDown) {
            TrySelectCharacter();
        }
        if (one.cancelButtonDown) {
            TryDeselectCharacter();
        }
        return;
    }
    const MenuInput two = MenuInput::Read(player2PreviousInputs, player2CurrentInputs);
    int player = 1;
    // Each input drives its own side, with player counting along: 1 for the first, 2 for the
    // second. Cancel is handled after confirm, so pressing both in one step of a local match takes
    // the choice back.
    for (const MenuInput* input : {&one, &two}) {
        MoveCursor(player, input->horizontalAxis, input->verticalAxis, input->horizontalAxisDown,
                   input->verticalAxisDown);
        if (input->confirmButtonDown) {
            TrySelectCharacter(GetHoverIndex(player), player);
        }
        if (input->cancelButtonDown) {
            TrySelectCharacter(-1, player);
        }
        ++player;
    }
}

} // namespace Korvo3D
