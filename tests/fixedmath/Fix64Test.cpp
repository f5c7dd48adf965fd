/*
 * Checks Fix64 arithmetic, roots, conversions and trigonometry, and some FPMath helpers, mostly
 * bit for bit on raw values, where raw 2^32 stands for 1. Products, quotients and roots are
 * compared with 128-bit integer references over repeatable pseudo-random raws. Constants and edge
 * cases are pinned as raw numbers, and the trigonometric sweeps compare with the standard
 * library's double functions within tolerances.
 */
#include "fixedmath/Fix64.h"
#include "fixedmath/FPMath.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <tuple>
#include <vector>

using FPLibrary::ArgumentOutOfRangeException;
using FPLibrary::Fix64;
using FPLibrary::FPMath;

namespace {

__extension__ using Int128 = __int128;
__extension__ using UInt128 = unsigned __int128;

// Raw takes the stored bits and D a real number: Raw(1) is 2^-32, while D(1.0) is raw 2^32.
Fix64 Raw(int64_t raw) {
    return Fix64::FromRaw(raw);
}
Fix64 D(double value) {
    return Fix64::FromDouble(value);
}

// Deterministic raws spread over every magnitude, so that each branch of the algorithms
// (small, large, saturating, negative) is reached.
class RawSource {
public:
    // Advances a counter and mixes it, so the sequence depends on the starting state alone. The
    // low six bits pick a width of 1 to 64 bits, the value is cut to that width, and bit 7 picks
    // the sign. A uniform 64-bit draw would hardly ever give a small raw.
    int64_t Next() {
        state_ += 0x9E3779B97F4A7C15ULL;
        uint64_t z = state_;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        z ^= z >> 31;
        const int width = static_cast<int>(z & 63) + 1;
        const uint64_t bits = (z >> 6) | (z << 58);
        // Width 64 takes the bits whole, since 1ULL << 64 is undefined. Multiplying by -1ULL
        // negates modulo 2^64: width 3 with low bits 101 gives 5 or -5.
        return static_cast<int64_t>(width == 64 ? bits : (bits & ((1ULL << width) - 1)) * ((z >> 7 & 1) ? 1 : -1ULL));
    }

private:
    uint64_t state_ = 12345;
};

// Reference product: floor(x*y / 2^32) reduced modulo 2^64.
int64_t ReferenceMul(int64_t x, int64_t y) {
    // The full product needs up to 127 bits. The right shift of a negative value rounds towards
    // minus infinity, so raw -1 times raw 1 gives -1, not 0, and the cast to 64 bits then drops
    // the overflow.
    const Int128 p = static_cast<Int128>(x) * y;
    return static_cast<int64_t>(static_cast<uint64_t>(static_cast<UInt128>(p >> 32)));
}

// Reference quotient: |x|/|y| to 33 fractional bits, then rounded half up in magnitude;
// saturated when it does not fit in 64 bits at 33 fractional bits.
int64_t ReferenceDiv(int64_t x, int64_t y) {
    if (y == 0) {
        return static_cast<int64_t>(0xFFFFFFFF00000000ULL);
    }
    const UInt128 ax =
        x < 0 ? static_cast<UInt128>(0) - static_cast<UInt128>(static_cast<Int128>(x)) : static_cast<UInt128>(x);
    const UInt128 ay =
        y < 0 ? static_cast<UInt128>(0) - static_cast<UInt128>(static_cast<Int128>(y)) : static_cast<UInt128>(y);
    // The 33rd fractional bit decides the rounding. Raw 1 / 2 has ax = 1 and ay = 2^33, so q33 is
    // 1 and rounds to 1; working on magnitudes makes raw -1 / 2 give -1 in the same way.
    const UInt128 q33 = (ax << 33) / ay;
    const bool sameSign = (x < 0) == (y < 0);
    if (q33 >> 64 != 0) {
        return sameSign ? Fix64::MaxValue.RawValue() : Fix64::MinValue.RawValue();
    }
    const uint64_t rounded = (static_cast<uint64_t>(q33) + 1) >> 1;
    return sameSign ? static_cast<int64_t>(rounded) : static_cast<int64_t>(0 - rounded);
}

// Reference square root: the nearest integer to sqrt(raw * 2^32).
int64_t ReferenceSqrt(int64_t raw) {
    const UInt128 n = static_cast<UInt128>(raw) << 32;
    // The floating-point root is only a starting guess; the two loops correct it to the exact
    // floor of the root. raw must not be negative.
    UInt128 s = static_cast<UInt128>(std::sqrt(static_cast<long double>(n)));
    while (s * s > n) {
        --s;
    }
    while ((s + 1) * (s + 1) <= n) {
        ++s;
    }
    // n lies above the midpoint (s + 1/2)^2 = s^2 + s + 1/4 exactly when n - s^2 exceeds s. For
    // the raw of 2, s is 6074000999 and the root 6074000999.95, so the result is 6074001000.
    if (n - s * s > s) {
        ++s;
    }
    return static_cast<int64_t>(s);
}

} // namespace

