/*
 * Stores a number as a 64-bit integer counting steps of 2^-32 and builds arithmetic, comparison,
 * rounding and hashing on that integer. The operators hand raws to the helpers in detail, which
 * multiply, divide and take remainders, and wrap the raw result again. Plain operators wrap on
 * overflow except division, which saturates; the Overflow variants clamp instead. The constants
 * are computed at compile time by the same division, so the helpers must be defined before them.
 * ClampSinValue does the angle reduction on which the table lookups for sine and cosine rest.
 */
#pragma once

// Fix64: signed 64-bit fixed-point number with 32 fractional bits (raw / 2^32), the number
// type of every simulated quantity. All arithmetic is integer arithmetic so that two machines
// compute bit-identical matches. Wrapping operations are done on uint64_t: signed overflow is
// undefined behaviour in C++, and the wrap is part of the number's contract.

#include <compare>
#include <cstdint>
#include <functional>
#include <span>
#include <stdexcept>
#include <string>
#include <type_traits>

namespace FPLibrary {

// Raised by Fix64::Sqrt for a negative argument, the one operation of Fix64 that fails.
class ArgumentOutOfRangeException : public std::out_of_range {
public:
    ArgumentOutOfRangeException(const std::string& paramName, const std::string& message)
        : std::out_of_range(message), paramName_(paramName) {}
    const std::string& ParamName() const { return paramName_; }

private:
    std::string paramName_;
};

struct Fix64 {
    // One step is 2^-32, so 1.5 is stored as 0x180000000 and the range runs from -2^31 to just
    // under 2^31.
    int64_t _serializedValue = 0;

    // Raw constants.
    static constexpr int64_t MAX_VALUE = INT64_MAX;
    static constexpr int64_t MIN_VALUE = INT64_MIN;
    static constexpr int NUM_BITS = 64;
    static constexpr int FRACTIONAL_PLACES = 32;
    static constexpr int64_t ONE = 0x100000000LL;
    static constexpr int64_t TEN = 0xA00000000LL;
    static constexpr int64_t HALF = 0x80000000LL;
    // One step more than twice PI, whereas PI is exactly twice PI_OVER_2. ClampSinValue can
    // therefore return PI_OVER_2 + 1 for a negative full turn.
    static constexpr int64_t PI_TIMES_2 = 0x6487ED511LL;
    static constexpr int64_t PI = 0x3243F6A88LL;
    static constexpr int64_t PI_OVER_2 = 0x1921FB544LL;
    // Works out to 205887, one entry for each 2^15 raw steps of a quarter turn, so the last valid
    // index is 205886.
    static constexpr int LUT_SIZE = static_cast<int>(PI_OVER_2 >> 15);

    constexpr Fix64() = default;
    // An int becomes value * 2^32. Raw values go through FromRaw, 64-bit integers through
    // FromLong, so neither can be confused with the other.
    constexpr Fix64(int value) : _serializedValue(static_cast<int64_t>(static_cast<uint64_t>(value) << 32)) {}
    // A float would otherwise reach Fix64(int) truncated to a whole number: a float becomes a
    // Fix64 only through FromFloat or FromDouble, where authored or host values are converted.
    Fix64(float) = delete;
    Fix64(double) = delete;

    static constexpr Fix64 FromRaw(int64_t raw) {
        Fix64 f;
        f._serializedValue = raw;
        return f;
    }
    // value * 2^32, wrapping: only -2^31 .. 2^31-1 survive.
    static constexpr Fix64 FromLong(int64_t value) {
        return FromRaw(static_cast<int64_t>(static_cast<uint64_t>(value) << 32));
    }
    // value * 2^32 in single precision, truncated toward zero.
    static Fix64 FromFloat(float value);
    // value * 2^32 in double precision, truncated toward zero.
    static Fix64 FromDouble(double value);

    constexpr int64_t RawValue() const { return _serializedValue; }

