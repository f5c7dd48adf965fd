/*
 * Checks how a boxer's body regions are posed, from baked maps or live bones, and how they are
 * then tested against hurt boxes, block areas and another boxer's body. The fixture starts the
 * script on a hand-set fighter and bone source, and the tests change those afterwards to steer
 * what the script reads. Poses come from SetAnimationMap followed by UpdateMap, or are written
 * straight into a region, and are relative to the fighter's root, so an unposed region sits on the
 * root. The contact tests read the returned positions as well as the mark left on the struck
 * region. The configuration is global, so the fixture swaps in its own and puts the previous one
 * back.
 */
#include "fighter/HitBoxesScript.h"

#include "definitions/GlobalInfo.h"
#include "definitions/Hit.h"
#include "definitions/InvincibleBodyParts.h"
#include "definitions/MoveInfo.h"
#include "engine/core/Korvo.h"
#include "fixedmath/FPRandom.h"
#include "host/LogCapture.h"
#include "host/Scene.h"
#include "host/SceneObject.h"

#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Korvo3D {
namespace {

using FPLibrary::Fix64;
using FPLibrary::FPVector;

// Given and expected values go through this same conversion, which lets the tests compare
// fixed-point results with exact equality.
Fix64 Fx(double value) {
    return Fix64::FromDouble(value);
}
FPVector V(double x, double y, double z = 0) {
    return {Fx(x), Fx(y), Fx(z)};
}

// Answers each question from a public field, so a test can change the fighter between two calls.
// The clip name and the move list are handed out as views into these fields and last only until
// the field is changed.
class StandInFighter final : public HitBoxesFighter {
public:
    FPVector root;
    // With -1 root movement from a baked map is used as authored; with 1 it is negated.
    int mirror = -1;
    bool usesMaps = true;
    std::string clipName = "jab";
    Vector3 animationDelta;
    std::vector<MoveInfo*> attackMoves;

    FPVector RootPosition() const override { return root; }
    int Mirror() const override { return mirror; }
    bool UsesAnimationMaps() const override { return usesMaps; }
    std::string_view CurrentClipName() const override { return clipName; }
    Vector3 AnimationDeltaPosition() const override { return animationDelta; }
    std::span<MoveInfo* const> AttackMoves() const override { return attackMoves; }
};

class StandInRenderer final : public ModelRenderer {
public:
    // Differs from a default Rect, so a test can tell refreshed bounds from untouched ones.
    Rect bounds{-1, 0, 1, 2};
    Rect Bounds() const override { return bounds; }
};

class StandInBones final : public BoneSource {
public:
    // The transparent comparison lets HasBone look up a string_view without building a string.
    std::map<std::string, Vector3, std::less<>> positions;
    const ModelRenderer* renderer = nullptr;

    // A bone that is not in the map gives nullopt, which is how the tests make a region's bone go
    // missing.
    std::optional<Vector3> BoneWorldPosition(const ResourceRef& bone) const override {
        const auto found = positions.find(bone.path);
        return found != positions.end() ? std::optional(found->second) : std::nullopt;
    }
    bool HasBone(std::string_view name) const override { return positions.find(name) != positions.end(); }
    const ModelRenderer* Renderer() const override { return renderer; }
};

// Finds the enum's own name for the part, or an empty string if it has none. Region uses it as the
// default bone name.
std::string NameOf(BodyPart part) {
    for (const auto& [value, name] : EnumNames(part)) {
        if (value == part) {
            return std::string(name);
        }
    }
    return {};
}

// Unless a bone is given, the region hangs on a bone named after its body part, so an entry such
// as positions["head"] poses the head region.
std::shared_ptr<HitBox> Region(BodyPart part, CollisionType type = CollisionType::hitCollider, double radius = 0.5,
                               std::string bone = {}) {
    auto region = std::make_shared<HitBox>();
    region->bodyPart = part;
    region->collisionType = type;
    region->_radius = Fx(radius);
    region->position = ResourceRef{bone.empty() ? NameOf(part) : std::move(bone)};
    return region;
}

// The definitions behind the hurt boxes the tests place, kept for the whole run.
HurtBox& KeptHurtBox() {
    // A deque does not move its elements when it grows at the end, so the pointers that earlier
    // hurt box states hold stay valid; a vector could reallocate and leave them dangling.
    static std::deque<HurtBox> kept;
    return kept.emplace_back();
}

// A hurt box placed where the test wants it.
HurtBoxState CircleHurtBox(FPVector position, double radius = 0.5) {
    // The state points at the definition for its size and shape and carries the position itself,
    // so no bone or pose is involved.
    HurtBox& hurtBox = KeptHurtBox();
    hurtBox._radius = Fx(radius);
    return {&hurtBox, {}, false, position};
}

// The rectangle is relative to the position: x 0 and width 4 placed at x = 10 cover 10 to 14. A
// mirror of -1 flips it to the other side of the position.
HurtBoxState RectHurtBox(FPVector position, double x, double y, double width, double height) {
    HurtBox& hurtBox = KeptHurtBox();
    hurtBox.shape = HitBoxShape::rectangle;
    hurtBox._rect = FPLibrary::FPRect(Fx(x), Fx(y), Fx(width), Fx(height));
    return {&hurtBox, {}, false, position};
}

// Builds one baked frame: where each listed body part is, relative to the root, and how far the
// root moves. Parts left out are simply absent from the map.
std::shared_ptr<AnimationMap> Frame(int frame, std::vector<std::pair<BodyPart, FPVector>> regions,
                                    FPVector delta = {}) {
    auto map = std::make_shared<AnimationMap>();
    map->frame = frame;
    map->deltaDisplacement = delta;
    for (const auto& [part, position] : regions) {
        map->hitBoxMaps.push_back(std::make_shared<HitBoxMap>(HitBoxMap{part, position}));
    }
    return map;
}

class HitBoxesScriptTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Korvo::config is shared by the whole process, so the old pointer is kept for TearDown;
        // otherwise later tests would read a configuration that has been destroyed.
        previousConfig = Korvo::config;
        Korvo::config = &config;
        // The tests address regions by this order: 0 is the head, 1 the upper torso, 2 the left
        // hand and 3 the right hand. The torso is the only body collider and has radius 1; the
        // others have 0.5.
        script.hitBoxes = {Region(BodyPart::head), Region(BodyPart::upperTorso, CollisionType::bodyCollider, 1.0),
                           Region(BodyPart::leftHand), Region(BodyPart::rightHand)};
        script.Start(fighter, &bones);
    }
    void TearDown() override { Korvo::config = previousConfig; }

    // Regions are held by shared pointer, so a reference from here survives a later push_back into
    // hitBoxes.
    HitBox& region(std::size_t index) { return *script.hitBoxes[index]; }

    GlobalInfo config;
    GlobalInfo* previousConfig = nullptr;
    StandInFighter fighter;
    StandInBones bones;
    // Declared last so that it is destroyed before the fighter, the bones and the configuration it
    // works with.
    HitBoxesScript script;
};

