// A frame of the golden scripted match drawn in a real window (under Xvfb with Mesa's software
// renderer in the test run): the picture shows both boxers in their colours where the camera
// puts them, and the same frame drawn twice gives the same pixels. The frame is kept as a PNG
// in the build folder for a person to look at.

#include "app/WindowMatch.h"
#include "engine/core/FluxCapacitor.h"
#include "engine/core/Korvo.h"
#include "engine/history/FluxGameHistory.h"
#include "host/DrawCamera.h"
#include "host/sdl/PngWriter.h"
#include "support/GoldenMatch.h"
#include "window/GoldenWindow.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <set>
#include <thread>
#include <vector>

namespace Korvo3D {
namespace {

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;

    Color At(int x, int y) const {
        const std::size_t i =
            (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
        return {pixels[i] / 255.0f, pixels[i + 1] / 255.0f, pixels[i + 2] / 255.0f, 1};
    }
};

// Whether a lit pixel has the hue of a colour: light changes how bright it is, not its mix.
bool SameMix(const Color& pixel, const Color& colour) {
    const float p = pixel.r + pixel.g + pixel.b;
    const float c = colour.r + colour.g + colour.b;
    if (p < 0.15f || c <= 0) {
        return false;
    }
    return std::abs(pixel.r / p - colour.r / c) + std::abs(pixel.g / p - colour.g / c) +
               std::abs(pixel.b / p - colour.b / c) <
           0.15f;
}

class WindowDrawing : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        window = testing::OpenGoldenWindow(error);
        ASSERT_TRUE(window) << error;
    }

    Picture Drawn(float frameSeconds) {
        window->Draw(frameSeconds);
        Picture picture;
        picture.pixels = window->renderer().ReadPixels(picture.width, picture.height);
        return picture;
    }

    // The pixels around where the camera puts a point, that have the colour's mix.
    static int Matching(const Picture& picture, const DrawCamera& camera, const Vector3& point, const Color& colour) {
        const auto at = Project(camera, point, picture.width, picture.height);
        if (!at) {
            return 0;
        }
        int found = 0;
        constexpr int Reach = 12;
        for (int y = static_cast<int>(at->y) - Reach; y <= static_cast<int>(at->y) + Reach; ++y) {
            for (int x = static_cast<int>(at->x) - Reach; x <= static_cast<int>(at->x) + Reach; ++x) {
                if (x >= 0 && y >= 0 && x < picture.width && y < picture.height && SameMix(picture.At(x, y), colour)) {
                    ++found;
                }
            }
        }
        return found;
    }

    std::unique_ptr<WindowMatch> window;
};

TEST_F(WindowDrawing, AFrameOfTheGoldenMatchShowsBothBoxersWhereTheCameraPutsThem) {
    for (int frame = 0; frame < 240; ++frame) {
        ASSERT_TRUE(window->match().Step());
    }
    const Picture first = Drawn(1.0f / 60);
    ASSERT_EQ(first.width, 1280);
    ASSERT_EQ(first.height, 720);
    const std::filesystem::path kept = KORVO_TEST_OUTPUT_DIR "/golden-match-frame.png";
    EXPECT_EQ(WritePng(kept, first.width, first.height, first.pixels), "");

    std::set<std::uint32_t> colours;
    for (std::size_t i = 0; i < first.pixels.size(); i += 4 * 7) {
        colours.insert(static_cast<std::uint32_t>(first.pixels[i]) << 16 |
                       static_cast<std::uint32_t>(first.pixels[i + 1]) << 8 | first.pixels[i + 2]);
    }
    EXPECT_GT(colours.size(), 100u) << "the picture is not one flat colour";

    const DrawCamera& camera = window->drawList().camera;
    const Color one = MatchDrawing::ColoursOf(1).main;
    const Color two = MatchDrawing::ColoursOf(2).main;
    for (int player : {1, 2}) {
        SCOPED_TRACE(player);
        // The middle of the boxer's joints: the vest and trunks.
        const std::vector<ShownBone>& bones = window->drawing().Bones(player);
        ASSERT_FALSE(bones.empty());
        Vector3 middle{};
        int count = 0;
        for (std::size_t i = 0; i < bones.size(); ++i) {
            const Vector3& p = bones[i].position;
            middle = {middle.x + p.x, middle.y + p.y, middle.z + p.z};
            ++count;
        }
        middle = {middle.x / static_cast<float>(count), middle.y / static_cast<float>(count),
                  middle.z / static_cast<float>(count)};
        const Color& own = player == 1 ? one : two;
        const Color& other = player == 1 ? two : one;
        const int mine = Matching(first, camera, middle, own);
        EXPECT_GT(mine, 30) << "the boxer's colour where the camera puts the boxer";
        EXPECT_LT(Matching(first, camera, middle, other), mine) << "and not the other boxer's";
    }
    EXPECT_LE(window->renderer().drawCalls(), 6) << "one call per material and shape, however many bones";

    const Picture second = Drawn(0);
    EXPECT_TRUE(first.pixels == second.pixels) << "the same frame drawn twice";
}

