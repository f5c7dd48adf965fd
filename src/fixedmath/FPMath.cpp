#include "fixedmath/FPMath.h"

#include <algorithm>
#include <bit>
#include <cstdint>

namespace FPLibrary {

namespace {

// |v| as an unsigned raw; MinValue included.
std::uint64_t RawMagnitude(Fix64 v) {
    const std::int64_t raw = v.RawValue();
    return raw < 0 ? 0 - static_cast<std::uint64_t>(raw) : static_cast<std::uint64_t>(raw);
}

// a * a of a non-negative raw below 2^47, as the Fix64 product floors it: below 2^62.
std::uint64_t Square(std::uint64_t raw) {
    const Fix64 v = Fix64::FromRaw(static_cast<std::int64_t>(raw));
    return static_cast<std::uint64_t>((v * v).RawValue());
}

} // namespace

Fix64 FPMath::Length(Fix64 x, Fix64 y, Fix64 z) {
    // Below 2^47 raw (32768 units) a component's square fits in 62 bits and three of them in an
    // unsigned 64-bit sum.
    constexpr int kExactBits = 47;
    const std::uint64_t a = RawMagnitude(x), b = RawMagnitude(y), c = RawMagnitude(z);
    const std::uint64_t largest = std::max({a, b, c});
    if (largest < (std::uint64_t{1} << kExactBits)) {
        const std::uint64_t sum = Square(a) + Square(b) + Square(c);
        if (sum <= static_cast<std::uint64_t>(Fix64::MAX_VALUE)) {
            // The same bits as Sqrt(x*x + y*y + z*z).
            return Sqrt(Fix64::FromRaw(static_cast<std::int64_t>(sum)));
        }
    }
    // Scaled so that the largest component is below 2^46 raw: the sum of squares stays below
    // 2^62. The low bits dropped cost at most 2^-45 of the length.
    const int shift = std::max(1, static_cast<int>(std::bit_width(largest)) - (kExactBits - 1));
    const std::uint64_t sum = Square(a >> shift) + Square(b >> shift) + Square(c >> shift);
    const std::uint64_t root =
        static_cast<std::uint64_t>(Sqrt(Fix64::FromRaw(static_cast<std::int64_t>(sum))).RawValue());
    if (root > (static_cast<std::uint64_t>(Fix64::MAX_VALUE) >> shift)) {
        return Fix64::MaxValue;
    }
    return Fix64::FromRaw(static_cast<std::int64_t>(root << shift));
}

} // namespace FPLibrary