// ---- Posing ----

TEST_F(HitBoxesScriptTest, PosesFromTheBakedFrameAndHoldsTheLastMapPastTheEnd) {
    SerializedAnimationMap baked;
    baked.bakeSpeed = true;
    baked.animationMaps = {Frame(0, {{BodyPart::head, V(0, 1.5)}}, V(0.1, 0)),
                           Frame(1, {{BodyPart::head, V(0.2, 1.6)}, {BodyPart::leftHand, V(0.5, 1)}}, V(0.2, 0)),
                           Frame(2, {}, V(9, 9)), // baked empty: the last map stands in
                           Frame(3, {{BodyPart::head, V(0.4, 1.7)}}, V(0.3, 0))};
    script.SetAnimationMap(&baked);
    EXPECT_TRUE(script.bakeSpeed);

    struct Case {
        int frame;
        bool mirrored;
        FPVector head, delta;
    };
    // Frame 2 is baked empty, 40 lies past the end and -1 before the start, and all three give the
    // last map: head at x 0.4, movement 0.3. Mirroring turns the head's x from 0.2 to -0.2 in
    // frame 1 but leaves the movement at 0.2.
    const Case cases[] = {
        {0, false, V(0, 1.5), V(0.1, 0)},    {1, false, V(0.2, 1.6), V(0.2, 0)}, {2, false, V(0.4, 1.7), V(0.3, 0)},
        {40, false, V(0.4, 1.7), V(0.3, 0)}, {1, true, V(-0.2, 1.6), V(0.2, 0)}, {-1, true, V(-0.4, 1.7), V(0.3, 0)},
    };
    for (const Case& c : cases) {
        // Set directly instead of through InvertHitBoxes, so only the sign of the pose changes and
        // no bones are swapped.
        script.currentMirror = c.mirrored;
        script.UpdateMap(c.frame);
        EXPECT_EQ(region(0).mappedPosition, c.head) << "frame " << c.frame << " mirrored " << c.mirrored;
        EXPECT_EQ(script.deltaPosition, c.delta) << "frame " << c.frame;
    }
    // Regions the map does not list keep their last pose.
    EXPECT_EQ(region(2).mappedPosition, V(-0.5, 1));
}

TEST_F(HitBoxesScriptTest, EveryRegionOfTheMappedBodyPartIsPosed) {
    // Becomes region 4, a second head region of another collision kind; the map names the body
    // part, not one region.
    script.hitBoxes.push_back(Region(BodyPart::head, CollisionType::bodyCollider));
    SerializedAnimationMap baked;
    baked.animationMaps = {Frame(0, {{BodyPart::head, V(1, 2)}})};
    script.SetAnimationMap(&baked);
    script.UpdateMap(0);
    EXPECT_EQ(region(0).mappedPosition, V(1, 2));
    EXPECT_EQ(region(4).mappedPosition, V(1, 2));
}

TEST_F(HitBoxesScriptTest, MissingMapsAreLoggedAndLeaveThePoseAlone) {
    region(0).mappedPosition = V(3, 3);
    // The fighter uses maps, so this bone must not serve as a fallback when the map is missing;
    // the head would move to (7, 7) if it did.
    bones.positions["head"] = {7, 7, 0};
    LogCapture log;
    script.UpdateMap(0);
    ASSERT_EQ(log.messages().size(), 1u);
    EXPECT_EQ(log.messages()[0].text, "Animation 'jab' has no animation maps");
    EXPECT_EQ(region(0).mappedPosition, V(3, 3));
}

