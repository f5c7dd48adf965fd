/*
 * Drives the plain and the grid stage selection screens over five stages, in the hub world that
 * SelectionWorld sets up. Input comes as taps or as direct calls on the screen, and the outcome is
 * read from the screen's hover fields, the configuration's selectedStage and the name of the
 * current screen. In a network match a pick goes into the flux capacitor's slot first, so
 * selectedStage is still empty when the call returns.
 */
#include "screens/StageSelectionScreen.h"

#include "engine/core/FluxCapacitor.h"
#include "screens/SelectionTestWorld.h"

#include <gtest/gtest.h>

namespace Korvo3D {
namespace {

using testing::SelectionWorld;

class StageSelectionTest : public SelectionWorld {
protected:
    // Runs after the base class has created the hub, so the screens must read the stage list when
    // shown or later. Clearing first makes indexes 0 to 4 exactly Ring to Barn.
    StageSelectionTest() {
        world.config->stages.clear();
        for (const char* name : {"Ring", "Gym", "Pier", "Roof", "Barn"}) {
            auto stage = std::make_shared<StageOptions>();
            stage->stageName = name;
            stage->screenshot = ResourceRef{std::string("stages/") + name + ".png"};
            world.config->stages.push_back(stage);
        }
    }
};

TEST_F(StageSelectionTest, TheStagesWrapBothWays) {
    auto& screen = Show<DefaultStageSelectionScreen>();
    EXPECT_EQ(screen.nameStage, "Ring");
    // Both players drive one shared index: player 1's left wraps 0 to 4, and player 2's right
    // wraps 4 back to 0.
    Left(1);
    EXPECT_EQ(screen.stageHoverIndex, 4);
    EXPECT_EQ(screen.nameStage, "Barn");
    EXPECT_EQ(screen.screenshotStage.path, "stages/Barn.png");
    Right(2);
    EXPECT_EQ(screen.stageHoverIndex, 0);
    screen.NextStage();
    EXPECT_EQ(screen.nameStage, "Gym");
}

TEST_F(StageSelectionTest, APickLeavesForTheBattleAndACancelGoesBackStepByStep) {
    Show<DefaultStageSelectionScreen>();
    Right(1);
    Confirm(1);
    EXPECT_EQ(world.config->selectedStage, world.config->stages[1]);
    // A pick leaves at once: the screen is gone, the loading screen is current.
    EXPECT_TRUE(Started("LoadingBattleScreen"));

    Show<DefaultStageSelectionScreen>();
    EXPECT_EQ(world.config->selectedStage, nullptr) << "showing clears the pick";
    // Set by hand, since a confirm would leave the screen at once. The first cancel then has a
    // pick to clear, and the second finds none and goes back.
    world.config->selectedStage = world.config->stages[2];
    Cancel(1);
    EXPECT_EQ(world.config->selectedStage, nullptr);
    EXPECT_FALSE(Started("CharacterSelectionScreen"));
    Cancel(1);
    EXPECT_TRUE(Started("CharacterSelectionScreen"));
}

TEST_F(StageSelectionTest, TheGridMovesWrapInRowsAndColumns) {
    struct Case {
        int from;
        void (GridStageSelectionScreen::*move)();
        int expected;
    };
    // Five stages in rows of four: 0 1 2 3 / 4 and three empty cells.
    for (const Case& c :
         {Case{3, &GridStageSelectionScreen::MoveCursorRight, 0}, Case{0, &GridStageSelectionScreen::MoveCursorLeft, 3},
          Case{1, &GridStageSelectionScreen::MoveCursorDown, 5}, Case{5, &GridStageSelectionScreen::MoveCursorDown, 1},
          Case{0, &GridStageSelectionScreen::MoveCursorUp, 4},
          Case{4, &GridStageSelectionScreen::MoveCursorRight, 5}}) {
        auto& screen = Show<GridStageSelectionScreen>();
        // Five stages in fours round up to two rows, eight cells. Down from 5 is therefore (5 + 4)
        // mod 8 = 1.
        EXPECT_EQ(screen.numberOfRows(), 2);
        screen.MoveCursor(c.from);
        (screen.*c.move)();
        EXPECT_EQ(screen.stageHoverIndex, c.expected) << "from " << c.from;
    }
}

TEST_F(StageSelectionTest, ConfirmingOnAnEmptyCellDoesNothing) {
    auto& screen = Show<GridStageSelectionScreen>();
    // Cell 6 lies in the second row, past the last stage at 4: the cursor may stand there, but
    // there is nothing to pick.
    screen.MoveCursor(6);
    screen.TrySelectStage();
    EXPECT_EQ(world.config->selectedStage, nullptr);
    EXPECT_FALSE(screen.closing);
    EXPECT_TRUE(StayedOn());
}

TEST_F(StageSelectionTest, InANetworkMatchOnlyPlayerOnesDevicePicksAndEitherCancels) {
    struct Case {
        int localPlayer;
        int stage;
        // Empty means that nothing went into the slot, -1 is a cancel, and other values are the
        // stage's index.
        std::optional<std::int8_t> sent;
    };
    // Each device's slot starts empty: the refused pick is tried first.
    for (const Case& c : {Case{2, 2, std::nullopt}, Case{2, -1, -1}, Case{1, 2, 2}, Case{1, -1, -1}}) {
        Connect(c.localPlayer);
        auto& screen = Show<DefaultStageSelectionScreen>();
        screen.TrySelectStage(c.stage);
        // The slot belongs to the local player. In player 1's two cases it goes from 2 to -1, so a
        // later choice replaces the one still pending.
        EXPECT_EQ(Korvo::fluxCapacitor->PendingOptionSelection(c.localPlayer), c.sent)
            << "local player " << c.localPlayer << " stage " << c.stage;
        EXPECT_EQ(world.config->selectedStage, nullptr) << "applied only on its frame";
        EXPECT_TRUE(StayedOn());
    }
}

} // namespace
} // namespace Korvo3D
