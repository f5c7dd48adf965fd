#pragma once

// Enumerations of the global configuration: game modes, players and sides, sizes, storage of
// assets, training and challenge settings. Stored as 32-bit integers with the values shown.

#include "util/FieldList.h"

namespace Korvo3D {

// The mode a match is played in.
enum class GameMode : int {
    None = 0,
    StoryMode = 1,
    VersusMode = 2,
    TrainingRoom = 3,
    NetworkGame = 4,
    ChallengeMode = 5
};
KORVO_ENUM_NAMES(GameMode, {GameMode::None, "None"}, {GameMode::StoryMode, "StoryMode"},
                 {GameMode::VersusMode, "VersusMode"}, {GameMode::TrainingRoom, "TrainingRoom"},
                 {GameMode::NetworkGame, "NetworkGame"}, {GameMode::ChallengeMode, "ChallengeMode"})

// The kind of match started directly by the debug options.
enum class MatchType : int { Regular = 0, Training = 1, Challenge = 2 };
KORVO_ENUM_NAMES(MatchType, {MatchType::Regular, "Regular"}, {MatchType::Training, "Training"},
                 {MatchType::Challenge, "Challenge"})

// One of the two players.
enum class Player : int { Player1 = 0, Player2 = 1 };
KORVO_ENUM_NAMES(Player, {Player::Player1, "Player1"}, {Player::Player2, "Player2"})

// The side of the stage a fighter stands on.
enum class Side : int { Left = 0, Right = 1 };
KORVO_ENUM_NAMES(Side, {Side::Left, "Left"}, {Side::Right, "Right"})

// A coarse size; each rule that reads one gives its own factors.
enum class Sizes : int { None = 0, Small = 1, Medium = 2, High = 3 };
KORVO_ENUM_NAMES(Sizes, {Sizes::None, "None"}, {Sizes::Small, "Small"}, {Sizes::Medium, "Medium"},
                 {Sizes::High, "High"})

// How an asset is found: held directly, or loaded by resource path.
enum class StorageMode : int { Legacy = 0, ResourcesFolder = 1 };
KORVO_ENUM_NAMES(StorageMode, {StorageMode::Legacy, "Legacy"}, {StorageMode::ResourcesFolder, "ResourcesFolder"})

// Which moves may wait in the execution buffer.
enum class ExecutionBufferType : int { OnlyMoveLinks = 0, AnyMove = 1, NoBuffer = 2 };
KORVO_ENUM_NAMES(ExecutionBufferType, {ExecutionBufferType::OnlyMoveLinks, "OnlyMoveLinks"},
                 {ExecutionBufferType::AnyMove, "AnyMove"}, {ExecutionBufferType::NoBuffer, "NoBuffer"})

// Profile data of a character.
enum class Gender : int { Unknown = 0, Male = 1, Female = 2 };
KORVO_ENUM_NAMES(Gender, {Gender::Unknown, "Unknown"}, {Gender::Male, "Male"}, {Gender::Female, "Female"})

// The device sensor that tilts the battle camera.
enum class MotionSensor : int { None = 0, Accelerometer = 1, Gyroscope = 2 };
KORVO_ENUM_NAMES(MotionSensor, {MotionSensor::None, "None"}, {MotionSensor::Accelerometer, "Accelerometer"},
                 {MotionSensor::Gyroscope, "Gyroscope"})

// What a collider of a fighter is used for.
enum class CollisionType : int { bodyCollider = 0, hitCollider = 1, noCollider = 2, throwCollider = 3 };
KORVO_ENUM_NAMES(CollisionType, {CollisionType::bodyCollider, "bodyCollider"},
                 {CollisionType::hitCollider, "hitCollider"}, {CollisionType::noCollider, "noCollider"},
                 {CollisionType::throwCollider, "throwCollider"})

// How life or gauge behaves in the training room.
enum class LifeBarTrainingMode : int { Refill = 0, Infinite = 1, Normal = 2 };
KORVO_ENUM_NAMES(LifeBarTrainingMode, {LifeBarTrainingMode::Refill, "Refill"},
                 {LifeBarTrainingMode::Infinite, "Infinite"}, {LifeBarTrainingMode::Normal, "Normal"})

// What follows a completed challenge.
enum class ChallengeAutoSequence : int { MoveToNext = 0, End = 1 };
KORVO_ENUM_NAMES(ChallengeAutoSequence, {ChallengeAutoSequence::MoveToNext, "MoveToNext"},
                 {ChallengeAutoSequence::End, "End"})

// What a challenge step asks the player to do.
enum class ActionType : int { ButtonPress = 0, SpecialMove = 1, BasicMove = 2 };
KORVO_ENUM_NAMES(ActionType, {ActionType::ButtonPress, "ButtonPress"}, {ActionType::SpecialMove, "SpecialMove"},
                 {ActionType::BasicMove, "BasicMove"})

// How the opponents of a story-mode group are fought.
enum class FightsGroupMode : int {
    FightAgainstSeveralOpponentsInTheGroupInRandomOrder = 0,
    FightAgainstAllOpponentsInTheGroupInRandomOrder = 1,
    FightAgainstAllOpponentsInTheGroupInTheDefinedOrder = 2
};
KORVO_ENUM_NAMES(FightsGroupMode,
                 {FightsGroupMode::FightAgainstSeveralOpponentsInTheGroupInRandomOrder,
                  "FightAgainstSeveralOpponentsInTheGroupInRandomOrder"},
                 {FightsGroupMode::FightAgainstAllOpponentsInTheGroupInRandomOrder,
                  "FightAgainstAllOpponentsInTheGroupInRandomOrder"},
                 {FightsGroupMode::FightAgainstAllOpponentsInTheGroupInTheDefinedOrder,
                  "FightAgainstAllOpponentsInTheGroupInTheDefinedOrder"})

} // namespace Korvo3D
