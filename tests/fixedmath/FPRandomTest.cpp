/*
 * Checks the random generator, a Mersenne Twister with 32-bit outputs, against published sequences
 * and std::mt19937, and then the integer, thousandth and floating draws derived from those
 * outputs. Many tests run a second generator, or a copy, in step with the first, so they also pin
 * how many outputs a draw consumes and in which order. The static functions draw from a shared
 * generator per thread, so tests using them call Init first to start from a known state.
 */
#include "fixedmath/FPRandom.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <random>
#include <set>
#include <thread>
#include <vector>

using namespace FPLibrary;

TEST(FPRandom, SeedOneGivesThePublishedSequence) {
    FPRandom random(1);
    EXPECT_EQ(random.genrand_int32(), 1791095845u);
    EXPECT_EQ(random.genrand_int32(), 4282876139u);
    EXPECT_EQ(random.genrand_int32(), 3093770124u);

    // Init without arguments gives the sequence of seed 1. Next, CallNext and genrand_int31 drop
    // the lowest bit of an output: 1791095845 >> 1 = 895547922, and 4282876139 >> 1 = 2141438069.
    FPRandom::Init();
    EXPECT_EQ(FPRandom::CallNext(), 895547922);
    EXPECT_EQ(FPRandom::instance().Next(), 2141438069);
    EXPECT_EQ(FPRandom::instance().genrand_int31(), 1546885062);
}

TEST(FPRandom, MatchesTheStandardTwisterAcrossSeveralBlocks) {
    for (const int seed : {0, 1, 5489, -1, 123456789}) {
        FPRandom random(seed);
        std::mt19937 reference(static_cast<uint32_t>(seed));
        // The state is regenerated one block of N outputs at a time, so 3 * N + 5 outputs reach
        // into a fourth block. Seed -1 checks that a negative seed is taken as its unsigned bit
        // pattern.
        for (int i = 0; i < 3 * FPRandom::N + 5; ++i) {
            ASSERT_EQ(random.genrand_int32(), reference()) << "seed " << seed << ", output " << i;
        }
    }
}

TEST(FPRandom, KeyedSeedingGivesThePublishedSequence) {
    const int key[] = {0x123, 0x234, 0x345, 0x456};
    // The braces matter: with parentheses, this line would declare a function taking a span
    // parameter named key.
    FPRandom random{std::span<const int>(key)};
    for (const uint32_t expected : {1067595299u, 955945823u, 477289528u, 4107218783u, 4228976476u}) {
        EXPECT_EQ(random.genrand_int32(), expected);
    }
    EXPECT_THROW(FPRandom{std::span<const int>()}, std::invalid_argument);
}

TEST(FPRandom, RestoringASavedStateReplaysTheSameDraws) {
    FPRandom random(42);
    // The twister's block holds 624 outputs, so 600 draws leave 24 of them. The saved state must
    // hold the position in the block as well as its words for the next 100 draws to repeat.
    for (int i = 0; i < 600; ++i) {
        random.Next();
    }
    const FPRandom::State saved = random.GetState();
    std::vector<int> first;
    for (int i = 0; i < 100; ++i) { // crosses a regeneration of the block
        first.push_back(random.Next(0, 1000));
    }
    random.SetState(saved);
    for (std::size_t i = 0; i < first.size(); ++i) {
        ASSERT_EQ(random.Next(0, 1000), first[i]) << "draw " << i;
    }

    FPRandom::Init();
    FPRandom::CallNext();
    // Copying the shared generator and assigning it back is another way to rewind, and the static
    // draws follow it.
    const FPRandom copy = FPRandom::instance();
    const Fix64 expected = FPRandom::value();
    FPRandom::instance() = copy;
    EXPECT_EQ(FPRandom::value(), expected);
}

TEST(FPRandom, EachThreadHasItsOwnSharedGenerator) {
    FPRandom::Init();
    FPRandom::CallNext();
    int otherFirst = 0;
    std::thread other([&otherFirst] {
        // The new thread has to initialize its own generator; the Init above does not reach it.
        FPRandom::Init();
        otherFirst = FPRandom::CallNext();
        for (int i = 0; i < 50; ++i) {
            FPRandom::CallNext();
        }
    });
    // The join must come before otherFirst is read, as the thread writes it. This thread's next
    // draw is still its second output, despite 51 draws made over there.
    other.join();
    EXPECT_EQ(otherFirst, 895547922);
    EXPECT_EQ(FPRandom::CallNext(), 2141438069);
}

TEST(FPRandom, IntegerRangeIsHalfOpenInEitherOrder) {
    FPRandom::Init();
    std::set<int> seen, seenSwapped;
    // Four values in 500 draws leave practically no chance of missing one, and the fixed seed
    // makes the outcome the same on each run. Swapped bounds still leave out the larger one, 6.
    for (int i = 0; i < 500; ++i) {
        seen.insert(FPRandom::Range(2, 6));
        seenSwapped.insert(FPRandom::Range(6, 2));
    }
    EXPECT_EQ(seen, (std::set<int>{2, 3, 4, 5}));
    EXPECT_EQ(seenSwapped, seen);
}

