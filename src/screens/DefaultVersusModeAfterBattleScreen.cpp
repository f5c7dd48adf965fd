#include "screens/DefaultVersusModeAfterBattleScreen.h"

#include "screens/KorvoScreenExtensions.h"
#include "ui/UiTree.h"

namespace Korvo3D {

void DefaultVersusModeAfterBattleScreen::OnShow() {
    VersusModeAfterBattleScreen::OnShow();
    if (UiTree* tree = OpenMenuScreen(*this, audio, false)) {
        BindMenuOperations(*tree, {{"RepeatBattle", [this] { RepeatBattle(); }},
                                   {"GoToCharacterSelectionScreen", [this] { GoToCharacterSelectionScreen(); }},
                                   {"GoToStageSelectionScreen", [this] { GoToStageSelectionScreen(); }},
                                   {"GoToMainMenu", [this] { GoToMainMenu(); }}});
    }
}

void DefaultVersusModeAfterBattleScreen::DoFixedUpdate(const InputEventsMap& player1PreviousInputs,
                                                       const InputEventsMap& player1CurrentInputs,
                                                       const InputEventsMap& player2PreviousInputs,
                                                       const InputEventsMap& player2CurrentInputs) {
    audio.Step();
    // Last step's cursor and values: this step's input may already have closed the screen.
    ShowMenuWidgets(*this);
    KorvoScreenExtensions::DefaultNavigationSystem(*this, player1PreviousInputs, player1CurrentInputs,
                                                   player2PreviousInputs, player2CurrentInputs, audio.moveCursorSound,
                                                   audio.selectSound, audio.cancelSound, [this] { GoToMainMenu(); });
}

} // namespace Korvo3D
