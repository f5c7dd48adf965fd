// The screens drawn over a frame of the golden match in a real window: a plain quad in its
// colour, a text in its colour inside its box only, a picture's source rectangle where it is
// put, runs of the same texture in one draw call, and a missing font or picture drawn around
// without a crash. The frames are kept as PNGs in the build folder.

#include "app/WindowMatch.h"
#include "host/Log.h"
#include "host/sdl/PngWriter.h"
#include "support/GoldenMatch.h"
#include "window/GoldenWindow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace Korvo3D {
namespace {

struct Rgb {
    int r, g, b;
};

struct Frame {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;

    Rgb At(int x, int y) const {
        const std::size_t i =
            (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
        return {pixels[i], pixels[i + 1], pixels[i + 2]};
    }
    // The pixels in [x0, x1) by [y0, y1) within a few steps of the colour.
    int Count(int x0, int y0, int x1, int y1, const Rgb& colour) const {
        int found = 0;
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                const Rgb p = At(x, y);
                found += std::abs(p.r - colour.r) + std::abs(p.g - colour.g) + std::abs(p.b - colour.b) <= 6 ? 1 : 0;
            }
        }
        return found;
    }
    int Count(const UiRect& r, const Rgb& colour) const {
        return Count(static_cast<int>(r.x), static_cast<int>(r.y), static_cast<int>(r.x + r.width),
                     static_cast<int>(r.y + r.height), colour);
    }
};

constexpr Rgb Magenta{255, 0, 255};
constexpr Rgb Green{0, 255, 0};
constexpr Rgb Red{255, 0, 0};
constexpr Rgb Blue{0, 0, 255};
constexpr Rgb Yellow{255, 255, 0};

Color Of(const Rgb& c) {
    return {static_cast<float>(c.r) / 255, static_cast<float>(c.g) / 255, static_cast<float>(c.b) / 255, 1};
}

// The warnings the calling thread logs while the object lives.
struct CapturedLog {
    std::vector<std::string> lines;
    CapturedLog() {
        Log::SetSink([this](LogLevel, std::string_view message) { lines.emplace_back(message); });
    }
    ~CapturedLog() { Log::SetSink({}); }
};

// A picture of the test's own in a folder of pictures: its top rows red on the left and blue on
// the right, its bottom rows yellow and green.
std::filesystem::path QuartersPictureFolder() {
    const std::filesystem::path folder = KORVO_TEST_OUTPUT_DIR "/pictures";
    std::filesystem::create_directories(folder / "screens");
    constexpr int Width = 16;
    constexpr int Height = 8;
    std::vector<std::uint8_t> rgba;
    for (int y = 0; y < Height; ++y) {
        for (int x = 0; x < Width; ++x) {
            const Rgb c = y < Height / 2 ? (x < Width / 2 ? Red : Blue) : (x < Width / 2 ? Yellow : Green);
            rgba.insert(rgba.end(), {static_cast<std::uint8_t>(c.r), static_cast<std::uint8_t>(c.g),
                                     static_cast<std::uint8_t>(c.b), 255});
        }
    }
    EXPECT_EQ(WritePng(folder / "screens/quarters.png", Width, Height, rgba), "");
    return folder;
}

class ScreensDrawing : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        window = testing::OpenGoldenWindow(error);
        ASSERT_TRUE(window) << error;
        for (int frame = 0; frame < 240; ++frame) {
            ASSERT_TRUE(window->match().Step());
        }
    }

    Frame Read() const {
        Frame frame;
        frame.pixels = window->renderer().ReadPixels(frame.width, frame.height);
        return frame;
    }
    // The scene, then `list` drawn by `screens` over it, as the window does.
    Frame DrawnWith(GlUiRenderer& screens, const UiDrawList& list) {
        window->Draw(0);
        window->renderer().DrawScene(window->drawList(), window->window().pixelWidth(), window->window().pixelHeight());
        screens.Draw(list, window->window().pixelWidth(), window->window().pixelHeight());
        window->renderer().CopyToWindow();
        return Read();
    }

    std::unique_ptr<WindowMatch> window;
};

