/*
 * Checks that HostRandom is repeatable from its seed and keeps to its ranges.
 */
#include "host/HostRandom.h"

#include <gtest/gtest.h>

namespace Korvo3D {
namespace {

TEST(HostRandom, TheSameSeedRepeatsAndDifferentSeedsDiffer) {
    HostRandom a(42), b(42), c(43);
    for (int i = 0; i < 100; ++i) {
        const int va = a.Next();
        EXPECT_EQ(va, b.Next());
        EXPECT_GE(va, 0);
    }
    // A fresh generator is needed, because a has already moved on while c has not been drawn from.
    HostRandom d(42);
    int same = 0;
    for (int i = 0; i < 100; ++i) {
        same += d.Next() == c.Next();
    }
    EXPECT_LT(same, 3);
    a.Initialize(42);
    EXPECT_EQ(a, HostRandom(42)) << "re-seeding restores the whole state";
}

TEST(HostRandom, RangesStayInsideTheirBounds) {
    HostRandom r(7);
    bool seen[4] = {};
    for (int i = 0; i < 1000; ++i) {
        const int v = r.Next(2, 6);
        ASSERT_GE(v, 2);
        ASSERT_LT(v, 6);
        seen[v - 2] = true;
        // Swapped bounds are accepted and mean the same range, 2 to 5.
        const int w = r.Next(6, 2);
        ASSERT_GE(w, 2);
        ASSERT_LT(w, 6);
    }
    EXPECT_TRUE(seen[0] && seen[1] && seen[2] && seen[3]);
    // e and f start equal, so their next draws show whether Next(5, 5) advanced e once.
    HostRandom e(7), f(7);
    EXPECT_EQ(e.Next(5, 5), 5);
    f.Next();
    EXPECT_EQ(e.Next(), f.Next()) << "equal bounds still use up one draw";
}

} // namespace
} // namespace Korvo3D
