#pragma once

// Enumerations of the computer opponents: their options, personalities and hand-written rules. Stored
// as 32-bit integers with the values shown.

#include "util/FieldList.h"

#include <string_view>

namespace Korvo3D {

// Which computer opponent runs.
enum class AIEngine : int { RandomAI = 0, FuzzyAI = 1 };
KORVO_ENUM_NAMES(AIEngine, {AIEngine::RandomAI, "RandomAI"}, {AIEngine::FuzzyAI, "FuzzyAI"})

// The temperament an opponent definition is tagged with.
enum class AIBehavior : int {
    Any = 0,
    VeryDefensive = 1,
    Defensive = 2,
    Balanced = 3,
    Aggressive = 4,
    VeryAggressive = 5
};
KORVO_ENUM_NAMES(AIBehavior, {AIBehavior::Any, "Any"}, {AIBehavior::VeryDefensive, "VeryDefensive"},
                 {AIBehavior::Defensive, "Defensive"}, {AIBehavior::Balanced, "Balanced"},
                 {AIBehavior::Aggressive, "Aggressive"}, {AIBehavior::VeryAggressive, "VeryAggressive"})

// The difficulty levels of the computer opponents.
enum class AIDifficultyLevel : int { VeryEasy = 0, Easy = 1, Normal = 2, Hard = 3, VeryHard = 4, Impossible = 5 };
KORVO_ENUM_NAMES(AIDifficultyLevel, {AIDifficultyLevel::VeryEasy, "VeryEasy"}, {AIDifficultyLevel::Easy, "Easy"},
                 {AIDifficultyLevel::Normal, "Normal"}, {AIDifficultyLevel::Hard, "Hard"},
                 {AIDifficultyLevel::VeryHard, "VeryHard"}, {AIDifficultyLevel::Impossible, "Impossible"})

// A band of distance between the two fighters.
enum class CharacterDistance : int { Any = 0, VeryClose = 1, Close = 2, Mid = 3, Far = 4, VeryFar = 5, Other = 6 };
KORVO_ENUM_NAMES(CharacterDistance, {CharacterDistance::Any, "Any"}, {CharacterDistance::VeryClose, "VeryClose"},
                 {CharacterDistance::Close, "Close"}, {CharacterDistance::Mid, "Mid"}, {CharacterDistance::Far, "Far"},
                 {CharacterDistance::VeryFar, "VeryFar"}, {CharacterDistance::Other, "Other"})

// How strongly a personality wants a reaction; also the labels of every reaction's fuzzy output.
enum class AIDesirability : int {
    TheWorstOption = 0,
    VeryUndesirable = 1,
    Undesirable = 2,
    NotBad = 3,
    Desirable = 4,
    VeryDesirable = 5,
    TheBestOption = 6
};
KORVO_ENUM_NAMES(AIDesirability, {AIDesirability::TheWorstOption, "TheWorstOption"},
                 {AIDesirability::VeryUndesirable, "VeryUndesirable"}, {AIDesirability::Undesirable, "Undesirable"},
                 {AIDesirability::NotBad, "NotBad"}, {AIDesirability::Desirable, "Desirable"},
                 {AIDesirability::VeryDesirable, "VeryDesirable"}, {AIDesirability::TheBestOption, "TheBestOption"})

// What a hand-written rule makes the opponent do.
enum class AIReactionType : int {
    Idle = 0,
    MoveForward = 1,
    MoveBack = 2,
    Crouch = 3,
    JumpStraight = 4,
    JumpForward = 5,
    JumpBack = 6,
    CrouchBlock = 7,
    StandBlock = 8,
    JumpBlock = 9,
    PlayMove = 10,
    ChangeBehavior = 11
};
KORVO_ENUM_NAMES(AIReactionType, {AIReactionType::Idle, "Idle"}, {AIReactionType::MoveForward, "MoveForward"},
                 {AIReactionType::MoveBack, "MoveBack"}, {AIReactionType::Crouch, "Crouch"},
                 {AIReactionType::JumpStraight, "JumpStraight"}, {AIReactionType::JumpForward, "JumpForward"},
                 {AIReactionType::JumpBack, "JumpBack"}, {AIReactionType::CrouchBlock, "CrouchBlock"},
                 {AIReactionType::StandBlock, "StandBlock"}, {AIReactionType::JumpBlock, "JumpBlock"},
                 {AIReactionType::PlayMove, "PlayMove"}, {AIReactionType::ChangeBehavior, "ChangeBehavior"})

// The damage of a move in bands of the target's life points.
enum class AIDamage : int { Any = 0, VeryWeak = 1, Weak = 2, Medium = 3, Strong = 4, VeryStrong = 5 };
KORVO_ENUM_NAMES(AIDamage, {AIDamage::Any, "Any"}, {AIDamage::VeryWeak, "VeryWeak"}, {AIDamage::Weak, "Weak"},
                 {AIDamage::Medium, "Medium"}, {AIDamage::Strong, "Strong"}, {AIDamage::VeryStrong, "VeryStrong"})

// The kinds of blocking a condition tests.
enum class AIBlocking : int { Air = 0, High = 1, Low = 2 };
KORVO_ENUM_NAMES(AIBlocking, {AIBlocking::Air, "Air"}, {AIBlocking::High, "High"}, {AIBlocking::Low, "Low"})

// A rule's truth value: TRUE is the zero value.
enum class AIBoolean : int { TRUE = 0, FALSE = 1 };
KORVO_ENUM_NAMES(AIBoolean, {AIBoolean::TRUE, "TRUE"}, {AIBoolean::FALSE, "FALSE"})

// Horizontal movement relative to the opponent.
enum class AIHorizontalMovement : int { MovingForward = 0, Still = 1, MovingBack = 2 };
KORVO_ENUM_NAMES(AIHorizontalMovement, {AIHorizontalMovement::MovingForward, "MovingForward"},
                 {AIHorizontalMovement::Still, "Still"}, {AIHorizontalMovement::MovingBack, "MovingBack"})

// Bands of horizontal speed.
enum class AIMovementSpeed : int { Any = 0, VerySlow = 1, Slow = 2, Normal = 3, Fast = 4, VeryFast = 5 };
KORVO_ENUM_NAMES(AIMovementSpeed, {AIMovementSpeed::Any, "Any"}, {AIMovementSpeed::VerySlow, "VerySlow"},
                 {AIMovementSpeed::Slow, "Slow"}, {AIMovementSpeed::Normal, "Normal"}, {AIMovementSpeed::Fast, "Fast"},
                 {AIMovementSpeed::VeryFast, "VeryFast"})

enum class AIVerticalMovement : int { Crouching = 0, Standing = 1, Jumping = 2 };
KORVO_ENUM_NAMES(AIVerticalMovement, {AIVerticalMovement::Crouching, "Crouching"},
                 {AIVerticalMovement::Standing, "Standing"}, {AIVerticalMovement::Jumping, "Jumping"})

// What one condition of a hand-written rule tests.
enum class AIConditionType : int {
    Idle = 0,
    HorizontalMovement = 1,
    VerticalMovement = 2,
    HealthStatus = 3,
    GaugeStatus = 4,
    Distance = 5,
    Attacking = 6,
    Blocking = 7,
    Stunned = 8,
    Down = 9
};
KORVO_ENUM_NAMES(AIConditionType, {AIConditionType::Idle, "Idle"},
                 {AIConditionType::HorizontalMovement, "HorizontalMovement"},
                 {AIConditionType::VerticalMovement, "VerticalMovement"},
                 {AIConditionType::HealthStatus, "HealthStatus"}, {AIConditionType::GaugeStatus, "GaugeStatus"},
                 {AIConditionType::Distance, "Distance"}, {AIConditionType::Attacking, "Attacking"},
                 {AIConditionType::Blocking, "Blocking"}, {AIConditionType::Stunned, "Stunned"},
                 {AIConditionType::Down, "Down"})

// Bands of the life left.
enum class HealthStatus : int {
    Healthy = 0,
    Scratched = 1,
    LightlyWounded = 2,
    ModeratelyWounded = 3,
    SeriouslyWounded = 4,
    CriticallyWounded = 5,
    AlmostDead = 6,
    Dead = 7
};
KORVO_ENUM_NAMES(HealthStatus, {HealthStatus::Healthy, "Healthy"}, {HealthStatus::Scratched, "Scratched"},
                 {HealthStatus::LightlyWounded, "LightlyWounded"},
                 {HealthStatus::ModeratelyWounded, "ModeratelyWounded"},
                 {HealthStatus::SeriouslyWounded, "SeriouslyWounded"},
                 {HealthStatus::CriticallyWounded, "CriticallyWounded"}, {HealthStatus::AlmostDead, "AlmostDead"},
                 {HealthStatus::Dead, "Dead"})

// Whose variables a condition tests.
enum class TargetCharacter : int { Self = 0, Opponent = 1 };
KORVO_ENUM_NAMES(TargetCharacter, {TargetCharacter::Self, "Self"}, {TargetCharacter::Opponent, "Opponent"})

// How the filter scores of an attack move combine into its weight.
enum class AIAttackDesirabilityCalculation : int { Average = 0, ClampedSum = 1, Max = 2, Min = 3 };
KORVO_ENUM_NAMES(AIAttackDesirabilityCalculation, {AIAttackDesirabilityCalculation::Average, "Average"},
                 {AIAttackDesirabilityCalculation::ClampedSum, "ClampedSum"},
                 {AIAttackDesirabilityCalculation::Max, "Max"}, {AIAttackDesirabilityCalculation::Min, "Min"})

// The name of an enumeration value as the content files spell it; the fuzzy variables of the
// opponents use the same names as their labels. Empty for a value without a name.
template <class Enum> std::string_view EnumLabel(Enum value) {
    for (const auto& [candidate, name] : EnumNames(value)) {
        if (candidate == value) {
            return name;
        }
    }
    return {};
}

} // namespace Korvo3D