TEST_F(ScreensDrawing, AQuadAndATextInTheirColoursOverTheScene) {
    const UiRect quadRect{100, 80, 200, 60};
    const UiRect textRect{400, 300, 320, 60};
    UiDrawList& screens = window->screens();
    screens.width = static_cast<float>(window->window().pixelWidth());
    screens.height = static_cast<float>(window->window().pixelHeight());
    screens.Add(UiQuad{quadRect, Of(Magenta), "", {0, 0, 1, 1}});
    screens.Add(UiText{textRect, "Korvo: Ünïcödé", 40, Of(Green), UiTextAlign::Centre});
    // A code point the font lacks: its missing glyph, in the text's colour.
    const UiRect lackedRect{900, 80, 100, 60};
    screens.Add(UiText{lackedRect, "\U0010FFFD", 40, Of(Yellow), UiTextAlign::Centre});
    window->Draw(0);
    const Frame first = Read();
    EXPECT_EQ(WritePng(KORVO_TEST_OUTPUT_DIR "/screens-over-scene.png", first.width, first.height, first.pixels), "");

    EXPECT_EQ(first.Count(quadRect, Magenta), 200 * 60) << "the whole quad in its colour";
    EXPECT_EQ(first.Count(98, 78, 302, 80, Magenta) + first.Count(98, 140, 302, 142, Magenta), 0)
        << "and nothing of it past its edges";
    EXPECT_GT(first.Count(textRect, Green), 300) << "the glyphs' insides are the text's colour";
    EXPECT_GT(first.Count(lackedRect, Yellow), 20) << "the font's missing glyph";
    const Frame scene = [&] {
        window->renderer().Draw(window->drawList(), first.width, first.height);
        return Read();
    }();
    EXPECT_EQ(first.Count(0, 0, first.width, first.height, Green),
              first.Count(textRect, Green) + scene.Count(0, 0, first.width, first.height, Green) -
                  scene.Count(textRect, Green))
        << "the text's colour is nowhere outside its box that the scene did not have";
    // Measured and drawn alike: the glyphs lie within the measured width, centred.
    const float width = window->textMeasure().Width("Korvo: Ünïcödé", 40);
    const int left = static_cast<int>(textRect.x + (textRect.width - width) / 2);
    EXPECT_EQ(first.Count(static_cast<int>(textRect.x), 300, left - 1, 360, Green), 0);
    EXPECT_EQ(first.Count(left + static_cast<int>(width) + 2, 300, 720, 360, Green), 0);
    EXPECT_GT(first.Count(left, 300, left + static_cast<int>(width) / 4, 360, Green), 0);
    EXPECT_GT(first.Count(left + static_cast<int>(width) * 3 / 4, 300, left + static_cast<int>(width) + 2, 360, Green),
              0);
    EXPECT_EQ(window->screensRenderer().drawCalls(), 1) << "the quad and the text's glyphs share the atlas";

    window->Draw(0);
    EXPECT_TRUE(Read().pixels == first.pixels) << "the same frame drawn twice";
}

