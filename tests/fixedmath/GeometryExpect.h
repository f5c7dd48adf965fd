/*
 * Turns fixed-point scalars, vectors and quaternions into text and compares them within a
 * tolerance. The comparisons return a gtest AssertionResult, so a failed EXPECT_TRUE prints both
 * values. The PrintTo overloads give similar text to gtest's own comparisons, but only in tests
 * that include this header.
 */
#pragma once

// Comparison helpers for the fixed-point geometry tests.

#include "fixedmath/FPQuaternion.h"
#include "fixedmath/FPVector.h"
#include "fixedmath/Fix64.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>

namespace GeometryExpect {

// Full-precision text for failure messages (ToString keeps one decimal only).
inline std::string Show(std::initializer_list<FPLibrary::Fix64> values) {
    std::ostringstream text;
    text.precision(9);
    text << "(";
    for (const FPLibrary::Fix64 value : values) {
        // After the opening bracket the stream position is 1, so the first value gets no comma.
        text << (text.tellp() > 1 ? ", " : "") << value.AsDouble();
    }
    text << ")";
    return text.str();
}
inline std::string Show(const FPLibrary::FPVector& v) {
    return Show({v.x, v.y, v.z});
}
inline std::string Show(const FPLibrary::FPQuaternion& q) {
    return Show({q.x, q.y, q.z, q.w});
}

inline FPLibrary::Fix64 Fx(double value) {
    return FPLibrary::Fix64::FromDouble(value);
}

inline FPLibrary::FPVector V(double x, double y, double z) {
    return {Fx(x), Fx(y), Fx(z)};
}

inline ::testing::AssertionResult Near(FPLibrary::Fix64 actual, double expected, double tolerance) {
    const double error = std::abs(actual.AsDouble() - expected);
    if (error <= tolerance) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << actual.AsDouble() << " is not within " << tolerance << " of " << expected;
}

inline ::testing::AssertionResult Near(const FPLibrary::FPVector& actual, const FPLibrary::FPVector& expected,
                                       double tolerance) {
    // Each axis has its own limit, so the distance between the vectors may reach tolerance times
    // sqrt(3). Subtracting in Fix64 first keeps low bits that the 53-bit mantissa of a double
    // would lose in large coordinates.
    const double dx = std::abs((actual.x - expected.x).AsDouble());
    const double dy = std::abs((actual.y - expected.y).AsDouble());
    const double dz = std::abs((actual.z - expected.z).AsDouble());
    if (dx <= tolerance && dy <= tolerance && dz <= tolerance) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << Show(actual) << " is not within " << tolerance << " of " << Show(expected);
}

// Equal as rotations: q and -q stand for the same one.
inline ::testing::AssertionResult SameRotation(const FPLibrary::FPQuaternion& actual,
                                               const FPLibrary::FPQuaternion& expected, double tolerance) {
    const double a[] = {actual.x.AsDouble(), actual.y.AsDouble(), actual.z.AsDouble(), actual.w.AsDouble()};
    const double e[] = {expected.x.AsDouble(), expected.y.AsDouble(), expected.z.AsDouble(), expected.w.AsDouble()};
    // One sign must fit all four components: (0, 0, 0, 1) against (0, 0, 0, -1) gives same = 2 and
    // flipped = 0, and passes.
    double same = 0, flipped = 0;
    for (int i = 0; i < 4; ++i) {
        same = std::max(same, std::abs(a[i] - e[i]));
        flipped = std::max(flipped, std::abs(a[i] + e[i]));
    }
    if (std::min(same, flipped) <= tolerance) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << Show(actual) << " is not the rotation " << Show(expected);
}

} // namespace GeometryExpect

// Readable values in gtest's failure messages.
namespace FPLibrary {
// gtest finds PrintTo through argument-dependent lookup, so the overloads must stay in the
// namespace of their types.
inline void PrintTo(const FPVector& v, std::ostream* os) {
    *os << GeometryExpect::Show(v);
}
inline void PrintTo(const FPQuaternion& q, std::ostream* os) {
    *os << GeometryExpect::Show(q);
}
// The raw is added because values one raw apart, 2^-32, can look the same in nine digits.
inline void PrintTo(Fix64 value, std::ostream* os) {
    *os << GeometryExpect::Show({value}) << " raw " << value.RawValue();
}
} // namespace FPLibrary