TEST(Fix64, ProductQuotientAndRootAgreeWithExactIntegerArithmetic) {
    RawSource source;
    for (int i = 0; i < 200000; ++i) {
        const int64_t x = source.Next(), y = source.Next();
        ASSERT_EQ((Raw(x) * Raw(y)).RawValue(), ReferenceMul(x, y)) << x << " * " << y;
        ASSERT_EQ(FPLibrary::detail::MulByParts(x, y), ReferenceMul(x, y)) << x << " * " << y;
        ASSERT_EQ((Raw(x) / Raw(y)).RawValue(), ReferenceDiv(x, y)) << x << " / " << y;
        if (x >= 0) {
            ASSERT_EQ(Fix64::Sqrt(Raw(x)).RawValue(), ReferenceSqrt(x)) << "sqrt " << x;
            ASSERT_EQ(Fix64::SqrtBitwise(x), ReferenceSqrt(x)) << "sqrt " << x;
        }
    }
}

// Raws next to exact squares and to the rounding midpoints (s + 1/2)^2, where an estimate-based
// root is most likely to be off by one.
TEST(Fix64, SqrtIsExactNextToSquaresAndMidpoints) {
    RawSource source;
    for (int i = 0; i < 20000; ++i) {
        // 47 bits keep s^2 >> 32 below 2^62, so it fits in an int64_t.
        const uint64_t s = static_cast<uint64_t>(source.Next()) & ((1ULL << 47) - 1);
        const UInt128 square = static_cast<UInt128>(s) * s;
        const UInt128 midpoint = square + s; // just below (s + 1/2)^2
        for (const UInt128 n : {square, midpoint}) {
            const int64_t base = static_cast<int64_t>(n >> 32);
            // The shift drops the low 32 bits of n, so the neighbours of base are tried too, to
            // have raws on both sides of the boundary. A base of 0 minus 1 is skipped because Sqrt
            // rejects negative input.
            for (int64_t d = -1; d <= 1; ++d) {
                const int64_t x = base + d;
                if (x < 0) {
                    continue;
                }
                ASSERT_EQ(Fix64::Sqrt(Raw(x)).RawValue(), ReferenceSqrt(x)) << x;
                ASSERT_EQ(Fix64::SqrtBitwise(x), ReferenceSqrt(x)) << x;
            }
        }
    }
}

TEST(Fix64, ConstantsHaveTheirPinnedRaws) {
    // The EN constants are negative powers of ten rounded to the nearest raw: 2^32 / 10 is
    // 429496729.6, so EN1 is 429496730. In the last row the rounding error of EN2 grows with the
    // factor: 28 * 42949673 is 1202590844, one raw above 0.28 rounded directly. LutInterval is
    // 131071.0985, which is LUT_SIZE - 1 steps spread over pi/2.
    const std::vector<std::pair<Fix64, int64_t>> cases = {
        {Fix64::MaxValue, 0x7FFFFFFFFFFFFFFE},
        {Fix64::MinValue, static_cast<int64_t>(0x8000000000000002ULL)},
        {Fix64::NegativeInfinity, static_cast<int64_t>(0x8000000000000001ULL)},
        {Fix64::EN1, 0x1999999A},
        {Fix64::EN2, 0x28F5C29},
        {Fix64::EN3, 0x418937},
        {Fix64::EN4, 0x68DB9},
        {Fix64::EN5, 0xA7C6},
        {Fix64::EN6, 0x10C7},
        {Fix64::EN7, 0x1AD},
        {Fix64::EN8, 0x2B},
        {Fix64::Epsilon, 0x418937},
        {Fix64::Deg2Rad, 0x477D1A9},
        {Fix64::Rad2Deg, 0x394BB834D1},
        {Fix64::LutInterval, 0x1FFFF19349798},
        {Fix64::EN2 * Fix64(28), 0x47AE147C},
    };
    for (const auto& [value, raw] : cases) {
        EXPECT_EQ(value.RawValue(), raw);
    }
    EXPECT_EQ(Fix64::LUT_SIZE, 205887);
}

