/*
 * Checks the fixed-point 3D and 2D vectors: lengths, normalizing, products, transforms, blending,
 * comparison, printing and host conversion. Lengths get the most care, because a squared length
 * soon leaves the range of a Fix64: ordinary ones must keep their exact bits, and large ones must
 * stay accurate or saturate. The two types share most rules but not all, for instance whether Lerp
 * clamps its amount.
 */
#include "fixedmath/FPVector.h"
#include "fixedmath/FPMatrix.h"
#include "fixedmath/FPVector2.h"

#include "GeometryExpect.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <string>

using namespace FPLibrary;
using GeometryExpect::Fx;
using GeometryExpect::Near;
using GeometryExpect::Show;
using GeometryExpect::V;

namespace {

// One raw step of a Fix64, 2^-32, the smallest difference it can represent.
constexpr double kOneRaw = 1.0 / 4294967296.0;

} // namespace

TEST(FPVector, NormalizeGivesUnitLengthAndKeepsZeroAtZero) {
    struct Case {
        FPVector input, expected;
    };
    const Case cases[] = {
        {FPVector::zero, FPVector::zero},
        {FPVector(3, 4, 0), V(0.6, 0.8, 0)},
        {FPVector(0, 0, -2), FPVector::back},
        {V(0.001, 0, 0), FPVector::right},
    };
    for (const Case& c : cases) {
        // 1/|v| and the products each round once: one raw step of slack. A tiny vector's squared
        // length keeps few significant bits, so its direction is only good to about 1e-4.
        const double tolerance = c.input.x == Fx(0.001) ? 2e-4 : kOneRaw;
        EXPECT_TRUE(Near(FPVector::Normalize(c.input), c.expected, tolerance)) << c.input.ToString();
        FPVector inPlace = c.input;
        inPlace.Normalize();
        EXPECT_EQ(inPlace, FPVector::Normalize(c.input));
    }
}

// The result has the given length even when the input is shorter: 0.1 grows to 5, just as 50
// shrinks to 5. Callers cannot use it to leave short vectors alone.
TEST(FPVector, ClampMagnitudeRescalesShortAndLongVectorsAlike) {
    EXPECT_TRUE(Near(FPVector::ClampMagnitude(V(0.1, 0, 0), 5), FPVector(5, 0, 0), 1e-6));
    EXPECT_TRUE(Near(FPVector::ClampMagnitude(FPVector(30, 40, 0), 5), FPVector(3, 4, 0), 1e-6));
}

TEST(FPVector, DistanceOfAThreeFourFiveTriangleIsExactlyFive) {
    EXPECT_EQ(FPVector::Distance(FPVector::zero, FPVector(3, 4, 0)), Fix64(5));
    EXPECT_EQ(FPVector::Distance(FPVector(3, 4, 0), FPVector::zero), Fix64(5));
    EXPECT_EQ(FPVector(0, -3, 4).magnitude(), Fix64(5));
}

TEST(FPVector, OrdinaryLengthsKeepTheBitsOfTheSquareRootOfTheSquaredLength) {
    // Every distance on a stage, and further while the squared length fits a Fix64: results the
    // simulation's golden digests were computed with.
    const FPVector cases[] = {
        FPVector(3, 4, 0),   V(0.001, 0, 0),        V(-1.25, 7.5, 0.3),
        V(23.9, -0.01, 4),   FPVector(46340, 0, 0), FPVector(-26000, 26000, 26000),
        V(1e-4, 1e-4, 1e-4), FPVector::zero,
    };
    for (const FPVector& v : cases) {
        EXPECT_EQ(v.magnitude(), Fix64::Sqrt(v.sqrMagnitude())) << Show(v);
        EXPECT_EQ(FPVector2(v.x, v.y).magnitude(), Fix64::Sqrt(FPVector2(v.x, v.y).LengthSquared())) << Show(v);
    }
}

