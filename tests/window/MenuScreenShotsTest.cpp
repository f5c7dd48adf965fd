// The pack's menu screens in a window, each pictured once its fade is over: every picture shows
// the screen's panels and texts, not a blank or faded window. The pictures stay in the build
// folder (menu-screens/) for a person to look at.

#include "app/MenuScript.h"
#include "app/ScreenShots.h"
#include "app/WindowSession.h"
#include "host/sdl/PngReader.h"
#include "window/PackWindow.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace Korvo3D {
namespace {

namespace fs = std::filesystem;

TEST(MenuScreenShots, EachMenuScreenIsDrawnWithItsWidgets) {
    std::string error;
    const std::unique_ptr<WindowSession> opened = testing::OpenPackWindow(error);
    ASSERT_TRUE(opened) << error;
    const fs::path directory = fs::path(KORVO_TEST_OUTPUT_DIR) / "menu-screens";
    fs::remove_all(directory);
    fs::create_directories(directory);
    ScreenShots shots(*opened, directory);
    std::vector<std::string> screens;
    shots.onWritten = [&screens](const fs::path&, const std::string& screen) { screens.push_back(screen); };
    const MenuScriptParse walk = ParseMenuScript(R"(
        wait-screen MainMenuScreen
        wait 40
        down
        down
        down
        confirm
        wait-screen OptionsScreen
        wait 40
        cancel
        wait-screen MainMenuScreen
        wait 40
        down
        down
        down
        down
        confirm
        wait-screen CreditsScreen
        wait 40
        cancel
        wait-screen MainMenuScreen
        wait 40
        down
        down
        confirm
        wait-screen NetworkGameScreen
        wait 40
        cancel
        wait-screen MainMenuScreen
        wait 40
        confirm
        wait-screen VersusModeScreen
        wait 40
    )",
                                                 "menu walk");
    ASSERT_TRUE(walk.script) << walk.error;
    const MenuScriptEnd end = PlayMenuScript(*walk.script, opened->session());
    shots.Finish();
    EXPECT_EQ(end.kind, MenuScriptEnd::Kind::Finished) << end.error;
    EXPECT_EQ(shots.error(), "");
    EXPECT_EQ(screens, (std::vector<std::string>{"IntroScreen", "MainMenuScreen", "OptionsScreen", "MainMenuScreen",
                                                 "CreditsScreen", "MainMenuScreen", "NetworkGameScreen",
                                                 "MainMenuScreen", "VersusModeScreen"}));
    for (const fs::path& file : shots.written()) {
        RgbaPicture picture;
        ASSERT_EQ(ReadPng(file, picture), "");
        // Texts and panels over the background (the top-left corner's colour): a good few colours,
        // and pixels far from the background's.
        const std::uint8_t* corner = picture.rgba.data();
        std::set<std::uint32_t> colours;
        int standingOut = 0;
        for (std::size_t i = 0; i + 3 < picture.rgba.size(); i += 4 * 7) {
            const std::uint8_t* p = &picture.rgba[i];
            colours.insert(static_cast<std::uint32_t>(p[0]) << 16 | static_cast<std::uint32_t>(p[1]) << 8 | p[2]);
            const int distance = std::abs(p[0] - corner[0]) + std::abs(p[1] - corner[1]) + std::abs(p[2] - corner[2]);
            standingOut += distance > 200 ? 1 : 0;
        }
        EXPECT_GT(colours.size(), 8u) << file;
        EXPECT_GT(standingOut, 200) << file << ": nothing stands out of the background";
    }
}

} // namespace
} // namespace Korvo3D
