/*
 * Checks the fixed-point 3x3 matrix: its two inversion functions, products, rotation constructors,
 * look-at and absolute value. Results that fixed point can represent are compared exactly, and the
 * others go through NearMatrix, which applies one absolute tolerance to nine element pairs.
 * Rotations are cross-checked between independent constructions, such as matrix against
 * quaternion, so the tests also pin the conventions: row vectors, and matrix angles in radians.
 */
#include "fixedmath/FPMatrix.h"
#include "fixedmath/FPMath.h"
#include "fixedmath/FPQuaternion.h"
#include "fixedmath/FPVector.h"

#include "GeometryExpect.h"

#include <gtest/gtest.h>

using namespace FPLibrary;
using GeometryExpect::Fx;
using GeometryExpect::Near;
using GeometryExpect::V;

namespace {

::testing::AssertionResult NearMatrix(const FPMatrix& actual, const FPMatrix& expected, double tolerance) {
    // Both arrays list the elements row by row in the same order, so index i in the failure
    // message means row i / 3 and column i % 3, counted from zero: element 5 is M23.
    const Fix64 a[] = {actual.M11, actual.M12, actual.M13, actual.M21, actual.M22,
                       actual.M23, actual.M31, actual.M32, actual.M33};
    const Fix64 e[] = {expected.M11, expected.M12, expected.M13, expected.M21, expected.M22,
                       expected.M23, expected.M31, expected.M32, expected.M33};
    for (int i = 0; i < 9; ++i) {
        if (!Near(a[i], e[i].AsDouble(), tolerance)) {
            return ::testing::AssertionFailure()
                   << actual.ToString() << " differs from " << expected.ToString() << " at element " << i;
        }
    }
    return ::testing::AssertionSuccess();
}

// Not symmetric, so swapped rows and columns would show. The determinant is 2 * (3*4 - 2*1) + 1 *
// (1*4 - 2*0) = 24, whose reciprocal is not exact in binary; that is why the inverses built from
// it are compared with a tolerance.
const FPMatrix kGeneric(2, -1, 0, 1, 3, 2, 0, 1, 4);

} // namespace

// Inverse reports a zero determinant by filling the matrix with PositiveInfinity. Invert goes on
// calculating: for diag(1, 1, 0) the one nonzero cofactor is that of M33, 1*1 = 1, so only that
// element becomes -1.
TEST(FPMatrix, SingularMatricesGiveTheDocumentedMarkers) {
    const FPMatrix inverse = FPMatrix::Inverse(FPMatrix::Zero);
    for (const Fix64 element : {inverse.M11, inverse.M12, inverse.M13, inverse.M21, inverse.M22, inverse.M23,
                                inverse.M31, inverse.M32, inverse.M33}) {
        EXPECT_EQ(element, Fix64::PositiveInfinity);
    }
    // Invert has no guard: the cofactors are multiplied by 1/0, which is -1.
    EXPECT_EQ(FPMatrix::Invert(FPMatrix(1, 0, 0, 0, 1, 0, 0, 0, 0)), FPMatrix(0, 0, 0, 0, 0, 0, 0, 0, -1));
}

// The determinant is 64 and the diagonal cofactors are 32, 16 and 8, giving 0.5, 0.25 and 0.125.
// Those are whole numbers of raw steps, so exact equality is fair here.
TEST(FPMatrix, InverseIsExactForAPowerOfTwoDiagonal) {
    const FPMatrix diagonal(2, 0, 0, 0, 4, 0, 0, 0, 8);
    const FPMatrix expected(Fx(0.5), 0, 0, 0, Fx(0.25), 0, 0, 0, Fx(0.125));
    EXPECT_EQ(FPMatrix::Inverse(diagonal), expected);
    EXPECT_EQ(FPMatrix::Invert(diagonal), expected);
}

TEST(FPMatrix, InverseAndInvertUndoAGenericMatrix) {
    EXPECT_EQ(kGeneric.Determinant(), Fix64(24));
    EXPECT_TRUE(NearMatrix(kGeneric * FPMatrix::Inverse(kGeneric), FPMatrix::Identity, 1e-6));
    EXPECT_TRUE(NearMatrix(FPMatrix::Invert(kGeneric) * kGeneric, FPMatrix::Identity, 1e-6));
}

TEST(FPMatrix, InverseKeepsPrecisionForSmallElements) {
    // The determinant of this matrix is 1e-6: unscaled products lose most of it to rounding.
    const FPMatrix small(Fx(0.01), 0, 0, 0, Fx(0.01), 0, 0, 0, Fx(0.01));
    // Each diagonal element should be 1e-4 / 1e-6 = 100. The determinant spans only about 4295 raw
    // steps of 2^-32, hence the wide tolerance.
    EXPECT_TRUE(NearMatrix(FPMatrix::Inverse(small), FPMatrix(100, 0, 0, 0, 100, 0, 0, 0, 100), 0.05));
}

