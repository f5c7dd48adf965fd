/*
 * Every pick or cancel is one option number: TrySelectStage applies it at once off line, or asks
 * fluxCapacitor to send it while connected. OnStageSelectionAllowed acts on the number, reached
 * directly or through SelectOption, and reads a negative one as a cancel. Once a load starts,
 * closing is set and later numbers are ignored until OnShow clears it. The standard and grid
 * screens mostly add ways of moving stageHoverIndex, which the argument-free TrySelectStage
 * submits.
 */
#include "screens/StageSelectionScreen.h"

#include "definitions/GlobalInfo.h"
#include "definitions/StageOptions.h"
#include "engine/core/FluxCapacitor.h"
#include "engine/core/Korvo.h"
#include "screens/MenuInput.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace Korvo3D {

using FPLibrary::Fix64;

int StageSelectionScreen::StageCount() {
    return static_cast<int>(Korvo::config->stages.size());
}

// Clearing closing lets a screen that was left once accept hovers and picks again. Clearing
// selectedStage means the first cancel goes back to the fighters instead of just dropping an old
// pick.
void StageSelectionScreen::OnShow() {
    KorvoScreen::OnShow();
    Korvo::config->selectedStage = nullptr;
    closing = false;
}

void StageSelectionScreen::SetHoverIndex(int stageIndex) {
    if (stageIndex >= 0 && stageIndex < StageCount() && !closing) {
        stageHoverIndex = stageIndex;
    }
}

// With 5 stages, -1 cancels, 0 to 4 pick and 5 or more does nothing, not even a sound. A cancel
// drops a standing pick first and leaves the screen only when there is none.
void StageSelectionScreen::OnStageSelectionAllowed(int stageIndex) {
    if (closing) {
        return;
    }
    if (stageIndex < 0) {
        Korvo::PlaySound(cancelSound);
        if (Korvo::config->selectedStage != nullptr) {
            Korvo::config->selectedStage = nullptr;
        } else {
            StartLoadingCharacterSelectionScreen();
        }
        return;
    }
    // An empty cell of a grid is beyond the last stage.
    if (stageIndex >= StageCount()) {
        return;
    }
    Korvo::PlaySound(selectSound);
    // The hover must move before StartLoadingBattleScreen sets closing, because SetHoverIndex
    // ignores calls from then on. The call is virtual, so the standard screen also updates its
    // name and picture when the pick did not come from its own cursor.
    SetHoverIndex(stageIndex);
    Korvo::config->selectedStage = Korvo::config->stages[static_cast<std::size_t>(stageIndex)];
    StartLoadingBattleScreen();
}

// While connected nothing changes here; the number is only requested. For local player 2 a stage
// index of 3 is dropped, while -1 is still sent.
void StageSelectionScreen::TrySelectStage(int stageIndex) {
    if (!Korvo::isConnected()) {
        OnStageSelectionAllowed(stageIndex);
        return;
    }
    const int local = Korvo::GetLocalPlayer();
    const bool picksFromHost = stageIndex >= 0 && local == 1;
    // The number travels as a signed 8-bit value, so 127 is the highest index sent; 128 would turn
    // into -128 and read as a cancel. Negative numbers need no such check, as they are raised to
    // -1 before the cast.
    const bool fits = stageIndex <= std::numeric_limits<std::int8_t>::max();
    if ((stageIndex < 0 || picksFromHost) && fits) {
        Korvo::fluxCapacitor->RequestOptionSelection(local, static_cast<std::int8_t>(std::max(stageIndex, -1)));
    }
}

// The hover index may lie on an empty grid cell; the range check in OnStageSelectionAllowed then
// drops it.
void StageSelectionScreen::TrySelectStage() {
    TrySelectStage(stageHoverIndex);
}

void StageSelectionScreen::TryDeselectStage() {
    TrySelectStage(-1);
}

void StageSelectionScreen::SelectOption(int option, int /*player*/) {
    OnStageSelectionAllowed(option);
}

// Off line this leaves directly, without the cancel sound. While connected the pick is cleared
// before the request, so that the cancel, once applied, takes the branch that leaves.
void StageSelectionScreen::GoToCharacterSelectionScreen() {
    if (!Korvo::isConnected()) {
        StartLoadingCharacterSelectionScreen();
        return;
    }
    // Both devices go back together, on the frame the cancel is applied.
    Korvo::config->selectedStage = nullptr;
    TryDeselectStage();
}

void StageSelectionScreen::GoToLoadingBattleScreen() {
    StartLoadingBattleScreen();
}

void StageSelectionScreen::StartLoadingCharacterSelectionScreen() {
    closing = true;
    Korvo::StartCharacterSelectionScreen();
}

// Setting closing before the load is asked for makes any further pick or hover in the meantime a
// no-op.
void StageSelectionScreen::StartLoadingBattleScreen() {
    closing = true;
    if (fadeBeforeGoingToLoadingBattleScreen) {
        Korvo::StartLoadingBattleScreen();
    } else {
        Korvo::StartLoadingBattleScreen(Fix64(0));
    }
}

// ---- The standard stage screen ----

