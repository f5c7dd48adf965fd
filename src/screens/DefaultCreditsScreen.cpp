#include "screens/DefaultCreditsScreen.h"

#include "screens/KorvoScreenExtensions.h"
#include "ui/UiTree.h"

namespace Korvo3D {

void DefaultCreditsScreen::OnShow() {
    CreditsScreen::OnShow();
    if (UiTree* tree = OpenMenuScreen(*this, audio, true)) {
        BindMenuOperations(*tree, {{"GoToMainMenuScreen", [this] { GoToMainMenuScreen(); }}});
    }
}

void DefaultCreditsScreen::DoFixedUpdate(const InputEventsMap& player1PreviousInputs,
                                         const InputEventsMap& player1CurrentInputs,
                                         const InputEventsMap& player2PreviousInputs,
                                         const InputEventsMap& player2CurrentInputs) {
    audio.Step();
    // Last step's cursor and values: this step's input may already have closed the screen.
    ShowMenuWidgets(*this);
    KorvoScreenExtensions::DefaultNavigationSystem(
        *this, player1PreviousInputs, player1CurrentInputs, player2PreviousInputs, player2CurrentInputs,
        audio.moveCursorSound, audio.selectSound, audio.cancelSound, [this] { GoToMainMenuScreen(); });
}

} // namespace Korvo3D
