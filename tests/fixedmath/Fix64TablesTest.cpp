/*
 * Pins the three lookup tables of Fix64 and the generator that writes one of them as source text.
 * The two ends of each table are checked entry by entry, a hash covers each table as a whole, and
 * the generated text is read back line by line.
 */
#include "fixedmath/Fix64.h"
#include "fixedmath/Fix64Tables.h"

#include <gtest/gtest.h>

#include <sstream>
#include <vector>

using FPLibrary::Fix64;
using FPLibrary::Fix64Tables;

namespace {

// The last loop counts back from the end of the table: with 205887 entries and four expected
// values it reads entries 205883 to 205886.
void ExpectEnds(std::span<const int64_t> table, const std::vector<int64_t>& first, const std::vector<int64_t>& last) {
    ASSERT_EQ(table.size(), static_cast<size_t>(Fix64::LUT_SIZE));
    for (size_t i = 0; i < first.size(); ++i) {
        EXPECT_EQ(table[i], first[i]) << "entry " << i;
    }
    for (size_t i = 0; i < last.size(); ++i) {
        const size_t at = table.size() - last.size() + i;
        EXPECT_EQ(table[at], last[i]) << "entry " << at;
    }
}

} // namespace

TEST(Fix64Tables, EntriesAtBothEndsMatchTheirRules) {
    ExpectEnds(Fix64Tables::Sin(), {0, 32768, 65536, 98304, 131072}, {4294967295, 4294967295, 4294967296});
    ExpectEnds(Fix64Tables::Tan(), {0, 32768, 65536, 98304, 131072},
               {281473040628293, 562946081303480, 9223372036854775807});
    // acos falls from pi/2 (6746518852 raw) to 0. Its first steps are 20861 raw, close to 2^32 /
    // 205886, while the last one is 13346198 raw because the curve is steepest at 1.
    ExpectEnds(Fix64Tables::Acos(), {6746518852, 6746497991, 6746477130, 6746456269, 6746435408},
               {23163829, 18932547, 13346198, 0});
}

TEST(Fix64Tables, WholeTablesMatchTheirCommittedHashes) {
    EXPECT_EQ(Fix64Tables::Hash(Fix64Tables::Sin()), Fix64Tables::SinLutHash);
    EXPECT_EQ(Fix64Tables::Hash(Fix64Tables::Tan()), Fix64Tables::TanLutHash);
    EXPECT_EQ(Fix64Tables::Hash(Fix64Tables::Acos()), Fix64Tables::AcosLutHash);
}

TEST(Fix64Tables, GeneratorWritesEightHexLiteralsPerLine) {
    std::ostringstream out;
    Fix64Tables::GenerateAcosLut(out);
    std::istringstream in(out.str());
    std::string line;
    std::getline(in, line);
    EXPECT_EQ(line, "static const int64_t AcosLut[205887] = {");
    std::getline(in, line);
    EXPECT_EQ(line, "    0x1921FB544LL, 0x1921F63C7LL, 0x1921F124ALL, 0x1921EC0CDLL, 0x1921E6F50LL, 0x1921E1DD3LL, "
                    "0x1921DCC56LL, 0x1921D7AD9LL,");
    size_t lines = 2;
    std::string last;
    while (std::getline(in, line)) {
        ++lines;
        if (line != "};") {
            last = line;
        }
    }
    // One header line, 25736 lines of entries and the closing brace make 25738.
    EXPECT_EQ(lines, 1 + (205887 + 7) / 8 + 1);
    // 205887 = 8 * 25735 + 7: the last line holds seven entries, ending with acos(1) = 0.
    EXPECT_EQ(last, "    0x1F45E7CLL, 0x1C87DECLL, 0x1988C9FLL, 0x16173B5LL, 0x120E343LL, 0xCBA596LL, 0x0LL");
}
