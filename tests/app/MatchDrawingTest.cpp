// The match as it is drawn: the boxers stand where the simulation has them, in their
// characters' colours, and what is only shown (the head turning to the opponent) never reaches
// the simulated state.

#include "app/MatchDrawing.h"
#include "animation/ModelSkeleton.h"
#include "app/HeadLookPose.h"
#include "app/PresentationMath.h"
#include "definitions/HeadLook.h"
#include "definitions/RecordSerialization.h"
#include "engine/history/FluxStateTracker.h"
#include "engine/history/FluxStates.h"
#include "engine/history/FluxStatesDigest.h"
#include "fighter/FightWorld.h"

#include <cmath>

namespace Korvo3D::testing {
namespace {

using namespace presentation;

// Two digests are equal when nothing the snapshot covers changed between them. The state is saved
// under the current frame, so a pair is compared only with no Step in between.
std::uint64_t Digest() {
    FluxStates state;
    FluxStateTracker::SaveGameState(state, Korvo::currentFrame);
    return FluxStatesDigest(state);
}

// SkeletonOf reads the live character of a player, so a test has to call StartFight before it.
class MatchDrawingTest : public FightWorld {
protected:
    static const Skeleton& SkeletonOf(int player) {
        return *P(player).character->GetComponent<ModelSkeleton>()->skeleton;
    }

