#pragma once

#include "engine/core/KorvoScreen.h"
#include "fixedmath/Fix64.h"
#include "host/ResourceRef.h"

#include <string>

namespace Korvo3D {

// The rules of picking the stage: a pick leaves for the battle at once, a cancel clears the pick
// or goes back to the fighters. In a network match only player 1's device picks; either may
// cancel. The pick is written into the configuration (selectedStage).
class StageSelectionScreen : public KorvoScreen {
public:
    ResourceRef selectSound;
    ResourceRef cancelSound;
    bool fadeBeforeGoingToLoadingBattleScreen = false;
    bool closing = false;
    int stageHoverIndex = 0;

    virtual void GoToCharacterSelectionScreen();
    virtual void GoToLoadingBattleScreen();
    virtual void SetHoverIndex(int stageIndex);
    virtual void StartLoadingCharacterSelectionScreen();
    virtual void StartLoadingBattleScreen();

    void OnShow() override;
    void SelectOption(int option, int player) override;

    void OnStageSelectionAllowed(int stageIndex);
    void TrySelectStage();
    void TrySelectStage(int stageIndex);
    void TryDeselectStage();

protected:
    static int StageCount();
};

// The standard stage screen's rules, without its widgets: the hovered stage's name and picture,
// wrapping through the stages by the horizontal axis, confirm picks and cancel goes back.
class DefaultStageSelectionScreen : public StageSelectionScreen {
public:
    ResourceRef moveCursorSound;
    std::string nameStage;
    ResourceRef screenshotStage;

    void OnShow() override;
    void SetHoverIndex(int stageIndex) override;
    void DoFixedUpdate(const InputEventsMap& player1PreviousInputs, const InputEventsMap& player1CurrentInputs,
                       const InputEventsMap& player2PreviousInputs,
                       const InputEventsMap& player2CurrentInputs) override;

    virtual void NextStage();
    virtual void PreviousStage();
    // Only the horizontal axis's edge counts: positive to the next stage, negative to the previous.
    virtual void HighlightStage(FPLibrary::Fix64 horizontalAxis, bool horizontalAxisDown);
};

// Stages in a grid of stagesPerRow columns; its moves are called by the layout's controls. The
// cursor may rest on an empty cell of a partial last row, where confirming does nothing.
class GridStageSelectionScreen : public StageSelectionScreen {
public:
    ResourceRef moveCursorSound;
    int stagesPerRow = 4;

    int numberOfRows() const;

    virtual void MoveCursorDown();
    virtual void MoveCursorLeft();
    virtual void MoveCursorRight();
    virtual void MoveCursorUp();
    virtual void MoveCursor(int stageIndex);

private:
    int Columns() const;
};

} // namespace Korvo3D