TEST(FPVector, LengthsWhoseSquaresWrapStayRightAndNeverThrow) {
    struct Case {
        FPVector a, b;
        double expected;
    };
    const Fix64 huge = Fix64::FromRaw(std::int64_t{1} << 62); // 2^30 units
    // All the squared lengths here exceed 2^31: 47005 squared is already 2209470025. The lengths
    // themselves still fit; the largest, 2^30 * sqrt(2), is about 1.52e9.
    const Case cases[] = {
        {FPVector(-47000, 0, 0), FPVector(5, 0, 0), 47005},
        {FPVector(50000, 0, 0), FPVector::zero, 50000},
        {FPVector(30000, 30000, 30000), FPVector::zero, 30000 * std::sqrt(3.0)},
        {FPVector(-30000, 20000, 0), FPVector(30000, -20000, 0), std::sqrt(3600.0 + 1600.0) * 1000},
        {FPVector(huge, 0, 0), FPVector::zero, std::ldexp(1.0, 30)},
        {FPVector(huge, huge, 0), FPVector::zero, std::ldexp(1.0, 30) * std::sqrt(2.0)},
    };
    for (const Case& c : cases) {
        const Fix64 distance = FPVector::Distance(c.a, c.b);
        // The tolerance is relative, one part in 1e9, because the expected values run from 47005
        // to over a billion.
        EXPECT_TRUE(Near(distance, c.expected, c.expected * 1e-9)) << Show(c.a) << " to " << Show(c.b);
        EXPECT_EQ(FPVector::Distance(c.b, c.a), distance);
        // The 2D type can only be compared where neither point has a z part.
        if (c.a.z == Fix64::Zero && c.b.z == Fix64::Zero) {
            const FPVector2 a(c.a.x, c.a.y), b(c.b.x, c.b.y);
            EXPECT_EQ(FPVector2::Distance(a, b), distance) << "the same length in the plane";
        }
        // 1/|v| keeps few significant bits this far out: the direction survives, roughly.
        EXPECT_TRUE(Near((c.a - c.b).normalized().magnitude(), 1, 0.1)) << Show(c.a);
    }
    EXPECT_TRUE(Near(FPVector::Angle(FPVector(50000, 0, 0), FPVector::up), 90, 0.01));
    // The true length is more than a Fix64 can hold, so it saturates instead of wrapping to a
    // small or negative number.
    EXPECT_EQ(FPVector::MinValue.magnitude(), Fix64::MaxValue) << "beyond the range: the largest value";
    EXPECT_EQ(FPVector2(Fix64::MinValue, Fix64::MaxValue).magnitude(), Fix64::MaxValue);
}

TEST(FPVector, CrossAndDotFollowTheAxes) {
    // Between two vectors, % is the cross product and * the dot product. Swapping the cross
    // product's factors flips its sign, as the next line shows; the dot below is 4 - 10 + 18 = 12.
    EXPECT_EQ(FPVector::right % FPVector::up, FPVector::forward);
    EXPECT_EQ(FPVector::Cross(FPVector::up, FPVector::right), FPVector::back);
    EXPECT_EQ(FPVector(1, 2, 3) * FPVector(4, -5, 6), Fix64(12));
}

TEST(FPVector, TransformIsRowVectorTimesMatrixAndTransposedTransformUndoesARotation) {
    EXPECT_TRUE(
        Near(FPVector::Transform(FPVector::right, FPMatrix::CreateRotationZ(Fix64::PiOver2)), FPVector::up, 1e-5));
    const FPMatrix m(1, 2, 3, 4, 5, 6, 7, 8, 9);
    // A unit x vector picks out the first row, and with TransposedTransform the first column. For
    // a rotation the transpose is the inverse, so the second call undoes the first below.
    EXPECT_EQ(FPVector::Transform(FPVector(1, 0, 0), m), FPVector(1, 2, 3));
    EXPECT_EQ(FPVector::TransposedTransform(FPVector(1, 0, 0), m), FPVector(1, 4, 7));

    const FPMatrix rotation = FPMatrix::CreateFromYawPitchRoll(Fx(0.3), Fx(-1.1), Fx(2.0));
    const FPVector v(3, -1, 2);
    EXPECT_TRUE(Near(FPVector::TransposedTransform(FPVector::Transform(v, rotation), rotation), v, 1e-4));
}