    // Static values (defined after the class).
    static const Fix64 MaxValue, MinValue, One, Ten, Half, Zero, PositiveInfinity, NegativeInfinity, NaN;
    static const Fix64 EN1, EN2, EN3, EN4, EN5, EN6, EN7, EN8, Epsilon;
    static const Fix64 Pi, PiOver2, PiTimes2, PiInv, PiOver2Inv, Deg2Rad, Rad2Deg, LutInterval;

    // Conversions out.
    constexpr int64_t AsLong() const { return _serializedValue >> 32; }
    // AsLong floors, so -1.5 gives -2 and not -1. Its result already fits in 32 bits, and the
    // casts lose nothing.
    constexpr int AsInt() const { return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(AsLong()))); }
    constexpr int ToInt() const { return AsInt(); }
    // A float keeps 24 significant bits, so converting out and back through FromFloat need not
    // return the same raw.
    float AsFloat() const { return static_cast<float>(_serializedValue) * (1.0f / 4294967296.0f); }
    float ToFloat() const { return AsFloat(); }
    double AsDouble() const { return static_cast<double>(_serializedValue) * (1.0 / 4294967296.0); }
    explicit constexpr operator int64_t() const { return AsLong(); }
    explicit operator float() const { return AsFloat(); }
    explicit operator double() const { return AsDouble(); }

    // Rounding and sign.
    static constexpr Fix64 Floor(Fix64 v) {
        // Clearing the fraction bits of a two's complement raw rounds toward negative infinity:
        // -1.25 becomes -2.
        return FromRaw(static_cast<int64_t>(static_cast<uint64_t>(v._serializedValue) & 0xFFFFFFFF00000000ULL));
    }
    static constexpr Fix64 Ceiling(Fix64 v);
    static constexpr Fix64 Round(Fix64 v);
    // Returns a plain int because Tan and Acos add it to a table index to pick the neighbouring
    // entry.
    static constexpr int Sign(Fix64 v) { return v._serializedValue < 0 ? -1 : (v._serializedValue > 0 ? 1 : 0); }
    static constexpr Fix64 Abs(Fix64 v);
    static constexpr Fix64 FastAbs(Fix64 v);

    // Variants kept beside the operators.
    static constexpr Fix64 FastAdd(Fix64 x, Fix64 y);
    static constexpr Fix64 FastSub(Fix64 x, Fix64 y);
    static constexpr Fix64 FastMul(Fix64 x, Fix64 y);
    static constexpr Fix64 FastMod(Fix64 x, Fix64 y);
    static constexpr Fix64 OverflowAdd(Fix64 x, Fix64 y);
    static constexpr Fix64 OverflowSub(Fix64 x, Fix64 y);
    static constexpr Fix64 OverflowMul(Fix64 x, Fix64 y);
    static constexpr int64_t AddOverflowHelper(int64_t x, int64_t y, bool& overflow);
    static constexpr int CountLeadingZeroes(uint64_t x);

    // Trigonometry (radians) and square root. Defined in Fix64.cpp, over the lookup tables.
    static Fix64 Sqrt(Fix64 x);
    // The reference bit-by-bit square root of a non-negative raw; Sqrt gives the same result.
    static int64_t SqrtBitwise(int64_t raw);
    static Fix64 Sin(Fix64 x);
    static Fix64 FastSin(Fix64 x);
    static Fix64 Cos(Fix64 x);
    static Fix64 FastCos(Fix64 x);
    static Fix64 Tan(Fix64 x);
    static Fix64 Acos(Fix64 x);
    static Fix64 Asin(Fix64 x);
    static Fix64 Atan(Fix64 y);
    static Fix64 Atan2(Fix64 y, Fix64 x);
    static constexpr int64_t ClampSinValue(int64_t angle, bool& flipHorizontal, bool& flipVertical);

    // The three read-only tables, LUT_SIZE raws each.
    static std::span<const int64_t> SinLut();
    static std::span<const int64_t> TanLut();
    static std::span<const int64_t> AcosLut();

    static constexpr bool IsInfinity(Fix64 v);
    static constexpr bool IsNaN(Fix64 v);

    constexpr bool Equals(Fix64 other) const { return _serializedValue == other._serializedValue; }
    constexpr int CompareTo(Fix64 other) const {
        return _serializedValue < other._serializedValue ? -1 : (_serializedValue > other._serializedValue ? 1 : 0);
    }
    constexpr int GetHashCode() const {
        // Folds the high half onto the low half so that whole and fractional parts both count: 1.5
        // gives 0x80000001.
        const uint64_t r = static_cast<uint64_t>(_serializedValue);
        return static_cast<int32_t>(static_cast<uint32_t>(r) ^ static_cast<uint32_t>(r >> 32));
    }
    // The value as a float, in the general format with at most 7 significant digits (debug text).
    std::string ToString() const;

    friend constexpr bool operator==(Fix64 a, Fix64 b) { return a._serializedValue == b._serializedValue; }
    // All values share one scale, so raw order is numeric order. The NaN raw is no exception: it
    // equals itself and sorts below every other value.
    friend constexpr auto operator<=>(Fix64 a, Fix64 b) { return a._serializedValue <=> b._serializedValue; }
};

