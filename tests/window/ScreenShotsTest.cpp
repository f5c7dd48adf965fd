// The game in a window with its screens pictured as they come: a battle the screens start is
// written as a PNG once the screen's fade is over, and the picture shows the scene, not a blank
// window. The pictures stay in the build folder for a person to look at.

#include "app/ScreenShots.h"
#include "app/WindowSession.h"
#include "definitions/GlobalInfo.h"
#include "definitions/RoundOptions.h"
#include "engine/core/Korvo.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

namespace Korvo3D {
namespace {

using FPLibrary::Fix64;
namespace fs = std::filesystem;

TEST(ScreenShots, TheBattleTheScreensStartIsPicturedOnceItsFadeIsOver) {
    WindowSessionOptions options;
    options.session.contentDirectory = KORVO_SOURCE_DIR "/content";
    options.scripted = true;
    options.window.vsync = false;
    auto opened = WindowSession::Open(std::move(options));
    ASSERT_TRUE(opened.session) << (opened.errors.empty() ? "" : opened.errors.front());
    WindowSession& window = *opened.session;
    const fs::path directory = fs::path(KORVO_TEST_OUTPUT_DIR) / "screens";
    fs::remove_all(directory);
    fs::create_directories(directory);

    // What the versus menu, the selection and the loading screens do on the way to a battle: the
    // intro fades out, the character selection opens, the picks are made, the battle starts.
    GlobalInfo& config = window.session().config();
    config.roundOptions->totalRounds = 1;
    Korvo::StartCpuVersusCpu(Fix64::Zero);
    for (int step = 0; step < 10 && window.session().currentScreen() != "CharacterSelectionScreen"; ++step) {
        ASSERT_TRUE(window.session().Step());
    }
    ASSERT_EQ(window.session().currentScreen(), "CharacterSelectionScreen");
    ScreenShots shots(window, directory);
    std::vector<std::string> screens;
    shots.onWritten = [&screens](const fs::path&, const std::string& screen) { screens.push_back(screen); };
    config.player1Character = config.characters[0];
    config.player2Character = config.characters[1];
    config.selectedStage = config.stages[0];
    if (Korvo::currentScreen != nullptr) {
        Korvo::HideScreen(Korvo::currentScreen);
    }
    Korvo::StartGame(Fix64::Zero);
    for (int step = 0; step < 90; ++step) {
        ASSERT_TRUE(window.session().Step());
    }
    shots.Finish();
    EXPECT_EQ(shots.error(), "");
    ASSERT_EQ(screens, std::vector<std::string>{"BattleGUI"});
    ASSERT_EQ(shots.written().size(), 1u);
    EXPECT_EQ(shots.written().front().filename(), "01-BattleGUI.png");
    EXPECT_TRUE(fs::exists(shots.written().front()));
    // The scene is drawn under the screens: many colours, not one.
    int width = 0;
    int height = 0;
    const std::vector<std::uint8_t> pixels = window.renderer().ReadPixels(width, height);
    std::set<std::uint32_t> colours;
    for (std::size_t i = 0; i + 3 < pixels.size(); i += 4 * 97) {
        colours.insert(static_cast<std::uint32_t>(pixels[i]) << 16 | static_cast<std::uint32_t>(pixels[i + 1]) << 8 |
                       pixels[i + 2]);
    }
    EXPECT_GT(colours.size(), 20u);
    EXPECT_EQ(window.screensDrawList().width, static_cast<float>(width));
    // The main menu's Quit ends the game in the window too.
    Korvo::Quit();
    EXPECT_FALSE(window.StepAndDraw(1.0f / 60));
}

} // namespace
} // namespace Korvo3D
