/*
 * Shows the chosen fighters and the hovered stage on two stage screens, one stepping through the
 * stages and one with a grid of tiles. Both use StageScreenWidgets to read node references and
 * copy names and pictures, and StageAt to turn an index into a stage of the global config. Each
 * OnShow puts up the tree, binds the operations and shows the fighters before the base class
 * opens. Later cursor changes come through the overrides, which let the base class act first and
 * then copy stageHoverIndex into the nodes.
 */
#include "screens/WidgetStageSelectionScreen.h"

#include "definitions/CharacterInfo.h"
#include "definitions/GlobalInfo.h"
#include "definitions/StageOptions.h"
#include "engine/core/Korvo.h"
#include "screens/MenuScreens.h"
#include "screens/ScreenTemplates.h"
#include "screens/WidgetCopy.h"
#include "ui/UiTree.h"

#include <functional>
#include <initializer_list>
#include <utility>

namespace Korvo3D {

namespace {

constexpr int MostColumns = 1000;

// The config must be set before this is called. The stage stays owned by the config's list, so the
// pointer is for immediate use, and null stands for an index out of range.
const StageOptions* StageAt(int index) {
    const auto& stages = Korvo::config->stages;
    return index >= 0 && index < static_cast<int>(stages.size()) ? stages[static_cast<std::size_t>(index)].get()
                                                                 : nullptr;
}

void ReadSounds(ScreenFields& fields, StageSelectionScreen& screen, ResourceRef& moveCursorSound) {
    fields.Sound("selectSound", screen.selectSound);
    fields.Sound("cancelSound", screen.cancelSound);
    fields.Sound("moveCursorSound", moveCursorSound);
    fields.Bool("fadeBeforeGoingToLoadingBattleScreen", screen.fadeBeforeGoingToLoadingBattleScreen);
}

// Binds nothing when the screen has no UiTree, so it has to follow ShowScreenTree. The operations
// capture their screen and must not run after it is gone.
void Bind(KorvoScreen& screen, std::initializer_list<std::pair<const char*, MenuOperation>> operations) {
    if (UiTree* tree = screen.sceneObject().GetComponent<UiTree>()) {
        BindMenuOperations(*tree, operations);
    }
}

} // namespace

void StageScreenWidgets::Read(ScreenFields& fields) {
    fields.Node("namePlayer1", namePlayer1, ScreenWidget::Text);
    fields.Node("namePlayer2", namePlayer2, ScreenWidget::Text);
    fields.Node("portraitPlayer1", portraitPlayer1, ScreenWidget::Image);
    fields.Node("portraitPlayer2", portraitPlayer2, ScreenWidget::Image);
    fields.Node("nameStage", nameStage, ScreenWidget::Text);
    fields.Node("screenshotStage", screenshotStage, ScreenWidget::Image);
}

void StageScreenWidgets::ShowFighters(KorvoScreen& screen) const {
    for (int player = 1; player <= 2; ++player) {
        const CharacterInfo* fighter = Korvo::GetPlayer(player);
        // A missing fighter writes an empty name and picture, which clears what an earlier showing
        // left. The temporary string lasts until ShowText returns, and ShowText copies the
        // characters.
        ShowText(ScreenNode(screen, player == 1 ? namePlayer1 : namePlayer2),
                 fighter != nullptr ? fighter->characterName : std::string());
        ShowPicture(ScreenNode(screen, player == 1 ? portraitPlayer1 : portraitPlayer2),
                    fighter != nullptr ? fighter->profilePictureBig : ResourceRef());
    }
}

void StageScreenWidgets::ShowStage(KorvoScreen& screen, int stageIndex) const {
    const StageOptions* stage = StageAt(stageIndex);
    ShowText(ScreenNode(screen, nameStage), stage != nullptr ? stage->stageName : std::string());
    ShowPicture(ScreenNode(screen, screenshotStage), stage != nullptr ? stage->screenshot : ResourceRef());
}

// ---- The standard screen ----

void WidgetStageSelectionScreen::ReadFields(ScreenFields& fields) {
    ReadSounds(fields, *this, moveCursorSound);
    widgets.Read(fields);
}

void WidgetStageSelectionScreen::OnShow() {
    ShowScreenTree(*this);
    Bind(*this, {{"NextStage", [this] { NextStage(); }},
                 {"PreviousStage", [this] { PreviousStage(); }},
                 {"TrySelectStage", [this] { TrySelectStage(); }},
                 {"TryDeselectStage", [this] { TryDeselectStage(); }}});
    widgets.ShowFighters(*this);
    // Opens last, so that if the base class sets the hovered stage through SetHoverIndex, the
    // override finds its nodes in place.
    DefaultStageSelectionScreen::OnShow();
}

void WidgetStageSelectionScreen::SetHoverIndex(int stageIndex) {
    DefaultStageSelectionScreen::SetHoverIndex(stageIndex);
    // Copies the index the base class kept, which need not be the one passed in.
    widgets.ShowStage(*this, stageHoverIndex);
}

// ---- The grid ----

void WidgetGridStageSelectionScreen::ReadFields(ScreenFields& fields) {
    ReadSounds(fields, *this, moveCursorSound);
    widgets.Read(fields);
    fields.Nodes("stages", stageWidgets, ScreenWidget::Image);
    fields.Node("cursor", cursorWidget);
    fields.Integer("stagesPerRow", stagesPerRow, 1, MostColumns);
}

void WidgetGridStageSelectionScreen::OnShow() {
    ShowScreenTree(*this);
    Bind(*this, {{"MoveCursorUp", [this] { MoveCursorUp(); }},
                 {"MoveCursorDown", [this] { MoveCursorDown(); }},
                 {"MoveCursorLeft", [this] { MoveCursorLeft(); }},
                 {"MoveCursorRight", [this] { MoveCursorRight(); }},
                 {"TrySelectStage", [this] { TrySelectStage(); }},
                 {"TryDeselectStage", [this] { TryDeselectStage(); }}});
    widgets.ShowFighters(*this);
    // Tile i stands for stage i. With 3 stages and 5 tiles, tiles 3 and 4 are hidden and lose
    // their picture; stages beyond the last tile get none.
    for (std::size_t i = 0; i < stageWidgets.size(); ++i) {
        UiNode* tile = ScreenNode(*this, stageWidgets[i]);
        const StageOptions* stage = StageAt(static_cast<int>(i));
        ShowNode(tile, stage != nullptr);
        ShowPicture(tile, stage != nullptr ? stage->screenshot : ResourceRef());
    }
    GridStageSelectionScreen::OnShow();
    // Copies once more after the opening, so the cursor and stage are right even if the base class
    // set the index without calling an override.
    Copy();
}

void WidgetGridStageSelectionScreen::SetHoverIndex(int stageIndex) {
    GridStageSelectionScreen::SetHoverIndex(stageIndex);
    Copy();
}

// Copies here as well as in SetHoverIndex, so the widgets follow whichever way the base class
// moves the cursor. Should one call lead to the other, the second copy writes the same values.
void WidgetGridStageSelectionScreen::MoveCursor(int stageIndex) {
    GridStageSelectionScreen::MoveCursor(stageIndex);
    Copy();
}

void WidgetGridStageSelectionScreen::Copy() {
    widgets.ShowStage(*this, stageHoverIndex);
    // A stage can be hovered without having a tile: with 6 tiles, index 6 still shows its name and
    // picture, while the null tile makes PlaceOver leave the cursor at its last place.
    const bool onTile = stageHoverIndex >= 0 && stageHoverIndex < static_cast<int>(stageWidgets.size());
    PlaceOver(ScreenNode(*this, cursorWidget),
              onTile ? ScreenNode(*this, stageWidgets[static_cast<std::size_t>(stageHoverIndex)]) : nullptr);
}

} // namespace Korvo3D