// Skips four bits at a time, then single bits. The argument must not be zero, since neither loop
// would then find a set bit; Div tests its remainder before calling.
constexpr int Fix64::CountLeadingZeroes(uint64_t x) {
    int result = 0;
    while ((x & 0xF000000000000000ULL) == 0) {
        result += 4;
        x <<= 4;
    }
    while ((x & 0x8000000000000000ULL) == 0) {
        result += 1;
        x <<= 1;
    }
    return result;
}

namespace detail {
// Moves a raw to unsigned, where sums, differences and products wrap modulo 2^64; S brings the
// bits back unchanged.
constexpr uint64_t U(int64_t v) {
    return static_cast<uint64_t>(v);
}
constexpr int64_t S(uint64_t v) {
    return static_cast<int64_t>(v);
}
// Compares sign bits only, so zero counts as positive.
constexpr bool SameSign(int64_t x, int64_t y) {
    return ((U(x) ^ U(y)) >> 63) == 0;
}

// The fast product from four partial products: floor(x*y / 2^32) mod 2^64.
constexpr int64_t MulByParts(int64_t x, int64_t y) {
    // The low halves are unsigned and the high halves are floored, so x = xhi * 2^32 + xlo holds
    // for negative values too: -0.5 splits into -1 and 0x80000000.
    const uint64_t xlo = U(x) & 0xFFFFFFFFULL, ylo = U(y) & 0xFFFFFFFFULL;
    const int64_t xhi = x >> 32, yhi = y >> 32;
    // Only the product of the low halves has bits below 2^32, so shifting that one term yields the
    // floor of the whole. The shift of the high product drops what does not fit, which is the
    // wrap.
    return S(((xlo * ylo) >> 32) + xlo * U(yhi) + U(xhi) * ylo + ((U(xhi) * U(yhi)) << 32));
}

// Both paths return the same raw, so constants folded at compile time agree with run-time results.
// The product is floored, not truncated: raw -1 times Half gives raw -1, not 0.
constexpr int64_t Mul(int64_t x, int64_t y) {
#if defined(__SIZEOF_INT128__)
    // The 128-bit product has the same floor, in one multiplication.
    if (!std::is_constant_evaluated()) {
        __extension__ using Int128 = __int128;
        __extension__ using UInt128 = unsigned __int128;
        const Int128 p = static_cast<Int128>(x) * static_cast<Int128>(y);
        return S(static_cast<uint64_t>(static_cast<UInt128>(p) >> 32));
    }
#endif
    return MulByParts(x, y);
}

// Long division of |x| by |y| to 33 fractional bits, rounded to 32 (ties away from zero).
constexpr int64_t Div(int64_t x, int64_t y) {
    // Division by zero does not fail; it returns the raw of -1 whatever the dividend.
    if (y == 0) {
        return S(0xFFFFFFFF00000000ULL);
    }
    // Works on magnitudes and puts the sign back at the end. Negating in unsigned arithmetic also
    // handles MIN_VALUE, whose magnitude 2^63 has no int64_t.
    uint64_t remainder = x >= 0 ? U(x) : 0 - U(x);
    uint64_t divider = y >= 0 ? U(y) : 0 - U(y);
    uint64_t quotient = 0;
    // Counts the quotient bits still to produce: 32 fractional bits and one extra for rounding.
    int bitPos = Fix64::NUM_BITS / 2 + 1;
    // Every zero hex digit removed from the divider stands for four quotient bits that need no
    // division. Dividing by One removes eight digits and leaves divider 1 and bitPos 1.
    while ((divider & 0xF) == 0 && bitPos >= 4) {
        divider >>= 4;
        bitPos -= 4;
    }
    while (remainder != 0 && bitPos >= 0) {
        // Shifts the remainder up as far as it goes, so that each 64-bit division yields as many
        // quotient bits as possible.
        int shift = Fix64::CountLeadingZeroes(remainder);
        if (shift > bitPos) {
            shift = bitPos;
        }
        remainder <<= shift;
        bitPos -= shift;
        const uint64_t div = remainder / divider;
        remainder = remainder % divider;
        // If any of the top bitPos bits of div are set, the shift below would push them out. The
        // quotient is too large, and the result saturates to the raw of MaxValue or MinValue.
        if ((div & ~(0xFFFFFFFFFFFFFFFFULL >> bitPos)) != 0) {
            return SameSign(x, y) ? Fix64::MAX_VALUE - 1 : Fix64::MIN_VALUE + 2;
        }
        quotient += div << bitPos;
        remainder <<= 1;
        --bitPos;
    }
    if (x == 0) {
        return 0;
    }
    // Drops the extra bit, rounding halves up in magnitude. For 1 / 10 the quotient is 858993459,
    // and (858993459 + 1) >> 1 gives 429496730.
    quotient = (quotient + 1) >> 1;
    return SameSign(x, y) ? S(quotient) : S(0 - quotient);
}

constexpr int64_t Mod(int64_t x, int64_t y) {
    if (y == 0) {
        return x;
    }
    // The quotient 2^63 does not fit in an int64_t, which makes the built-in % undefined here
    // although the remainder is plainly 0.
    if (x == Fix64::MIN_VALUE && y == -1) {
        return 0;
    }
    return x % y;
}
} // namespace detail