TEST(Fix64, ArithmeticEdgeCases) {
    // MIN_VALUE has no positive counterpart, so negation and Abs must give MaxValue instead, while
    // FastAbs hands it back unchanged. Its remainder by raw -1 would overflow in plain C++; here
    // it must be 0.
    const int64_t minRaw = Fix64::MIN_VALUE;
    // Division rounds to nearest and saturates, while + wraps: 0x7FFFFFFFFFFFFFFE plus 2^32 is
    // 0x80000000FFFFFFFE. Round sends halves to the even neighbour, so 2.5 gives 2 and 3.5 gives
    // 4. The remainder takes the sign of the dividend, and % 0 returns the dividend. FromDouble
    // cuts 429496729.6 down to 429496729, whereas 0.1f is slightly above 0.1 and is exactly
    // 429496736 raw. FromLong of 2^31 needs raw 2^63, which wraps to the minimum.
    const std::vector<std::tuple<const char*, Fix64, int64_t>> cases = {
        {"1/3", Fix64(1) / Fix64(3), 0x55555555},
        {"2/3", Fix64(2) / Fix64(3), 0xAAAAAAAB},
        {"-1/3", Fix64(-1) / Fix64(3), -0x55555555},
        {"raw 1 / 2", Raw(1) / Fix64(2), 1},
        {"raw -1 / 2", Raw(-1) / Fix64(2), -1},
        {"raw 3 / 2", Raw(3) / Fix64(2), 2},
        {"7.5 / 0", D(7.5) / Fix64(0), static_cast<int64_t>(0xFFFFFFFF00000000ULL)},
        {"0 / 0", Fix64(0) / Fix64(0), static_cast<int64_t>(0xFFFFFFFF00000000ULL)},
        {"MaxValue / 0.5", Fix64::MaxValue / Fix64::Half, Fix64::MaxValue.RawValue()},
        {"-MaxValue / 0.5", -Fix64::MaxValue / Fix64::Half, Fix64::MinValue.RawValue()},
        {"raw -1 * raw 1", Raw(-1) * Raw(1), -1},
        {"raw 1 * raw 1", Raw(1) * Raw(1), 0},
        {"1.5 * 1.5", D(1.5) * D(1.5), D(2.25).RawValue()},
        {"-raw MIN", -Raw(minRaw), Fix64::MaxValue.RawValue()},
        {"Abs raw MIN", Fix64::Abs(Raw(minRaw)), Fix64::MaxValue.RawValue()},
        {"FastAbs raw MIN", Fix64::FastAbs(Raw(minRaw)), minRaw},
        {"Abs -2.5", Fix64::Abs(D(-2.5)), D(2.5).RawValue()},
        {"raw MIN % raw -1", Raw(minRaw) % Raw(-1), 0},
        {"5 % 0", Fix64(5) % Fix64(0), Fix64(5).RawValue()},
        {"-7 % 2", Fix64(-7) % Fix64(2), Fix64(-1).RawValue()},
        {"MaxValue + One wraps", Fix64::MaxValue + Fix64::One, static_cast<int64_t>(0x80000000FFFFFFFEULL)},
        {"Round 2.5", Fix64::Round(D(2.5)), Fix64(2).RawValue()},
        {"Round 3.5", Fix64::Round(D(3.5)), Fix64(4).RawValue()},
        {"Round -2.5", Fix64::Round(D(-2.5)), Fix64(-2).RawValue()},
        {"Round -3.5", Fix64::Round(D(-3.5)), Fix64(-4).RawValue()},
        {"Round 0.5", Fix64::Round(D(0.5)), 0},
        {"Round 1.5", Fix64::Round(D(1.5)), Fix64(2).RawValue()},
        {"Round 1.25", Fix64::Round(D(1.25)), Fix64(1).RawValue()},
        {"Round 1.75", Fix64::Round(D(1.75)), Fix64(2).RawValue()},
        {"Floor -0.25", Fix64::Floor(D(-0.25)), Fix64(-1).RawValue()},
        {"Ceiling 2.25", Fix64::Ceiling(D(2.25)), Fix64(3).RawValue()},
        {"Ceiling 3", Fix64::Ceiling(Fix64(3)), Fix64(3).RawValue()},
        {"FPMath.Ceiling 2.25", FPMath::Ceiling(D(2.25)), D(2.25).RawValue()},
        {"Sqrt 2", Fix64::Sqrt(Fix64(2)), 0x16A09E668},
        {"Sqrt 4", Fix64::Sqrt(Fix64(4)), Fix64(2).RawValue()},
        {"Sqrt 0", Fix64::Sqrt(Fix64(0)), 0},
        {"Sqrt raw MAX", Fix64::Sqrt(Raw(Fix64::MAX_VALUE)), 199032864766430},
        {"float 0.1", Fix64::FromFloat(0.1f), 429496736},
        {"double 0.1", Fix64::FromDouble(0.1), 429496729},
        {"long 2^31 wraps", Fix64::FromLong(int64_t{1} << 31), minRaw},
        {"Clamp crossed bounds", FPMath::Clamp(Fix64(5), Fix64(3), Fix64(1)), Fix64(3).RawValue()},
        {"Lerp unclamped", FPMath::Lerp(Fix64(0), Fix64(10), Fix64(2)), Fix64(20).RawValue()},
        {"SmoothStep clamps", FPMath::SmoothStep(Fix64(0), Fix64(10), Fix64(2)), Fix64(10).RawValue()},
        {"SmoothStep middle", FPMath::SmoothStep(Fix64(0), Fix64(10), Fix64::Half), Fix64(5).RawValue()},
        {"CatmullRom at 0", FPMath::CatmullRom(Fix64(1), Fix64(2), Fix64(3), Fix64(4), Fix64(0)), Fix64(2).RawValue()},
        {"CatmullRom at 1", FPMath::CatmullRom(Fix64(1), Fix64(2), Fix64(3), Fix64(4), Fix64(1)), Fix64(3).RawValue()},
        {"Barycentric", FPMath::Barycentric(Fix64(1), Fix64(3), Fix64(5), Fix64::Half, Fix64::Half),
         Fix64(4).RawValue()},
    };
    for (const auto& [name, value, raw] : cases) {
        EXPECT_EQ(value.RawValue(), raw) << name;
    }
}