    // One drawing serves all the Build calls of a test, because the head look keeps its angle from
    // one picture to the next.
    MatchDrawing drawing;
    DrawList list;
};

TEST_F(MatchDrawingTest, EachBoxerIsDrawnWhereItsHitBoxesAreInItsCharactersColours) {
    StartFight();
    Step(30);
    drawing.Build(list, 1.0f / 60);
    for (int player : {1, 2}) {
        SCOPED_TRACE(player);
        const Skeleton& skeleton = SkeletonOf(player);
        // The loop below indexes the drawn bones with the skeleton's bone numbers, so a list of
        // another length has to stop the test here.
        ASSERT_EQ(drawing.Bones(player).size(), skeleton.bones.size());
        // Facing and mirroring: each drawn region sits on the simulated one.
        for (const BoneRegion& region : skeleton.regions) {
            const ShownBone& bone = drawing.Bones(player)[static_cast<std::size_t>(region.bone)];
            // The offset runs along the bone's own y axis, so it is turned with the bone before it
            // is added. An unturned bone at (1, 2, 0) with an offset of 0.3 puts the region at (1,
            // 2.3, 0).
            const Vector3 drawn = bone.position + Rotate(bone.rotation, {0, region.offset.AsFloat(), 0});
            const Vector3 simulated = P(player).myHitBoxesScript->GetPosition(region.bodyPart).ToVector();
            EXPECT_LT(Length(drawn - simulated), 0.1f)
                << "region of bone " << skeleton.bones[static_cast<std::size_t>(region.bone)].name;
        }
    }
    const Color one = MatchDrawing::ColoursOf(1).main;
    const Color two = MatchDrawing::ColoursOf(2).main;
    // The difference is summed over the three channels, so one strong channel or several weaker
    // ones can reach it: (0.8, 0.2, 0.2) against (0.2, 0.3, 0.8) gives 0.6 + 0.1 + 0.6 = 1.3.
    EXPECT_GT(std::abs(one.r - two.r) + std::abs(one.g - two.g) + std::abs(one.b - two.b), 0.5f);
    // Colours are compared exactly, so an instance counts only if it carries the main colour
    // unaltered. The list is captured by reference and holds the last Build.
    auto wearing = [&](const Color& colour) {
        int count = 0;
        for (const DrawInstance& instance : list.Of(DrawMaterial::Lit, DrawShape::Capsule)) {
            count += instance.colour == colour ? 1 : 0;
        }
        return count;
    };
    EXPECT_GE(wearing(one), 4) << "trunks, thighs and gloves";
    EXPECT_GE(wearing(two), 4);
    EXPECT_EQ(list.shadows.size(), 2u);
}

TEST_F(MatchDrawingTest, AShakingHitJoltsThePictureWithinItsStrengthAndNotTheCamera) {
    StartFight();
    const std::uint64_t before = Digest();
    drawing.Build(list, 0);
    // Kept as a copy, since the next Build writes the camera of the same list again.
    const Vector3 steady = list.camera.position;
    EXPECT_EQ(steady, Korvo::cameraScript->position.ToVector());
    // The shake is set by hand and no Step follows, so the difference between the two pictures
    // comes from the shake alone.
    P(2).shakeCamera = true;
    P(2).shakeCameraDensity = Fix64(2);
    drawing.Build(list, 0);
    const Vector3 jolted = list.camera.position;
    EXPECT_FALSE(jolted == steady);
    EXPECT_LE(std::abs(jolted.x - steady.x), 0.2f);
    EXPECT_LE(std::abs(jolted.y - steady.y), 0.2f);
    // The jolt moves the picture sideways and up or down only, so the depth is compared exactly.
    EXPECT_EQ(jolted.z, steady.z);
    // The frame has not advanced, so a jolt taken from a running random sequence, or added on top
    // of the last one, would fail here.
    drawing.Build(list, 0);
    EXPECT_EQ(list.camera.position, jolted) << "the same frame jolts alike";
    // The shake fields are put back before the digest is taken. Otherwise the test's own change
    // could show in it, and not only a change made by drawing.
    P(2).shakeCamera = false;
    P(2).shakeCameraDensity = Fix64::Zero;
    EXPECT_EQ(Digest(), before);
}

TEST_F(MatchDrawingTest, AMirrorMatchDressesTheSecondBoxerInAnotherColour) {
    StartFight("ada", "ada");
    // Both players are the same character here, so a colour looked up by character alone would
    // come out equal.
    const Color one = MatchDrawing::ColoursOf(1).main;
    const Color two = MatchDrawing::ColoursOf(2).main;
    EXPECT_FALSE(one == two);
}

TEST_F(MatchDrawingTest, TheHeadTurnsToTheOpponentAndTheStateNeverKnows) {
    // The head look is set on a clone, so the pack's own character stays as it was loaded.
    CharacterInfo looking = CloneObject(PackCharacter("ada"));
    looking.headLook = std::make_shared<HeadLook>();
    looking.headLook->enabled = true;
    looking.headLook->segments.push_back(std::make_shared<BendingSegment>());
    StartFight(&looking, &PackCharacter("bruno"));
    const int headBone = SkeletonOf(1).BoneOf(BodyPart::head);
    // A negative index would turn into a huge one in the cast below.
    ASSERT_GE(headBone, 0);
    const auto head = static_cast<std::size_t>(headBone);
    // Each Build on this one passes no elapsed time, so its look angle never leaves zero. It can
    // share the list with the other drawing because only the bones are compared.
    MatchDrawing still; // the same frames with the head held straight
    P(1).headLookOn = true;
    float turned = 0;
    for (int i = 0; i < 90; ++i) {
        // The opponent steps aside, off the line the boxer faces along.
        P(2).worldTransform.position().z = Fix64(3);
        Step();
        const std::uint64_t before = Digest();
        drawing.Build(list, 1.0f / 60);
        still.Build(list, 0);
        ASSERT_EQ(Digest(), before) << "drawing changed the state at frame " << Korvo::currentFrame;
        const Quaternion a = drawing.Bones(1)[head].rotation;
        const Quaternion b = still.Bones(1)[head].rotation;
        // The absolute dot product of two rotations is the cosine of half the angle between them,
        // and its sign is dropped because q and -q are the same rotation. Equal rotations give 0,
        // a turn of 30 degrees gives 1 - cos 15 = 0.034, and the limit of 0.001 below is about 5
        // degrees.
        turned = std::max(turned, 1 - std::abs(a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w));
    }
    EXPECT_GT(turned, 1e-3f) << "the head did turn";
    EXPECT_GT(std::abs(drawing.headLook(1).segments().front().angleH), 5.0f);

    // Switched off, the head shows the animation alone.
    P(1).ToggleHeadLook(false);
    Step();
    // One picture after the switch already has to match the plain animation, so the angle gathered
    // over the ninety frames may not fade out slowly.
    drawing.Build(list, 1.0f / 60);
    still.Build(list, 0);
    const Quaternion a = drawing.Bones(1)[head].rotation;
    const Quaternion b = still.Bones(1)[head].rotation;
    EXPECT_NEAR(std::abs(a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w), 1, 1e-6f);
}

TEST(HeadLookPose, TheGoalBendFollowsTheThresholdMultiplierAndLimits) {
    struct Case {
        float angle, threshold, expected;
    };
    // The defaults: multiplier 0.7, largest difference 30, largest bend 80.
    const Case cases[] = {
        {60, 0, 42},   // 0.7 x 60 beats 60 - 30
        {120, 0, 80},  // max(84, 90), limited to 80
        {-60, 0, -42}, // the other side
        {10, 20, 0},   // inside the threshold
        {40, 50, 10},  // inside the threshold, but 40 - 30 still bends
    };
    // Each row is the larger of two amounts: the multiplied angle, which the threshold can bring
    // to nothing, and what exceeds the largest difference. The result is then limited and takes
    // the sign of the angle. For 10 with threshold 20 the amounts are 0 and 10 - 30 = -20, so the
    // bend is 0.
    for (const Case& c : cases) {
        EXPECT_NEAR(HeadLookPose::GoalBend(c.angle, c.threshold, 0.7f, 30, 80), c.expected, 1e-4f)
            << c.angle << " with threshold " << c.threshold;
    }
    // A positive angle about +y turns +x towards -z, so +z lies at -90.
    EXPECT_NEAR(HeadLookPose::AngleAroundAxis({1, 0, 0}, {0, 0, 1}, {0, 1, 0}), -90, 1e-3f);
    // The height of 5 lies along the axis and drops out, which leaves the same direction as the
    // line above.
    EXPECT_NEAR(HeadLookPose::AngleAroundAxis({1, 0, 0}, {0, 5, 1}, {0, 1, 0}), -90, 1e-3f) << "seen across the axis";
}

// A neck and a head, standing straight up, looking along +x at a target 60 degrees to the side.
TEST(HeadLookPose, TwoBonesShareTheTurnAndAFrameOfNoTimeHoldsIt) {
    Skeleton skeleton;
    // The second value is the index of the parent, -1 for the root, and a parent stands before its
    // child.
    skeleton.bones = {{"chest", -1, {}, {}, Fix64(1), Fix64::One},
                      {"neck", 0, {}, {}, Fix64(1), Fix64::One},
                      {"head", 1, {}, {}, Fix64(1), Fix64::One}};
    skeleton.bodyParts = {{BodyPart::head, 2}};
    const std::vector<ShownBone> rest = {{{0, 0, 0}, {}}, {{0, 1, 0}, {}}, {{0, 2, 0}, {}}};
    HeadLook look;
    auto segment = std::make_shared<BendingSegment>();
    segment->responsiveness = 1000; // arrive in one frame
    look.segments.push_back(segment);
    // 1.0471976 is 60 degrees in radians. The target is level with the head, and its negative z
    // puts it on the positive side.
    const Vector3 target = Vector3{0, 2, 0} + Vector3{std::cos(1.0471976f), 0, -std::sin(1.0471976f)} * 10;

    HeadLookPose pose;
    // Apply turns the bones it is given, so every call that is checked for a turn starts from a
    // copy of the rest pose.
    std::vector<ShownBone> bones = rest;
    pose.Apply(look, skeleton, bones, {1, 0, 0}, target, 0);
    EXPECT_EQ(bones[2].rotation, rest[2].rotation) << "no time passed";

    pose.Apply(look, skeleton, bones, {1, 0, 0}, target, 1.0f / 60);
    // The goal is 0.7 x 60 = 42, shared by two bones at 21 each. The head is carried by the neck,
    // so it ends at 21 + 21.
    EXPECT_NEAR(pose.segments().front().angleH, 42, 0.01f);
    auto yawOf = [](const Quaternion& q) {
        const Vector3 forward = Rotate(q, {1, 0, 0});
        // Negating z gives the same sense as the look angle: a forward of (0.5, 0, -0.87) reads as
        // +60.
        return std::atan2(-forward.z, forward.x) * Degrees;
    };
    EXPECT_NEAR(yawOf(bones[1].rotation), 21, 0.05f) << "the neck turns half way";
    EXPECT_NEAR(yawOf(bones[2].rotation), 42, 0.05f) << "the head the whole way";
    EXPECT_EQ(bones[0].rotation, rest[0].rotation) << "the chest is not in the chain";
    EXPECT_NEAR(bones[1].position.y, 1, 1e-5f) << "the neck turns about its joint";
    std::vector<ShownBone> paused = rest;
    // The new target lies at -90, on the other side. With no time passed the angle kept in the
    // pose is applied again to the fresh bones.
    pose.Apply(look, skeleton, paused, {1, 0, 0}, {0, 2, 10}, 0);
    EXPECT_NEAR(yawOf(paused[2].rotation), 42, 0.05f) << "held while no time passes, wherever the target goes";

    // The pose still holds its turn from the calls above, so it is the effect that has to take it
    // away, not a fresh start.
    look.effect = 0;
    bones = rest;
    pose.Apply(look, skeleton, bones, {1, 0, 0}, target, 1.0f / 60);
    EXPECT_NEAR(yawOf(bones[2].rotation), 0, 1e-4f) << "no effect, no turn";
}

} // namespace
} // namespace Korvo3D::testing
