#include "definitions/CharacterInfo.h"
#include "definitions/MoveInfo.h"
#include "definitions/StanceInfo.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

namespace Korvo3D::record_defaults_test {

// Collects every numeric component of a record by key, floats and fixed-point values apart, so
// that each `_x` can be compared with its float twin `x`.
struct TwinCollector {
    std::map<std::string, double> floats;
    std::map<std::string, double> fixeds;
    std::set<std::string> keys;
    std::vector<std::string> duplicateKeys;

    void Key(std::string_view key) {
        if (!keys.emplace(key).second) {
            duplicateKeys.emplace_back(key);
        }
    }
    void Float(const std::string& key, float value) { floats[key] = value; }
    void Fixed(const std::string& key, FPLibrary::Fix64 value) { fixeds[key] = value.AsDouble(); }

    template <class T, class M> void operator()(std::string_view key, const T& value, M) {
        Key(key);
        const std::string k(key);
        if constexpr (std::is_same_v<T, float>) {
            Float(k, value);
        } else if constexpr (std::is_same_v<T, FPLibrary::Fix64>) {
            Fixed(k, value);
        } else if constexpr (std::is_same_v<T, Vector2>) {
            Float(k + ".x", value.x);
            Float(k + ".y", value.y);
        } else if constexpr (std::is_same_v<T, Vector3>) {
            Float(k + ".x", value.x);
            Float(k + ".y", value.y);
            Float(k + ".z", value.z);
        } else if constexpr (std::is_same_v<T, FPLibrary::FPVector>) {
            Fixed(k + ".x", value.x);
            Fixed(k + ".y", value.y);
            Fixed(k + ".z", value.z);
        } else if constexpr (std::is_same_v<T, Rect>) {
            Float(k + ".x", value.x);
            Float(k + ".y", value.y);
            Float(k + ".width", value.width);
            Float(k + ".height", value.height);
        } else if constexpr (std::is_same_v<T, FPLibrary::FPRect>) {
            Fixed(k + ".x", value.x);
            Fixed(k + ".y", value.y);
            Fixed(k + ".width", value.width);
            Fixed(k + ".height", value.height);
            // The cached corners agree with the rectangle.
            EXPECT_EQ(value.bottomRight, FPLibrary::FPVector(value.x + value.width, value.y + value.height, 0)) << k;
        }
    }
};

template <class R> class RecordDefaults : public ::testing::Test {};

using Records =
    ::testing::Types<CharacterInfo, AltCostume, AIInstructionsSet, PhysicsData, HeadLook, BendingSegment,
                     NonAffectedJoints, CustomControls, MoveSetData, StanceInfo, BasicMoves, BasicMoveInfo, MoveInfo,
                     AnimSpeedKeyFrame, MoveInputs, PlayerConditions, PossibleMoveStates, MoveClassification, FrameLink,
                     Hit, PullIn, AppliedForce, HitBox, HurtBox, BlockArea, InvincibleBodyParts,
                     BodyPartVisibilityChange, MoveParticleEffect, ParticleInfo, SlowMoEffect, SoundEffect, InGameAlert,
                     StanceChange, CameraMovement, OpponentOverride, CharacterSpecificMoves, ArmorOptions, Projectile,
                     SerializedAnimationMap, AnimationMap, HitBoxMap>;
TYPED_TEST_SUITE(RecordDefaults, Records);

TYPED_TEST(RecordDefaults, FixedPointTwinsStartEqualToTheirFloatsAndKeysAreUnique) {
    TypeParam record;
    TwinCollector collector;
    VisitFields(record, collector);
    EXPECT_TRUE(collector.duplicateKeys.empty()) << collector.duplicateKeys.front();
    for (const auto& [key, fixed] : collector.fixeds) {
        if (key.starts_with("_")) {
            const auto twin = collector.floats.find(key.substr(1));
            if (twin != collector.floats.end()) {
                EXPECT_NEAR(fixed, twin->second, 1e-6) << key;
            }
        }
    }
}

TEST(RecordDefaults, NestedRecordsAreCreatedOnlyWhereTheDefaultIsANewRecord) {
    const MoveInfo move;
    EXPECT_TRUE(move.animMap && move.defaultInputs && move.altInputs && move.opponentConditions && move.selfConditions);
    EXPECT_NE(move.defaultInputs, move.altInputs);
    EXPECT_FALSE(move.moveClassification || move.blockableArea || move.armorOptions);
    EXPECT_TRUE(Hit{}.opponentConditions);
    EXPECT_FALSE(Hit{}.pullEnemyIn || Hit{}.hitEffects);

    const BasicMoveInfo basic;
    EXPECT_TRUE(basic.particleEffect);
    ASSERT_EQ(basic.animMap.size(), 6u);
    for (const auto& slot : basic.animMap) {
        EXPECT_EQ(slot, nullptr);
    }
    EXPECT_TRUE(MoveSetData{}.basicMoves && StanceInfo{}.basicMoves);
    const CharacterInfo character;
    EXPECT_FALSE(character.physics || character.headLook || character.customControls);
}

TEST(RecordDefaults, EnumerationDefaultsThatAreNotTheZeroValue) {
    const Hit hit;
    EXPECT_EQ(hit.spawnPoint, HitEffectSpawnPoint::StrokeHitBox);
    EXPECT_EQ(hit.hitStunType, HitStunType::Frames);
    EXPECT_EQ(hit.newHitAnimation, BasicMoveReference::HitKnockBack);
    EXPECT_EQ(FrameLink{}.linkType, LinkType::NoConditions);
    EXPECT_EQ(BendingSegment{}.bodyPart, BodyPart::head);
    EXPECT_EQ(HeadLook{}.target, BodyPart::head);
    const CustomControls controls;
    EXPECT_EQ(controls.crouch, ButtonPress::Down);
    EXPECT_EQ(controls.jump, ButtonPress::Up);
    EXPECT_EQ(controls.button12, ButtonPress::Button12);
}

TEST(RecordDefaults, DecimalTwinsUseTheDoubleConversion) {
    EXPECT_EQ(CharacterInfo{}._executionTiming, FPLibrary::Fix64::FromDouble(0.3));
    EXPECT_EQ(CharacterInfo{}._blendingTime, FPLibrary::Fix64::FromDouble(0.1));
    EXPECT_EQ(MoveInputs{}._chargeTiming, FPLibrary::Fix64::FromDouble(0.7));
    EXPECT_EQ(PhysicsData{}._moveBackSpeed, FPLibrary::Fix64::FromDouble(3.5));
    EXPECT_EQ(HitBox{}._radius, FPLibrary::Fix64::FromDouble(0.5));
    EXPECT_EQ(PhysicsData{}._weight, FPLibrary::Fix64(175));
}

} // namespace Korvo3D::record_defaults_test