TEST(Fix64, ConversionsOutFloorAndSaturateDeterministically) {
    // The cast to int64_t rounds towards minus infinity, unlike a C++ cast from double, which
    // would turn -0.5 into 0.
    EXPECT_EQ(static_cast<int64_t>(D(-0.5)), -1);
    EXPECT_EQ(static_cast<int64_t>(D(1.999)), 1);
    EXPECT_EQ(Fix64(-3).AsInt(), -3);
    EXPECT_FLOAT_EQ(D(2.5).AsFloat(), 2.5f);
    EXPECT_DOUBLE_EQ(D(-0.75).AsDouble(), -0.75);
    // Casting an out-of-range or NaN double to an integer is undefined in C++, so these inputs
    // need fixed answers.
    EXPECT_EQ(Fix64::FromDouble(1e300).RawValue(), Fix64::MAX_VALUE);
    EXPECT_EQ(Fix64::FromDouble(-1e300).RawValue(), Fix64::MIN_VALUE);
    EXPECT_EQ(Fix64::FromDouble(std::nan("")).RawValue(), 0);
    EXPECT_EQ(Fix64::FromFloat(INFINITY).RawValue(), Fix64::MAX_VALUE);
    EXPECT_EQ(D(2.5).ToString(), "2.5");
    EXPECT_EQ(Fix64::EN1.ToString(), "0.1");
}

