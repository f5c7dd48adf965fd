// What drawing the screens costs in the window: a screen-sized draw list (40 quads, two of them
// pictures, and 20 texts, interleaved as a menu over the battle's HUD lays them out) turned into
// batched quads on the CPU, and the draw calls it takes; then the same list drawn and finished
// on the GPU over a frame of the match (Mesa's software renderer under Xvfb on a machine
// without a screen).
//
//   LIBGL_ALWAYS_SOFTWARE=1 xvfb-run -a -s "-screen 0 1280x720x24" build/release/bench/korvo_bench
//   --benchmark_filter=Screens

#include "app/WindowMatch.h"
#include "host/Log.h"
#include "host/sdl/PngWriter.h"
#include "support/GoldenMatch.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace Korvo3D;

UiDrawList ScreenList(float width, float height) {
    UiDrawList list;
    list.width = width;
    list.height = height;
    const auto quad = [&](float x, float y, float w, float h, Color colour, std::string picture = {}) {
        list.Add(UiQuad{{x, y, w, h}, colour, std::move(picture), {0, 0, 1, 1}});
    };
    const auto text = [&](float x, float y, float w, const std::string& line, float size, UiTextAlign align) {
        list.Add(UiText{{x, y, w, size * 1.4f}, line, size, {1, 1, 1, 1}, align});
    };
    quad(0, 0, width, height, {0, 0, 0, 0.4f});
    // The HUD: life bars with their trailing damage, portraits, gauges, round markers, timer.
    for (int side = 0; side < 2; ++side) {
        const float x = side == 0 ? 40 : width - 540;
        quad(x, 30, 500, 28, {0.1f, 0.1f, 0.1f, 1});
        quad(x, 30, 430, 28, {0.9f, 0.2f, 0.1f, 1});
        quad(x, 30, 380, 28, {0.9f, 0.8f, 0.1f, 1});
        quad(side == 0 ? x : x + 436, 66, 64, 64, {1, 1, 1, 1}, "screens/portrait");
        quad(x, height - 60, 300, 16, {0.1f, 0.1f, 0.1f, 1});
        quad(x, height - 60, 180, 16, {0.2f, 0.5f, 1, 1});
        for (int round = 0; round < 3; ++round) {
            quad(x + 80 + static_cast<float>(round) * 24, 70, 18, 18, {1, 0.8f, 0.2f, 1});
        }
        text(x + 80, 92, 300, side == 0 ? "Ada" : "Bruno", 24, side == 0 ? UiTextAlign::Left : UiTextAlign::Right);
    }
    text(width / 2 - 50, 24, 100, "59", 40, UiTextAlign::Centre);
    text(width / 2 - 100, 84, 200, "Round 2", 22, UiTextAlign::Centre);
    for (const char* alert : {"Counter!", "Reversal", "12 hit combo!"}) {
        text(width / 2 - 200, 160 + 40 * static_cast<float>(list.texts.size()), 400, alert, 28, UiTextAlign::Centre);
    }
    // A menu: a title and twelve buttons, each a border, a panel and a label.
    text(width / 2 - 300, 200, 600, "Pause", 48, UiTextAlign::Centre);
    const char* labels[] = {"Resume",     "Move list", "Training", "Options", "Controls", "Sound",
                            "Difficulty", "Rematch",   "Boxers",   "Stages",  "Credits",  "Main menu"};
    for (int i = 0; i < 12; ++i) {
        const float x = width / 2 - 320 + static_cast<float>(i % 2) * 330;
        const float y = 280 + static_cast<float>(i / 2) * 56;
        if (i < 9) {
            quad(x - 2, y - 2, 314, 50, {1, 1, 1, 0.8f});
        }
        quad(x, y, 310, 46, {0.15f, 0.15f, 0.2f, 0.9f});
        text(x, y, 310, labels[i], 26, UiTextAlign::Centre);
    }
    return list;
}

struct Screens {
    std::unique_ptr<WindowMatch> window;
    std::unique_ptr<GlUiRenderer> renderer;
    UiDrawList list;

    explicit Screens(benchmark::State& state) {
        WindowMatchOptions options;
        options.match = testing::GoldenMatchOptions();
        options.window.vsync = false;
        options.window.hidden = true;
        auto opened = WindowMatch::Open(std::move(options));
        if (!opened.match) {
            state.SkipWithError(opened.errors.empty() ? "no window" : opened.errors.front().c_str());
            return;
        }
        window = std::move(opened.match);
        const std::filesystem::path pictures = std::filesystem::temp_directory_path() / "korvo-bench-pictures";
        std::filesystem::create_directories(pictures / "screens");
        const std::vector<std::uint8_t> rgba(64 * 64 * 4, 200);
        WritePng(pictures / "screens/portrait.png", 64, 64, rgba);
        renderer = std::move(GlUiRenderer::Create(pictures, window->textMeasure()).renderer);
        list = ScreenList(static_cast<float>(window->window().pixelWidth()),
                          static_cast<float>(window->window().pixelHeight()));
        // The glyphs and the picture are made the first time they show: timed apart.
        const auto start = std::chrono::steady_clock::now();
        renderer->Draw(list, window->window().pixelWidth(), window->window().pixelHeight());
        GlRenderer::Finish();
        state.counters["first_draw_ms"] =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() * 1e3;
        state.counters["quads_listed"] = static_cast<double>(list.quads.size());
        state.counters["texts_listed"] = static_cast<double>(list.texts.size());
    }
};

// The list turned into batches of quads: the CPU's part, every frame.
void BM_ScreensPrepare(benchmark::State& state) {
    Log::SetSink([](LogLevel, std::string_view) {});
    Screens screens(state);
    if (screens.renderer) {
        const int width = screens.window->window().pixelWidth();
        const int height = screens.window->window().pixelHeight();
        for (auto _ : state) {
            const auto start = std::chrono::steady_clock::now();
            screens.renderer->Prepare(screens.list, width, height);
            state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        }
        screens.renderer->Submit();
        state.counters["draw_calls"] = screens.renderer->drawCalls();
        state.counters["quads_drawn"] = static_cast<double>(screens.renderer->quadCount());
    }
    Log::SetSink({});
}
BENCHMARK(BM_ScreensPrepare)->UseManualTime()->Iterations(5000)->Unit(benchmark::kMicrosecond);

// The list drawn over a frame of the match and finished: the scene's own cost taken out.
void BM_ScreensDrawn(benchmark::State& state) {
    Log::SetSink([](LogLevel, std::string_view) {});
    Screens screens(state);
    if (screens.renderer) {
        WindowMatch& window = *screens.window;
        const int width = window.window().pixelWidth();
        const int height = window.window().pixelHeight();
        window.Draw(0);
        for (auto _ : state) {
            window.renderer().DrawScene(window.drawList(), width, height);
            GlRenderer::Finish();
            const auto start = std::chrono::steady_clock::now();
            screens.renderer->Draw(screens.list, width, height);
            GlRenderer::Finish();
            state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        }
        state.counters["draw_calls"] = screens.renderer->drawCalls();
    }
    Log::SetSink({});
}
BENCHMARK(BM_ScreensDrawn)->UseManualTime()->Iterations(300)->Unit(benchmark::kMillisecond);

} // namespace
