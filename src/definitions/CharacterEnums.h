/*
 * Gives each set of fighter choices fixed integer values and, beside each enum, a table of name
 * strings that repeats its enumerators. An enum and its table have to change together: a new value
 * takes an unused number and gets a pair below. Since the numbers are what is stored, renumbering
 * an enumerator changes the meaning of data already written. Related sets are numbered
 * differently, so one enum can't be turned into another by adding a constant.
 */
#pragma once

// Enumerations that describe a fighter: its states and stances, its body regions and hit-box
// geometry, its animation set-up and its basic moves. Stored as 32-bit integers.

#include "util/FieldList.h"

namespace Korvo3D {

// The fighter's main state.
enum class PossibleStates : int { Stand = 0, Crouch = 1, NeutralJump = 2, ForwardJump = 3, BackJump = 4, Down = 5 };
// The three jump states are the range 2 to 4, in the order neutral, forward, back. The basic moves
// put back before forward, so a fixed offset fails: ForwardJump is 3, and 3 + 3 gives 6, which is
// JumpBack, not JumpForward.
KORVO_ENUM_NAMES(PossibleStates, {PossibleStates::Stand, "Stand"}, {PossibleStates::Crouch, "Crouch"},
                 {PossibleStates::NeutralJump, "NeutralJump"}, {PossibleStates::ForwardJump, "ForwardJump"},
                 {PossibleStates::BackJump, "BackJump"}, {PossibleStates::Down, "Down"})

// What the fighter does within its main state.
enum class SubStates : int { Resting = 0, MovingForward = 1, MovingBack = 2, Blocking = 3, Stunned = 4 };
KORVO_ENUM_NAMES(SubStates, {SubStates::Resting, "Resting"}, {SubStates::MovingForward, "MovingForward"},
                 {SubStates::MovingBack, "MovingBack"}, {SubStates::Blocking, "Blocking"},
                 {SubStates::Stunned, "Stunned"})

// The combat stances; each has its own move set.
enum class CombatStances : int {
    // Values start at 0 while names start at 1: StanceN is N - 1, so Stance1 is 0 and Stance10 is
    // 9. A stance number taken from a name has to lose one before it is cast.
    Stance1 = 0,
    Stance2 = 1,
    Stance3 = 2,
    Stance4 = 3,
    Stance5 = 4,
    Stance6 = 5,
    Stance7 = 6,
    Stance8 = 7,
    Stance9 = 8,
    Stance10 = 9,
};
KORVO_ENUM_NAMES(CombatStances, {CombatStances::Stance1, "Stance1"}, {CombatStances::Stance2, "Stance2"},
                 {CombatStances::Stance3, "Stance3"}, {CombatStances::Stance4, "Stance4"},
                 {CombatStances::Stance5, "Stance5"}, {CombatStances::Stance6, "Stance6"},
                 {CombatStances::Stance7, "Stance7"}, {CombatStances::Stance8, "Stance8"},
                 {CombatStances::Stance9, "Stance9"}, {CombatStances::Stance10, "Stance10"})

// Phase of a jump, as a move condition.
enum class JumpArc : int { Any = 0, TakeOff = 1, Jumping = 2, Top = 3, Falling = 4, Landing = 5, Other = 6 };
// A value-initialised JumpArc is Any, which names no particular phase; TakeOff to Landing then run
// from 1 to 5 in the order of a jump.
KORVO_ENUM_NAMES(JumpArc, {JumpArc::Any, "Any"}, {JumpArc::TakeOff, "TakeOff"}, {JumpArc::Jumping, "Jumping"},
                 {JumpArc::Top, "Top"}, {JumpArc::Falling, "Falling"}, {JumpArc::Landing, "Landing"},
                 {JumpArc::Other, "Other"})

// Which stand-up clip a forced move ends with.
enum class StandUpOptions : int {
    // Zero is None, so a value-initialised option doesn't select DefaultClip; that one has to be
    // chosen.
    None = 0,
    DefaultClip = 1,
    HighKnockdownClip = 2,
    LowKnockdownClip = 3,
    SweepClip = 4,
    AirJuggleClip = 5,
    KnockBackClip = 6,
    CrumpleClip = 7,
    StandingWallBounceClip = 8,
    AirWallBounceClip = 9,
    GroundBounceClip = 10,
};
// These are not offsets into the StandUp values of BasicMoveReference. Adding 39 works for
// DefaultClip (1 gives 40) and for CrumpleClip to GroundBounceClip (7 to 10 give 46 to 49), but
// AirJuggleClip is 5 and StandUpFromAirJuggle is 41, not 44. Map them case by case.
KORVO_ENUM_NAMES(StandUpOptions, {StandUpOptions::None, "None"}, {StandUpOptions::DefaultClip, "DefaultClip"},
                 {StandUpOptions::HighKnockdownClip, "HighKnockdownClip"},
                 {StandUpOptions::LowKnockdownClip, "LowKnockdownClip"}, {StandUpOptions::SweepClip, "SweepClip"},
                 {StandUpOptions::AirJuggleClip, "AirJuggleClip"}, {StandUpOptions::KnockBackClip, "KnockBackClip"},
                 {StandUpOptions::CrumpleClip, "CrumpleClip"},
                 {StandUpOptions::StandingWallBounceClip, "StandingWallBounceClip"},
                 {StandUpOptions::AirWallBounceClip, "AirWallBounceClip"},
                 {StandUpOptions::GroundBounceClip, "GroundBounceClip"})

// One of the six clip variants of a basic move.
enum class ClipNum : int { Clip1 = 0, Clip2 = 1, Clip3 = 2, Clip4 = 3, Clip5 = 4, Clip6 = 5 };
// As with the stances, the name is one above the value: Clip1 is 0 and Clip6 is 5, so the cast
// value fits a zero-based array of six.
KORVO_ENUM_NAMES(ClipNum, {ClipNum::Clip1, "Clip1"}, {ClipNum::Clip2, "Clip2"}, {ClipNum::Clip3, "Clip3"},
                 {ClipNum::Clip4, "Clip4"}, {ClipNum::Clip5, "Clip5"}, {ClipNum::Clip6, "Clip6"})

// Body regions that hit boxes, effects and projectiles attach to.
enum class BodyPart : int {
    // Zero is taken by none, so real parts start at 1, and an array indexed by the raw value needs
    // 26 slots, 0 to 25.
    none = 0,
    head = 1,
    upperTorso = 2,
    lowerTorso = 3,
    // From here to rightFoot the limbs come in pairs, the left one even and the right one next to
    // it: leftHand is 8 and rightHand is 9. For values 4 to 15, flipping the lowest bit gives the
    // opposite side; the head, torso, root and custom parts have no such partner.
    leftUpperArm = 4,
    rightUpperArm = 5,
    leftForearm = 6,
    rightForearm = 7,
    leftHand = 8,
    rightHand = 9,
    leftThigh = 10,
    rightThigh = 11,
    leftCalf = 12,
    rightCalf = 13,
    leftFoot = 14,
    rightFoot = 15,
    root = 16,
    // customN is 16 + N, so custom1 is 17 and custom9 is 25; a tenth would continue at 26 without
    // moving the others.
    custom1 = 17,
    custom2 = 18,
    custom3 = 19,
    custom4 = 20,
    custom5 = 21,
    custom6 = 22,
    custom7 = 23,
    custom8 = 24,
    custom9 = 25,
};
// The strings keep the lower-case first letter of the enumerators, unlike those of the enums
// above, so a match that minds case needs "leftHand", not "LeftHand".
KORVO_ENUM_NAMES(BodyPart, {BodyPart::none, "none"}, {BodyPart::head, "head"}, {BodyPart::upperTorso, "upperTorso"},
                 {BodyPart::lowerTorso, "lowerTorso"}, {BodyPart::leftUpperArm, "leftUpperArm"},
                 {BodyPart::rightUpperArm, "rightUpperArm"}, {BodyPart::leftForearm, "leftForearm"},
                 {BodyPart::rightForearm, "rightForearm"}, {BodyPart::leftHand, "leftHand"},
                 {BodyPart::rightHand, "rightHand"}, {BodyPart::leftThigh, "leftThigh"},
                 {BodyPart::rightThigh, "rightThigh"}, {BodyPart::leftCalf, "leftCalf"},
                 {BodyPart::rightCalf, "rightCalf"}, {BodyPart::leftFoot, "leftFoot"},
                 {BodyPart::rightFoot, "rightFoot"}, {BodyPart::root, "root"}, {BodyPart::custom1, "custom1"},
                 {BodyPart::custom2, "custom2"}, {BodyPart::custom3, "custom3"}, {BodyPart::custom4, "custom4"},
                 {BodyPart::custom5, "custom5"}, {BodyPart::custom6, "custom6"}, {BodyPart::custom7, "custom7"},
                 {BodyPart::custom8, "custom8"}, {BodyPart::custom9, "custom9"})

// Height class of a hit box, used for blocking.
enum class HitBoxType : int { high = 0, low = 1 };
// No value stands for "unset" here: a value-initialised HitBoxType is high.
KORVO_ENUM_NAMES(HitBoxType, {HitBoxType::high, "high"}, {HitBoxType::low, "low"})

enum class HitBoxShape : int { circle = 0, rectangle = 1 };
KORVO_ENUM_NAMES(HitBoxShape, {HitBoxShape::circle, "circle"}, {HitBoxShape::rectangle, "rectangle"})

// Which host animation player drives the model.
enum class AnimationType : int { Legacy = 0, Animator = 1 };
KORVO_ENUM_NAMES(AnimationType, {AnimationType::Legacy, "Legacy"}, {AnimationType::Animator, "Animator"})

// Who advances animation time: the simulation, or the host on its own clock.
enum class AnimationFlow : int { KorvoEngine = 0, HostEngine = 1 };
KORVO_ENUM_NAMES(AnimationFlow, {AnimationFlow::KorvoEngine, "KorvoEngine"}, {AnimationFlow::HostEngine, "HostEngine"})

// Kind of device input an input binding reads.
enum class InputType : int { HorizontalAxis = 0, VerticalAxis = 1, Button = 2 };
// The two axes are separate values, so a test for an axis has to accept both 0 and 1; Button is 2.
KORVO_ENUM_NAMES(InputType, {InputType::HorizontalAxis, "HorizontalAxis"}, {InputType::VerticalAxis, "VerticalAxis"},
                 {InputType::Button, "Button"})

// Names one basic move of a stance (one entry of BasicMoves). The order of the values is not the
// order of the entries in BasicMoves.
enum class BasicMoveReference : int {
    Idle = 0,
    MoveForward = 1,
    MoveBack = 2,
    Crouching = 3,
    TakeOff = 4,
    // The three jumps (5 to 7) and the three falls (8 to 10) share the order straight, back,
    // forward, so a fall is its jump plus 3: JumpBack is 6 and FallBack is 9.
    JumpStraight = 5,
    JumpBack = 6,
    JumpForward = 7,
    FallStraight = 8,
    FallBack = 9,
    FallForward = 10,
    Landing = 11,
    // The high and low hit reactions follow a single pose, while the crouching and air blocks have
    // one pose and one hit each. A hit is therefore not simply its pose plus one: BlockingLowHit
    // is 14, two after BlockingHighPose.
    BlockingHighPose = 12,
    BlockingHighHit = 13,
    BlockingLowHit = 14,
    BlockingCrouchingPose = 15,
    BlockingCrouchingHit = 16,
    BlockingAirPose = 17,
    BlockingAirHit = 18,
    // Parries have no pose entries, so they don't line up with the blocks: ParryHigh is 6 above
    // BlockingHighHit, ParryCrouching 5 above BlockingCrouchingHit and ParryAir 4 above
    // BlockingAirHit.
    ParryHigh = 19,
    ParryLow = 20,
    ParryCrouching = 21,
    ParryAir = 22,
    HitStandingHigh = 23,
    HitStandingLow = 24,
    HitStandingCrouching = 25,
    HitAirJuggle = 26,
    HitKnockBack = 27,
    HitStandingHighKnockdown = 28,
    HitStandingMidKnockdown = 29,
    HitSweep = 30,
    HitCrumple = 31,
    StageGroundBounce = 32,
    StageStandingWallBounce = 33,
    StageStandingWallBounceKnockdown = 34,
    StageAirWallBounce = 35,
    // Three fall-down values face ten stand-up values: a sweep or a crumple, for example, has a
    // stand-up entry but no fall-down entry of its own.
    FallDownDefault = 36,
    FallDownFromAirJuggle = 37,
    FallDownFromGroundBounce = 38,
    AirRecovery = 39,
    // The stand-up values fill 40 to 49 and close the list, so a new move can follow at 50 without
    // renumbering.
    StandUpDefault = 40,
    StandUpFromAirJuggle = 41,
    StandUpFromKnockBack = 42,
    StandUpFromStandingHighHit = 43,
    StandUpFromStandingMidHit = 44,
    StandUpFromSweep = 45,
    StandUpFromCrumple = 46,
    StandUpFromStandingWallBounce = 47,
    StandUpFromAirWallBounce = 48,
    StandUpFromGroundBounce = 49,
};
KORVO_ENUM_NAMES(BasicMoveReference, {BasicMoveReference::Idle, "Idle"},
                 {BasicMoveReference::MoveForward, "MoveForward"}, {BasicMoveReference::MoveBack, "MoveBack"},
                 {BasicMoveReference::Crouching, "Crouching"}, {BasicMoveReference::TakeOff, "TakeOff"},
                 {BasicMoveReference::JumpStraight, "JumpStraight"}, {BasicMoveReference::JumpBack, "JumpBack"},
                 {BasicMoveReference::JumpForward, "JumpForward"}, {BasicMoveReference::FallStraight, "FallStraight"},
                 {BasicMoveReference::FallBack, "FallBack"}, {BasicMoveReference::FallForward, "FallForward"},
                 {BasicMoveReference::Landing, "Landing"}, {BasicMoveReference::BlockingHighPose, "BlockingHighPose"},
                 {BasicMoveReference::BlockingHighHit, "BlockingHighHit"},
                 {BasicMoveReference::BlockingLowHit, "BlockingLowHit"},
                 {BasicMoveReference::BlockingCrouchingPose, "BlockingCrouchingPose"},
                 {BasicMoveReference::BlockingCrouchingHit, "BlockingCrouchingHit"},
                 {BasicMoveReference::BlockingAirPose, "BlockingAirPose"},
                 {BasicMoveReference::BlockingAirHit, "BlockingAirHit"}, {BasicMoveReference::ParryHigh, "ParryHigh"},
                 {BasicMoveReference::ParryLow, "ParryLow"}, {BasicMoveReference::ParryCrouching, "ParryCrouching"},
                 {BasicMoveReference::ParryAir, "ParryAir"}, {BasicMoveReference::HitStandingHigh, "HitStandingHigh"},
                 {BasicMoveReference::HitStandingLow, "HitStandingLow"},
                 {BasicMoveReference::HitStandingCrouching, "HitStandingCrouching"},
                 {BasicMoveReference::HitAirJuggle, "HitAirJuggle"}, {BasicMoveReference::HitKnockBack, "HitKnockBack"},
                 {BasicMoveReference::HitStandingHighKnockdown, "HitStandingHighKnockdown"},
                 {BasicMoveReference::HitStandingMidKnockdown, "HitStandingMidKnockdown"},
                 {BasicMoveReference::HitSweep, "HitSweep"}, {BasicMoveReference::HitCrumple, "HitCrumple"},
                 {BasicMoveReference::StageGroundBounce, "StageGroundBounce"},
                 {BasicMoveReference::StageStandingWallBounce, "StageStandingWallBounce"},
                 {BasicMoveReference::StageStandingWallBounceKnockdown, "StageStandingWallBounceKnockdown"},
                 {BasicMoveReference::StageAirWallBounce, "StageAirWallBounce"},
                 {BasicMoveReference::FallDownDefault, "FallDownDefault"},
                 {BasicMoveReference::FallDownFromAirJuggle, "FallDownFromAirJuggle"},
                 {BasicMoveReference::FallDownFromGroundBounce, "FallDownFromGroundBounce"},
                 {BasicMoveReference::AirRecovery, "AirRecovery"},
                 {BasicMoveReference::StandUpDefault, "StandUpDefault"},
                 {BasicMoveReference::StandUpFromAirJuggle, "StandUpFromAirJuggle"},
                 {BasicMoveReference::StandUpFromKnockBack, "StandUpFromKnockBack"},
                 {BasicMoveReference::StandUpFromStandingHighHit, "StandUpFromStandingHighHit"},
                 {BasicMoveReference::StandUpFromStandingMidHit, "StandUpFromStandingMidHit"},
                 {BasicMoveReference::StandUpFromSweep, "StandUpFromSweep"},
                 {BasicMoveReference::StandUpFromCrumple, "StandUpFromCrumple"},
                 {BasicMoveReference::StandUpFromStandingWallBounce, "StandUpFromStandingWallBounce"},
                 {BasicMoveReference::StandUpFromAirWallBounce, "StandUpFromAirWallBounce"},
                 {BasicMoveReference::StandUpFromGroundBounce, "StandUpFromGroundBounce"})

} // namespace Korvo3D