// F1 shows the training overlay over the window; the picture of the match stays without it.
TEST_F(WindowDrawing, F1ShowsTheTrainingOverlayOverTheWindow) {
    for (int frame = 0; frame < 240; ++frame) {
        ASSERT_TRUE(window->match().Step());
    }
    auto shown = [&] {
        window->Draw(0);
        Picture picture;
        picture.pixels = window->renderer().ReadPixels(picture.width, picture.height, true);
        return picture;
    };
    const Picture plain = shown();
    SDL_Event f1{};
    f1.type = SDL_KEYDOWN;
    f1.key.keysym.sym = SDLK_F1;
    SDL_PushEvent(&f1);
    window->window().PumpEvents();
    ASSERT_TRUE(window->overlay().visible());
    window->Draw(0); // ImGui lays out its window on the first frame
    const Picture overlaid = shown();
    std::size_t changed = 0;
    for (std::size_t i = 0; i < plain.pixels.size(); ++i) {
        changed += plain.pixels[i] != overlaid.pixels[i] ? 1U : 0U;
    }
    EXPECT_GT(changed, 1000u) << "the overlay drew over the window";
    EXPECT_EQ(WritePng(KORVO_TEST_OUTPUT_DIR "/training-overlay.png", overlaid.width, overlaid.height, overlaid.pixels),
              "");
    int width = 0;
    int height = 0;
    EXPECT_TRUE(window->renderer().ReadPixels(width, height) == Drawn(0).pixels)
        << "the match's picture has no overlay";
    EXPECT_NE(TrainingOverlay::MoveLine(1).find("P1 "), std::string::npos);

    // A networked match's statistics are a section of their own below.
    NetplayStatistics statistics;
    statistics.roundTripMs = 100;
    statistics.frameDelay = 4;
    statistics.drops = {{"stale", 3}};
    statistics.dropped = 3;
    window->overlay().SetNetplayStatistics(statistics);
    window->Draw(0);
    const Picture networked = shown();
    std::size_t grown = 0;
    for (std::size_t i = 0; i < overlaid.pixels.size(); ++i) {
        grown += overlaid.pixels[i] != networked.pixels[i] ? 1U : 0U;
    }
    EXPECT_GT(grown, 500u) << "the network section drew nothing";
}

// Out of focus, a match against the computer waits; the computers' exhibition plays on.
TEST(WindowFocus, LosingTheFocusPausesAMatchAgainstTheComputerOnly) {
    struct Case {
        bool player1Human, player2Human, paused;
    };
    for (const Case& c : {Case{true, false, true}, Case{false, false, false}, Case{true, true, false}}) {
        WindowMatchOptions options;
        options.match = testing::GoldenMatchOptions();
        options.match.player1Human = c.player1Human;
        options.match.player2Human = c.player2Human;
        auto opened = WindowMatch::Open(std::move(options));
        ASSERT_TRUE(opened.match);
        // The window manager's own events first (the focus a new window is given).
        for (int i = 0; i < 5; ++i) {
            opened.match->window().PumpEvents();
            SDL_Delay(20);
        }
        SDL_Event lost{};
        lost.type = SDL_WINDOWEVENT;
        lost.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
        lost.window.windowID = SDL_GetWindowID(opened.match->window().sdl());
        SDL_PushEvent(&lost);
        opened.match->window().PumpEvents();
        EXPECT_EQ(opened.match->pausedByFocus(), c.paused) << c.player1Human << c.player2Human;
    }
}

