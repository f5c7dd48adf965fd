#pragma once

#include "host/TextMeasure.h"

#include <SDL_ttf.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Korvo3D {

// The pack's font through SDL2_ttf: how wide a line is at a pixel size, and where each of its
// code points goes. The window's screens are laid out and drawn with the same pen positions
// (the font's advances and its kerning), so what the toolkit measured is what is drawn.
//
// Sizes are whole pixels: a size is rounded, and held to 1..MaxPixelSize. A font that cannot be
// read is said in one log line; then texts are not drawn and lines are measured with plain
// fixed metrics, so that layouts still come out.
class TtfTextMeasure final : public TextMeasure {
public:
    static constexpr int MaxPixelSize = 256;
    // The font of the pack, under the pack's folder.
    static constexpr const char* PackFont = "fonts/DejaVuSans.ttf";

    explicit TtfTextMeasure(const std::filesystem::path& fontFile);
    ~TtfTextMeasure() override;
    TtfTextMeasure(const TtfTextMeasure&) = delete;
    TtfTextMeasure& operator=(const TtfTextMeasure&) = delete;

    // The font was read: texts are drawn.
    bool available() const { return _data != nullptr; }

    float Width(std::string_view utf8, float size) const override;
    float LineHeight(float size) const override;

    // The whole pixel size a size is drawn at; 0 for a size that draws nothing (not a number,
    // zero or less).
    static int PixelSize(float size);
    // The font at a pixel size (opened once); null without a font.
    TTF_Font* FontAt(int pixels) const;
    // The height of the box a line is drawn in, from the top of its tallest glyph to the bottom
    // of its lowest, and how far down that box the baseline lies.
    int BoxHeight(int pixels) const;
    int Ascent(int pixels) const;

    struct Placed {
        char32_t codePoint;
        int penX; // from the start of the line, in pixels
    };
    // The code points of a line and where the pen stands for each; returns the line's advance.
    // Malformed UTF-8 reads as U+FFFD, one per bad byte; control characters are left out.
    int Layout(std::string_view utf8, int pixels, std::vector<Placed>& placed) const;

    static void DecodeUtf8(std::string_view utf8, std::vector<char32_t>& codePoints);

private:
    struct Sized {
        TTF_Font* font = nullptr;
        std::unordered_map<char32_t, int> advances;
    };
    Sized* At(int pixels) const;
    int Advance(Sized& sized, char32_t codePoint) const;

    // The font file's bytes, kept for every size opened from them.
    std::unique_ptr<std::vector<std::uint8_t>> _data;
    bool _ttfStarted = false;
    mutable std::map<int, Sized> _sizes;
    mutable std::vector<char32_t> _codePoints;
    mutable std::vector<Placed> _scratch;
};

} // namespace Korvo3D