TEST(Fix64, ComparisonIdentityAndMarkers) {
    EXPECT_EQ(Fix64(2).CompareTo(Fix64(3)), -1);
    EXPECT_EQ(Fix64(3).CompareTo(Fix64(3)), 0);
    EXPECT_EQ(Fix64(-1).CompareTo(Fix64(-2)), 1);
    EXPECT_TRUE(Fix64(-1) < Fix64::Zero);
    // The two 32-bit halves are combined with XOR: 5 ^ 3 = 6.
    EXPECT_EQ(Raw(0x0000000500000003).GetHashCode(), 6);
    EXPECT_TRUE(Fix64::IsInfinity(Fix64::PositiveInfinity));
    EXPECT_TRUE(Fix64::IsInfinity(Fix64::NegativeInfinity));
    EXPECT_FALSE(Fix64::IsInfinity(Fix64::MaxValue));
    EXPECT_TRUE(Fix64::IsNaN(Raw(Fix64::MIN_VALUE)));
    // Max(a, a) yields its second argument; with equal raws that is indistinguishable, so check
    // the rule through Min/Max on distinct values instead.
    EXPECT_EQ(FPMath::Max(Fix64(1), Fix64(2), Fix64(0)), Fix64(2));
    EXPECT_EQ(FPMath::Min(Fix64(1), Fix64(-2)), Fix64(-2));
}

TEST(Fix64, SaturatingVariants) {
    const Fix64 big = Fix64(1 << 30);
    EXPECT_EQ(Fix64::OverflowMul(big, Fix64(4)), Fix64::MaxValue);
    EXPECT_EQ(Fix64::OverflowMul(big, Fix64(-4)), Fix64::MinValue);
    EXPECT_EQ(Fix64::OverflowMul(-big, Fix64(-4)), Fix64::MaxValue);
    EXPECT_EQ(Fix64::OverflowMul(D(1.5), D(-2.5)), D(-3.75));
    EXPECT_EQ(Fix64::OverflowMul(Raw(-1), Raw(1)), Raw(-1));
    // Sums and differences saturate at the raws MAX_VALUE and MIN_VALUE, not at MaxValue and
    // MinValue as products do, so the result of a negative overflow satisfies IsNaN.
    EXPECT_EQ(Fix64::OverflowAdd(Fix64::MaxValue, Fix64::One).RawValue(), Fix64::MAX_VALUE);
    EXPECT_EQ(Fix64::OverflowAdd(Fix64::MinValue, -Fix64::One).RawValue(), Fix64::MIN_VALUE);
    EXPECT_EQ(Fix64::OverflowSub(Fix64::MinValue, Fix64::One).RawValue(), Fix64::MIN_VALUE);
    EXPECT_EQ(Fix64::OverflowSub(Fix64::MaxValue, -Fix64::One).RawValue(), Fix64::MAX_VALUE);
    EXPECT_EQ(Fix64::OverflowAdd(Fix64(2), Fix64(3)), Fix64(5));
    bool overflow = false;
    Fix64::AddOverflowHelper(Fix64::MAX_VALUE, 1, overflow);
    EXPECT_TRUE(overflow);
    Fix64::AddOverflowHelper(1, 1, overflow);
    EXPECT_TRUE(overflow) << "the helper never clears the flag";
    EXPECT_EQ(Fix64::CountLeadingZeroes(1), 63);
    EXPECT_EQ(Fix64::CountLeadingZeroes(0x00F0000000000000ULL), 8);
}

TEST(Fix64, SqrtOfANegativeNumberFails) {
    try {
        Fix64::Sqrt(Raw(-1));
        FAIL() << "expected an exception";
    } catch (const ArgumentOutOfRangeException& e) {
        EXPECT_STREQ(e.what(), "Negative value passed to Sqrt");
        EXPECT_EQ(e.ParamName(), "x");
    }
}