TEST_F(HitBoxesScriptTest, LivePosingIsRelativeToTheRoot) {
    fighter.root = V(2, 0, 1);
    // Less the root at (2, 0, 1) this gives the expected (0.5, 1.75, 0).
    bones.positions["head"] = {2.5f, 1.75f, 1};
    bones.positions["upperTorso"] = {2, 1, 1};
    region(2).mappedPosition = V(9, 9); // its bone is missing: the pose is kept
    SerializedAnimationMap baked;
    baked.animationMaps = {Frame(0, {{BodyPart::head, V(0, 5)}})};

    // On the second pass the baked map would put the head at (0, 5), so an unchanged (0.5, 1.75)
    // shows that the bones were read.
    for (const bool mapsPresent : {false, true}) {
        fighter.usesMaps = false; // maps present but not used: live bones still win
        script.SetAnimationMap(mapsPresent ? &baked : nullptr);
        script.UpdateMap(0);
        EXPECT_EQ(region(0).mappedPosition, V(0.5, 1.75)) << mapsPresent;
        EXPECT_EQ(region(1).mappedPosition, V(0, 1)) << mapsPresent;
        EXPECT_EQ(region(2).mappedPosition, V(9, 9)) << mapsPresent;
    }
}

TEST_F(HitBoxesScriptTest, WorldPositionAndRootMovement) {
    fighter.root = V(1, 0, 2);
    region(0).mappedPosition = V(0.5, 1.5);
    // The root is added to the pose: (0.5, 1.5, 0) and (1, 0, 2) make (1.5, 1.5, 2).
    EXPECT_EQ(script.GetPosition(BodyPart::head), V(1.5, 1.5, 2));
    // A body part without a region gives zero, not the root's position.
    EXPECT_EQ(script.GetPosition(BodyPart::leftFoot), FPVector::zero);

    SerializedAnimationMap baked;
    baked.animationMaps = {Frame(0, {{BodyPart::head, V(0, 1)}}, V(0.25, 0.5))};
    script.SetAnimationMap(&baked);
    script.UpdateMap(0);
    fighter.mirror = -1;
    EXPECT_EQ(script.GetDeltaPosition(), V(0.25, 0.5));
    fighter.mirror = 1;
    // Facing the other way negates the whole movement, y included.
    EXPECT_EQ(script.GetDeltaPosition(), V(-0.25, -0.5));

    fighter.animationDelta = {0.5f, 0, -0.25f};
    script.SetAnimationMap(nullptr);
    // Without a map the movement comes from the playing animation and is taken as it is, although
    // the mirror is still 1 here.
    EXPECT_EQ(script.GetDeltaPosition(), V(0.5, 0, -0.25));
}

// Start is never called, so there is no root to measure from: UpdateMap leaves the pose at zero
// and GetPosition falls back to the bone's own world position.
TEST(HitBoxesScriptAlone, WithoutAFighterNothingIsPosedAndBonesGiveWorldPositions) {
    HitBoxesScript script;
    StandInBones bones;
    bones.positions["head"] = {1, 2, 0};
    script.bones = &bones;
    script.hitBoxes = {Region(BodyPart::head)};
    script.UpdateMap(0);
    EXPECT_EQ(script.hitBoxes[0]->mappedPosition, FPVector::zero);
    EXPECT_EQ(script.GetPosition(BodyPart::head), V(1, 2));
    EXPECT_EQ(script.GetDeltaPosition(), FPVector::zero);
}

// ---- Collision ----

struct ContactCase {
    const char* name;
    HurtBoxState hurtBox;
    HitBoxShape regionShape;
    FPVector regionPosition;
    // Passed to the test as the facing; it matters for rectangles, which extend to one side of
    // their position.
    int mirror;
    bool touches;
};

