/*
 * Checks what Clone copies and what it shares, record by record. Records that can be cloned
 * themselves must come out as new objects with equal contents, while moves and records without a
 * copy of their own keep the same address. Comparing shared pointers compares addresses, so
 * EXPECT_NE on two of them proves a fresh object, and the contents are checked separately.
 */
#include "definitions/MoveInfo.h"
#include "definitions/MoveSetData.h"

#include <gtest/gtest.h>

namespace Korvo3D::record_clone_test {

TEST(RecordClone, HitOwnsFreshCloneableRecordsAndSharesTheRest) {
    MoveInfo throwMove, techMove;
    Hit source;
    source.hitConfirmType = HitConfirmType::Throw;
    source.throwMove = &throwMove;
    source.techMove = &techMove;
    source._damageOnHit = 12;
    // The null entry must stay null and keep its place, so indexes into the copied list still
    // match the source.
    source.hurtBoxes = {std::make_shared<HurtBox>(), nullptr};
    source.hurtBoxes[0]->bodyPart = BodyPart::rightHand;
    source.pullEnemyIn = std::make_shared<PullIn>();
    source.pullEnemyIn->speed = 70;
    // Cloning does not reach into the hit effects: a change made through the copy would show in
    // the source.
    source.hitEffects = std::make_shared<HitTypeOptions>();

    Hit copy = source.Clone();
    EXPECT_EQ(copy.throwMove, &throwMove);
    EXPECT_EQ(copy.techMove, &techMove);
    EXPECT_EQ(copy._damageOnHit, FPLibrary::Fix64(12));
    ASSERT_EQ(copy.hurtBoxes.size(), 2u);
    ASSERT_TRUE(copy.hurtBoxes[0]);
    EXPECT_NE(copy.hurtBoxes[0], source.hurtBoxes[0]);
    EXPECT_EQ(copy.hurtBoxes[0]->bodyPart, BodyPart::rightHand);
    EXPECT_EQ(copy.hurtBoxes[1], nullptr);
    ASSERT_TRUE(copy.pullEnemyIn);
    EXPECT_NE(copy.pullEnemyIn, source.pullEnemyIn);
    EXPECT_EQ(copy.pullEnemyIn->speed, 70);
    EXPECT_EQ(copy.opponentConditions, source.opponentConditions) << "player conditions offer no copy: shared";
    EXPECT_EQ(copy.hitEffects, source.hitEffects);

    // Changes to the copy, both to the list and to a record in it, must leave the source
    // untouched. A copy of the list alone would pass the size check but fail the body part.
    copy.hurtBoxes.push_back(std::make_shared<HurtBox>());
    copy.hurtBoxes[0]->bodyPart = BodyPart::leftFoot;
    EXPECT_EQ(source.hurtBoxes.size(), 2u);
    EXPECT_EQ(source.hurtBoxes[0]->bodyPart, BodyPart::rightHand);
}

TEST(RecordClone, MoveSetCopiesItsBasicMovesAndSharesItsMoves) {
    MoveInfo intro, punch;
    MoveSetData source;
    source.cinematicIntro = &intro;
    source.attackMoves = {&punch};
    source.basicMoves->idle->name = "idle";
    // Differs from the value of a new record, so a clone that built fresh basic moves without
    // copying their fields would fail.
    source.basicMoves->blockEnabled = false;

    const MoveSetData copy = source.Clone();
    EXPECT_EQ(copy.cinematicIntro, &intro);
    EXPECT_EQ(copy.attackMoves, source.attackMoves);
    ASSERT_TRUE(copy.basicMoves);
    EXPECT_NE(copy.basicMoves, source.basicMoves);
    EXPECT_FALSE(copy.basicMoves->blockEnabled);
    EXPECT_NE(copy.basicMoves->idle, source.basicMoves->idle);
    EXPECT_EQ(copy.basicMoves->idle->name, "idle");
    // Three levels are copied: the basic moves, the idle entry and its particle effect. Two nulls
    // would compare equal, so this also needs the effect to exist.
    EXPECT_NE(copy.basicMoves->idle->particleEffect, source.basicMoves->idle->particleEffect);
}

// The hit box and the hurt box are the projectile's own after cloning; editing the block area of
// one copy edits it for both.
TEST(RecordClone, ProjectileOwnsItsBoxesAndSharesItsBlockArea) {
    Projectile source;
    source.hitBox = std::make_shared<HitBox>();
    source.hurtBox = std::make_shared<HurtBox>();
    source.blockableArea = std::make_shared<BlockArea>();

    const Projectile copy = source.Clone();
    EXPECT_NE(copy.hitBox, source.hitBox);
    EXPECT_NE(copy.hurtBox, source.hurtBox);
    EXPECT_EQ(copy.blockableArea, source.blockableArea);
}

TEST(RecordClone, MoveEventsCopyTheirValuesAndShareTheirMoves) {
    CameraMovement camera;
    camera._duration = 2;
    const CameraMovement cameraCopy = camera.Clone();
    EXPECT_EQ(cameraCopy._duration, FPLibrary::Fix64(2));

    MoveInfo forced;
    // The word override is special only after a member function's declarator, so it can name a
    // variable.
    OpponentOverride override;
    override.move = &forced;
    override.characterSpecificMoves = {std::make_shared<CharacterSpecificMoves>()};
    const OpponentOverride overrideCopy = override.Clone();
    EXPECT_EQ(overrideCopy.move, &forced);
    // The list itself is copied, but its elements are the same objects as in the source.
    EXPECT_EQ(overrideCopy.characterSpecificMoves[0], override.characterSpecificMoves[0]);
}

} // namespace Korvo3D::record_clone_test
