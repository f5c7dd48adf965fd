/*
 * Checks the fixed-point quaternion: building it from Euler angles, axis and angle, matrices or
 * directions, blending between rotations, and turning vectors. Many tests apply the result to a
 * known axis, or compare it as a rotation, because q and -q turn vectors alike. Exact equality is
 * kept for results that should come back bit for bit, such as a target already reached or a blend
 * of equal rotations. Euler angles here are degrees, in the order x, y, z.
 */
#include "fixedmath/FPQuaternion.h"
#include "fixedmath/FPMatrix.h"

#include "GeometryExpect.h"

#include <gtest/gtest.h>

using namespace FPLibrary;
using GeometryExpect::Fx;
using GeometryExpect::Near;
using GeometryExpect::SameRotation;
using GeometryExpect::V;

// Pins the handedness: a positive turn about y takes +z to +x, one about x takes +z to -y, and one
// about z takes +x to +y. The matrix line guards against the matrix form being transposed relative
// to the product q * v.
TEST(FPQuaternion, EulerYNinetyTurnsForwardToRightByProductAndByMatrixAlike) {
    const FPQuaternion q = FPQuaternion::Euler(0, 90, 0);
    EXPECT_TRUE(Near(q * FPVector::forward, FPVector::right, 1e-4));
    EXPECT_TRUE(Near(FPVector::Transform(FPVector::forward, FPMatrix::CreateFromQuaternion(q)), FPVector::right, 1e-4));
    EXPECT_TRUE(Near(FPQuaternion::Euler(90, 0, 0) * FPVector::forward, FPVector::down, 1e-4));
    EXPECT_TRUE(Near(FPQuaternion::Euler(0, 0, 90) * FPVector::right, FPVector::up, 1e-4));
}

TEST(FPQuaternion, ProductAppliesTheRightFactorFirst) {
    const FPQuaternion yaw = FPQuaternion::Euler(0, 90, 0), pitch = FPQuaternion::Euler(90, 0, 0);
    const FPVector v(2, -1, 3);
    // The two orders differ for these turns, so swapping the factors inside the product would fail
    // here.
    EXPECT_TRUE(Near((yaw * pitch) * v, yaw * (pitch * v), 1e-4));
}

TEST(FPQuaternion, EulerAnglesOfIdentityAreZeroAndRoundTripSingleAxisAngles) {
    EXPECT_EQ(FPQuaternion::identity.eulerAngles(), FPVector::zero);
    // Atan2 is an approximation good to about 0.005 rad, so the angles come back within a third
    // of a degree. (The decomposition is not Euler's composition order, so only single-axis
    // rotations round-trip.)
    const FPVector angles[] = {FPVector(30, 0, 0), FPVector(-40, 0, 0), FPVector(0, -60, 0), FPVector(0, 0, 70)};
    // The angles are read back both from the quaternion and from its matrix, since each type has
    // its own eulerAngles.
    for (const FPVector& a : angles) {
        EXPECT_TRUE(Near(FPQuaternion::Euler(a).eulerAngles(), a, 0.35)) << a.ToString();
        EXPECT_TRUE(Near(FPMatrix::CreateFromQuaternion(FPQuaternion::Euler(a)).eulerAngles(), a, 0.35))
            << a.ToString();
    }
}

TEST(FPQuaternion, CreateFromMatrixOfIdentityIsIdentityExactly) {
    EXPECT_EQ(FPQuaternion::CreateFromMatrix(FPMatrix::Identity), FPQuaternion::identity);
}

// The trace of a rotation matrix is 1 + 2 cos(angle). A half turn gives -1, where w is 0 and
// cannot be divided by, so the largest of x, y and z has to lead. The 170 degree turn has a trace
// of about -0.97 with all four components nonzero, which also checks the signs between them.
TEST(FPQuaternion, CreateFromMatrixRecoversTheRotationInEveryCase) {
    // A generic rotation (positive trace) and half turns about x, y and z (one per fallback).
    const FPQuaternion rotations[] = {
        FPQuaternion::Euler(20, -30, 45),
        FPQuaternion::AngleAxis(180, FPVector::right),
        FPQuaternion::AngleAxis(180, FPVector::up),
        FPQuaternion::AngleAxis(180, FPVector::forward),
        FPQuaternion::AngleAxis(170, FPVector(1, 2, 3)),
    };
    for (const FPQuaternion& q : rotations) {
        // A matrix is the same for q and -q, so the original sign cannot be recovered, only the
        // rotation.
        EXPECT_TRUE(SameRotation(FPQuaternion::CreateFromMatrix(FPMatrix::CreateFromQuaternion(q)), q, 1e-4));
    }
}