// Static values. The EN* values, Deg2Rad, Rad2Deg and LutInterval are results of the division
// operator; the tests pin their raws.
inline constexpr Fix64 Fix64::MaxValue = Fix64::FromRaw(MAX_VALUE - 1);
// The raws outside MinValue and MaxValue are taken by the special values: MIN_VALUE is NaN,
// MIN_VALUE + 1 and MAX_VALUE are the infinities. Addition, subtraction and multiplication treat
// them as ordinary numbers.
inline constexpr Fix64 Fix64::MinValue = Fix64::FromRaw(MIN_VALUE + 2);
inline constexpr Fix64 Fix64::One = Fix64::FromRaw(ONE);
inline constexpr Fix64 Fix64::Ten = Fix64::FromRaw(TEN);
inline constexpr Fix64 Fix64::Half = Fix64::FromRaw(HALF);
inline constexpr Fix64 Fix64::Zero = Fix64::FromRaw(0);
inline constexpr Fix64 Fix64::PositiveInfinity = Fix64::FromRaw(MAX_VALUE);
inline constexpr Fix64 Fix64::NegativeInfinity = Fix64::FromRaw(MIN_VALUE + 1);
inline constexpr Fix64 Fix64::NaN = Fix64::FromRaw(MIN_VALUE);
// Rounded to the nearest step, so this is 0x1999999A, slightly more than a tenth.
inline constexpr Fix64 Fix64::EN1 = Fix64::FromRaw(detail::Div(ONE, 10 * ONE));
inline constexpr Fix64 Fix64::EN2 = Fix64::FromRaw(detail::Div(ONE, 100 * ONE));
inline constexpr Fix64 Fix64::EN3 = Fix64::FromRaw(detail::Div(ONE, 1000 * ONE));
inline constexpr Fix64 Fix64::EN4 = Fix64::FromRaw(detail::Div(ONE, 10000 * ONE));
inline constexpr Fix64 Fix64::EN5 = Fix64::FromRaw(detail::Div(ONE, 100000 * ONE));
inline constexpr Fix64 Fix64::EN6 = Fix64::FromRaw(detail::Div(ONE, 1000000 * ONE));
inline constexpr Fix64 Fix64::EN7 = Fix64::FromRaw(detail::Div(ONE, 10000000 * ONE));
inline constexpr Fix64 Fix64::EN8 = Fix64::FromRaw(detail::Div(ONE, 100000000 * ONE));
inline constexpr Fix64 Fix64::Epsilon = Fix64::EN3;
inline constexpr Fix64 Fix64::Pi = Fix64::FromRaw(PI);
inline constexpr Fix64 Fix64::PiOver2 = Fix64::FromRaw(PI_OVER_2);
inline constexpr Fix64 Fix64::PiTimes2 = Fix64::FromRaw(PI_TIMES_2);
inline constexpr Fix64 Fix64::PiInv = Fix64::FromRaw(0x517CC1B7LL);
inline constexpr Fix64 Fix64::PiOver2Inv = Fix64::FromRaw(0xA2F9836ELL);
inline constexpr Fix64 Fix64::Deg2Rad = Fix64::FromRaw(detail::Div(PI, 180 * ONE));
inline constexpr Fix64 Fix64::Rad2Deg = Fix64::FromRaw(detail::Div(180 * ONE, PI));
// Table steps per radian, about 131071.1. Scaling by LUT_SIZE - 1 puts angle 0 on the first entry
// and pi/2 on the last.
inline constexpr Fix64 Fix64::LutInterval =
    Fix64::FromRaw(detail::Div(static_cast<int64_t>(LUT_SIZE - 1) * ONE, PI_OVER_2));