TEST(FPVector, AngleIsInDegrees) {
    EXPECT_TRUE(Near(FPVector::Angle(FPVector::right, FPVector(0, 7, 0)), 90, 0.01));
    EXPECT_TRUE(Near(FPVector::Angle(FPVector::right, FPVector(-2, 0, 0)), 180, 0.01));
    // Near an angle of zero the arccosine is very steep: a cosine too small by 1e-6 already reads
    // as about 0.08 degrees. Equal vectors therefore get a wider tolerance than the other cases.
    EXPECT_TRUE(Near(FPVector::Angle(FPVector(1, 1, 0), FPVector(1, 1, 0)), 0, 0.1));
}

// The limit applies to the squared length: 0.03 squared is 0.0009 and passes, 0.04 squared is
// 0.0016 and does not. IsZero is stricter and refuses both.
TEST(FPVector, NearlyZeroIsASquaredLengthBelowOneThousandth) {
    EXPECT_TRUE(V(0.03, 0, 0).IsNearlyZero());
    EXPECT_FALSE(V(0.04, 0, 0).IsNearlyZero());
    EXPECT_FALSE(V(0.03, 0, 0).IsZero());
    EXPECT_TRUE(FPVector::zero.IsZero());
}

// An amount of 2 goes past the end to twice the distance, unlike FPVector2::Lerp, which stops at
// the end point.
TEST(FPVector, LerpIsNotClamped) {
    EXPECT_EQ(FPVector::Lerp(FPVector::zero, FPVector(2, 4, 6), Fix64(2)), FPVector(4, 8, 12));
    EXPECT_EQ(FPVector::Lerp(FPVector::zero, FPVector(2, 4, 6), Fix64::Half), FPVector(1, 2, 3));
}

TEST(FPVector, EqualityAndHashWorkOnTheRaws) {
    const FPVector a(1, 2, 3);
    FPVector b = a;
    EXPECT_TRUE(a.Equals(b));
    EXPECT_EQ(a.GetHashCode(), b.GetHashCode());
    // A single raw step makes vectors unequal: equality has no tolerance.
    b.z = Fix64::FromRaw(b.z.RawValue() + 1);
    EXPECT_NE(a, b);
    EXPECT_EQ(FPVector(Fix64(7)).GetHashCode(), Fix64(7).GetHashCode());
}

TEST(FPVector, ToStringShowsOneDecimalPerComponent) {
    struct Case {
        std::string actual, expected;
    };
    // Halves round away from zero, so 0.25 prints as 0.3 and -0.25 as -0.3.
    const Case cases[] = {
        {V(1, 2.5, -3).ToString(), "(1.0, 2.5, -3.0)"},
        {V(0.25, -0.25, 0.75).ToString(), "(0.3, -0.3, 0.8)"},
        {V(123.04, 0, 0.05).ToString(), "(123.0, 0.0, 0.1)"},
        {FPVector2(Fix64(1), Fx(-0.5)).ToString(), "(1.0, -0.5)"},
        {FPQuaternion::identity.ToString(), "(0.0, 0.0, 0.0, 1.0)"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.actual, c.expected);
    }
}

