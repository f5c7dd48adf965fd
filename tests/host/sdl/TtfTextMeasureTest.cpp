// The pack's font as the screens measure it: UTF-8 read code point by code point (malformed
// bytes as U+FFFD), the font's advances and kerning, whole pixel sizes, and a font that cannot
// be read said once and replaced by fixed metrics. The pictures' PNG reader beside it.

#include "host/sdl/TtfTextMeasure.h"
#include "host/Log.h"
#include "host/sdl/PngReader.h"
#include "host/sdl/PngWriter.h"
#include "support/TempDirectory.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace Korvo3D {
namespace {

using test_support::TempDirectory;
using ::testing::HasSubstr;

const std::filesystem::path PackFont = std::filesystem::path(KORVO_SOURCE_DIR "/content") / TtfTextMeasure::PackFont;

// The warnings the calling thread logs while the object lives.
struct CapturedLog {
    std::vector<std::string> lines;
    CapturedLog() {
        // The sink keeps a pointer to this object, so the destructor has to clear it before the
        // lines are gone. The level is ignored: a message of whatever level counts as a line.
        Log::SetSink([this](LogLevel, std::string_view message) { lines.emplace_back(message); });
    }
    ~CapturedLog() { Log::SetSink({}); }
};

TEST(TtfTextMeasure, DecodesUtf8WithMalformedBytesAsReplacements) {
    struct Case {
        const char* name;
        std::string utf8;
        std::u32string expected;
    };
    // Each rejected byte gives its own U+FFFD, not one for the whole sequence: the cut E2 9C gives
    // two, and F4 90 80 80, which would be U+110000, gives four.
    const std::vector<Case> cases = {
        {"ascii", "Ko", U"Ko"},
        {"two, three and four bytes", "\xC3\xA9\xE2\x9C\x93\xF0\x9F\xA5\x8A", U"\u00E9\u2713\U0001F94A"},
        {"a cut sequence at the end", "a\xE2\x9C", U"a\uFFFD\uFFFD"},
        {"a stray continuation byte", "\x80z", U"\uFFFDz"},
        {"an overlong slash", "\xC0\xAF", U"\uFFFD\uFFFD"},
        {"a surrogate", "\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},
        {"past Unicode", "\xF4\x90\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"a byte no sequence starts with", "\xFF", U"\uFFFD"},
    };
    std::vector<char32_t> decoded;
    for (const Case& c : cases) {
        // The vector is shared by the cases, so decoding has to replace its contents; appending
        // would leave "Ko" in front of the second result.
        TtfTextMeasure::DecodeUtf8(c.utf8, decoded);
        EXPECT_EQ(std::u32string(decoded.begin(), decoded.end()), c.expected) << c.name;
    }
}

TEST(TtfTextMeasure, MeasuresWithTheFontsAdvancesAndKerning) {
    // Made before the font is opened, so that a warning from the constructor is caught too.
    CapturedLog log;
    const TtfTextMeasure measure(PackFont);
    ASSERT_TRUE(measure.available());
    EXPECT_TRUE(log.lines.empty());

    const float a = measure.Width("A", 32);
    const float v = measure.Width("V", 32);
    EXPECT_GT(a, 10);
    EXPECT_LT(measure.Width("AV", 32), a + v) << "the font's kerning pulls A and V together";
    // Twice the size is about twice the width; 1.8 leaves room for rounding to whole pixels.
    EXPECT_GT(measure.Width("A", 64), 1.8f * a);
    EXPECT_EQ(measure.Width("", 32), 0);
    // Sizes are whole pixels, held to what can be drawn.
    EXPECT_EQ(measure.Width("A", 31.6f), a);
    EXPECT_EQ(measure.Width("A", 1e6f), measure.Width("A", TtfTextMeasure::MaxPixelSize));
    // NaN compares false with everything, so a plain test for size <= 0 would let it through; it
    // has to measure 0 as well.
    for (const float nothing : {0.0f, -4.0f, std::numeric_limits<float>::quiet_NaN()}) {
        EXPECT_EQ(measure.Width("A", nothing), 0);
        EXPECT_EQ(measure.LineHeight(nothing), 0);
    }
    EXPECT_GE(measure.LineHeight(32), 32);
    // A code point the font lacks measures as its missing glyph, malformed bytes as U+FFFD.
    EXPECT_GT(measure.Width("\U000E0100\xFF", 32), 0);
    // The control characters must go before kerning is applied: if they only had zero width but
    // still parted the letters, the result would be a + v, not the narrower "AV".
    EXPECT_EQ(measure.Width("A\n\tV\x7F", 32), measure.Width("AV", 32)) << "control characters take no room";

    std::vector<TtfTextMeasure::Placed> placed;
    // One entry per code point, with the pen starting at 0 and moving right; the returned advance
    // is the pen's place after the last glyph, in whole pixels.
    const int advance = measure.Layout("Korvo", 32, placed);
    ASSERT_EQ(placed.size(), 5u);
    EXPECT_EQ(placed.front().penX, 0);
    EXPECT_EQ(static_cast<float>(advance), measure.Width("Korvo", 32)) << "layout and measure agree";
    for (std::size_t i = 1; i < placed.size(); ++i) {
        EXPECT_GT(placed[i].penX, placed[i - 1].penX);
    }
}

TEST(TtfTextMeasure, AFontThatCannotBeReadIsSaidOnceAndMeasuredWithFixedMetrics) {
    const TempDirectory directory;
    const std::filesystem::path broken =
        directory.Write("fonts", {{"Broken.ttf", "not a font at all"}, {"Empty.ttf", ""}});
    // Three ways to fail: no such file in a folder that exists, a file with other contents, and a
    // file of no bytes.
    for (const std::filesystem::path& file :
         {directory.Path() / "fonts/Missing.ttf", broken / "Broken.ttf", broken / "Empty.ttf"}) {
        SCOPED_TRACE(file.string());
        // A new log for each font, so the single line expected below belongs to this font alone.
        CapturedLog log;
        const TtfTextMeasure measure(file);
        EXPECT_FALSE(measure.available());
        EXPECT_EQ(measure.FontAt(24), nullptr);
        EXPECT_GT(measure.Width("Korvo", 24), measure.Width("Kor", 24)) << "layouts still come out";
        EXPECT_GT(measure.LineHeight(24), 24);
        // Counted after the calls above, so it also shows that measuring with the fixed metrics
        // adds no further warnings. The assert stops the test before front() is called on an empty
        // vector.
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_THAT(log.lines.front(), HasSubstr(file.string()));
        EXPECT_THAT(log.lines.front(), HasSubstr("texts are not drawn"));
    }
}

TEST(PngReader, ReadsWhatWasWrittenAndSaysWhyItCannot) {
    const TempDirectory directory;
    // One opaque red pixel and one blue at alpha 128, 2 x 1 x 4 = 8 bytes. The second would come
    // back with a blue of about 128 if the colours were multiplied by alpha on the way.
    const std::vector<std::uint8_t> rgba = {255, 0, 0, 255, 0, 0, 255, 128};
    const std::filesystem::path file = directory.Path() / "two.png";
    ASSERT_EQ(WritePng(file, 2, 1, rgba), "");
    RgbaPicture picture;
    ASSERT_EQ(ReadPng(file, picture), "");
    EXPECT_EQ(picture.width, 2);
    EXPECT_EQ(picture.height, 1);
    EXPECT_EQ(picture.rgba, rgba);

    directory.Write("", {{"junk.png", "no picture here"}});
    for (const std::filesystem::path& bad : {directory.Path() / "junk.png", directory.Path() / "absent.png"}) {
        // The picture still holds the two pixels read above when the first bad file is tried, so a
        // failed read has to empty it and not just leave it alone.
        EXPECT_THAT(ReadPng(bad, picture), HasSubstr(bad.string()));
        EXPECT_TRUE(picture.rgba.empty());
    }
}

} // namespace
} // namespace Korvo3D