TEST_F(HitBoxesScriptTest, ShapesTouchAsTheirGeometrySays) {
    // The smallest step a Fix64 can take, used to pin the edge of contact exactly.
    const Fix64 oneStep = Fix64::FromRaw(1);
    // Two circles of radius 0.5 touch at a distance of exactly 1 and miss one raw step further. A
    // circle at x = 4.5 likewise just reaches the rectangle's edge at 4. Two rectangles that only
    // share an edge do not touch, so the limit is inclusive where a circle takes part and
    // exclusive between rectangles.
    const ContactCase cases[] = {
        {"circles overlapping", CircleHurtBox(V(0.9, 0)), HitBoxShape::circle, V(0, 0), 1, true},
        {"circles touching exactly", CircleHurtBox(V(1, 0)), HitBoxShape::circle, V(0, 0), 1, true},
        {"circles one raw step apart", CircleHurtBox({Fix64::One + oneStep, 0, 0}), HitBoxShape::circle, V(0, 0), 1,
         false},
        {"circles apart", CircleHurtBox(V(3, 3)), HitBoxShape::circle, V(0, 0), 1, false},
        {"rectangle over a circle", RectHurtBox(V(0, 0), 0, 0, 4, 4), HitBoxShape::circle, V(2, 2), 1, true},
        {"rectangle beside a circle", RectHurtBox(V(0, 0), 0, 0, 4, 4), HitBoxShape::circle, V(5, 2), 1, false},
        {"rectangle edge touching a circle", RectHurtBox(V(0, 0), 0, 0, 4, 4), HitBoxShape::circle, V(4.5, 2), 1, true},
        {"rectangle mirrored onto a circle", RectHurtBox(V(0, 0), 0, 0, 4, 4), HitBoxShape::circle, V(-2, 2), -1, true},
        {"rectangle mirrored away from a circle", RectHurtBox(V(0, 0), 0, 0, 4, 4), HitBoxShape::circle, V(2, 2), -1,
         false},
        {"rectangle moved with its bone", RectHurtBox(V(10, 0), 0, 0, 4, 4), HitBoxShape::circle, V(12, 2), 1, true},
        {"rectangles overlapping", RectHurtBox(V(0, 0), 0, 0, 4, 4), HitBoxShape::rectangle, V(3, 3), 1, true},
        {"rectangles sharing an edge", RectHurtBox(V(0, 0), 0, 0, 4, 4), HitBoxShape::rectangle, V(4, 0), 1, false},
        {"circle inside a rectangle region", CircleHurtBox(V(1, 1)), HitBoxShape::rectangle, V(0, 0), 1, true},
        {"circle reaching a rectangle region", CircleHurtBox(V(-0.5, 2)), HitBoxShape::rectangle, V(0, 0), 1, true},
        {"circle short of a rectangle region", CircleHurtBox(V(-0.75, 2)), HitBoxShape::rectangle, V(0, 0), 1, false},
    };
    for (const ContactCase& c : cases) {
        // A fresh region for each case, because a test writes its result into the region's state.
        auto target = Region(BodyPart::head);
        target->shape = c.regionShape;
        target->mappedPosition = c.regionPosition;
        const std::shared_ptr<HitBox> regions[] = {target};
        const HurtBoxState hurtBoxes[] = {c.hurtBox};
        // This static form takes the root, regions and facing as arguments and so tests the
        // geometry without the script's own isHit or fighter.
        const HitLocation location =
            HitBoxesScript::TestCollision(FPVector::zero, regions, hurtBoxes, HitConfirmType::Hit, c.mirror);
        EXPECT_EQ(!location.empty(), c.touches) << c.name;
        EXPECT_EQ(target->state, c.touches ? 1 : 0) << c.name;
    }
}

TEST_F(HitBoxesScriptTest, DepthCountsOnlyWhenTheConfigurationAsksForIt) {
    auto target = Region(BodyPart::head);
    // With the root at (1, 0) the region is at (1, 1, 3), and the hurt box at (0.5, 1, 0). Their
    // distance is 0.5 without depth and about 3.04 with it, against a reach of 1.
    target->mappedPosition = V(0, 1, 3);
    const std::shared_ptr<HitBox> regions[] = {target};
    const HurtBoxState hurtBoxes[] = {CircleHurtBox(V(0.5, 1, 0))};
    for (const bool detect3D : {false, true}) {
        config.detect3D_Hits = detect3D;
        const HitLocation location = HitBoxesScript::TestCollision(V(1, 0), regions, hurtBoxes, HitConfirmType::Hit, 1);
        EXPECT_EQ(location.empty(), detect3D);
    }
}

TEST_F(HitBoxesScriptTest, ContactReportsBothPositionsAndTheMiddleAndMarksTheStruckRegion) {
    fighter.root = V(1, 0, 5);
    region(0).mappedPosition = V(0, 2, 1);
    region(2).mappedPosition = V(0, 2); // also touching, but after the head in region order
    // The first hurt box is out of reach, so the search has to go on to the second.
    const HurtBoxState hurtBoxes[] = {CircleHurtBox(V(9, 9)), CircleHurtBox(V(1.5, 2, 4))};
    const HitLocation location = script.TestCollision(hurtBoxes, HitConfirmType::Hit);
    ASSERT_EQ(location.size(), 3u);
    EXPECT_EQ(location[0], V(1.5, 2)); // depth dropped: the configuration is 2D
    EXPECT_EQ(location[1], V(1, 2));
    // Halfway between the hurt box at x = 1.5 and the region at x = 1.
    EXPECT_EQ(location[2], V(1.25, 2));
    EXPECT_EQ(region(0).state, 1);
    // The search ends at the first region touched, so the hand is not marked although it touches
    // too.
    EXPECT_EQ(region(2).state, 0);

    // A miss clears the struck region.
    const HurtBoxState far[] = {CircleHurtBox(V(50, 0))};
    EXPECT_TRUE(script.TestCollision(far, HitConfirmType::Hit).empty());
    EXPECT_EQ(region(0).state, 0);
}