TEST(FPVector, HostConversionsUseTheFloatRules) {
    const FPVector fromHost = FPVector::ToFPVector(Korvo3D::Vector3{0.1f, -2.5f, 3.0f});
    // The float nearest to 0.1 is slightly larger than it; times 2^32 it is exactly 429496736,
    // while decimal 0.1 would give 429496730. Since nothing is lost on the way in, converting back
    // returns the same float.
    EXPECT_EQ(fromHost.x.RawValue(), 429496736); // the float 0.1, not the decimal
    EXPECT_EQ(fromHost.y, Fx(-2.5));
    EXPECT_EQ(fromHost.ToVector(), (Korvo3D::Vector3{0.1f, -2.5f, 3.0f}));
    EXPECT_EQ(fromHost.ToVector2(), (Korvo3D::Vector2{0.1f, -2.5f}));
    EXPECT_EQ(fromHost.ToFPVector2(), FPVector2(fromHost.x, fromHost.y));
    EXPECT_EQ(FPVector2(1, 2).ToFPVector(), FPVector(1, 2, 0));
    EXPECT_EQ(FPVector2::ToFPVector2(Korvo3D::Vector2{0.5f, 4.0f}), FPVector2(Fx(0.5), Fix64(4)));
}

// The formula is v - 2 (v . n) n: for (1, -1) and up the dot is -1, giving (1, -1) + (0, 2) = (1,
// 1). The sign of n cancels out, so left works as well as right.
TEST(FPVector2, ReflectMirrorsAboutTheNormal) {
    EXPECT_EQ(FPVector2::Reflect(FPVector2(1, -1), FPVector2::up), FPVector2(1, 1));
    EXPECT_EQ(FPVector2::Reflect(FPVector2(3, 2), FPVector2::left), FPVector2(-3, 2));
}

TEST(FPVector2, LerpClampsItsAmountAndLerpUnclampedDoesNot) {
    const FPVector2 a(0, 0), b(2, -4);
    EXPECT_EQ(FPVector2::Lerp(a, b, Fix64(3)), b);
    EXPECT_EQ(FPVector2::Lerp(a, b, Fix64(-1)), a);
    EXPECT_EQ(FPVector2::LerpUnclamped(a, b, Fix64(3)), FPVector2(6, -12));
    // The smoothing curve 3t^2 - 2t^3 is 0.5 at t = 0.5, so the midpoint matches a plain blend.
    // The amount is clamped first, as the next line shows with 5.
    EXPECT_EQ(FPVector2::SmoothStep(a, b, Fix64::Half), FPVector2(1, -2));
    EXPECT_EQ(FPVector2::SmoothStep(a, b, Fix64(5)), b);
}

// The operators are not a matching pair: * gives the scalar 2*4 - 3*1 = 5, while / divides each
// component. Multiply is the component-wise product.
TEST(FPVector2, ProductBetweenVectorsIsTheDotAndQuotientIsComponentWise) {
    EXPECT_EQ(FPVector2(2, 3) * FPVector2(4, -1), Fix64(5));
    EXPECT_EQ(FPVector2(8, 3) / FPVector2(4, -1), FPVector2(2, -3));
    EXPECT_EQ(FPVector2::Multiply(FPVector2(2, 3), FPVector2(4, -1)), FPVector2(8, -3));
    EXPECT_EQ(FPVector2::Clamp(FPVector2(5, -5), FPVector2(0, 0), FPVector2(1, 1)), FPVector2(1, 0));
}

TEST(FPVector2, LengthsAndNormalize) {
    EXPECT_EQ(FPVector2::Distance(FPVector2(1, 1), FPVector2(4, 5)), Fix64(5));
    EXPECT_EQ(FPVector2::DistanceSquared(FPVector2(1, 1), FPVector2(4, 5)), Fix64(25));
    EXPECT_EQ(FPVector2::zero.normalized(), FPVector2::zero);
    // As with the 3D version, a shorter vector is stretched to the given length.
    EXPECT_TRUE(Near(FPVector2::ClampMagnitude(FPVector2(Fx(0.1), 0), 5).x, 5, 1e-6));
    EXPECT_TRUE(Near(FPVector2::Angle(FPVector2::right, FPVector2::up), 90, 0.01));
}
