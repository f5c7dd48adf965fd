/*
 * Checks the percentile function and the text lines made from netplay statistics, both with values
 * set by hand.
 */
#include "network/NetplayStatistics.h"

#include <gtest/gtest.h>

#include <numeric>

namespace Korvo3D {
namespace {

TEST(NetplayStatisticsTest, PercentilesOfRollbackDepths) {
    std::vector<std::int64_t> hundred(100);
    std::iota(hundred.rbegin(), hundred.rend(), 1); // 100 down to 1: unsorted on purpose
    struct Case {
        std::vector<std::int64_t> values;
        int percent;
        std::int64_t expected;
    };
    // The result is a member of the list, not an interpolation: for 1 to 100, percent 50 gives 50.
    // An empty list gives 0, percent 0 the smallest value, and 150 counts as 100.
    const Case cases[] = {
        {{}, 50, 0},         {{7}, 99, 7},      {hundred, 50, 50},   {hundred, 99, 99},
        {hundred, 100, 100}, {{3, 1, 2}, 0, 1}, {{3, 1, 2}, 150, 3},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Percentile(c.values, c.percent), c.expected) << c.values.size() << " values, p" << c.percent;
    }
}

TEST(NetplayStatisticsTest, LinesNameEachReasonForADrop) {
    NetplayStatistics statistics;
    statistics.roundTripMs = 104;
    statistics.frameDelay = 5;
    statistics.drops = {{"stale", 12}, {"wrong sender", 1}};
    statistics.dropped = 13;
    const auto lines = statistics.Lines();
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], "round trip 104 ms, frame delay 5");
    // The total comes first, then the reasons in the order they were stored.
    EXPECT_EQ(lines[3], "dropped 13, stale 12, wrong sender 1");
}

} // namespace
} // namespace Korvo3D
