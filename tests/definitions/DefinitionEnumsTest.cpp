/*
 * Guards the name tables of the definition enums, through which content files refer to values. A
 * typed test runs the same checks on each enum in the list: a table starts at zero, ascends and
 * repeats no name. A plain test then pins some single numbers that a reordered or inserted
 * enumerator would shift.
 */
#include "definitions/AIEnums.h"
#include "definitions/CharacterEnums.h"
#include "definitions/MoveEnums.h"
#include "host/WrapMode.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace Korvo3D::definition_enums_test {

template <class E> class DefinitionEnums : public ::testing::Test {};

using Enums = ::testing::Types<PossibleStates, SubStates, CombatStances, JumpArc, StandUpOptions, ClipNum, BodyPart,
                               HitBoxType, HitBoxShape, AnimationType, AnimationFlow, InputType, BasicMoveReference,
                               DamageType, AttackType, GaugeUsage, ProjectileType, HitConfirmType, HitType, HitStrength,
                               HitStunType, LinkType, CounterMoveType, CinematicType, FrameSpeed, CurrentFrameData,
                               WrapMode, AIDesirability, AIReactionType, AIDamage, AIBlocking, AIBoolean,
                               AIHorizontalMovement, AIMovementSpeed, AIVerticalMovement, AIConditionType, HealthStatus,
                               TargetCharacter, AIAttackDesirabilityCalculation>;
TYPED_TEST_SUITE(DefinitionEnums, Enums);

// The content files name values; every value is listed once, in order, starting at the zero value.
TYPED_TEST(DefinitionEnums, NamesListEveryValueOnceInOrder) {
    const auto names = EnumNames(TypeParam{});
    // Stops the test here if the table is empty, since the next line reads its first entry.
    ASSERT_FALSE(names.empty());
    EXPECT_EQ(static_cast<int>(names[0].first), 0);
    std::set<std::string_view> seen;
    for (std::size_t i = 0; i < names.size(); ++i) {
        // The insertion reports false for a name already seen.
        EXPECT_TRUE(seen.insert(names[i].second).second) << names[i].second;
        if (i > 0) {
            // Strictly ascending values rule out duplicates but allow gaps.
            EXPECT_LT(static_cast<int>(names[i - 1].first), static_cast<int>(names[i].first)) << names[i].second;
        }
    }
}

TEST(DefinitionEnums, ValuesThatTheContentDependsOn) {
    EXPECT_EQ(static_cast<int>(CombatStances::Stance10), 9);
    EXPECT_EQ(static_cast<int>(BodyPart::custom9), 25);
    EXPECT_EQ(static_cast<int>(StandUpOptions::GroundBounceClip), 10);
    EXPECT_EQ(static_cast<int>(BasicMoveReference::StandUpFromGroundBounce), 49);
    EXPECT_EQ(static_cast<int>(HitStrength::Custom3), 6);
    EXPECT_EQ(static_cast<int>(WrapMode::ClampForever), 8);
    // Values 0 to 49 make 50 names. A name dropped from the middle would still leave the table
    // ascending, but it changes this count.
    EXPECT_EQ(EnumNames(BasicMoveReference{}).size(), 50u);
}

} // namespace Korvo3D::definition_enums_test
