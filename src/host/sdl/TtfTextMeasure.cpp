/*
 * Measures text and places its code points with a font file held in memory, through SDL2_ttf. The
 * constructor reads the file and opens one size as a trial; on failure it drops _data, and that
 * null switches Width and LineHeight to fixed metrics. Otherwise Width rounds its size and calls
 * Layout, which decodes the UTF-8, gets the font from At and moves a pen by kerning and cached
 * advances. Const methods fill the shared caches and scratch buffers, so one object must not be
 * used by two threads at once.
 */
#include "host/sdl/TtfTextMeasure.h"

#include "host/Log.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

namespace Korvo3D {

namespace {

constexpr char32_t Replacement = 0xFFFD;

// Fixed metrics for a pack without a readable font: layouts still come out.
constexpr float FallbackAdvance = 0.55f;
// Both are shares of the pixel size: at 20 pixels, ten code points measure 10 * 20 * 0.55 = 110
// wide and a line is 20 * 1.2 = 24 high.
constexpr float FallbackLineHeight = 1.2f;

} // namespace

TtfTextMeasure::TtfTextMeasure(const std::filesystem::path& fontFile) {
    const auto refuse = [&](const std::string& why) {
        Log::Warning("The font " + fontFile.string() + " " + why + ": texts are not drawn.");
        _data.reset();
    };
    if (TTF_Init() != 0) {
        refuse(std::string("cannot be used (SDL2_ttf did not start: ") + TTF_GetError() + ")");
        return;
    }
    // Set before the file is tried, so the destructor balances TTF_Init even when the font is
    // refused.
    _ttfStarted = true;
    std::ifstream in(fontFile, std::ios::binary);
    if (!in) {
        refuse("cannot be opened");
        return;
    }
    _data = std::make_unique<std::vector<std::uint8_t>>(std::istreambuf_iterator<char>(in),
                                                        std::istreambuf_iterator<char>());
    if (_data->empty()) {
        refuse("is empty");
        return;
    }
    // A font SDL2_ttf cannot read is known at once, not at the first text.
    if (FontAt(16) == nullptr) {
        std::string why = std::string("cannot be read (") + TTF_GetError() + ")";
        // At has stored a null font for size 16; the entry goes along with the bytes.
        _sizes.clear();
        refuse(why);
    }
}

// Fonts read from the bytes in _data, which is freed only after this body, and they must be closed
// before TTF_Quit.
TtfTextMeasure::~TtfTextMeasure() {
    for (auto& [pixels, sized] : _sizes) {
        if (sized.font != nullptr) {
            TTF_CloseFont(sized.font);
        }
    }
    _sizes.clear();
    if (_ttfStarted) {
        TTF_Quit();
    }
}

// Rounds to the nearest whole pixel, then clamps: 15.5 gives 16, 0.3 rounds to 0 but is raised to
// 1, and 300 is held to 256.
int TtfTextMeasure::PixelSize(float size) {
    if (!std::isfinite(size) || size <= 0) {
        return 0;
    }
    const long pixels = std::lround(size);
    return static_cast<int>(std::clamp(pixels, 1L, static_cast<long>(MaxPixelSize)));
}

// The pointer stays valid as other sizes are added, because std::map does not move its entries.
TtfTextMeasure::Sized* TtfTextMeasure::At(int pixels) const {
    if (_data == nullptr || pixels <= 0) {
        return nullptr;
    }
    auto found = _sizes.find(pixels);
    if (found == _sizes.end()) {
        // SDL reads these bytes in place without copying them, so _data must not change while a
        // font is open.
        SDL_RWops* bytes = SDL_RWFromConstMem(_data->data(), static_cast<int>(_data->size()));
        // The 1 hands the stream to SDL2_ttf, which closes it with the font.
        TTF_Font* font = bytes != nullptr ? TTF_OpenFontRW(bytes, 1, pixels) : nullptr;
        if (font != nullptr) {
            TTF_SetFontKerning(font, 1);
            TTF_SetFontHinting(font, TTF_HINTING_NORMAL);
        }
        // A failed opening is stored too, as a null font, so a size is tried only once.
        found = _sizes.emplace(pixels, Sized{font, {}}).first;
    }
    return found->second.font != nullptr ? &found->second : nullptr;
}

TTF_Font* TtfTextMeasure::FontAt(int pixels) const {
    Sized* sized = At(pixels);
    return sized != nullptr ? sized->font : nullptr;
}

int TtfTextMeasure::BoxHeight(int pixels) const {
    TTF_Font* font = FontAt(pixels);
    return font != nullptr ? TTF_FontHeight(font) : 0;
}

int TtfTextMeasure::Ascent(int pixels) const {
    TTF_Font* font = FontAt(pixels);
    return font != nullptr ? TTF_FontAscent(font) : 0;
}

int TtfTextMeasure::Advance(Sized& sized, char32_t codePoint) const {
    if (const auto found = sized.advances.find(codePoint); found != sized.advances.end()) {
        return found->second;
    }
    int minX = 0, maxX = 0, minY = 0, maxY = 0, advance = 0;
    // A code point the font lacks measures as the font's missing glyph.
    if (TTF_GlyphMetrics32(sized.font, static_cast<Uint32>(codePoint), &minX, &maxX, &minY, &maxY, &advance) != 0) {
        advance = 0;
    }
    // A failed lookup is cached as 0 as well, and not asked for again.
    sized.advances.emplace(codePoint, advance);
    return advance;
}

void TtfTextMeasure::DecodeUtf8(std::string_view utf8, std::vector<char32_t>& codePoints) {
    codePoints.clear();
    const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(utf8[i]); };
    std::size_t i = 0;
    while (i < utf8.size()) {
        const std::uint8_t lead = byte(i);
        // Stays 0 for a byte that cannot start a sequence, such as a stray 0x80, which then counts
        // as malformed.
        int length = 0;
        char32_t value = 0;
        char32_t least = 0;
        if (lead < 0x80) {
            codePoints.push_back(lead);
            ++i;
            continue;
        } else if ((lead & 0xE0) == 0xC0) {
            length = 2, value = lead & 0x1Fu, least = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3, value = lead & 0x0Fu, least = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            length = 4, value = lead & 0x07u, least = 0x10000;
        }
        bool whole = length > 0 && i + static_cast<std::size_t>(length) <= utf8.size();
        for (int k = 1; whole && k < length; ++k) {
            const std::uint8_t next = byte(i + static_cast<std::size_t>(k));
            whole = (next & 0xC0) == 0x80;
            // Each following byte adds six bits: for C3 A9 the lead gives 3, and 3 * 64 + 0x29 is
            // 0xE9.
            value = (value << 6) | (next & 0x3Fu);
        }
        // Overlong forms, surrogates and values past Unicode are as malformed as a cut sequence.
        if (!whole || value < least || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
            codePoints.push_back(Replacement);
            // Only one byte is skipped, so good text after a broken sequence survives: E2 41 gives
            // U+FFFD and then "A".
            ++i;
            continue;
        }
        codePoints.push_back(value);
        i += static_cast<std::size_t>(length);
    }
}

