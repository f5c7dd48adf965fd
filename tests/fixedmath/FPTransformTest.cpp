/*
 * Checks the transform that holds a fixed-point position, rotation and scale: translating,
 * rotating, orbiting a point, looking at a target and copying the position to the host. Moves and
 * turns work in the transform's own space unless World is passed. The tests mostly read the
 * outcome from position or from the direction vectors, which derive from the rotation.
 */
#include "fixedmath/FPTransform.h"

#include "GeometryExpect.h"

#include <gtest/gtest.h>

using namespace FPLibrary;
using GeometryExpect::Near;
using GeometryExpect::SameRotation;

namespace {

// A transform at the origin with unit scale, so that only the rotation influences a test.
FPTransform Facing(const FPQuaternion& rotation) {
    return FPTransform(FPVector::zero, rotation, FPVector::one);
}

} // namespace

TEST(FPTransform, ANewTransformIsZeroAndTranslatesAlongTheWorldAxes) {
    FPTransform transform;
    // The default rotation is the zero quaternion, not the identity. Translate still moves by the
    // offset as given: (1, 2, 3) + (1, 1, 1) = (2, 3, 4).
    EXPECT_EQ(transform.rotation(), FPQuaternion(0, 0, 0, 0));
    EXPECT_EQ(transform.scale(), FPVector::zero);
    transform.Translate(FPVector(1, 2, 3));
    transform.Translate(Fix64(1), Fix64(1), Fix64(1));
    EXPECT_EQ(transform.position(), FPVector(2, 3, 4));
}

TEST(FPTransform, SelfTranslationIsTurnedByTheRotationAndWorldTranslationIsNot) {
    FPTransform self = Facing(FPQuaternion::Euler(0, 90, 0));
    FPTransform world = self;
    self.Translate(FPVector(0, 0, 2));
    world.Translate(FPVector(0, 0, 2), Space::World);
    EXPECT_TRUE(Near(self.position(), FPVector(2, 0, 0), 1e-4));
    // World translation involves no rotation and so no rounding, hence the exact comparison.
    EXPECT_EQ(world.position(), FPVector(0, 0, 2));

    FPTransform other;
    // This overload turns the offset by the rotation of the transform passed in: a yaw of -90
    // takes forward to left.
    other.Translate(FPVector::forward, Facing(FPQuaternion::Euler(0, -90, 0)));
    EXPECT_TRUE(Near(other.position(), FPVector::left, 1e-4));
}

TEST(FPTransform, SelfRotationAppliesAfterAndWorldRotationBefore) {
    FPTransform self = Facing(FPQuaternion::Euler(0, 90, 0));
    FPTransform world = self;
    // In quaternion terms, Self puts the new turn on the right of the old rotation and World on
    // the left; the right factor acts first.
    self.Rotate(FPVector(90, 0, 0));
    world.Rotate(Fix64(90), Fix64(0), Fix64(0), Space::World);
    // Self: pitch first turns forward down, and the yaw leaves down alone.
    EXPECT_TRUE(Near(self.forward(), FPVector::down, 1e-3));
    // World: the yaw turns forward right, and the pitch about world x leaves right alone.
    EXPECT_TRUE(Near(world.forward(), FPVector::right, 1e-3));
}

TEST(FPTransform, RotateAroundMovesThePositionAndTurnsTheRotation) {
    FPTransform transform(FPVector(2, 0, 0), FPQuaternion::identity, FPVector::one);
    // The offset from the pivot is (1, 0, 0). A quarter turn about up makes it (0, 0, -1), and
    // adding the pivot back gives (1, 0, -1).
    transform.RotateAround(FPVector(1, 0, 0), FPVector::up, Fix64(90));
    EXPECT_TRUE(Near(transform.position(), FPVector(1, 0, -1), 1e-4));
    EXPECT_TRUE(SameRotation(transform.rotation(), FPQuaternion::AngleAxis(90, FPVector::up), 1e-4));

    FPTransform spun = Facing(FPQuaternion::identity);
    spun.RotateAround(FPVector::up, Fix64(90));
    EXPECT_TRUE(Near(spun.forward(), FPVector::right, 1e-4));
}

TEST(FPTransform, LookAtFacesTheTarget) {
    FPTransform transform(FPVector(1, 0, 1), FPQuaternion::identity, FPVector::one);
    // The argument is a position, not a direction: from (1, 0, 1) the way to (6, 0, 1) is along
    // +x. The Euler angles below get the wider tolerance because they come from an approximate
    // arctangent.
    transform.LookAt(FPVector(6, 0, 1));
    EXPECT_TRUE(Near(transform.forward(), FPVector::right, 1e-4));
    EXPECT_TRUE(Near(transform.up(), FPVector::up, 1e-4));
    EXPECT_TRUE(Near(transform.eulerAngles(), FPVector(0, 90, 0), 0.35));
}

TEST(FPTransform, DirectionsOfTheIdentityAreTheAxesExactly) {
    const FPTransform transform = Facing(FPQuaternion::identity);
    EXPECT_EQ(transform.forward(), FPVector::forward);
    EXPECT_EQ(transform.right(), FPVector::right);
    EXPECT_EQ(transform.up(), FPVector::up);
}

TEST(FPTransform, UpdateTransformPushesThePositionOnly) {
    FPTransform transform(FPVector(Fix64(1), Fix64::Half, Fix64(-3)), FPQuaternion::identity, FPVector::one);
    // The nines show that all three components are overwritten.
    Korvo3D::Vector3 host{9, 9, 9};
    transform.UpdateTransform(host);
    EXPECT_EQ(host, (Korvo3D::Vector3{1.0f, 0.5f, -3.0f}));
}
