// The character and stage selection screens and the battle HUD of the default pack drawn in a
// window, each pictured once its fade is over: every picture shows the screen's widgets and
// pictures, not a blank window. The pictures stay in the build folder for a person to look at.

#include "app/ScreenShots.h"
#include "app/WindowSession.h"
#include "definitions/GlobalInfo.h"
#include "definitions/RoundOptions.h"
#include "engine/core/Korvo.h"
#include "screens/WidgetCharacterSelectionScreen.h"
#include "screens/WidgetStageSelectionScreen.h"
#include "ui/UiNode.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace Korvo3D {
namespace {

using FPLibrary::Fix64;
namespace fs = std::filesystem;

// The distinct colours of a sample of the window's pixels.
std::size_t Colours(WindowSession& window) {
    int width = 0;
    int height = 0;
    const std::vector<std::uint8_t> pixels = window.renderer().ReadPixels(width, height);
    std::set<std::uint32_t> colours;
    // Steps 53 pixels of four bytes at a time, so a large window is sampled and not read whole. In
    // a window 1280 wide the samples shift by 8 columns from row to row (1280 = 24 * 53 + 8), so
    // they don't stay in the same few columns. The bound keeps the reads inside the last pixel,
    // and an empty picture gives 0 colours.
    for (std::size_t i = 0; i + 3 < pixels.size(); i += 4 * 53) {
        // Alpha is left out, so pixels that differ only in it count once: 255, 128, 0 becomes
        // 0xFF8000.
        colours.insert(static_cast<std::uint32_t>(pixels[i]) << 16 | static_cast<std::uint32_t>(pixels[i + 1]) << 8 |
                       pixels[i + 2]);
    }
    return colours.size();
}

TEST(SelectionAndHudShots, TheSelectionScreensAndTheHudAreDrawnWithTheirPictures) {
    WindowSessionOptions options;
    options.session.contentDirectory = KORVO_SOURCE_DIR "/content";
    options.scripted = true;
    options.window.vsync = false;
    auto opened = WindowSession::Open(std::move(options));
    ASSERT_TRUE(opened.session) << (opened.errors.empty() ? "" : opened.errors.front());
    WindowSession& window = *opened.session;
    GameSession& session = window.session();
    const fs::path directory = fs::path(KORVO_TEST_OUTPUT_DIR) / "selection-screens";
    // Pictures of an earlier run go first, so what a person finds here is from this run.
    fs::remove_all(directory);
    fs::create_directories(directory);
    ScreenShots shots(window, directory);
    std::vector<std::string> screens;
    std::vector<std::size_t> colours;
    // Both lists grow together, so one index finds a screen's name and its colour count. The count
    // is taken inside the callback, before later steps can draw another screen.
    shots.onWritten = [&](const fs::path&, const std::string& screen) {
        screens.push_back(screen);
        colours.push_back(Colours(window));
    };
    // A failed ASSERT leaves only this lambda, not the test; the cast checked after each call
    // stops the test when a different screen is up.
    const auto stepUntil = [&session](const std::string& screen) {
        for (int step = 0; step < 600 && session.currentScreen() != screen; ++step) {
            ASSERT_TRUE(session.Step());
        }
        ASSERT_EQ(session.currentScreen(), screen);
        // The screen is current before its fade is over, so 60 more steps let its picture be
        // taken.
        for (int step = 0; step < 60; ++step) {
            ASSERT_TRUE(session.Step());
        }
    };
    session.config().roundOptions->totalRounds = 1;
    Korvo::StartPlayerVersusCpu(Fix64::Zero);
    stepUntil("CharacterSelectionScreen");
    auto* characters = dynamic_cast<WidgetCharacterSelectionScreen*>(Korvo::currentScreen);
    ASSERT_NE(characters, nullptr);
    ASSERT_TRUE(characters->Tile(0)->Click());
    ASSERT_TRUE(characters->Tile(1)->Click());
    characters->GoToNextScreen();
    stepUntil("StageSelectionScreen");
    ASSERT_NE(dynamic_cast<WidgetStageSelectionScreen*>(Korvo::currentScreen), nullptr);
    // The stage is set straight in the configuration, with no click on the screen, and has to be
    // there before StartGame.
    session.config().selectedStage = session.config().stages[0];
    Korvo::HideScreen(Korvo::currentScreen);
    Korvo::StartGame(Fix64::Zero);
    for (int step = 0; step < 240; ++step) {
        ASSERT_TRUE(session.Step());
    }
    // Comes before the error and the lists are looked at, so that they are complete.
    shots.Finish();
    EXPECT_EQ(shots.error(), "");
    // An exact match, so a missing, repeated or misplaced picture fails, and the loop below can
    // index both lists.
    ASSERT_EQ(screens, (std::vector<std::string>{"CharacterSelectionScreen", "StageSelectionScreen", "BattleGUI"}));
    for (std::size_t i = 0; i < colours.size(); ++i) {
        EXPECT_GT(colours[i], 20u) << screens[i] << ": portraits and pictures give many colours";
    }
    Korvo::Quit();
    EXPECT_FALSE(window.StepAndDraw(1.0f / 60));
}

} // namespace
} // namespace Korvo3D
