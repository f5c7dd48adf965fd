/*
 * The four menu actions turn into option numbers and pass through TrySelectOption, which either
 * carries the number out at once off line or hands it to fluxCapacitor while connected.
 * SelectOption is where a number finally starts the next screen, so calling it directly during a
 * network match would skip the exchange.
 */
#include "screens/VersusModeAfterBattleScreen.h"

#include "engine/core/FluxCapacitor.h"
#include "engine/core/Korvo.h"

#include <cstdint>

namespace Korvo3D {

void VersusModeAfterBattleScreen::SelectOption(int option, int /*player*/) {
    switch (option) {
    case static_cast<int>(Option::RepeatBattle):
        // The same fighters on the same stage.
        Korvo::StartLoadingBattleScreen();
        break;
    case static_cast<int>(Option::CharacterSelectionScreen):
        Korvo::StartCharacterSelectionScreen();
        break;
    case static_cast<int>(Option::StageSelectionScreen):
        Korvo::StartStageSelectionScreen();
        break;
    case static_cast<int>(Option::MainMenu):
        Korvo::StartMainMenuScreen();
        break;
    default:
        break;
    }
}

// Like the three actions below, it passes the local player, which is the player TrySelectOption
// accepts while connected.
void VersusModeAfterBattleScreen::GoToCharacterSelectionScreen() {
    TrySelectOption(static_cast<int>(Option::CharacterSelectionScreen), Korvo::GetLocalPlayer());
}
void VersusModeAfterBattleScreen::GoToMainMenu() {
    TrySelectOption(static_cast<int>(Option::MainMenu), Korvo::GetLocalPlayer());
}
void VersusModeAfterBattleScreen::GoToStageSelectionScreen() {
    TrySelectOption(static_cast<int>(Option::StageSelectionScreen), Korvo::GetLocalPlayer());
}
void VersusModeAfterBattleScreen::RepeatBattle() {
    TrySelectOption(static_cast<int>(Option::RepeatBattle), Korvo::GetLocalPlayer());
}

// Off line the player number is not checked. While connected a choice for the other player, or one
// made with no fluxCapacitor, is silently dropped.
void VersusModeAfterBattleScreen::TrySelectOption(int option, int player) {
    if (!Korvo::isConnected()) {
        SelectOption(option, player);
        return;
    }
    // Only a number the input frame can carry is sent: a wider one would arrive as another option.
    const bool fits = option >= INT8_MIN && option <= INT8_MAX;
    // As a signed 8-bit value 259 would become 3, which is MainMenu; the range check stops it.
    if (fits && player == Korvo::GetLocalPlayer() && Korvo::fluxCapacitor) {
        Korvo::fluxCapacitor->RequestOptionSelection(player, static_cast<std::int8_t>(option));
    }
}

} // namespace Korvo3D