TEST(Fix64, TrigonometryPinnedValues) {
    // These raws pin what the implementation yields, not the ideal values: the real sine of 1 is
    // about 3614090360 raw, 1743 above the pinned one. Acos clamps its input, so Acos(2) is 0 and
    // Acos(-2) is PI.
    const std::vector<std::tuple<const char*, Fix64, int64_t>> cases = {
        {"Sin(pi/2)", Fix64::Sin(Fix64::PiOver2), 0x100000000},
        {"Sin(0)", Fix64::Sin(Fix64::Zero), 0},
        {"Sin(pi)", Fix64::Sin(Fix64::Pi), 0},
        {"Sin(1)", Fix64::Sin(Fix64::One), 3614088617},
        {"Sin(-1)", Fix64::Sin(-Fix64::One), -3614088617},
        {"Sin(0.5)", Fix64::Sin(Fix64::Half), 2059129971},
        {"Cos(0)", Fix64::Cos(Fix64::Zero), Fix64::ONE},
        {"FastCos(0)", Fix64::FastCos(Fix64::Zero), Fix64::ONE},
        {"Acos(0)", Fix64::Acos(Fix64::Zero), Fix64::PI_OVER_2},
        {"Acos(1)", Fix64::Acos(Fix64::One), 0},
        {"Acos(-1)", Fix64::Acos(-Fix64::One), Fix64::PI},
        {"Acos(2)", Fix64::Acos(Fix64(2)), 0},
        {"Acos(-2)", Fix64::Acos(Fix64(-2)), Fix64::PI},
        {"Asin(0)", Fix64::Asin(Fix64::Zero), 0},
        {"Atan2(0, 0)", Fix64::Atan2(Fix64::Zero, Fix64::Zero), 0},
        {"Atan2(1, 0)", Fix64::Atan2(Fix64::One, Fix64::Zero), Fix64::PI_OVER_2},
        {"Atan2(-1, 0)", Fix64::Atan2(-Fix64::One, Fix64::Zero), -Fix64::PI_OVER_2},
        {"Tan(0)", Fix64::Tan(Fix64::Zero), 0},
    };
    for (const auto& [name, value, raw] : cases) {
        EXPECT_EQ(value.RawValue(), raw) << name;
    }
}

// Sweeps each function over its domain against the double-precision function, within the
// accuracy its table and approximation allow. Angles include large and negative multiples
// of 2*pi, where the range reduction lands on the last table entry.
TEST(Fix64, TrigonometryFollowsTheRealFunctions) {
    for (int64_t step = -40000; step <= 40000; ++step) {
        // 1717986919 raw is 0.4, so the sweep reaches about 16000 radians, some 2546 turns, either
        // way. step % 7 moves the raw by at most 6 so that the low bits vary too.
        const Fix64 x = Raw(step * 1717986919LL + (step % 7));
        const double xd = x.AsDouble();
        ASSERT_NEAR(Fix64::Sin(x).AsDouble(), std::sin(xd), 2e-5) << xd;
        ASSERT_NEAR(Fix64::Cos(x).AsDouble(), std::cos(xd), 2e-5) << xd;
        ASSERT_NEAR(Fix64::FastSin(x).AsDouble(), std::sin(xd), 1e-4) << xd;
        const double t = std::tan(xd);
        // The slope of tan is 1 + t^2, so a small angle error grows by that factor near the poles.
        // The tolerance follows it: 0.1 at t = 10. From 50 upwards nothing is compared.
        if (std::abs(t) < 50) {
            ASSERT_NEAR(Fix64::Tan(x).AsDouble(), t, 1e-3 * std::max(1.0, t * t)) << xd;
        }
    }
    for (int k = -8; k <= 8; ++k) {
        const int64_t turn = k * Fix64::PI_TIMES_2;
        for (int64_t d = -3; d <= 3; ++d) {
            ASSERT_NEAR(Fix64::Sin(Raw(turn + d)).AsDouble(), 0.0, 2e-5) << k << " " << d;
        }
    }
    for (int64_t d = -2000; d <= 2000; ++d) {
        Fix64::Tan(Raw(Fix64::PI_OVER_2 + d)); // the neighbour index stays inside the table
    }
    for (int i = -1100; i <= 1100; ++i) {
        const Fix64 u = D(i / 1000.0);
        // Acos and Asin clamp their input, while std::acos returns NaN outside -1 to 1, so the
        // reference is clamped the same way.
        const double ud = std::clamp(u.AsDouble(), -1.0, 1.0);
        // The curve is steepest at the ends, where the last two Acos table entries differ by
        // 13346198 raw or 0.0031, hence a tolerance far wider than for Sin.
        ASSERT_NEAR(Fix64::Acos(u).AsDouble(), std::acos(ud), 1.5e-3) << ud;
        ASSERT_NEAR(Fix64::Asin(u).AsDouble(), std::asin(ud), 1.5e-3) << ud;
    }
    for (int iy = -20; iy <= 20; ++iy) {
        for (int ix = -20; ix <= 20; ++ix) {
            if (ix == 0) {
                continue;
            }
            const double y = iy * 0.37, x = ix * 0.41;
            ASSERT_NEAR(Fix64::Atan2(D(y), D(x)).AsDouble(), std::atan2(y, x), 0.006) << y << ", " << x;
        }
    }
}