int TtfTextMeasure::Layout(std::string_view utf8, int pixels, std::vector<Placed>& placed) const {
    placed.clear();
    DecodeUtf8(utf8, _codePoints);
    Sized* sized = At(pixels);
    if (sized == nullptr) {
        return 0;
    }
    int pen = 0;
    char32_t previous = 0;
    for (const char32_t codePoint : _codePoints) {
        // A line has no use for control characters (a stray line break, a tab): they take no
        // room and draw nothing, where the font would draw its missing glyph.
        if (codePoint < 0x20 || (codePoint >= 0x7F && codePoint < 0xA0)) {
            // The previous code point is kept, so the letters on either side of a tab are kerned
            // as neighbours.
            continue;
        }
        // Kerning moves the pen before the code point is placed. If "A" advances 11 and the pair
        // "AV" kerns by -1, "V" stands at 10; with an advance of 11 for "V" the line returns 21.
        if (previous != 0) {
            pen += TTF_GetFontKerningSizeGlyphs32(sized->font, static_cast<Uint32>(previous),
                                                  static_cast<Uint32>(codePoint));
        }
        placed.push_back({codePoint, pen});
        pen += Advance(*sized, codePoint);
        previous = codePoint;
    }
    return pen;
}

float TtfTextMeasure::Width(std::string_view utf8, float size) const {
    const int pixels = PixelSize(size);
    if (pixels == 0) {
        return 0;
    }
    if (!available()) {
        // Without a font the width depends only on the number of decoded code points, control
        // characters included.
        DecodeUtf8(utf8, _codePoints);
        return static_cast<float>(_codePoints.size()) * static_cast<float>(pixels) * FallbackAdvance;
    }
    return static_cast<float>(Layout(utf8, pixels, _scratch));
}

float TtfTextMeasure::LineHeight(float size) const {
    const int pixels = PixelSize(size);
    if (pixels == 0) {
        return 0;
    }
    if (!available()) {
        return static_cast<float>(pixels) * FallbackLineHeight;
    }
    // The line skip is the font's own distance from one baseline to the next, which may differ
    // from BoxHeight.
    return static_cast<float>(TTF_FontLineSkip(FontAt(pixels)));
}

} // namespace Korvo3D