// Operators. + - * wrap; / saturates; % keeps the sign of the dividend.
constexpr Fix64 operator+(Fix64 x, Fix64 y) {
    return Fix64::FromRaw(detail::S(detail::U(x._serializedValue) + detail::U(y._serializedValue)));
}
constexpr Fix64 operator-(Fix64 x, Fix64 y) {
    return Fix64::FromRaw(detail::S(detail::U(x._serializedValue) - detail::U(y._serializedValue)));
}
constexpr Fix64 operator*(Fix64 x, Fix64 y) {
    return Fix64::FromRaw(detail::Mul(x._serializedValue, y._serializedValue));
}
constexpr Fix64 operator/(Fix64 x, Fix64 y) {
    return Fix64::FromRaw(detail::Div(x._serializedValue, y._serializedValue));
}
constexpr Fix64 operator%(Fix64 x, Fix64 y) {
    return Fix64::FromRaw(detail::Mod(x._serializedValue, y._serializedValue));
}
// Negation swaps MaxValue with MinValue and the two infinities with each other. Only MIN_VALUE has
// no counterpart, and it becomes MaxValue.
constexpr Fix64 operator-(Fix64 x) {
    return x._serializedValue == Fix64::MIN_VALUE ? Fix64::MaxValue
                                                  : Fix64::FromRaw(detail::S(0 - detail::U(x._serializedValue)));
}
// The compound forms go through the binary operators, so x += y and x = x + y give identical bits.
constexpr Fix64& operator+=(Fix64& x, Fix64 y) {
    return x = x + y;
}
constexpr Fix64& operator-=(Fix64& x, Fix64 y) {
    return x = x - y;
}
constexpr Fix64& operator*=(Fix64& x, Fix64 y) {
    return x = x * y;
}
constexpr Fix64& operator/=(Fix64& x, Fix64 y) {
    return x = x / y;
}
constexpr Fix64& operator%=(Fix64& x, Fix64 y) {
    return x = x % y;
}