// The window's person plays through the window's own keyboard, bound from the pack: keys the
// window's pump hands over reach player 1's input history, and only player 1's.
TEST(WindowInput, TheWindowsKeyboardPlaysForThePersonThroughTheInputHistory) {
    WindowMatchOptions options;
    options.match = testing::GoldenMatchOptions();
    options.match.player1Human = true;
    options.window.vsync = false;
    auto opened = WindowMatch::Open(std::move(options));
    ASSERT_TRUE(opened.match) << (opened.errors.empty() ? "" : opened.errors.front());
    WindowMatch& window = *opened.match;
    const auto last = [](int player) {
        auto& history = dynamic_cast<FluxGameHistory&>(Korvo::fluxCapacitor->History());
        FluxFrameInput input;
        EXPECT_TRUE(history.TryGetInput(Korvo::currentFrame - 1, input));
        return player == 1 ? input.Player1CurrentInput : input.Player2CurrentInput;
    };
    for (const SDL_Scancode key : {SDL_SCANCODE_J, SDL_SCANCODE_D}) {
        SDL_Event press{};
        press.type = SDL_KEYDOWN;
        press.key.state = SDL_PRESSED;
        press.key.windowID = SDL_GetWindowID(window.window().sdl());
        press.key.keysym.scancode = key;
        press.key.keysym.sym = SDL_GetKeyFromScancode(key);
        ASSERT_EQ(SDL_PushEvent(&press), 1) << SDL_GetError();
    }
    // The sample taken at the end of one step is the next step's input.
    ASSERT_TRUE(window.StepAndDraw(0));
    ASSERT_TRUE(window.StepAndDraw(0));
    EXPECT_TRUE(HasFlag(last(1).buttons(), NetworkButtonPress::Button1));
    EXPECT_EQ(last(1).horizontalAxisRaw(), FPLibrary::Fix64(1));
    EXPECT_FALSE(HasFlag(last(2).buttons(), NetworkButtonPress::Button1)) << "the keys are player 1's";
}

// The real-time loop steps the match as time passes, never ahead of it, until the window is
// closed.
TEST_F(WindowDrawing, TheFrameLoopStepsWithRealTimeUntilTheWindowCloses) {
    std::thread closer([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(700));
        SDL_Event quit{};
        quit.type = SDL_QUIT;
        SDL_PushEvent(&quit);
    });
    const auto start = std::chrono::steady_clock::now();
    const WindowMatch::End end = window->Play();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    closer.join();
    EXPECT_EQ(end, WindowMatch::End::Closed);
    EXPECT_GT(window->match().frames(), 0);
    EXPECT_LE(window->match().frames(), static_cast<std::int64_t>(seconds * 60) + 1) << "no step ahead of time";
}

TEST_F(WindowDrawing, TheScreenshotIsAPngOfTheWindowsSize) {
    window->match().Step();
    const Picture picture = Drawn(1.0f / 60);
    const std::filesystem::path file = KORVO_TEST_OUTPUT_DIR "/first-frame.png";
    ASSERT_EQ(WritePng(file, picture.width, picture.height, picture.pixels), "");
    std::ifstream in(file, std::ios::binary);
    std::vector<unsigned char> head(24);
    in.read(reinterpret_cast<char*>(head.data()), 24);
    const std::vector<unsigned char> signature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    EXPECT_TRUE(std::equal(signature.begin(), signature.end(), head.begin()));
    const auto big = [&](std::size_t at) {
        return head[at] << 24 | head[at + 1] << 16 | head[at + 2] << 8 | head[at + 3];
    };
    EXPECT_EQ(big(16), 1280);
    EXPECT_EQ(big(20), 720);
}

} // namespace
} // namespace Korvo3D