TEST(FPQuaternion, AngleIsBetweenZeroAndOneEighty) {
    EXPECT_EQ(FPQuaternion::Angle(FPQuaternion::identity, FPQuaternion::identity), Fix64::Zero);
    EXPECT_TRUE(Near(FPQuaternion::Angle(FPQuaternion::identity, FPQuaternion::AngleAxis(90, FPVector::up)), 90, 0.1));
    // A turn of 270 degrees one way is 90 the other way.
    EXPECT_TRUE(Near(FPQuaternion::Angle(FPQuaternion::identity, FPQuaternion::AngleAxis(270, FPVector::up)), 90, 0.1));
    const FPQuaternion a = FPQuaternion::Euler(0, 30, 0), b = FPQuaternion::Euler(0, 80, 0);
    EXPECT_TRUE(Near(FPQuaternion::Angle(a, b), 50, 0.1));
}

// The two rotations are 40 degrees apart. A step of 40 or more has to return the target's own bits
// rather than a blend that merely comes close, so repeated calls settle on it exactly.
TEST(FPQuaternion, RotateTowardsReturnsTheTargetItselfOnceWithinReach) {
    const FPQuaternion from = FPQuaternion::Euler(0, 10, 0), to = FPQuaternion::Euler(0, 50, 0);
    EXPECT_EQ(FPQuaternion::RotateTowards(from, to, Fix64(40)), to);
    EXPECT_EQ(FPQuaternion::RotateTowards(from, to, Fix64(90)), to);
    // The same rotation written with the opposite sign comes back negated.
    const FPQuaternion negated = to * Fix64(-1);
    EXPECT_EQ(FPQuaternion::RotateTowards(from, negated, Fix64(90)), to);

    // A step shorter than the arc goes that many degrees along it: 10 + 15 = 25.
    const FPQuaternion step = FPQuaternion::RotateTowards(from, to, Fix64(15));
    EXPECT_TRUE(SameRotation(step, FPQuaternion::Euler(0, 25, 0), 1e-3));
}

// With both arc and step zero, a step / arc fraction would be 0 / 0; the expected result is the
// input, bit for bit.
TEST(FPQuaternion, RotateTowardsWithNoStepStaysPut) {
    const FPQuaternion q = FPQuaternion::Euler(0, 10, 0);
    EXPECT_EQ(FPQuaternion::RotateTowards(q, q, Fix64::Zero), q);
}

TEST(FPQuaternion, SlerpBetweenEqualRotationsGivesThatRotation) {
    // The arc between equal rotations has length 0 and sine 0; the blend must not divide by it.
    const FPQuaternion q = FPQuaternion::Euler(15, 40, -20);
    for (const Fix64 t : {Fix64::Zero, Fx(0.3), Fix64::One}) {
        EXPECT_EQ(FPQuaternion::Slerp(q, q, t), q);
        // -q is the same rotation as q, so this arc has length zero too, and the sign of the first
        // argument is the one kept.
        EXPECT_EQ(FPQuaternion::Slerp(q, q * Fix64(-1), t), q);
    }
    EXPECT_EQ(FPQuaternion::Slerp(FPQuaternion::identity, FPQuaternion::identity, Fx(0.5)), FPQuaternion::identity);
}

TEST(FPQuaternion, SlerpFollowsTheArcAndClampsT) {
    const FPQuaternion a = FPQuaternion::Euler(0, 0, 0), b = FPQuaternion::Euler(0, 90, 0);
    EXPECT_TRUE(SameRotation(FPQuaternion::Slerp(a, b, Fx(0.5)), FPQuaternion::Euler(0, 45, 0), 1e-3));
    EXPECT_TRUE(SameRotation(FPQuaternion::Slerp(a, b, Fix64(2)), b, 1e-3));
    EXPECT_TRUE(SameRotation(FPQuaternion::Slerp(a, b, Fix64(-1)), a, 1e-3));
    // Across the hemisphere boundary the shorter arc is taken.
    EXPECT_TRUE(SameRotation(FPQuaternion::Slerp(a, b * Fix64(-1), Fx(0.5)), FPQuaternion::Euler(0, 45, 0), 1e-3));
}