TEST_F(HitBoxesScriptTest, CollisionKindsDecideWhichRegionsTakePart) {
    struct Case {
        CollisionType type;
        bool hidden;
        HitConfirmType test;
        bool touches;
    };
    // A hit test takes hit and body colliders, a throw test only throw colliders, and a hidden
    // region takes part in neither.
    const Case cases[] = {
        {CollisionType::hitCollider, false, HitConfirmType::Hit, true},
        {CollisionType::bodyCollider, false, HitConfirmType::Hit, true},
        {CollisionType::throwCollider, false, HitConfirmType::Hit, false},
        {CollisionType::noCollider, false, HitConfirmType::Hit, false},
        {CollisionType::hitCollider, true, HitConfirmType::Hit, false},
        {CollisionType::throwCollider, false, HitConfirmType::Throw, true},
        {CollisionType::hitCollider, false, HitConfirmType::Throw, false},
        {CollisionType::bodyCollider, false, HitConfirmType::Throw, false},
        {CollisionType::throwCollider, true, HitConfirmType::Throw, false},
    };
    // Centred on the region, so the shapes always overlap and only the collision kind and the
    // hidden flag decide.
    const HurtBoxState hurtBoxes[] = {CircleHurtBox(V(0, 0))};
    for (const Case& c : cases) {
        auto target = Region(BodyPart::head, c.type);
        target->hide = c.hidden;
        const std::shared_ptr<HitBox> regions[] = {target};
        const HitLocation location = HitBoxesScript::TestCollision(FPVector::zero, regions, hurtBoxes, c.test, 1);
        EXPECT_EQ(!location.empty(), c.touches)
            << static_cast<int>(c.type) << " hidden " << c.hidden << " test " << static_cast<int>(c.test);
        // Only a hit marks a struck region; a throw never does.
        EXPECT_EQ(target->state, c.touches && c.test == HitConfirmType::Hit ? 1 : 0);
    }
}

TEST_F(HitBoxesScriptTest, AStruckFighterTakesNoFurtherHitUntilReset) {
    // The throw region added next is left unposed and lies at the same spot, so one hurt box
    // reaches both.
    region(0).mappedPosition = V(0, 0);
    script.hitBoxes.push_back(Region(BodyPart::lowerTorso, CollisionType::throwCollider));
    const HurtBoxState hurtBoxes[] = {CircleHurtBox(V(0, 0))};

    ASSERT_FALSE(script.TestCollision(hurtBoxes, HitConfirmType::Hit).empty());
    EXPECT_EQ(script.GetStrokeHitBox(), nullptr); // not struck until hit reception accepts it
    // The contact test marks a region but does not set this flag itself. GetStrokeHitBox needs
    // both the flag and the mark.
    script.isHit = true;
    EXPECT_EQ(script.GetStrokeHitBox(), &region(0));
    EXPECT_TRUE(script.TestCollision(hurtBoxes, HitConfirmType::Hit).empty());
    EXPECT_EQ(region(0).state, 1); // the refused test leaves the struck region marked
    // The flag refuses hits only: a fighter who has been struck can still be thrown.
    EXPECT_FALSE(script.TestCollision(hurtBoxes, HitConfirmType::Throw).empty());

    // Clears the flag and the region's mark together, after which the same hurt box lands again.
    script.ResetHit();
    EXPECT_FALSE(script.isHit);
    EXPECT_EQ(region(0).state, 0);
    EXPECT_EQ(script.GetStrokeHitBox(), nullptr);
    EXPECT_FALSE(script.TestCollision(hurtBoxes, HitConfirmType::Hit).empty());
}

TEST_F(HitBoxesScriptTest, HitTestsRefreshBoundsOfRegionsThatFollowThem) {
    StandInRenderer renderer;
    bones.renderer = &renderer;
    // Has to be set before UpdateRenderer, which looks up the renderer only when some box follows
    // its bounds.
    region(1).followYBounds = true;
    script.UpdateRenderer();
    const HurtBoxState none[] = {CircleHurtBox(V(50, 50))};
    // Misses on purpose: the bounds are refreshed by the test itself, not by a contact.
    script.TestCollision(none, HitConfirmType::Hit);
    EXPECT_EQ(region(1).rendererBounds, renderer.bounds);
    EXPECT_EQ(region(0).rendererBounds, Rect{});

    auto following = std::make_shared<HurtBox>();
    following->followXBounds = true;
    const std::shared_ptr<HurtBox> hurtBoxes[] = {following, std::make_shared<HurtBox>()};
    // Placed states keep the order of the definitions, so index 0 is the following box and index 1
    // the one whose bounds stay default.
    const std::span<const HurtBoxState> placed = script.PlaceHurtBoxes(hurtBoxes);
    EXPECT_EQ(placed[0].rendererBounds, renderer.bounds);
    EXPECT_EQ(placed[1].rendererBounds, Rect{});
}

TEST_F(HitBoxesScriptTest, BlockAreasTestLikeHurtBoxesWithTheFightersFacing) {
    // Moved out of reach, because unposed regions sit on the root, at the corner of the block
    // area, and could touch it in place of the head.
    for (const auto& each : script.hitBoxes) {
        each->mappedPosition = V(20, 20);
    }
    region(0).mappedPosition = V(-2, 2);
    BlockArea area;
    area.shape = HitBoxShape::rectangle;
    area._rect = FPLibrary::FPRect(0, 0, 4, 4);
    BlockAreaState placed{&area, V(0, 0)};
    // Facing 1 the area covers x from 0 to 4 and misses the head at -2; facing -1 it covers -4 to
    // 0 and contains it.
    fighter.mirror = 1;
    EXPECT_TRUE(script.TestCollision(placed).empty());
    fighter.mirror = -1;
    const HitLocation location = script.TestCollision(placed);
    ASSERT_FALSE(location.empty());
    EXPECT_EQ(location[1], V(-2, 2));

    area.shape = HitBoxShape::circle;
    area._radius = 1;
    // The placed state points at the area, so the new shape and radius apply without placing it
    // again. The head is 1.5 below, exactly the sum of the radii 1 and 0.5, which still counts as
    // contact.
    placed.position = V(-2, 3.5);
    EXPECT_FALSE(script.TestCollision(placed).empty());
}

