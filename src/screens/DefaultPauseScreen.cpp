/*
 * Runs the pause menu as a set of pages plus an optional confirmation dialog. Opening binds the
 * widget operations, closes any leftover dialog and goes to page 0; each fixed step then passes
 * the input to the shared navigation with a cancel action that depends on whether the dialog
 * shows. currentScreen and confirmationDialogVisible carry the state between steps, while Page and
 * Dialog look the nodes up on demand and may give null.
 */
#include "screens/DefaultPauseScreen.h"

#include "screens/KorvoScreenExtensions.h"
#include "screens/ScreenTemplates.h"
#include "ui/UiNavigation.h"
#include "ui/UiTree.h"

namespace Korvo3D {

void DefaultPauseScreen::ReadFields(ScreenFields& fields) {
    audio.Read(fields);
    fields.Node("backToMenuConfirmationDialog", backToMenuConfirmationDialog);
    fields.Nodes("screens", screens);
}

UiNode* DefaultPauseScreen::Page(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= screens.size()) {
        return nullptr;
    }
    return ScreenNode(*this, screens[static_cast<std::size_t>(index)]);
}

UiNode* DefaultPauseScreen::Dialog() {
    return ScreenNode(*this, backToMenuConfirmationDialog);
}

void DefaultPauseScreen::ShowScreen(UiNode* page) {
    if (page == nullptr) {
        return;
    }
    // Activated before the search, because activeInHierarchy is false for everything below an
    // inactive page and no first option would be found.
    page->SetActive(true);
    UiNode* first = nullptr;
    page->ForEach([&](UiNode& node) {
        // The page node itself is skipped, and once a node is found the later ones in ForEach
        // order no longer replace it.
        if (first == nullptr && &node != page && node.IsInteractable() && node.activeInHierarchy()) {
            first = &node;
        }
    });
    if (first != nullptr) {
        KorvoScreenExtensions::HighlightOption(*this, first);
    }
}

void DefaultPauseScreen::HideScreen(UiNode* page) {
    if (page != nullptr) {
        page->SetActive(false);
    }
}

bool DefaultPauseScreen::IsPageVisible(const UiNode* page) const {
    return page != nullptr && page->activeInHierarchy();
}

// With three pages, index 1 hides 0 and 2 and then shows 1. An index outside the pages is still
// stored, so Page(currentScreen) is null afterwards and DoFixedUpdate stops before the navigation.
void DefaultPauseScreen::GoToScreen(int index) {
    for (int page = 0; page < static_cast<int>(screens.size()); ++page) {
        if (page != index) {
            HideScreen(Page(page));
        }
    }
    ShowScreen(Page(index));
    currentScreen = index;
}

void DefaultPauseScreen::ShowBackToMenuConfirmationDialog() {
    UiNode* dialog = Dialog();
    if (dialog == nullptr) {
        return;
    }
    for (int index = 0; index < static_cast<int>(screens.size()); ++index) {
        if (UiNode* page = Page(index)) {
            // The group's flag disables the page while it stays active; without a group the page
            // has to be hidden to keep its options out of reach.
            if (page->group) {
                page->group->interactable = false;
            } else {
                HideScreen(page);
            }
        }
    }
    ShowScreen(dialog);
    confirmationDialogVisible = true;
}

void DefaultPauseScreen::HideBackToMenuConfirmationDialog(bool showCurrentPage) {
    UiNode* dialog = Dialog();
    if (dialog == nullptr) {
        return;
    }
    // Undoes the group flags on every page, not just the current one. Pages hidden for lack of a
    // group stay hidden here; only the current one returns, through ShowScreen below.
    for (int index = 0; index < static_cast<int>(screens.size()); ++index) {
        if (UiNode* page = Page(index); page != nullptr && page->group) {
            page->group->interactable = true;
        }
    }
    HideScreen(dialog);
    confirmationDialogVisible = false;
    if (showCurrentPage) {
        ShowScreen(Page(currentScreen));
    }
}

void DefaultPauseScreen::OnShow() {
    PauseScreen::OnShow();
    if (UiTree* tree = ShowScreenTree(*this)) {
        BindMenuOperations(*tree,
                           {{"ResumeGame", [this] { ResumeGame(); }},
                            {"GoToMainMenu", [this] { GoToMainMenu(); }},
                            {"ShowBackToMenuConfirmationDialog", [this] { ShowBackToMenuConfirmationDialog(); }},
                            {"HideBackToMenuConfirmationDialog", [this] { HideBackToMenuConfirmationDialog(); }}});
        for (int index = 0; index < static_cast<int>(screens.size()); ++index) {
            // The index is captured by value, so each operation keeps its own page number after
            // the loop has moved on.
            tree->Bind("GoToScreen" + std::to_string(index), [this, index](UiNode&) { GoToScreen(index); });
        }
    }
    audio.Open();
    // Cleared here as well, because the call below returns early when there is no dialog. It
    // passes false so that the page left current by the last visit is not opened before GoToScreen
    // picks the first.
    confirmationDialogVisible = false;
    HideBackToMenuConfirmationDialog(false);
    // Every page starts hidden; the first one opens.
    GoToScreen(screens.empty() ? -1 : 0);
    // GoToScreen(-1) has stored -1 in currentScreen; it goes back to 0.
    if (screens.empty()) {
        currentScreen = 0;
    }
    ShowMenuWidgets(*this);
}

void DefaultPauseScreen::OnHide() {
    confirmationDialogVisible = false;
    // Gives the pages' groups their interactable flag back without reopening a page, since the
    // current one is hidden next.
    HideBackToMenuConfirmationDialog(false);
    HideScreen(Page(currentScreen));
    PauseScreen::OnHide();
}

void DefaultPauseScreen::DoFixedUpdate(const InputEventsMap& player1PreviousInputs,
                                       const InputEventsMap& player1CurrentInputs,
                                       const InputEventsMap& player2PreviousInputs,
                                       const InputEventsMap& player2CurrentInputs) {
    PauseScreen::DoFixedUpdate(player1PreviousInputs, player1CurrentInputs, player2PreviousInputs,
                               player2CurrentInputs);
    audio.Step();
    // Last step's cursor and values: this step's input may already have closed the screen.
    ShowMenuWidgets(*this);
    // The dialog takes the input while it shows, otherwise the current page.
    const bool dialog = confirmationDialogVisible && Dialog() != nullptr;
    if (!dialog && Page(currentScreen) == nullptr) {
        return;
    }
    // Holds the dialog state read before the navigation runs, so one cancel press either closes
    // the dialog or resumes the game, not both.
    const std::function<void()> cancel = [this, dialog] {
        if (dialog) {
            HideBackToMenuConfirmationDialog();
        } else {
            ResumeGame();
        }
    };
    KorvoScreenExtensions::DefaultNavigationSystem(*this, player1PreviousInputs, player1CurrentInputs,
                                                   player2PreviousInputs, player2CurrentInputs, audio.moveCursorSound,
                                                   audio.selectSound, audio.cancelSound, cancel);
}

} // namespace Korvo3D
