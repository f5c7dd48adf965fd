/*
 * Reads a two-bone skeleton from JSON text, builds hit boxes from its two regions and compares
 * each box with its region, in the order of the text. The parsed skeleton is then written out and
 * read again, and the result has to equal the first one.
 */
#include "animation/SkeletonHitBoxes.h"
#include "animation/AnimationFormat.h"

#include <gtest/gtest.h>

namespace Korvo3D {
namespace {

using FPLibrary::Fix64;

const std::string kSkeleton = R"({
  "name": "pair",
  "bones": [ { "name": "spine", "length": 1 }, { "name": "hand", "parent": "spine", "position": [0, 1, 0] } ],
  "regions": [
    { "bone": "spine", "bodyPart": "lowerTorso", "shape": "capsule", "radius": 0.5, "offset": 0.5, "length": 0.4,
      "type": "low" },
    { "bone": "hand", "bodyPart": "rightHand", "radius": 0.25, "collisionType": "noCollider" }
  ]
})";

TEST(SkeletonHitBoxesTest, EachRegionBecomesTheCircleThatCoversItOnItsBone) {
    const auto skeleton = AnimationFormat::ReadSkeleton(kSkeleton, "skeletons/pair.json");
    ASSERT_TRUE(skeleton.ok()) << skeleton.errors.front();
    const auto boxes = SkeletonHitBoxes::Build(*skeleton.value);
    // The checks below index both boxes, so a wrong count has to stop the test here.
    ASSERT_EQ(boxes.size(), 2u);

    EXPECT_EQ(boxes[0]->bodyPart, BodyPart::lowerTorso);
    EXPECT_EQ(boxes[0]->shape, HitBoxShape::circle);
    // Both sides are worked out in Fix64, so the match can be exact: 0.5 + 0.4 / 2 = 0.7.
    EXPECT_EQ(boxes[0]->_radius, Fix64::FromDouble(0.5) + Fix64::FromDouble(0.4) / Fix64(2)) << "radius + length / 2";
    EXPECT_FLOAT_EQ(boxes[0]->radius, 0.7f);
    EXPECT_EQ(boxes[0]->collisionType, CollisionType::bodyCollider) << "the HitBox default";
    EXPECT_EQ(boxes[0]->type, HitBoxType::low);
    EXPECT_EQ(boxes[0]->position.path, "spine");

    EXPECT_EQ(boxes[1]->_radius, Fix64::FromDouble(0.25));
    EXPECT_EQ(boxes[1]->collisionType, CollisionType::noCollider);
    // The hand's region gives no "type", so high is what a region gets without one.
    EXPECT_EQ(boxes[1]->type, HitBoxType::high);
    EXPECT_EQ(boxes[1]->position.path, "hand");

    // The collision type and height survive a write and a read.
    const auto again =
        AnimationFormat::ReadSkeleton(AnimationFormat::WriteSkeleton(*skeleton.value), "skeletons/pair.json");
    ASSERT_TRUE(again.ok()) << again.errors.front();
    EXPECT_EQ(*again.value, *skeleton.value);
}

} // namespace
} // namespace Korvo3D