TEST_F(HitBoxesScriptTest, BodyOverlapSumsEveryPairOfBodyRegions) {
    // Mine: the torso body region (radius 1) and a hidden body region (radius 0.5) at the same
    // spot; the hit regions do not push.
    auto hiddenBody = Region(BodyPart::lowerTorso, CollisionType::bodyCollider, 0.5);
    // Hiding takes a region out of hit and throw tests, but it still pushes bodies apart.
    hiddenBody->hide = true;
    script.hitBoxes.push_back(hiddenBody);
    region(1).mappedPosition = V(0, 1);
    hiddenBody->mappedPosition = V(0, 1);

    auto theirBody = Region(BodyPart::upperTorso, CollisionType::bodyCollider, 1.0);
    theirBody->mappedPosition = V(0, 1, 7); // depth ignored in 2D
    // The head region's radius of 5 would dominate every sum below if hit regions counted.
    const std::shared_ptr<HitBox> theirs[] = {theirBody, Region(BodyPart::head, CollisionType::hitCollider, 5.0)};

    // Roots 1.5 apart: the torsos overlap by 0.5, the hidden region and their torso by 0.
    EXPECT_EQ(script.TestCollision(V(0, 0), V(1.5, 0), theirs), Fx(0.5));
    // Roots 1 apart: 1 + 0.5.
    EXPECT_EQ(script.TestCollision(V(0, 0), V(1, 0), theirs), Fx(1.5));
    // Bodies out of reach add nothing: 2 - 10 is negative and counts as zero, so distant pairs
    // cannot cancel the overlap of near ones.
    EXPECT_EQ(script.TestCollision(V(0, 0), V(10, 0), theirs), Fix64::Zero);
    config.detect3D_Hits = true;
    // With depth counted, the torso 7 units away in z is about 7.07 from mine, beyond the combined
    // radius of 2.
    EXPECT_EQ(script.TestCollision(V(0, 0), V(1, 0), theirs), Fix64::Zero);
}

// ---- Facing, visibility, queries ----

TEST_F(HitBoxesScriptTest, InvertingSwapsPairedBonesOnceAndBack) {
    // The call does nothing when the facing is already the one asked for, so it can be repeated;
    // swapping each time would put the left hand's bone back on the second call with true.
    script.InvertHitBoxes(false); // already unmirrored: nothing
    EXPECT_EQ(region(2).position.path, "leftHand");

    script.InvertHitBoxes(true);
    EXPECT_TRUE(script.currentMirror);
    EXPECT_EQ(region(2).position.path, "rightHand");
    EXPECT_EQ(region(3).position.path, "leftHand");
    // The head has no partner on the other side and keeps its bone.
    EXPECT_EQ(region(0).position.path, "head");
    script.InvertHitBoxes(true);
    EXPECT_EQ(region(2).position.path, "rightHand");

    script.InvertHitBoxes(false);
    EXPECT_EQ(region(2).position.path, "leftHand");
    EXPECT_EQ(region(3).position.path, "rightHand");
}

TEST_F(HitBoxesScriptTest, HidingAllOrTheListedBodyParts) {
    script.hitBoxes.push_back(Region(BodyPart::head, CollisionType::bodyCollider));
    // No region covers the left foot, and the call passes over it without effect on the others.
    const BodyPart listed[] = {BodyPart::head, BodyPart::leftFoot, BodyPart::rightHand};
    script.HideHitBoxes(listed, true);
    EXPECT_TRUE(region(0).hide);
    EXPECT_FALSE(region(4).hide); // only the first region of the part
    EXPECT_TRUE(region(3).hide);
    EXPECT_FALSE(region(1).hide);

    // Without a list the call reaches every region, including the second head region that the
    // listed form left alone.
    script.HideHitBoxes(false);
    for (const auto& each : script.hitBoxes) {
        EXPECT_FALSE(each->hide);
    }
    script.HideHitBoxes(true);
    // A radius of 10 covers all the regions, so only their being hidden can make this test miss.
    const HurtBoxState hurtBoxes[] = {CircleHurtBox(V(0, 0), 10)};
    EXPECT_TRUE(script.TestCollision(hurtBoxes, HitConfirmType::Hit).empty());
}