TEST(FPRandom, EqualIntegerBoundsGiveTheBoundAndStillDrawOnce) {
    FPRandom random(7), reference(7);
    EXPECT_EQ(random.Next(3, 3), 3);
    EXPECT_EQ(random.Next(-5, -5), -5);
    // Two draws with equal bounds must use up two outputs. Skipping them as a shortcut would shift
    // every later draw and break replays.
    reference.Next();
    reference.Next();
    EXPECT_EQ(random.Next(), reference.Next());
}

TEST(FPRandom, FloatRangeGivesThousandthsIncludingTheUpperBound) {
    FPRandom::Init();
    const Fix64 thousandth = Fix64::One / Fix64(1000);
    for (int i = 0; i < 200; ++i) {
        const Fix64 r = FPRandom::Range(0.0f, 0.0f);
        EXPECT_TRUE(r == Fix64::Zero || r == thousandth) << r.RawValue();
    }
    std::set<int64_t> seen;
    for (int i = 0; i < 2000; ++i) {
        const Fix64 r = FPRandom::Range(0.005f, 0.002f); // swapped: 2 .. 5 thousandths
        seen.insert(r.RawValue());
    }
    // Built with the same fixed-point division by 1000, so the raw values can match exactly
    // although a thousandth is not exact in binary.
    std::set<int64_t> expected;
    for (int k = 2; k <= 5; ++k) {
        expected.insert((Fix64(k) / Fix64(1000)).RawValue());
    }
    EXPECT_EQ(seen, expected);
}

TEST(FPRandom, ExtremeBoundsGiveDefinedRepeatableDraws) {
    // Spans that wrap, bounds beyond int and not-a-number: every draw is defined (UBSan checks
    // that in the asan build), inside its integer bounds, and the same for the same seed.
    struct Draws {
        int wide;
        int swapped;
        Fix64 huge;
        Fix64 notANumber;
    };
    const auto draw = [] {
        FPRandom random(3);
        // Braced initializers are evaluated left to right, so the four draws come in field order
        // and a second run consumes the same outputs for the same fields.
        return Draws{random.Next(INT_MIN, INT_MAX), random.Next(INT_MAX, INT_MIN + 1), random.Next(1e30f, -1e30f),
                     random.Next(std::nanf(""), 1.0f)};
    };
    const Draws first = draw();
    const Draws again = draw();
    EXPECT_EQ(first.wide, INT_MIN); // max - min wraps to -1, and every remainder by -1 is 0
    EXPECT_GE(first.swapped, INT_MIN + 1);
    // A remainder by -2 of a non-negative draw is 0 or 1, which added to INT_MIN + 1 leaves just
    // these two values.
    EXPECT_LE(first.swapped, INT_MIN + 2);               // the span wraps to -2
    EXPECT_EQ(first.huge, Fix64(INT_MIN) / Fix64(1000)); // both bounds saturate to the lowest int
    EXPECT_EQ(first.swapped, again.swapped);
    // Only repeatability is required for a not-a-number bound; no particular value is pinned.
    EXPECT_EQ(first.notANumber, again.notANumber);
}

// C++ leaves the order of evaluating function arguments open, so three draws written inside one
// constructor call could land in different components on different compilers. The copy, taken
// before the call, replays the outputs to pin the order.
TEST(FPRandom, InsideUnitSphereDrawsXThenYThenZ) {
    FPRandom::Init();
    FPRandom reference = FPRandom::instance();
    const FPVector v = FPRandom::insideUnitSphere();
    EXPECT_EQ(v.x, reference.NextFP());
    EXPECT_EQ(v.y, reference.NextFP());
    EXPECT_EQ(v.z, reference.NextFP());
}

TEST(FPRandom, FloatingDrawsScaleTheSameOutputs) {
    FPRandom random(1), reference(1);
    // The three forms differ at their ends: dividing by 2^32 never reaches 1, dividing by 2^32 - 1
    // can, and adding 0.5 first excludes both 0 and 1.
    EXPECT_EQ(random.NextDouble(), 1791095845.0 / 4294967296.0);
    EXPECT_DOUBLE_EQ(random.NextDouble(true), 4282876139.0 / 4294967295.0);
    EXPECT_EQ(random.NextDoublePositive(), (3093770124.0 + 0.5) / 4294967296.0);
    for (int i = 0; i < 3; ++i) {
        reference.genrand_int32();
    }
    // The reference has skipped the three outputs used above. The next two give 27 and 26 bits,
    // joined as a * 2^26 + b and divided by 2^53; a must be drawn first.
    const double a = reference.genrand_int32() >> 5, b = reference.genrand_int32() >> 6;
    EXPECT_EQ(random.Next53BitRes(), (a * 67108864.0 + b) / 9007199254740992.0);
    const float f = random.NextFloat();
    EXPECT_GE(f, 0.0f);
    EXPECT_LE(f, 1.0f);
}