TEST(FPMatrix, InverseOfARotationIsItsTranspose) {
    const FPMatrix rotation = FPMatrix::CreateFromQuaternion(FPQuaternion::Euler(25, -70, 110));
    EXPECT_TRUE(NearMatrix(FPMatrix::Inverse(rotation), FPMatrix::Transpose(rotation), 1e-4));
    EXPECT_TRUE(Near(rotation.Determinant(), 1, 1e-4));
}

TEST(FPMatrix, ProductsComposeAndIdentityIsNeutral) {
    EXPECT_EQ(kGeneric * FPMatrix::Identity, kGeneric);
    EXPECT_EQ(FPMatrix::Identity * kGeneric, kGeneric);
    EXPECT_TRUE(NearMatrix(FPMatrix::CreateRotationZ(Fx(0.4)) * FPMatrix::CreateRotationZ(Fx(0.7)),
                           FPMatrix::CreateRotationZ(Fx(1.1)), 1e-4));
    // v x (A x B) = (v x A) x B for row vectors.
    const FPMatrix a = FPMatrix::CreateRotationX(Fx(0.5)), b = FPMatrix::CreateRotationY(Fx(-1.2));
    const FPVector v(1, 2, 3);
    EXPECT_TRUE(Near(FPVector::Transform(v, a * b), FPVector::Transform(FPVector::Transform(v, a), b), 1e-5));
}

TEST(FPMatrix, AxisAngleAgreesWithTheSingleAxisRotations) {
    const Fix64 angle = Fx(0.8);
    EXPECT_TRUE(NearMatrix(FPMatrix::AngleAxis(angle, FPVector::right), FPMatrix::CreateRotationX(angle), 1e-6));
    EXPECT_TRUE(NearMatrix(FPMatrix::AngleAxis(angle, FPVector::up), FPMatrix::CreateRotationY(angle), 1e-6));
    EXPECT_TRUE(NearMatrix(FPMatrix::AngleAxis(angle, FPVector::forward), FPMatrix::CreateRotationZ(angle), 1e-6));
}

TEST(FPMatrix, MatrixAndQuaternionFormsOfARotationAgree) {
    const FPQuaternion q = FPQuaternion::CreateFromYawPitchRoll(Fx(0.3), Fx(-0.9), Fx(1.7));
    const FPMatrix m = FPMatrix::CreateFromYawPitchRoll(Fx(0.3), Fx(-0.9), Fx(1.7));
    const FPVector v(-2, 5, 1);
    EXPECT_TRUE(Near(FPVector::Transform(v, m), q * v, 1e-5));
    // The matrix version of AngleAxis takes radians and the quaternion version degrees, so the
    // same angle needs Rad2Deg on one side only.
    EXPECT_TRUE(NearMatrix(
        FPMatrix::AngleAxis(Fx(0.5), FPVector::up),
        FPMatrix::CreateFromQuaternion(FPQuaternion::AngleAxis(Fx(0.5) * Fix64::Rad2Deg, FPVector::up)), 1e-4));
}

TEST(FPMatrix, LookAtRowsAreRightUpForward) {
    const FPMatrix look = FPMatrix::CreateFromLookAt(FPVector(1, 1, 1), FPVector(1, 1, 9));
    EXPECT_TRUE(NearMatrix(look, FPMatrix::Identity, 1e-6));
    // LookAt takes a direction, whereas CreateFromLookAt above takes two positions. Looking along
    // +x makes forward (1, 0, 0) the third row, and right is up x forward = (0, 0, -1), the first
    // row.
    const FPMatrix side = FPMatrix::LookAt(FPVector(4, 0, 0), FPVector::up);
    EXPECT_TRUE(NearMatrix(side, FPMatrix(0, 0, -1, 0, 1, 0, 1, 0, 0), 1e-6));
}

TEST(FPMatrix, AbsoluteAndTrace) {
    FPMatrix absolute;
    // The result comes back through the second argument. Its trace is 1 + 5 + 9 = 15, while that
    // of the input is -15.
    FPMath::Absolute(FPMatrix(-1, 2, -3, 4, -5, 6, -7, 8, -9), absolute);
    EXPECT_EQ(absolute, FPMatrix(1, 2, 3, 4, 5, 6, 7, 8, 9));
    EXPECT_EQ(absolute.Trace(), Fix64(15));
}
