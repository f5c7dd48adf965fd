#pragma once

#include "engine/core/KorvoScreen.h"

namespace Korvo3D {

// The menu after a versus battle. Its choice must be the same on both devices of a network
// match, so every choice goes through TrySelectOption.
class VersusModeAfterBattleScreen : public KorvoScreen {
public:
    // The option numbers that travel with the players' inputs.
    enum class Option : int { RepeatBattle = 0, CharacterSelectionScreen = 1, StageSelectionScreen = 2, MainMenu = 3 };

    // Carries the option out; a number outside the options does nothing.
    void SelectOption(int option, int player) override;
    virtual void GoToCharacterSelectionScreen();
    virtual void GoToMainMenu();
    virtual void GoToStageSelectionScreen();
    virtual void RepeatBattle();
    // Off line the option is carried out at once. While connected only the local player chooses,
    // and the choice is sent with its input, to be carried out on both devices in the same frame.
    virtual void TrySelectOption(int option, int player);
};

} // namespace Korvo3D