constexpr Fix64 Fix64::Ceiling(Fix64 v) {
    // A whole number must come back unchanged, so One is added only when fraction bits are set.
    // Above 2^31 - 1 that addition wraps to the bottom of the range.
    const bool hasFraction = (detail::U(v._serializedValue) & 0xFFFFFFFFULL) != 0;
    return hasFraction ? Floor(v) + One : v;
}

constexpr Fix64 Fix64::Round(Fix64 v) {
    const uint64_t fraction = detail::U(v._serializedValue) & 0xFFFFFFFFULL;
    const Fix64 integral = Floor(v);
    if (fraction < 0x80000000ULL) {
        return integral;
    }
    if (fraction > 0x80000000ULL) {
        return integral + One;
    }
    // An exact half goes to the even neighbour, read from the lowest integer bit: 2.5 gives 2, 3.5
    // gives 4 and -2.5 gives -2.
    return (integral._serializedValue & ONE) == 0 ? integral : integral + One;
}

constexpr Fix64 Fix64::Abs(Fix64 v) {
    if (v._serializedValue == MIN_VALUE) {
        return MaxValue;
    }
    return FastAbs(v);
}

// The mask is 0 for a non-negative raw and all ones for a negative one, where adding it and
// inverting negates without a branch. MIN_VALUE comes back unchanged, which is why Abs handles it
// first.
constexpr Fix64 Fix64::FastAbs(Fix64 v) {
    const uint64_t mask = detail::U(v._serializedValue >> 63);
    return FromRaw(detail::S((detail::U(v._serializedValue) + mask) ^ mask));
}

// FastAdd, FastSub, FastMul and FastMod forward to the operators and share their results bit for
// bit.
constexpr Fix64 Fix64::FastAdd(Fix64 x, Fix64 y) {
    return x + y;
}
constexpr Fix64 Fix64::FastSub(Fix64 x, Fix64 y) {
    return x - y;
}
constexpr Fix64 Fix64::FastMul(Fix64 x, Fix64 y) {
    return x * y;
}
constexpr Fix64 Fix64::FastMod(Fix64 x, Fix64 y) {
    return x % y;
}

constexpr Fix64 Fix64::OverflowAdd(Fix64 x, Fix64 y) {
    const int64_t xl = x._serializedValue, yl = y._serializedValue;
    const int64_t sum = detail::S(detail::U(xl) + detail::U(yl));
    // A sum can overflow only if both operands have the same sign, and then its own sign differs.
    // The result is clamped to the raw extremes, not to MaxValue and MinValue.
    if (detail::SameSign(xl, yl) && !detail::SameSign(xl, sum)) {
        return FromRaw(xl > 0 ? MAX_VALUE : MIN_VALUE);
    }
    return FromRaw(sum);
}

constexpr Fix64 Fix64::OverflowSub(Fix64 x, Fix64 y) {
    const int64_t xl = x._serializedValue, yl = y._serializedValue;
    const int64_t diff = detail::S(detail::U(xl) - detail::U(yl));
    // A difference can overflow only if the signs differ. Zero belongs with the positive side
    // here, because 0 minus MIN_VALUE overflows upward.
    if (!detail::SameSign(xl, yl) && !detail::SameSign(xl, diff)) {
        return FromRaw(xl >= 0 ? MAX_VALUE : MIN_VALUE);
    }
    return FromRaw(diff);
}

