#pragma once

// Enumerations of the combat options: blocking and parrying, combos and juggles, air recovery and
// where hit effects appear. Stored as 32-bit integers with the values shown.

#include "util/FieldList.h"

namespace Korvo3D {

// How a fighter blocks: not at all, by holding back, automatically, or by holding a button
// (HoldButtonN = N + 2).
enum class BlockType : int {
    None = 0,
    HoldBack = 1,
    AutoBlock = 2,
    HoldButton1 = 3,
    HoldButton2 = 4,
    HoldButton3 = 5,
    HoldButton4 = 6,
    HoldButton5 = 7,
    HoldButton6 = 8,
    HoldButton7 = 9,
    HoldButton8 = 10,
    HoldButton9 = 11,
    HoldButton10 = 12,
    HoldButton11 = 13,
    HoldButton12 = 14
};
KORVO_ENUM_NAMES(BlockType, {BlockType::None, "None"}, {BlockType::HoldBack, "HoldBack"},
                 {BlockType::AutoBlock, "AutoBlock"}, {BlockType::HoldButton1, "HoldButton1"},
                 {BlockType::HoldButton2, "HoldButton2"}, {BlockType::HoldButton3, "HoldButton3"},
                 {BlockType::HoldButton4, "HoldButton4"}, {BlockType::HoldButton5, "HoldButton5"},
                 {BlockType::HoldButton6, "HoldButton6"}, {BlockType::HoldButton7, "HoldButton7"},
                 {BlockType::HoldButton8, "HoldButton8"}, {BlockType::HoldButton9, "HoldButton9"},
                 {BlockType::HoldButton10, "HoldButton10"}, {BlockType::HoldButton11, "HoldButton11"},
                 {BlockType::HoldButton12, "HoldButton12"})

// How a parry is entered: not at all, by tapping back or forward, or by tapping a button
// (TapButtonN = N + 2).
enum class ParryType : int {
    None = 0,
    TapBack = 1,
    TapForward = 2,
    TapButton1 = 3,
    TapButton2 = 4,
    TapButton3 = 5,
    TapButton4 = 6,
    TapButton5 = 7,
    TapButton6 = 8,
    TapButton7 = 9,
    TapButton8 = 10,
    TapButton9 = 11,
    TapButton10 = 12,
    TapButton11 = 13,
    TapButton12 = 14
};
KORVO_ENUM_NAMES(ParryType, {ParryType::None, "None"}, {ParryType::TapBack, "TapBack"},
                 {ParryType::TapForward, "TapForward"}, {ParryType::TapButton1, "TapButton1"},
                 {ParryType::TapButton2, "TapButton2"}, {ParryType::TapButton3, "TapButton3"},
                 {ParryType::TapButton4, "TapButton4"}, {ParryType::TapButton5, "TapButton5"},
                 {ParryType::TapButton6, "TapButton6"}, {ParryType::TapButton7, "TapButton7"},
                 {ParryType::TapButton8, "TapButton8"}, {ParryType::TapButton9, "TapButton9"},
                 {ParryType::TapButton10, "TapButton10"}, {ParryType::TapButton11, "TapButton11"},
                 {ParryType::TapButton12, "TapButton12"})

// How the attacker's stun after a parry is computed.
enum class ParryStunType : int { Fixed = 0, BlockStunPercentage = 1 };
KORVO_ENUM_NAMES(ParryStunType, {ParryStunType::Fixed, "Fixed"},
                 {ParryStunType::BlockStunPercentage, "BlockStunPercentage"})

// What counts for juggle deterioration.
enum class AirJuggleDeteriorationType : int { ComboHits = 0, AirHits = 1 };
KORVO_ENUM_NAMES(AirJuggleDeteriorationType, {AirJuggleDeteriorationType::ComboHits, "ComboHits"},
                 {AirJuggleDeteriorationType::AirHits, "AirHits"})

// What a fighter may do after recovering in the air.
enum class AirRecoveryType : int { AllowMoves = 0, CantMove = 1, DontRecover = 2 };
KORVO_ENUM_NAMES(AirRecoveryType, {AirRecoveryType::AllowMoves, "AllowMoves"}, {AirRecoveryType::CantMove, "CantMove"},
                 {AirRecoveryType::DontRecover, "DontRecover"})

// When the battle HUD announces a combo.
enum class ComboDisplayMode : int { ShowDuringComboExecution = 0, ShowAfterComboExecution = 1 };
KORVO_ENUM_NAMES(ComboDisplayMode, {ComboDisplayMode::ShowDuringComboExecution, "ShowDuringComboExecution"},
                 {ComboDisplayMode::ShowAfterComboExecution, "ShowAfterComboExecution"})

// Where the effect of a hit is spawned.
enum class HitEffectSpawnPoint : int { StrikingHurtBox = 0, StrokeHitBox = 1, InBetween = 2 };
KORVO_ENUM_NAMES(HitEffectSpawnPoint, {HitEffectSpawnPoint::StrikingHurtBox, "StrikingHurtBox"},
                 {HitEffectSpawnPoint::StrokeHitBox, "StrokeHitBox"}, {HitEffectSpawnPoint::InBetween, "InBetween"})

} // namespace Korvo3D
