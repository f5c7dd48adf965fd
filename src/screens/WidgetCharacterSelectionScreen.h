#pragma once

#include "fixedmath/Vector3.h"
#include "host/ResourceRef.h"
#include "screens/CharacterSelectionScreen.h"

#include <string>
#include <vector>

namespace Korvo3D {

class ScreenFields;
class UiNode;

// The standard character screen drawn with the widgets of its screen file, in portrait mode: one
// tile per roster slot showing the fighter's small portrait (a click picks it), the hovered
// fighters' names and big portraits, and the cursor markers of player 1, player 2 and both on one
// tile, driven by their animators' "IsHidden" and "IsSelected". The layout's next button calls
// GoToNextScreen; with both fighters chosen, a confirm presses it, so the keyboard leads on too.
class WidgetCharacterSelectionScreen : public DefaultCharacterSelectionScreen {
public:
    std::string namePlayer1Widget;
    std::string namePlayer2Widget;
    std::string portraitPlayer1Widget;
    std::string portraitPlayer2Widget;
    std::vector<std::string> characterWidgets; // the tiles, in roster order
    std::string hudPlayer1Widget;
    std::string hudPlayer2Widget;
    std::string hudBothPlayersWidget;
    // The button that leads on; a confirm once both fighters are chosen clicks it.
    std::string nextButtonWidget;
    // The hovered boxers also stand beside the screen in their idle pose (the window draws them
    // behind the screen), at these places of the scene.
    bool showModels = false;
    Vector3 positionPlayer1{-4, 0, 0};
    Vector3 positionPlayer2{4, 0, 0};
    // Shown on the tiles beyond the roster; without it those tiles are hidden.
    ResourceRef noCharacterSprite;

    void ReadFields(ScreenFields& fields);

    void OnShow() override;
    void UpdateHud() override;
    void DoFixedUpdate(const InputEventsMap& player1PreviousInputs, const InputEventsMap& player1CurrentInputs,
                       const InputEventsMap& player2PreviousInputs,
                       const InputEventsMap& player2CurrentInputs) override;

    // The fighter under a player's cursor, or null.
    const CharacterInfo* HoveredCharacter(int player) const;
    // The tile of a roster index, or null.
    UiNode* Tile(int index) const;

private:
    UiNode* Node(const std::string& reference) const;
    void BindOperations();
    void SetUpTiles();
};

} // namespace Korvo3D
