#pragma once

// Enumerations that describe moves and their hits: classification tags, hit kinds, strengths and
// stun, cancel links and camera cinematics. Stored as 32-bit integers.

#include "util/FieldList.h"

namespace Korvo3D {

// Damage in percent of the victim's life points, or in points.
enum class DamageType : int { Percentage = 0, Points = 1 };
KORVO_ENUM_NAMES(DamageType, {DamageType::Percentage, "Percentage"}, {DamageType::Points, "Points"})

enum class AttackType : int {
    Neutral = 0,
    NormalAttack = 1,
    ForwardLauncher = 2,
    BackLauncher = 3,
    Dive = 4,
    AntiAir = 5,
    Projectile = 6,
};
KORVO_ENUM_NAMES(AttackType, {AttackType::Neutral, "Neutral"}, {AttackType::NormalAttack, "NormalAttack"},
                 {AttackType::ForwardLauncher, "ForwardLauncher"}, {AttackType::BackLauncher, "BackLauncher"},
                 {AttackType::Dive, "Dive"}, {AttackType::AntiAir, "AntiAir"}, {AttackType::Projectile, "Projectile"})

// How much of the gauge a move uses, as a classification tag.
enum class GaugeUsage : int { Any = 0, None = 1, Quarter = 2, Half = 3, ThreeQuarters = 4, All = 5 };
KORVO_ENUM_NAMES(GaugeUsage, {GaugeUsage::Any, "Any"}, {GaugeUsage::None, "None"}, {GaugeUsage::Quarter, "Quarter"},
                 {GaugeUsage::Half, "Half"}, {GaugeUsage::ThreeQuarters, "ThreeQuarters"}, {GaugeUsage::All, "All"})

enum class ProjectileType : int { Shot = 0, Beam = 1 };
KORVO_ENUM_NAMES(ProjectileType, {ProjectileType::Shot, "Shot"}, {ProjectileType::Beam, "Beam"})

// A strike, or a throw.
enum class HitConfirmType : int { Hit = 0, Throw = 1 };
KORVO_ENUM_NAMES(HitConfirmType, {HitConfirmType::Hit, "Hit"}, {HitConfirmType::Throw, "Throw"})

// Height and kind of a hit.
enum class HitType : int {
    Mid = 0,
    Low = 1,
    Overhead = 2,
    Launcher = 3,
    HighKnockdown = 4,
    MidKnockdown = 5,
    KnockBack = 6,
    Sweep = 7,
};
KORVO_ENUM_NAMES(HitType, {HitType::Mid, "Mid"}, {HitType::Low, "Low"}, {HitType::Overhead, "Overhead"},
                 {HitType::Launcher, "Launcher"}, {HitType::HighKnockdown, "HighKnockdown"},
                 {HitType::MidKnockdown, "MidKnockdown"}, {HitType::KnockBack, "KnockBack"}, {HitType::Sweep, "Sweep"})

// Strength of a hit; selects its effects.
enum class HitStrength : int { Weak = 0, Medium = 1, Heavy = 2, Crumple = 3, Custom1 = 4, Custom2 = 5, Custom3 = 6 };
KORVO_ENUM_NAMES(HitStrength, {HitStrength::Weak, "Weak"}, {HitStrength::Medium, "Medium"},
                 {HitStrength::Heavy, "Heavy"}, {HitStrength::Crumple, "Crumple"}, {HitStrength::Custom1, "Custom1"},
                 {HitStrength::Custom2, "Custom2"}, {HitStrength::Custom3, "Custom3"})

// How a hit's stun is given.
enum class HitStunType : int { FrameAdvantage = 0, Frames = 1, Seconds = 2 };
KORVO_ENUM_NAMES(HitStunType, {HitStunType::FrameAdvantage, "FrameAdvantage"}, {HitStunType::Frames, "Frames"},
                 {HitStunType::Seconds, "Seconds"})

// When a cancel window opens.
enum class LinkType : int { HitConfirm = 0, CounterMove = 1, NoConditions = 2 };
KORVO_ENUM_NAMES(LinkType, {LinkType::HitConfirm, "HitConfirm"}, {LinkType::CounterMove, "CounterMove"},
                 {LinkType::NoConditions, "NoConditions"})

// How a counter link matches the incoming move.
enum class CounterMoveType : int { MoveFilter = 0, SpecificMove = 1 };
KORVO_ENUM_NAMES(CounterMoveType, {CounterMoveType::MoveFilter, "MoveFilter"},
                 {CounterMoveType::SpecificMove, "SpecificMove"})

// How a camera cinematic is played.
enum class CinematicType : int { CameraEditor = 0, AnimationFile = 1, Template = 2 };
KORVO_ENUM_NAMES(CinematicType, {CinematicType::CameraEditor, "CameraEditor"},
                 {CinematicType::AnimationFile, "AnimationFile"}, {CinematicType::Template, "Template"})

// Speed class of a move's start-up or recovery, as a classification tag.
enum class FrameSpeed : int { Any = 0, VerySlow = 1, Slow = 2, Normal = 3, Fast = 4, VeryFast = 5 };
KORVO_ENUM_NAMES(FrameSpeed, {FrameSpeed::Any, "Any"}, {FrameSpeed::VerySlow, "VerySlow"}, {FrameSpeed::Slow, "Slow"},
                 {FrameSpeed::Normal, "Normal"}, {FrameSpeed::Fast, "Fast"}, {FrameSpeed::VeryFast, "VeryFast"})

// Phase of the frame a move is in.
enum class CurrentFrameData : int { Any = 0, StartupFrames = 1, ActiveFrames = 2, RecoveryFrames = 3 };
KORVO_ENUM_NAMES(CurrentFrameData, {CurrentFrameData::Any, "Any"}, {CurrentFrameData::StartupFrames, "StartupFrames"},
                 {CurrentFrameData::ActiveFrames, "ActiveFrames"}, {CurrentFrameData::RecoveryFrames, "RecoveryFrames"})

} // namespace Korvo3D