TEST_F(HitBoxesScriptTest, StartLeavesTheMovesInvincibilityWindowsAsAuthored) {
    // The window is the move's, shared with every fighter that plays it (both boxers of a mirror
    // match): starting a fighter writes nothing into it.
    MoveInfo dodge;
    auto window = std::make_shared<InvincibleBodyParts>();
    window->bodyParts = {BodyPart::rightHand, BodyPart::leftFoot, BodyPart::head};
    const auto authored = Region(BodyPart::custom1);
    window->hitBoxes = {authored};
    // The null window here and the null move below check that Start passes over empty entries.
    dodge.invincibleBodyParts = {window, nullptr};
    fighter.attackMoves = {&dodge, nullptr};

    LogCapture log;
    HitBoxesScript fresh;
    fresh.hitBoxes = {Region(BodyPart::head), nullptr, Region(BodyPart::rightHand), Region(BodyPart::head)};
    fresh.Start(fighter, &bones);
    // The null region is dropped from the four, so later code can use each entry without checking
    // it.
    EXPECT_EQ(fresh.hitBoxes.size(), 3u);
    EXPECT_EQ(window->hitBoxes, std::vector<std::shared_ptr<HitBox>>{authored});
    EXPECT_TRUE(log.messages().empty()) << "the move set names the empty entry, once";
}

TEST_F(HitBoxesScriptTest, RendererIsLookedUpOnlyWhenSomethingFollowsBounds) {
    StandInRenderer renderer;
    bones.renderer = &renderer;
    // No region or hurt box follows bounds yet, so the lookup is skipped although the bones do
    // have a renderer.
    script.UpdateRenderer();
    EXPECT_EQ(script.characterRenderer, nullptr);
    EXPECT_EQ(script.GetBounds(), Rect{});

    MoveInfo jab;
    auto hit = std::make_shared<Hit>();
    hit->hurtBoxes = {nullptr, std::make_shared<HurtBox>()};
    // A hurt box in one of the fighter's attack moves is enough to need the renderer, even when no
    // region follows bounds.
    hit->hurtBoxes[1]->followXBounds = true;
    jab.hits = {nullptr, hit};
    fighter.attackMoves = {&jab};
    // The need is worked out only in this call, so it is repeated after the moves have changed.
    script.UpdateRenderer();
    EXPECT_EQ(script.characterRenderer, &renderer);
    EXPECT_EQ(script.GetBounds(), renderer.bounds);
}

TEST_F(HitBoxesScriptTest, QueriesByBodyPart) {
    // Becomes region 4, a second head region on another bone, which shows for each query whether
    // it looks at one region of a part or at all of them.
    script.hitBoxes.push_back(Region(BodyPart::head, CollisionType::bodyCollider, 0.5, "neck"));
    region(0).defaultVisibility = false;
    EXPECT_TRUE(script.GetDefaultVisibility(BodyPart::head)); // the second head region is visible
    region(4).defaultVisibility = false;
    // A part is visible by default if at least one of its regions is; a part without regions is
    // not.
    EXPECT_FALSE(script.GetDefaultVisibility(BodyPart::head));
    EXPECT_FALSE(script.GetDefaultVisibility(BodyPart::leftFoot));

    // Asked for with the hand first, but the result follows the order of the script's regions: 0,
    // 3, then 4.
    const BodyPart parts[] = {BodyPart::rightHand, BodyPart::head};
    const auto found = script.GetHitBoxes(parts);
    ASSERT_EQ(found.size(), 3u);
    EXPECT_EQ(found[0], script.hitBoxes[0]);
    EXPECT_EQ(found[1], script.hitBoxes[3]);
    EXPECT_EQ(found[2], script.hitBoxes[4]);

    ASSERT_NE(script.GetTransform(BodyPart::head), nullptr);
    EXPECT_EQ(script.GetTransform(BodyPart::head)->path, "head");
    EXPECT_EQ(script.GetTransform(BodyPart::leftFoot), nullptr);
    // Reading and setting a part's bone both concern its first region only.
    script.SetTransform(BodyPart::head, ResourceRef{"skull"});
    EXPECT_EQ(region(0).position.path, "skull");
    EXPECT_EQ(region(4).position.path, "neck");

    bones.positions["skull"] = {0, 2, 0};
    bones.positions["leftHand"] = {1, 1, 0};
    // Only regions whose bone is found give a map: the head through its new bone and the left
    // hand. The torso, the right hand and the second head region have no bone here and are left
    // out.
    const auto maps = script.GetAnimationMaps();
    ASSERT_EQ(maps.size(), 2u);
    EXPECT_EQ(maps[0].bodyPart, BodyPart::head);
    EXPECT_EQ(maps[0].mappedPosition, V(0, 2));
    EXPECT_EQ(maps[1].bodyPart, BodyPart::leftHand);
}

TEST_F(HitBoxesScriptTest, BonesAreFoundByRigPrefixThenObjectNameThenPlainName) {
    Scene scene;
    // The object's name supplies the second prefix tried, "Boxer:".
    SceneObject& model = scene.Create("Boxer");
    auto& attached = model.AddComponent<HitBoxesScript>();
    attached.bones = &bones;
    // Hips exists in all three forms, so the result shows the order of preference; Spine and Neck
    // each exist in one form only.
    bones.positions = {{"Hips", {}}, {"Boxer:Hips", {}}, {"mixamorig:Hips", {}}, {"Boxer:Spine", {}}, {"Neck", {}}};
    EXPECT_EQ(attached.FindTransform("Hips"), ResourceRef{"mixamorig:Hips"});
    EXPECT_EQ(attached.FindTransform("Spine"), ResourceRef{"Boxer:Spine"});
    EXPECT_EQ(attached.FindTransform("Neck"), ResourceRef{"Neck"});
    EXPECT_EQ(attached.FindTransform("Tail"), std::nullopt);
}