void DefaultStageSelectionScreen::OnShow() {
    // The base call has to come first: it clears closing, without which SetHoverIndex(0) would be
    // ignored. With no stages that call does nothing, and the name and picture stay empty instead
    // of showing old ones.
    StageSelectionScreen::OnShow();
    stageHoverIndex = 0;
    nameStage.clear();
    screenshotStage = ResourceRef();
    SetHoverIndex(0);
}

// The base's checks are repeated because it does not report a refusal, and the lookup below needs
// an index within the list.
void DefaultStageSelectionScreen::SetHoverIndex(int stageIndex) {
    if (stageIndex < 0 || stageIndex >= StageCount() || closing) {
        return;
    }
    StageSelectionScreen::SetHoverIndex(stageIndex);
    const StageOptions& stage = *Korvo::config->stages[static_cast<std::size_t>(stageIndex)];
    nameStage = stage.stageName;
    screenshotStage = stage.screenshot;
}

// Wraps at the end: with 4 stages, 3 goes to (3 + 1) % 4 = 0. The early return also keeps the
// remainder from dividing by zero.
void DefaultStageSelectionScreen::NextStage() {
    const int stages = StageCount();
    if (stages <= 0) {
        return;
    }
    Korvo::PlaySound(moveCursorSound);
    SetHoverIndex((stageHoverIndex + 1) % stages);
}

void DefaultStageSelectionScreen::PreviousStage() {
    const int stages = StageCount();
    if (stages <= 0) {
        return;
    }
    Korvo::PlaySound(moveCursorSound);
    // The count is added first because the remainder of a negative number is negative in C++: with
    // 4 stages, 0 goes to (4 + 0 - 1) % 4 = 3.
    SetHoverIndex((stages + stageHoverIndex - 1) % stages);
}

void DefaultStageSelectionScreen::HighlightStage(Fix64 horizontalAxis, bool horizontalAxisDown) {
    if (!horizontalAxisDown) {
        return;
    }
    if (horizontalAxis > Fix64(0)) {
        NextStage();
    } else if (horizontalAxis < Fix64(0)) {
        PreviousStage();
    }
}

void DefaultStageSelectionScreen::DoFixedUpdate(const InputEventsMap& player1PreviousInputs,
                                                const InputEventsMap& player1CurrentInputs,
                                                const InputEventsMap& player2PreviousInputs,
                                                const InputEventsMap& player2CurrentInputs) {
    StageSelectionScreen::DoFixedUpdate(player1PreviousInputs, player1CurrentInputs, player2PreviousInputs,
                                        player2CurrentInputs);
    // Both players drive the one cursor, player 1 first. The move comes before the confirm, so a
    // step with both picks the stage just moved to.
    for (const MenuInput& input : {MenuInput::Read(player1PreviousInputs, player1CurrentInputs),
                                   MenuInput::Read(player2PreviousInputs, player2CurrentInputs)}) {
        HighlightStage(input.horizontalAxis, input.horizontalAxisDown);
        if (input.confirmButtonDown) {
            TrySelectStage();
        }
        if (input.cancelButtonDown) {
            TryDeselectStage();
        }
    }
}

// ---- The grid ----

int GridStageSelectionScreen::Columns() const {
    // A stagesPerRow of zero or less counts as one column, which keeps the divisions and
    // remainders in the moves valid.
    return std::max(1, stagesPerRow);
}

int GridStageSelectionScreen::numberOfRows() const {
    // Rounds up so that a partial row counts: 10 stages in 4 columns give (10 + 3) / 4 = 3 rows.
    // No stages give 0 rows.
    return (StageCount() + Columns() - 1) / Columns();
}

// Stays in its row and wraps there: with 4 columns, 7 is column 3, so it goes to 7 - 3 + 0 = 4.
void GridStageSelectionScreen::MoveCursorRight() {
    const int column = stageHoverIndex % Columns();
    MoveCursor(stageHoverIndex - column + (column + 1) % Columns());
}

// The mirror of MoveCursorRight: with 4 columns, 4 is column 0 and goes to 4 - 0 + 3 = 7.
void GridStageSelectionScreen::MoveCursorLeft() {
    const int column = stageHoverIndex % Columns();
    MoveCursor(stageHoverIndex - column + (Columns() + column - 1) % Columns());
}

// Keeps the column and wraps the row: with 10 stages in 4 columns, 9 goes to 1, and 6 goes to 10,
// an empty cell. Without stages there are no rows, and the check avoids a remainder by zero.
void GridStageSelectionScreen::MoveCursorDown() {
    const int rows = numberOfRows();
    if (rows > 0) {
        MoveCursor(stageHoverIndex % Columns() + Columns() * ((stageHoverIndex / Columns() + 1) % rows));
    }
}

void GridStageSelectionScreen::MoveCursorUp() {
    const int rows = numberOfRows();
    if (rows > 0) {
        // Adding rows before taking 1 keeps the row from going negative: with 3 rows of 4, 1 goes
        // to row (0 + 3 - 1) % 3 = 2, which is index 9.
        MoveCursor(stageHoverIndex % Columns() + Columns() * ((stageHoverIndex / Columns() + rows - 1) % rows));
    }
}

void GridStageSelectionScreen::MoveCursor(int stageIndex) {
    Korvo::PlaySound(moveCursorSound);
    // Written directly, since SetHoverIndex would refuse the empty cells of the last row.
    stageHoverIndex = stageIndex;
}

} // namespace Korvo3D
