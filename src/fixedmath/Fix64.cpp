/*
 * Converts host floating values to raw steps of 2^-32, prints a value as text, and computes square
 * roots and trigonometry for Fix64. Sine and cosine share one path: the angle is reduced to a
 * quarter turn plus two flips, scaled to a table index, and the entry found is mirrored or negated
 * as the flips ask. Tangent and arc cosine fold their argument by symmetry and read tables of
 * their own, while arc tangent uses a rational formula and no table. No call here keeps state for
 * the next one.
 */
#include "fixedmath/Fix64.h"

#include "fixedmath/Fix64Tables.h"

#include <cmath>
#include <cstdio>

namespace FPLibrary {
namespace {

constexpr int kLastIndex = Fix64::LUT_SIZE - 1;

// Scaled floating values that do not fit in 64 bits never reach the simulation; they still
// convert deterministically (saturated, not-a-number to zero) instead of undefined behaviour.
template <typename Float> int64_t TruncateScaled(Float scaled) {
    // Not-a-number must be caught first: it compares false with everything, so it would pass both
    // range checks and reach the cast.
    if (std::isnan(scaled)) {
        return 0;
    }
    // The upper test includes its bound and the lower one does not, because -2^63 fits in an
    // int64_t while 2^63 does not.
    if (scaled >= static_cast<Float>(9223372036854775808.0)) {
        return Fix64::MAX_VALUE;
    }
    if (scaled < static_cast<Float>(-9223372036854775808.0)) {
        return Fix64::MIN_VALUE;
    }
    return static_cast<int64_t>(scaled);
}

int IntegerPart(Fix64 v) {
    // The arithmetic shift floors, so callers round first to get the nearest index.
    return static_cast<int>(v.RawValue() >> 32);
}

int64_t AbsDifference(int64_t a, int64_t b) {
    const uint64_t d = static_cast<uint64_t>(a) - static_cast<uint64_t>(b);
    return static_cast<int64_t>(static_cast<int64_t>(d) < 0 ? 0 - d : d);
}

// Sine from the table, given the reduced angle's index and the flips of the range reduction.
Fix64 MirroredSin(int index, bool flipHorizontal, bool flipVertical) {
    const auto lut = Fix64::SinLut();
    const Fix64 value = Fix64::FromRaw(lut[static_cast<std::size_t>(flipHorizontal ? kLastIndex - index : index)]);
    return flipVertical ? -value : value;
}

// Shifts the argument of cosine onto sine: x + pi/2, written so that positive angles shrink.
Fix64 CosToSinArgument(Fix64 x) {
    const int64_t raw = x.RawValue();
    // For a positive angle pi/2 is replaced by -3*pi/2, a full turn less, so the sum cannot
    // overflow for either sign.
    const int64_t shift = raw > 0 ? -(Fix64::PI + Fix64::PI_OVER_2) : Fix64::PI_OVER_2;
    return Fix64::FromRaw(static_cast<int64_t>(static_cast<uint64_t>(raw) + static_cast<uint64_t>(shift)));
}

} // namespace

Fix64 Fix64::FromFloat(float value) {
    return FromRaw(TruncateScaled(value * 4294967296.0f));
}
Fix64 Fix64::FromDouble(double value) {
    return FromRaw(TruncateScaled(value * 4294967296.0));
}

std::string Fix64::ToString() const {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.7g", static_cast<double>(AsFloat()));
    return buffer;
}

std::span<const int64_t> Fix64::SinLut() {
    return Fix64Tables::Sin();
}
std::span<const int64_t> Fix64::TanLut() {
    return Fix64Tables::Tan();
}
std::span<const int64_t> Fix64::AcosLut() {
    return Fix64Tables::Acos();
}

// The bit-by-bit integer square root: two passes, the integer bits first, then the
// fractional bits. Rounds to the nearest raw.
int64_t Fix64::SqrtBitwise(int64_t raw) {
    uint64_t num = static_cast<uint64_t>(raw);
    uint64_t result = 0;
    uint64_t bit = 1ULL << (NUM_BITS - 2);
    // Starts at the largest power of four not above num; for zero, bit itself runs down to 0 and
    // the loop ends.
    while (bit > num) {
        bit >>= 2;
    }
    for (int pass = 0; pass < 2; ++pass) {
        while (bit != 0) {
            if (num >= result + bit) {
                num -= result + bit;
                result = (result >> 1) + bit;
            } else {
                result >>= 1;
            }
            bit >>= 2;
        }
        if (pass == 0) {
            // A remainder above 2^32 - 1 would lose its top bits when shifted left by 32, so
            // result is subtracted before the shift and the half bit is added to the root by hand.
            if (num > (1ULL << (NUM_BITS / 2)) - 1) {
                num = ((num - result) << (NUM_BITS / 2)) - 0x80000000ULL;
                result = (result << (NUM_BITS / 2)) + 0x80000000ULL;
            } else {
                num <<= NUM_BITS / 2;
                result <<= NUM_BITS / 2;
            }
            bit = 1ULL << (NUM_BITS / 2 - 2);
        }
    }
    if (num > result) {
        ++result;
    }
    return static_cast<int64_t>(result);
}

Fix64 Fix64::Sqrt(Fix64 x) {
    const int64_t xl = x._serializedValue;
    if (xl < 0) {
        throw ArgumentOutOfRangeException("x", "Negative value passed to Sqrt");
    }
#if defined(__SIZEOF_INT128__)
    // The result is the nearest integer to sqrt(raw * 2^32), a value fixed by integers alone.
    // A hardware square root gives an estimate within one of it; exact 128-bit corrections then
    // land on the same integer the bit-by-bit method yields, many times faster.
    __extension__ using UInt128 = unsigned __int128;
    // A root r must satisfy (r / 2^32)^2 = raw / 2^32, hence the extra factor 2^32. For 4 the raw
    // is 2^34, n is 2^66 and s is 2^33, which is 2.
    const UInt128 n = static_cast<UInt128>(static_cast<uint64_t>(xl)) << 32;
    uint64_t s = static_cast<uint64_t>(std::sqrt(static_cast<double>(n)));
    // After both loops s is the floor of the root, whichever side the estimate fell on; the
    // rounding below depends on that.
    while (static_cast<UInt128>(s) * s > n) {
        --s;
    }
    while (static_cast<UInt128>(s + 1) * (s + 1) <= n) {
        ++s;
    }
    // Round up when n lies above (s + 1/2)^2 = s^2 + s + 1/4, i.e. n - s^2 > s.
    if (n - static_cast<UInt128>(s) * s > s) {
        ++s;
    }
    return FromRaw(static_cast<int64_t>(s));
#else
    return FromRaw(SqrtBitwise(xl));
#endif
}

Fix64 Fix64::Sin(Fix64 x) {
    bool flipHorizontal = false, flipVertical = false;
    const Fix64 reduced = FromRaw(ClampSinValue(x._serializedValue, flipHorizontal, flipVertical));
    // Takes the nearest entry without interpolating. LutInterval maps pi/2 to the last index, so
    // the rounded index stays inside the table.
    const int index = IntegerPart(Round(reduced * LutInterval));
    return MirroredSin(index, flipHorizontal, flipVertical);
}

Fix64 Fix64::FastSin(Fix64 x) {
    bool flipHorizontal = false, flipVertical = false;
    const int64_t reduced = ClampSinValue(x._serializedValue, flipHorizontal, flipVertical);
    // The shift replaces the multiplication and rounding of Sin with steps of 2^-17 radian. For
    // One it gives index 131072, where Sin gets 131071.
    uint32_t index = static_cast<uint32_t>(static_cast<uint64_t>(reduced) >> 15);
    // A reduced angle of PI_OVER_2 shifts to LUT_SIZE, one past the end.
    if (index >= static_cast<uint32_t>(kLastIndex)) {
        index = kLastIndex;
    }
    return MirroredSin(static_cast<int>(index), flipHorizontal, flipVertical);
}

Fix64 Fix64::Cos(Fix64 x) {
    return Sin(CosToSinArgument(x));
}
Fix64 Fix64::FastCos(Fix64 x) {
    return FastSin(CosToSinArgument(x));
}

Fix64 Fix64::Tan(Fix64 x) {
    int64_t clamped = detail::Mod(x._serializedValue, PI);
    bool flip = false;
    if (clamped < 0) {
        clamped = -clamped;
        flip = true;
    }
    // Uses tan(pi - a) = -tan(a) to fold the second quarter onto the first, so 2 becomes about
    // 1.1416 with the sign flipped.
    if (clamped > PI_OVER_2) {
        flip = !flip;
        clamped = PI - clamped;
    }
    const Fix64 rawIndex = FromRaw(clamped) * LutInterval;
    const Fix64 rounded = Round(rawIndex);
    const Fix64 indexError = rawIndex - rounded;
    const int i = IntegerPart(rounded);
    const auto lut = TanLut();
    const int64_t nearest = lut[static_cast<std::size_t>(i)];
    // The neighbour lies on the side the rounding error points to; with no error it is the entry
    // itself and adds nothing.
    const int64_t neighbour = lut[static_cast<std::size_t>(i + Sign(indexError))];
    const Fix64 value = FromRaw(nearest) + indexError * FromRaw(AbsDifference(nearest, neighbour));
    return flip ? -value : value;
}

Fix64 Fix64::Acos(Fix64 x) {
    if (x._serializedValue == 0) {
        return PiOver2;
    }
    const bool flip = x._serializedValue < 0;
    if (flip) {
        x = -x;
    }
    const Fix64 rawIndex = x * Fix64(LUT_SIZE);
    Fix64 rounded = Round(rawIndex);
    // An argument of One scales to exactly LUT_SIZE, which is not a valid index.
    if (rounded >= Fix64(LUT_SIZE)) {
        rounded = Fix64(kLastIndex);
    }
    const Fix64 indexError = rawIndex - rounded;
    const int i = IntegerPart(rounded);
    const auto lut = AcosLut();
    const int64_t nearest = lut[static_cast<std::size_t>(i)];
    int j = i + Sign(indexError);
    // Past the end the neighbour is the last entry itself, so the difference is zero.
    if (j > kLastIndex) {
        j = kLastIndex;
    }
    const Fix64 value =
        FromRaw(nearest) + indexError * FromRaw(AbsDifference(nearest, lut[static_cast<std::size_t>(j)]));
    return flip ? Pi - value : value;
}

Fix64 Fix64::Asin(Fix64 x) {
    return PiOver2 - Acos(x);
}

Fix64 Fix64::Atan(Fix64 y) {
    return Atan2(y, One);
}

Fix64 Fix64::Atan2(Fix64 y, Fix64 x) {
    const int64_t yl = y._serializedValue, xl = x._serializedValue;
    // The vertical axis is settled before dividing, because division by zero returns -1 here and
    // not an infinity.
    if (xl == 0) {
        if (yl > 0) {
            return PiOver2;
        }
        return yl == 0 ? Zero : -PiOver2;
    }
    const Fix64 z = y / x;
    // About 0.28, the constant in the approximation z / (1 + 0.28 * z^2) used below for slopes
    // under One.
    const Fix64 sm = EN2 * Fix64(28);
    const Fix64 q = (sm * z) * z;
    if (One + q == MaxValue) {
        return yl < 0 ? -PiOver2 : PiOver2;
    }
    if (Abs(z) < One) {
        const Fix64 atan = z / (One + q);
        if (xl >= 0) {
            return atan;
        }
        // The quotient cannot tell opposite quadrants apart, so a negative x moves the angle by pi
        // toward the sign of y.
        return yl >= 0 ? atan + Pi : atan - Pi;
    }
    const Fix64 atan = PiOver2 - z / (z * z + sm);
    return yl >= 0 ? atan : atan - Pi;
}

} // namespace FPLibrary
