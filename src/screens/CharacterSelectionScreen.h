#pragma once

#include "engine/core/KorvoScreen.h"
#include "fixedmath/Fix64.h"
#include "host/ResourceRef.h"
#include "util/Handle.h"

#include <string>
#include <vector>

namespace Korvo3D {

struct CharacterInfo;

// The rules of picking the fighters: who may pick, when a pick is final, how a pick travels in a
// network match (as an option both devices apply on the same frame) and where the screen leads.
// The picks are written into the configuration (player1Character, player2Character).
class CharacterSelectionScreen : public KorvoScreen, public Handled {
public:
    // How long the screen waits before it leaves, so that both devices leave on one frame.
    static constexpr int LeaveDelayTenths = 8; // of a second

    CharacterSelectionScreen();

    ResourceRef selectSound;
    ResourceRef cancelSound;
    int p1HoverIndex = 0;
    int p2HoverIndex = 0;
    // Set once the screen has started to leave: every later hover or pick is ignored.
    bool closing = false;
    bool canvasPreview = true;
    bool wrapInput = true;
    std::vector<CharacterInfo*> selectableCharacters;

    // Throws std::out_of_range for a player other than 1 or 2.
    virtual int GetHoverIndex(int player) const;
    virtual void GoToPreviousScreen();
    virtual void OnCharacterSelectionAllowed(int characterIndex, int player);
    virtual void SetHoverIndex(int player, int characterIndex);
    virtual void TrySelectCharacter(int characterIndex, int player);
    virtual int GetMaxCharacterIndex() const;
    virtual void GoToNextScreen();

    void OnShow() override;
    void SelectOption(int option, int player) override;

    void TryDeselectCharacter();
    void TryDeselectCharacter(int player);
    void TrySelectCharacter();
    void TrySelectCharacter(int characterIndex);
    void GoToMainMenuScreen();
    void GoToNetworkGameScreen();
    void GoToStageSelectionScreen();
    void GoToVersusModeScreen();
    void StartStoryMode();

protected:
    static bool HasFighter(int player);
    // A network match: picks leave the device as options of the local player only.
    static bool IsNetworkMatch();

private:
    void LeaveBackwards();
    void LeaveForwards();
};

// The standard character screen's rules, without its widgets: cursors clamped to the tiles the
// layout has, the cursor markers' states, the names shown, and menu input mapped to cursor moves
// and picks. A widget layer copies these values into its widgets.
class DefaultCharacterSelectionScreen : public CharacterSelectionScreen {
public:
    // A cursor marker's two animator booleans.
    struct Marker {
        bool isHidden = false;
        bool isSelected = false;
        friend bool operator==(const Marker&, const Marker&) = default;
    };
    enum class Direction { Left, Right, Up, Down };

    ResourceRef moveCursorSound;
    int defaultCharacterPlayer1 = 0;
    // Clamped, so the default puts player 2's cursor on the last fighter.
    int defaultCharacterPlayer2 = 999;
    // The number of fighter tiles the layout has, and how many of them make a row.
    int tileCount = 0;
    int tilesPerRow = 4;

    Marker hudPlayer1;
    Marker hudPlayer2;
    Marker hudBothPlayers;
    std::string namePlayer1;
    std::string namePlayer2;
    bool portraitPlayer2Shown = true;

    int GetMaxCharacterIndex() const override;
    void SetHoverIndex(int player, int characterIndex) override;
    void OnCharacterSelectionAllowed(int characterIndex, int player) override;
    void OnShow() override;
    void DoFixedUpdate(const InputEventsMap& player1PreviousInputs, const InputEventsMap& player1CurrentInputs,
                       const InputEventsMap& player2PreviousInputs,
                       const InputEventsMap& player2CurrentInputs) override;

    virtual void UpdateHud();
    virtual void MoveCursor(int player, int characterIndex);
    // Moves a player's cursor by the axes' edges: right or left by the horizontal axis, replaced
    // by up or down when the vertical axis went down too. Nothing for a player with a fighter.
    virtual void MoveCursor(int player, FPLibrary::Fix64 horizontalAxis, FPLibrary::Fix64 verticalAxis,
                            bool horizontalAxisDown, bool verticalAxisDown);
    // The tile a cursor lands on from a tile in a direction, or -1 for none. Tiles form rows of
    // tilesPerRow; with wrapInput a cursor leaving a side comes in at the other.
    virtual int NextTile(int fromTile, Direction direction) const;

private:
    int TilesInUse() const { return GetMaxCharacterIndex() + 1; }
    int Clamped(int index) const;
};

} // namespace Korvo3D
