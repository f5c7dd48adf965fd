#pragma once

#include "screens/MenuScreens.h"
#include "screens/PauseScreen.h"

#include <string>
#include <vector>

namespace Korvo3D {

class ScreenFields;
class UiNode;

// The pause menu: pages (subtrees of the screen, one shown at a time, the first on opening) and
// an optional confirmation before going back to the main menu. While the confirmation shows, a
// page with a canvas group stays in sight but cannot be used, and a page without one is hidden.
// Cancel resumes the game from a page and closes the confirmation from it.
//
// Operations for the widgets: ResumeGame, GoToMainMenu, ShowBackToMenuConfirmationDialog,
// HideBackToMenuConfirmationDialog, GoToScreen0, GoToScreen1, ... (one per page).
class DefaultPauseScreen : public PauseScreen {
public:
    MenuAudio audio;
    std::string backToMenuConfirmationDialog; // a node of the screen, or none
    std::vector<std::string> screens;         // the pages
    int currentScreen = 0;
    bool confirmationDialogVisible = false;

    void ReadFields(ScreenFields& fields);
    void OnShow() override;
    void OnHide() override;
    void DoFixedUpdate(const InputEventsMap& player1PreviousInputs, const InputEventsMap& player1CurrentInputs,
                       const InputEventsMap& player2PreviousInputs,
                       const InputEventsMap& player2CurrentInputs) override;

    // Shows the page at the index and hides the others; an index outside the pages shows none.
    void GoToScreen(int index);
    void ShowBackToMenuConfirmationDialog();
    // Closes the confirmation; `showCurrentPage` opens the current page again (its cursor on its
    // first selectable).
    void HideBackToMenuConfirmationDialog(bool showCurrentPage = true);

    // Shown: active, with the cursor on its first selectable. Nothing for none.
    void ShowScreen(UiNode* page);
    void HideScreen(UiNode* page);
    bool IsPageVisible(const UiNode* page) const;
    UiNode* Page(int index);

private:
    UiNode* Dialog();
};

} // namespace Korvo3D