// The glyphs go where SDL2_ttf puts them drawing the whole line at once (descenders, accents
// above the capitals), closer by the font's kerning.
TEST_F(ScreensDrawing, ALineLandsWhereTheFontDrawsIt) {
    const std::string line = "gjpy \u00C5\u00C9 AV Wa";
    constexpr int Size = 48;
    const UiRect box{200, 200, 600, 100};
    UiDrawList& screens = window->screens();
    screens.Add(UiText{box, line, Size, Of(Green), UiTextAlign::Left});
    window->Draw(0);
    const Frame frame = Read();
    int left = frame.width, right = -1, top = frame.height, bottom = -1;
    for (int y = 0; y < frame.height; ++y) {
        for (int x = 0; x < frame.width; ++x) {
            if (frame.Count(x, y, x + 1, y + 1, Green) == 1) {
                left = std::min(left, x), right = std::max(right, x), top = std::min(top, y),
                bottom = std::max(bottom, y);
            }
        }
    }
    const TtfTextMeasure& measure = window->textMeasure();
    SDL_Surface* whole = TTF_RenderUTF8_Blended(measure.FontAt(Size), line.c_str(), SDL_Color{255, 255, 255, 255});
    ASSERT_NE(whole, nullptr);
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(whole, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(whole);
    ASSERT_NE(argb, nullptr);
    // Where the font's own picture of the line is solid, as the frame's green is.
    int wantLeft = argb->w, wantRight = -1, wantTop = argb->h, wantBottom = -1;
    for (int y = 0; y < argb->h; ++y) {
        for (int x = 0; x < argb->w; ++x) {
            std::uint32_t pixel = 0;
            std::memcpy(&pixel, static_cast<const std::uint8_t*>(argb->pixels) + y * argb->pitch + x * 4, 4);
            if ((pixel >> 24) >= 250) {
                wantLeft = std::min(wantLeft, x), wantRight = std::max(wantRight, x), wantTop = std::min(wantTop, y),
                wantBottom = std::max(wantBottom, y);
            }
        }
    }
    SDL_FreeSurface(argb);
    const int lineTop =
        static_cast<int>(std::round(box.y + (box.height - static_cast<float>(measure.BoxHeight(Size))) / 2));
    const int lineLeft = static_cast<int>(box.x);
    EXPECT_NEAR(left, lineLeft + wantLeft, 1);
    // SDL2_ttf's shaped line leaves out the kerning of the font's kern table, which ours keeps.
    std::vector<char32_t> codePoints;
    TtfTextMeasure::DecodeUtf8(line, codePoints);
    int kerning = 0;
    for (std::size_t i = 1; i < codePoints.size(); ++i) {
        kerning += TTF_GetFontKerningSizeGlyphs32(measure.FontAt(Size), codePoints[i - 1], codePoints[i]);
    }
    EXPECT_LT(kerning, 0) << "A and V, W and a";
    EXPECT_NEAR(right, lineLeft + wantRight + kerning, 1);
    EXPECT_NEAR(top, lineTop + wantTop, 1);
    EXPECT_NEAR(bottom, lineTop + wantBottom, 1);
    EXPECT_LE(right - lineLeft, static_cast<int>(measure.Width(line, Size)) + 2);
    EXPECT_EQ(WritePng(KORVO_TEST_OUTPUT_DIR "/screens-line.png", frame.width, frame.height, frame.pixels), "");
}

TEST_F(ScreensDrawing, APictureShowsItsSourceRectangleAndAMissingOneItsColour) {
    CapturedLog log;
    const std::filesystem::path folder = QuartersPictureFolder();
    auto screens = GlUiRenderer::Create(folder, window->textMeasure());
    ASSERT_TRUE(screens.renderer) << screens.error;
    const UiRect whole{100, 100, 320, 80};
    // A fill of one half: the left half of the picture in the left half of the rectangle.
    const UiRect filled{100, 300, 320, 80};
    const UiRect missing{600, 100, 100, 100};
    UiDrawList list;
    list.Add(UiQuad{whole, Of({255, 255, 255}), "screens/quarters", {0, 0, 1, 1}});
    list.Add(UiQuad{{filled.x, filled.y, filled.width / 2, filled.height},
                    Of({255, 255, 255}),
                    "screens/quarters.png",
                    {0, 0, 0.5f, 1}});
    list.Add(UiQuad{missing, Of(Yellow), "screens/nothing-here", {0, 0, 1, 1}});
    list.Add(UiQuad{{800, 100, 50, 50}, Of(Yellow), "../../outside", {0, 0, 1, 1}});
    const Frame frame = DrawnWith(*screens.renderer, list);
    EXPECT_EQ(WritePng(KORVO_TEST_OUTPUT_DIR "/screens-pictures.png", frame.width, frame.height, frame.pixels), "");

    // Linear filtering blends the colours over a texel's width at the seams (20 pixels by 10).
    EXPECT_EQ(frame.Count(100, 100, 240, 135, Red), 140 * 35);
    EXPECT_EQ(frame.Count(280, 100, 420, 135, Blue), 140 * 35);
    EXPECT_EQ(frame.Count(100, 145, 240, 180, Yellow), 140 * 35) << "the picture's top row at the top";
    EXPECT_EQ(frame.Count(280, 145, 420, 180, Green), 140 * 35);
    EXPECT_GE(frame.Count(100, 300, 260, 335, Red), 150 * 35) << "the filled half is the picture's left half";
    EXPECT_GE(frame.Count(100, 345, 260, 380, Yellow), 150 * 35);
    EXPECT_EQ(frame.Count(100, 300, 420, 380, Blue) + frame.Count(100, 300, 420, 380, Green), 0);
    EXPECT_EQ(frame.Count(262, 300, 420, 380, Red) + frame.Count(262, 300, 420, 380, Yellow), 0)
        << "and the other half of the rectangle is not drawn";
    EXPECT_EQ(frame.Count(missing, Yellow), 100 * 100) << "a missing picture is a plain quad of its colour";
    EXPECT_EQ(frame.Count(800, 100, 850, 150, Yellow), 50 * 50);

    DrawnWith(*screens.renderer, list);
    ASSERT_EQ(log.lines.size(), 2u) << "each missing picture is said once";
    EXPECT_NE(log.lines[0].find("screens/nothing-here"), std::string::npos);
    EXPECT_NE(log.lines[1].find("../../outside"), std::string::npos);
}

TEST_F(ScreensDrawing, RunsOfTheSameTextureAreOneDrawCallInTheListsOrder) {
    const std::filesystem::path folder = QuartersPictureFolder();
    auto screens = GlUiRenderer::Create(folder, window->textMeasure());
    ASSERT_TRUE(screens.renderer) << screens.error;
    UiDrawList list;
    const auto plain = [&](float x, const Rgb& c) { list.Add(UiQuad{{x, 500, 40, 40}, Of(c), "", {0, 0, 1, 1}}); };
    const auto picture = [&](float x) {
        list.Add(UiQuad{{x, 500, 40, 40}, Of({255, 255, 255}), "screens/quarters", {0, 0, 1, 1}});
    };
    const auto text = [&](float x, const char* line) {
        list.Add(UiText{{x, 560, 200, 40}, line, 24, Of(Green), UiTextAlign::Left});
    };
    plain(0, Yellow);
    plain(50, Magenta);
    picture(100);
    picture(150);
    plain(200, Yellow);
    text(0, "one");
    text(200, "two");
    // The last quad lies over the first; the order decides which shows.
    list.Add(UiQuad{{20, 500, 40, 40}, Of(Blue), "", {0, 0, 1, 1}});
    const Frame frame = DrawnWith(*screens.renderer, list);
    EXPECT_EQ(screens.renderer->drawCalls(), 3) << "two plain; two pictures; plain, both texts and plain";
    EXPECT_EQ(frame.Count(0, 500, 20, 540, Yellow), 20 * 40);
    EXPECT_EQ(frame.Count(20, 500, 60, 540, Blue), 40 * 40);
    EXPECT_EQ(screens.renderer->atlasPages(), 1u);
}

// A list laid out on a canvas of another size (a window resized since) is stretched over it.
TEST_F(ScreensDrawing, ACanvasOfAnotherSizeIsStretchedOverTheWindow) {
    UiDrawList& screens = window->screens();
    screens.width = 640;
    screens.height = 360;
    screens.Add(UiQuad{{320, 180, 160, 90}, Of(Magenta), "", {0, 0, 1, 1}});
    window->Draw(0);
    const Frame frame = Read();
    EXPECT_EQ(frame.Count(640, 360, 960, 540, Magenta), 320 * 180);
    EXPECT_EQ(frame.Count(0, 0, frame.width, frame.height, Magenta), 320 * 180);
}

// Glyphs past what one atlas page holds go to new pages; those drawn before stay as they were.
TEST_F(ScreensDrawing, AFullAtlasPageIsFollowedByAnotherWithoutLosingAGlyph) {
    UiDrawList last;
    last.Add(UiText{{100, 100, 1000, 200}, "AKZ", 120, Of(Green), UiTextAlign::Left});
    last.Add(UiText{{100, 400, 1000, 250}, "AKZ", 200, Of(Green), UiTextAlign::Left});
    auto fresh = GlUiRenderer::Create(KORVO_SOURCE_DIR "/content", window->textMeasure());
    ASSERT_TRUE(fresh.renderer);
    const Frame expected = DrawnWith(*fresh.renderer, last);
    ASSERT_EQ(fresh.renderer->atlasPages(), 1u);

    auto filled = GlUiRenderer::Create(KORVO_SOURCE_DIR "/content", window->textMeasure());
    ASSERT_TRUE(filled.renderer);
    for (int size = 120; size <= 200; size += 10) {
        UiDrawList list;
        list.Add(UiText{
            {0, 0, 4000, 300}, "ABCDEFGHIJKLMNOPQRSTUVWXYZ", static_cast<float>(size), Of(Green), UiTextAlign::Left});
        DrawnWith(*filled.renderer, list);
    }
    EXPECT_GE(filled.renderer->atlasPages(), 3u);
    const Frame after = DrawnWith(*filled.renderer, last);
    EXPECT_GT(after.Count(0, 0, after.width, after.height, Green), 5000);
    EXPECT_TRUE(after.pixels == expected.pixels) << "the glyphs read back from later pages as from the first";
}

TEST_F(ScreensDrawing, WithoutAFontTheQuadsAreStillDrawn) {
    CapturedLog log;
    const TtfTextMeasure noFont(KORVO_TEST_OUTPUT_DIR "/no-such-font.ttf");
    ASSERT_EQ(log.lines.size(), 1u);
    auto screens = GlUiRenderer::Create(KORVO_SOURCE_DIR "/content", noFont);
    ASSERT_TRUE(screens.renderer) << screens.error;
    UiDrawList list;
    list.Add(UiText{{100, 100, 300, 60}, "Korvo", 40, Of(Green), UiTextAlign::Left});
    list.Add(UiQuad{{100, 200, 100, 50}, Of(Magenta), "", {0, 0, 1, 1}});
    // Entries the order names that are not there, and sizes that draw nothing, are passed over.
    list.order.push_back({UiDrawItem::Kind::Quad, 7});
    list.order.push_back({UiDrawItem::Kind::Text, 7});
    list.Add(UiQuad{{300, 200, -5, 50}, Of(Magenta), "", {0, 0, 1, 1}});
    const Frame frame = DrawnWith(*screens.renderer, list);
    EXPECT_EQ(frame.Count(100, 200, 200, 250, Magenta), 100 * 50);
    EXPECT_EQ(frame.Count(100, 100, 400, 160, Green), 0);
    EXPECT_EQ(screens.renderer->drawCalls(), 1);
    EXPECT_EQ(log.lines.size(), 1u) << "the font was said missing once, not at every text";
}

} // namespace
} // namespace Korvo3D