// Halfway between these two, the plain component average has length cos(15 degrees), about 0.966,
// so it must be normalized to be a rotation again. By symmetry the midpoint is exactly half the
// angle; an amount of 3 is clamped to 1.
TEST(FPQuaternion, LerpBlendsAndNormalizes) {
    const FPQuaternion a = FPQuaternion::identity, b = FPQuaternion::Euler(0, 60, 0);
    EXPECT_TRUE(SameRotation(FPQuaternion::Lerp(a, b, Fix64(3)), b, 1e-4));
    EXPECT_TRUE(SameRotation(FPQuaternion::Lerp(a, b, Fx(0.5)), FPQuaternion::Euler(0, 30, 0), 1e-4));
}

TEST(FPQuaternion, FromToRotationTurnsOneDirectionOntoAnother) {
    // The inputs have lengths 2 and 3: only their directions count.
    EXPECT_TRUE(
        Near(FPQuaternion::FromToRotation(FPVector(2, 0, 0), FPVector(0, 3, 0)) * FPVector::right, FPVector::up, 1e-4));
    const FPVector from(1, 2, -1), to(-3, 1, 2);
    const FPQuaternion q = FPQuaternion::FromToRotation(from, to);
    // A rotation keeps lengths, so both sides are normalized before they are compared.
    EXPECT_TRUE(Near(q * from.normalized(), to.normalized(), 1e-4));
    FPQuaternion set;
    set.SetFromToRotation(from, to);
    EXPECT_EQ(set, q);
}

TEST(FPQuaternion, LookRotationFacesTheGivenDirection) {
    EXPECT_TRUE(SameRotation(FPQuaternion::LookRotation(FPVector::right), FPQuaternion::Euler(0, 90, 0), 1e-4));
    const FPVector direction(3, -2, 5);
    EXPECT_TRUE(Near(FPQuaternion::LookRotation(direction) * FPVector::forward, direction.normalized(), 1e-4));
}

// Here |q| is 2, so q times its conjugate is (0, 0, 0, 4). An inverse at this scale therefore
// needs a division by the squared length, which the conjugate alone does not include.
TEST(FPQuaternion, InverseUndoesTheRotationAtAnyScale) {
    const FPQuaternion q = FPQuaternion::Euler(30, -60, 10) * Fix64(2);
    EXPECT_TRUE(SameRotation(q * FPQuaternion::Inverse(q), FPQuaternion::identity, 1e-5));
    EXPECT_EQ(FPQuaternion::Conjugate(FPQuaternion(1, 2, 3, 4)), FPQuaternion(-1, -2, -3, 4));
}

// Zero has no direction to normalize to and stays as it is instead of dividing by its length. For
// (0, 0, 0, 4) the factor 1/4 is exact, so the result equals the identity without a tolerance.
TEST(FPQuaternion, NormalizeKeepsZeroAtZero) {
    FPQuaternion zero(0, 0, 0, 0);
    zero.Normalize();
    EXPECT_EQ(zero, FPQuaternion(0, 0, 0, 0));
    FPQuaternion q(0, 0, 0, 4);
    q.Normalize();
    EXPECT_EQ(q, FPQuaternion::identity);
}

TEST(FPQuaternion, HostConversionsGoComponentByComponent) {
    // All four values are sums of powers of two, exact both as floats and as fixed point, so the
    // round trip can be compared with equality.
    const Korvo3D::Quaternion host{0.5f, -0.5f, 0.25f, 0.625f};
    const FPQuaternion q = FPQuaternion::ToFPQuaternion(host);
    EXPECT_EQ(q, FPQuaternion(Fx(0.5), Fx(-0.5), Fx(0.25), Fx(0.625)));
    EXPECT_EQ(q.ToQuaternion(), host);
}
