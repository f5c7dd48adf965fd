/*
 * Translates a BasicMoveReference into the matching slot of a BasicMoves record and into the name
 * its animation is registered under. Both lookups go through FindEntry and one constant table, so
 * slot and name cannot drift apart. The table's row order is the contract: the numeric value of
 * the reference is the index, and the enumerators noted beside the rows show the order to keep. A
 * value outside the table gives a null pointer from Get and an empty name from
 * BasicMoveAnimationName.
 */
#include "definitions/BasicMoves.h"

#include <array>
#include <cstddef>

namespace Korvo3D {

namespace {

// One row of the table. The member pointer is bound to no particular record, so the same constant
// row serves the BasicMoves of any stance.
struct BasicMoveEntry {
    std::shared_ptr<BasicMoveInfo> BasicMoves::*member;
    // Kept as text of its own because it may differ from the field name: fallingFromGroundBounce
    // is registered as "fallingFromBounce". The views refer to string literals and stay valid for
    // the whole program.
    std::string_view animationName;
};

// Indexed by the BasicMoveReference value. Each entry is registered under its field name, except
// fallingFromGroundBounce.
constexpr std::array<BasicMoveEntry, 50> kEntries{{
    {&BasicMoves::idle, "idle"},                                                   // Idle
    {&BasicMoves::moveForward, "moveForward"},                                     // MoveForward
    {&BasicMoves::moveBack, "moveBack"},                                           // MoveBack
    {&BasicMoves::crouching, "crouching"},                                         // Crouching
    {&BasicMoves::takeOff, "takeOff"},                                             // TakeOff
    {&BasicMoves::jumpStraight, "jumpStraight"},                                   // JumpStraight
    {&BasicMoves::jumpBack, "jumpBack"},                                           // JumpBack
    {&BasicMoves::jumpForward, "jumpForward"},                                     // JumpForward
    {&BasicMoves::fallStraight, "fallStraight"},                                   // FallStraight
    {&BasicMoves::fallBack, "fallBack"},                                           // FallBack
    {&BasicMoves::fallForward, "fallForward"},                                     // FallForward
    {&BasicMoves::landing, "landing"},                                             // Landing
    {&BasicMoves::blockingHighPose, "blockingHighPose"},                           // BlockingHighPose
    {&BasicMoves::blockingHighHit, "blockingHighHit"},                             // BlockingHighHit
    {&BasicMoves::blockingLowHit, "blockingLowHit"},                               // BlockingLowHit
    {&BasicMoves::blockingCrouchingPose, "blockingCrouchingPose"},                 // BlockingCrouchingPose
    {&BasicMoves::blockingCrouchingHit, "blockingCrouchingHit"},                   // BlockingCrouchingHit
    {&BasicMoves::blockingAirPose, "blockingAirPose"},                             // BlockingAirPose
    {&BasicMoves::blockingAirHit, "blockingAirHit"},                               // BlockingAirHit
    {&BasicMoves::parryHigh, "parryHigh"},                                         // ParryHigh
    {&BasicMoves::parryLow, "parryLow"},                                           // ParryLow
    {&BasicMoves::parryCrouching, "parryCrouching"},                               // ParryCrouching
    {&BasicMoves::parryAir, "parryAir"},                                           // ParryAir
    {&BasicMoves::getHitHigh, "getHitHigh"},                                       // HitStandingHigh
    {&BasicMoves::getHitLow, "getHitLow"},                                         // HitStandingLow
    {&BasicMoves::getHitCrouching, "getHitCrouching"},                             // HitStandingCrouching
    {&BasicMoves::getHitAir, "getHitAir"},                                         // HitAirJuggle
    {&BasicMoves::getHitKnockBack, "getHitKnockBack"},                             // HitKnockBack
    {&BasicMoves::getHitHighKnockdown, "getHitHighKnockdown"},                     // HitStandingHighKnockdown
    {&BasicMoves::getHitMidKnockdown, "getHitMidKnockdown"},                       // HitStandingMidKnockdown
    {&BasicMoves::getHitSweep, "getHitSweep"},                                     // HitSweep
    {&BasicMoves::getHitCrumple, "getHitCrumple"},                                 // HitCrumple
    {&BasicMoves::groundBounce, "groundBounce"},                                   // StageGroundBounce
    {&BasicMoves::standingWallBounce, "standingWallBounce"},                       // StageStandingWallBounce
    {&BasicMoves::standingWallBounceKnockdown, "standingWallBounceKnockdown"},     // StageStandingWallBounceKnockdown
    {&BasicMoves::airWallBounce, "airWallBounce"},                                 // StageAirWallBounce
    {&BasicMoves::fallDown, "fallDown"},                                           // FallDownDefault
    {&BasicMoves::fallingFromAirHit, "fallingFromAirHit"},                         // FallDownFromAirJuggle
    {&BasicMoves::fallingFromGroundBounce, "fallingFromBounce"},                   // FallDownFromGroundBounce
    {&BasicMoves::airRecovery, "airRecovery"},                                     // AirRecovery
    {&BasicMoves::standUp, "standUp"},                                             // StandUpDefault
    {&BasicMoves::standUpFromAirHit, "standUpFromAirHit"},                         // StandUpFromAirJuggle
    {&BasicMoves::standUpFromKnockBack, "standUpFromKnockBack"},                   // StandUpFromKnockBack
    {&BasicMoves::standUpFromStandingHighHit, "standUpFromStandingHighHit"},       // StandUpFromStandingHighHit
    {&BasicMoves::standUpFromStandingMidHit, "standUpFromStandingMidHit"},         // StandUpFromStandingMidHit
    {&BasicMoves::standUpFromSweep, "standUpFromSweep"},                           // StandUpFromSweep
    {&BasicMoves::standUpFromCrumple, "standUpFromCrumple"},                       // StandUpFromCrumple
    {&BasicMoves::standUpFromStandingWallBounce, "standUpFromStandingWallBounce"}, // StandUpFromStandingWallBounce
    {&BasicMoves::standUpFromAirWallBounce, "standUpFromAirWallBounce"},           // StandUpFromAirWallBounce
    {&BasicMoves::standUpFromGroundBounce, "standUpFromGroundBounce"},             // StandUpFromGroundBounce
}};

// The rows follow the enumeration, not the order of the fields in BasicMoves: index 12 is
// blockingHighPose here, while the thirteenth field there is blockingCrouchingPose.
const BasicMoveEntry* FindEntry(BasicMoveReference reference) {
    // The cast makes one comparison enough: a negative value would turn into a very large index
    // and fail the same test as one that is too high.
    const auto index = static_cast<std::size_t>(reference);
    // Index 49 gives the last row and 50 gives null. The array size is written out as 50, so
    // taking out a row without lowering it would leave an empty last row with a null member
    // pointer that still passes this test.
    return index < kEntries.size() ? &kEntries[index] : nullptr;
}

} // namespace

// Returns the slot itself, not a copy of the pointer, so the result is valid only as long as this
// record lives. The slot may also be null if someone has cleared it, so a caller has two reasons
// to test the result.
const std::shared_ptr<BasicMoveInfo>& BasicMoves::Get(BasicMoveReference reference) const {
    // Static because the function returns a reference: a local null pointer would be gone by the
    // time the caller reads it. All failed lookups share this one object.
    static const std::shared_ptr<BasicMoveInfo> none;
    const BasicMoveEntry* entry = FindEntry(reference);
    return entry ? this->*(entry->member) : none;
}

// Reads the name from the table and not from BasicMoveInfo::name, so the answer is the same for
// all records and needs none at hand.
std::string_view BasicMoveAnimationName(BasicMoveReference reference) {
    const BasicMoveEntry* entry = FindEntry(reference);
    return entry ? entry->animationName : std::string_view{};
}

} // namespace Korvo3D