// The generator is shared by the whole simulation and starts again from seed 1 whenever a script
// is constructed. Anything that makes a script during play therefore restarts the sequence of
// random numbers.
TEST(HitBoxesScriptAlone, ConstructionReseedsTheSimulationGenerator) {
    FPLibrary::FPRandom seeded(1);
    const int first = seeded.Next();
    // Moves the shared generator off its start, so that a matching first number can only come from
    // reseeding.
    FPLibrary::FPRandom::instance().Next();
    FPLibrary::FPRandom::instance().Next();
    HitBoxesScript script;
    EXPECT_EQ(FPLibrary::FPRandom::instance().Next(), first);
    FPLibrary::FPRandom::instance().Next();
    // Copying reseeds as well, not just default construction.
    const HitBoxesScript copy = script;
    EXPECT_EQ(FPLibrary::FPRandom::instance().Next(), first);
}

// ---- Rollback ----

TEST_F(HitBoxesScriptTest, ASavedStateRestoresEverythingATestReads) {
    SerializedAnimationMap baked;
    baked.bakeSpeed = true;
    baked.animationMaps = {Frame(0, {{BodyPart::head, V(0, 1)}}, V(0.5, 0))};
    auto hit = std::make_shared<Hit>();
    // The empty entry keeps its place when the boxes are placed, so placed states and definitions
    // stay aligned by index.
    hit->hurtBoxes = {std::make_shared<HurtBox>(), nullptr};
    hit->hurtBoxes[0]->bodyPart = BodyPart::head;
    BlockArea area;
    area.bodyPart = BodyPart::head;

    script.SetAnimationMap(&baked);
    script.UpdateMap(0);
    // Placing reads the current pose, so it has to follow UpdateMap; the head is at (0, 1) with
    // the root at zero.
    const std::span<const HurtBoxState> placed = script.PlaceHurtBoxes(hit->hurtBoxes); // at the head
    script.PlaceBlockArea(area);
    script.collisionBoxSize = 3;
    script.hitConfirmType = HitConfirmType::Throw;
    // Run for its effect: it marks the head, which together with isHit makes up the struck state
    // to restore.
    ASSERT_FALSE(script.TestCollision(placed, HitConfirmType::Hit).empty());
    script.isHit = true;

    HitBoxesState saved;
    script.SaveState(saved);
    // Remembered to check at the end that a second save does not reallocate.
    const auto* storage = saved.hitBoxes.data();

    // Play on: reset, re-pose, move the boxes, change every saved value.
    script.ResetHit();
    script.HideHitBoxes(true);
    script.InvertHitBoxes(true);
    script.SetAnimationMap(nullptr);
    script.deltaPosition = V(7, 7);
    region(0).mappedPosition = V(5, 5);
    // Places the boxes again with the head at (5, 5), overwriting the script's own list. The saved
    // state must hold its own copy of the positions to bring back (0, 1).
    script.PlaceHurtBoxes(hit->hurtBoxes);
    script.PlaceBlockArea(area);
    script.collisionBoxSize = 0;
    script.hitConfirmType = HitConfirmType::Hit;

    script.LoadState(saved);
    EXPECT_TRUE(script.isHit);
    // Needs the flag and the region's mark, so it shows that both came back.
    EXPECT_EQ(script.GetStrokeHitBox(), &region(0));
    EXPECT_FALSE(region(0).hide);
    EXPECT_FALSE(script.currentMirror);
    EXPECT_EQ(region(2).position.path, "leftHand"); // the bones follow the restored facing
    EXPECT_TRUE(script.bakeSpeed);
    // The state refers to the baked maps and does not copy them, and the same goes for the hurt
    // box definitions below. The definitions must outlive every state saved from them.
    EXPECT_EQ(script.animationMaps.data(), baked.animationMaps.data());
    EXPECT_EQ(script.activeHurtBoxes.data(), hit->hurtBoxes.data());
    ASSERT_EQ(script.placedHurtBoxes.size(), 2u);
    EXPECT_EQ(script.placedHurtBoxes[0].hurtBox, hit->hurtBoxes[0].get());
    EXPECT_EQ(script.placedHurtBoxes[0].position, V(0, 1)) << "where it was placed when saved";
    EXPECT_EQ(script.placedHurtBoxes[1].hurtBox, nullptr);
    EXPECT_EQ(script.blockableArea.blockArea, &area);
    EXPECT_EQ(script.blockableArea.position, V(0, 1));
    EXPECT_EQ(region(0).mappedPosition, V(0, 1));
    EXPECT_EQ(script.deltaPosition, V(0.5, 0));
    EXPECT_EQ(script.collisionBoxSize, Fix64(3));
    EXPECT_EQ(script.hitConfirmType, HitConfirmType::Throw);

    // Saving again into the same state reuses its storage.
    script.SaveState(saved);
    // The number of regions has not changed, so the vector keeps its buffer and repeated saves
    // into one state need no new allocation for it.
    EXPECT_EQ(saved.hitBoxes.data(), storage);
}

} // namespace
} // namespace Korvo3D