constexpr int64_t Fix64::AddOverflowHelper(int64_t x, int64_t y, bool& overflow) {
    const int64_t sum = detail::S(detail::U(x) + detail::U(y));
    // The flag is set but never cleared, so one variable can collect over a chain of additions;
    // the caller must start it at false.
    overflow |= ((detail::U(x) ^ detail::U(y) ^ detail::U(sum)) >> 63) != 0;
    return sum;
}

constexpr Fix64 Fix64::OverflowMul(Fix64 x, Fix64 y) {
    using detail::S;
    using detail::U;
    const int64_t xl = x._serializedValue, yl = y._serializedValue;
    const uint64_t xlo = U(xl) & 0xFFFFFFFFULL, ylo = U(yl) & 0xFFFFFFFFULL;
    const int64_t xhi = xl >> 32, yhi = yl >> 32;
    const int64_t loResult = S((xlo * ylo) >> 32);
    const int64_t midResult1 = S(xlo * U(yhi));
    const int64_t midResult2 = S(U(xhi) * ylo);
    const int64_t hihi = S(U(xhi) * U(yhi));
    const int64_t hiResult = S(U(hihi) << 32);
    bool overflow = false;
    int64_t sum = AddOverflowHelper(loResult, midResult1, overflow);
    sum = AddOverflowHelper(sum, midResult2, overflow);
    sum = AddOverflowHelper(sum, hiResult, overflow);
    const bool opSignsEqual = detail::SameSign(xl, yl);
    if (opSignsEqual) {
        if (sum < 0 || (overflow && xl > 0)) {
            return MaxValue;
        }
    } else if (sum > 0) {
        return MinValue;
    }
    const int64_t topCarry = hihi >> 32;
    // The shift into hiResult discards the upper half of hihi, which is harmless only if that half
    // is pure sign extension, 0 or -1. For 65536 * 65536 hihi is 2^32 and sum is 0, so only this
    // test catches the overflow.
    if (topCarry != 0 && topCarry != -1) {
        return opSignsEqual ? MaxValue : MinValue;
    }
    if (!opSignsEqual) {
        const int64_t posOp = xl > yl ? xl : yl;
        const int64_t negOp = xl < yl ? xl : yl;
        // A factor below -1 times one above 1 must lie below the negative factor, as -3 * 2 = -6
        // does. A larger sum has wrapped.
        if (sum > negOp && negOp < -ONE && posOp > ONE) {
            return MinValue;
        }
    }
    return FromRaw(sum);
}

// Reduces an angle to a quarter turn and reports how to undo it. For 4 the second half turn sets
// flipVertical and leaves about 0.858. For 2 flipHorizontal is set and about 0.429 remains, which
// the caller must count back from the end of the table.
constexpr int64_t Fix64::ClampSinValue(int64_t angle, bool& flipHorizontal, bool& flipVertical) {
    int64_t c2 = detail::Mod(angle, PI_TIMES_2);
    // Mod keeps the sign of the angle, so a negative one needs a full turn added. An exact
    // negative multiple then yields PI_TIMES_2 itself.
    if (angle < 0) {
        c2 += PI_TIMES_2;
    }
    flipVertical = c2 >= PI;
    const int64_t c1 = flipVertical ? c2 - PI : c2;
    flipHorizontal = c1 >= PI_OVER_2;
    return flipHorizontal ? c1 - PI_OVER_2 : c1;
}

constexpr bool Fix64::IsInfinity(Fix64 v) {
    return v._serializedValue == PositiveInfinity._serializedValue ||
           v._serializedValue == NegativeInfinity._serializedValue;
}
constexpr bool Fix64::IsNaN(Fix64 v) {
    return v._serializedValue == NaN._serializedValue;
}

} // namespace FPLibrary

template <> struct std::hash<FPLibrary::Fix64> {
    size_t operator()(FPLibrary::Fix64 v) const noexcept {
        // Going through uint32_t keeps a negative hash code from being sign-extended when size_t
        // is wider.
        return static_cast<size_t>(static_cast<uint32_t>(v.GetHashCode()));
    }
};
