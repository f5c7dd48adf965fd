#pragma once

// Enumerations of the computer-opponent options. Stored as 32-bit integers with the values shown.

#include "definitions/FieldList.h"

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

} // namespace Korvo3D
