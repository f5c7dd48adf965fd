// Landing and the locomotion and air animations the physics chooses.

#include "definitions/BasicMoves.h"
#include "definitions/MoveInfo.h"
#include "definitions/PhysicsData.h"
#include "fighter/PhysicsRecords.h"
#include "fighter/PhysicsScript.h"
#include "host/Log.h"

#include <array>
#include <memory>

namespace Korvo3D {

using FPLibrary::Fix64;

namespace {

using BasicMoveSlot = std::shared_ptr<BasicMoveInfo> BasicMoves::*;
using KnockDownSlot = std::shared_ptr<SubKnockdownOptions> KnockDownOptions::*;

// A stunned fighter that lands while one of these plays falls down with its second clip and
// lies for that kind of knock-down; the first match wins.
struct FallDown {
    // Both fields are pointers to members, not records, so one constant table serves whichever
    // basic moves the move set returns at the landing.
    BasicMoveSlot playing;
    KnockDownSlot knockDown;
};
constexpr std::array<FallDown, 9> FallDowns{{
    {&BasicMoves::getHitKnockBack, &KnockDownOptions::air},
    {&BasicMoves::getHitHighKnockdown, &KnockDownOptions::high},
    {&BasicMoves::getHitMidKnockdown, &KnockDownOptions::highLow},
    {&BasicMoves::getHitSweep, &KnockDownOptions::sweep},
    {&BasicMoves::getHitCrumple, &KnockDownOptions::air},
    {&BasicMoves::standingWallBounceKnockdown, &KnockDownOptions::wallbounce},
    {&BasicMoves::airWallBounce, &KnockDownOptions::wallbounce},
    {&BasicMoves::fallingFromAirHit, &KnockDownOptions::air},
    {&BasicMoves::fallingFromGroundBounce, &KnockDownOptions::air},
}};

// An empty first clip name marks a basic move as not set. The record itself must exist: the
// callers dereference the pointers in BasicMoves without a null check.
bool HasClip(const BasicMoveInfo& basicMove) {
    return !basicMove.clip1.empty();
}

// Clips are played even when missing, so that the playback reports it too; the fighter's
// author learns from the message which basic move to set.
void WarnIfMissing(const BasicMoveInfo& basicMove, const char* message) {
    if (!HasClip(basicMove)) {
        Log::Warning(message);
    }
}

constexpr const char* MissingMoveForward =
    "Move Forward animation not found! Make sure you have it set on Character -> Basic Moves -> Move Forward";
constexpr const char* MissingMoveBack =
    "Move Back animation not found! Make sure you have it set on Character -> Basic Moves -> Move Back";
constexpr const char* MissingFallDown = "Fall Down From Air Hit animation not found! Make sure you have it set on "
                                        "Character -> Basic Moves -> Fall Down From Air Hit";
constexpr const char* MissingGetHitAir =
    "Get Hit Air animation not found! Make sure you have it set on Character -> Basic Moves -> Get Hit Air";
constexpr const char* MissingAirJuggle =
    "Air Juggle animation not found! Make sure you have it set on Character -> Basic Moves -> Air Juggle";
constexpr const char* MissingJump =
    "Jump animation not found! Make sure you have it set on Character -> Basic Moves -> Jump Straight";
constexpr const char* MissingFall =
    "Fall animation not found! Make sure you have it set on Character -> Basic Moves -> Fall Straight";

} // namespace

// ---- Landing ----

void PhysicsScript::Land() {
    // ApplyForces calls Land only while this is nonzero, so clearing it keeps the landing from
    // running again on the next frame.
    verticalTotalForce = 0;
    airTime = 0;
    moveSetScript->ResetAirMoves();
    currentAirJumps = 0;
    isGroundBouncing = false;
    groundBounceTimes = 0;
    // Recovering in the air ends with the flight, landing clip or not: a fighter that may not
    // move while it recovers would otherwise never move again.
    controlScript->EndAirRecovery();
    // The opponent's move decides the animation of such a fighter, so its stun, state and clip
    // stay as they are. The flight counters above are reset all the same.
    if (controlScript->IsHitAnimationOverridden()) {
        return;
    }
    if (controlScript->CurrentSubState() == SubStates::Stunned) {
        LandStunned();
    } else if (controlScript->CurrentState() != PossibleStates::Stand) {
        LandStanding();
    }
}

void PhysicsScript::LandStunned() {
    const BasicMoves& basicMoves = moveSetScript->GetBasicMoves();
    // A fighter that lands in its air recovery clip comes down on its feet: the stun ends at once
    // and the knock-down below is skipped.
    if (moveSetScript->IsBasicMovePlaying(*basicMoves.airRecovery)) {
        controlScript->StunFor(0);
        controlScript->ChangeState(PossibleStates::Stand);
        return;
    }
    for (const FallDown& fallDown : FallDowns) {
        const BasicMoveInfo& playing = *(basicMoves.*fallDown.playing);
        // An entry without a second clip is passed over even while its first one plays, and the
        // fighter then gets the plain fall after the loop.
        if (!playing.clip2.empty() && moveSetScript->IsBasicMovePlaying(playing)) {
            // The stun lasts as long as the fighter lies and gets up: a _knockedOutTime of 1 and a
            // _standUpTime of 0.5 give 1.5 seconds from the landing.
            controlScript->StunFor(PhysicsRecords::KnockDownTime(fallDown.knockDown));
            controlScript->ChangeState(PossibleStates::Down);
            moveSetScript->PlayBasicMove(playing, moveSetScript->GetAnimationString(playing, 2));
            return;
        }
    }
    // No entry matched, so the fighter falls with the general clip and lies for the time of an air
    // knock-down.
    controlScript->StunFor(PhysicsRecords::KnockDownTime(&KnockDownOptions::air));
    controlScript->ChangeState(PossibleStates::Down);
    WarnIfMissing(*basicMoves.fallDown, MissingFallDown);
    moveSetScript->PlayBasicMove(*basicMoves.fallDown);
}

void PhysicsScript::LandStanding() {
    const BasicMoveInfo& landing = *moveSetScript->GetBasicMoves().landing;
    const MoveInfo* currentMove = controlScript->CurrentMove();
    // A move that landing does not cancel goes on undisturbed, without landing clip or recovery;
    // just the state is updated below.
    if (HasClip(landing) && (currentMove == nullptr || currentMove->cancelMoveWheLanding)) {
        controlScript->EndAirRecovery();
        moveDirection = 0;
        // Until the delayed ResetLanding clears it, this flag makes Move refuse input and keeps
        // PlayWalkingAnimation from replacing the landing clip.
        isLanding = true;
        controlScript->KillCurrentMove();
        // landingDelay counts frames: 6 of them at 60 fps make a recovery of 0.1 seconds.
        const Fix64 recovery = Fix64(physics().landingDelay) / Fix64(Korvo::fps);
        Korvo::DelaySynchronizedAction(Action::Of<&PhysicsScript::ResetLanding>(this), recovery);
        moveSetScript->PlayBasicMove(landing);
        if (landing.autoSpeed) {
            // Fits the clip to the recovery: a clip of 0.5 seconds over 0.1 seconds plays at speed
            // 5. The recovery is the divisor, so autoSpeed needs a landingDelay above 0.
            moveSetScript->SetAnimationSpeed(landing.name, moveSetScript->GetAnimationLength(landing.name) / recovery);
        }
    }
    // A fighter that lands crouching stays crouched instead of being stood up.
    if (controlScript->CurrentState() != PossibleStates::Crouch) {
        controlScript->ChangeState(PossibleStates::Stand);
    }
}

// ---- On the ground ----

void PhysicsScript::PlayWalkingAnimation(const MoveInfo* move) {
    // In each of these cases something other than walking decides the fighter's clip, and a walk
    // started here would cut it off.
    if (move != nullptr || controlScript->CurrentSubState() == SubStates::Stunned || controlScript->IsBlocking() ||
        controlScript->BlockStunned() || isTakingOff || isLanding ||
        controlScript->CurrentState() != PossibleStates::Stand) {
        return;
    }
    const BasicMoves& basicMoves = moveSetScript->GetBasicMoves();
    const BasicMoveInfo* walk = nullptr;
    const char* missing = nullptr;
    if (IsWalkingForward()) {
        walk = basicMoves.moveForward.get();
        missing = MissingMoveForward;
    } else if (IsWalkingBack()) {
        walk = basicMoves.moveBack.get();
        missing = MissingMoveBack;
    }
    // A fighter without a direction has no walk clip and starts nothing here. The check for a clip
    // already playing keeps the walk from starting over on every frame.
    if (walk != nullptr && !moveSetScript->IsBasicMovePlaying(*walk)) {
        WarnIfMissing(*walk, missing);
        moveSetScript->PlayBasicMove(*walk);
    }
}

// ---- In the air ----

void PhysicsScript::ChooseAirAnimation(const MoveInfo* move) {
    if (move != nullptr) {
        // The move plays its own animation.
        if (controlScript->CurrentState() == PossibleStates::Stand) {
            // A move begun standing has carried the fighter off the ground. Leaving Stand matters
            // for the touchdown, because Land calls LandStanding only in another state.
            controlScript->ChangeState(PossibleStates::NeutralJump);
        }
        return;
    }
    // The share of the landing speed: launched at 10 from height 0, a fighter at speed 5 has 0.5,
    // at the top 0, and near the ground almost -1. A value above 1 matches neither branch and
    // leaves the current clip alone.
    const Fix64 rise = verticalForce / verticalTotalForce;
    if (rise > Fix64(0) && rise <= Fix64(1)) {
        // The rise after a ground bounce changes neither state nor clip.
        if (isGroundBouncing) {
            return;
        }
        // Must come before the clip is chosen, since FlightAnimation picks between forward, back
        // and straight by this state.
        controlScript->ChangeState(JumpState());
        FlightSpan span = FlightSpan::Once;
        const BasicMoveInfo& chosen = RisingAnimation(span);
        PlayAirAnimation(chosen, span);
    } else if (rise <= Fix64(0)) {
        // The state is not updated on the way down, so the fall clips follow the direction last
        // set during the rise.
        PlayAirAnimation(FallingAnimation(), FlightSpan::Once);
    }
}

// The speed must exceed the minimum in either direction: with a minimum of 5, -8 qualifies and 5
// does not. A minimum of 0 turns knock-back clips off.
bool PhysicsScript::KnockBackApplies() const {
    const Fix64 minForce = PhysicsRecords::Combo()._knockBackMinForce;
    return HasClip(*moveSetScript->GetBasicMoves().getHitKnockBack) && minForce > Fix64(0) &&
           Fix64::Abs(horizontalForce) > minForce;
}

// span is written only for a knock-back or an override, so the caller has to pass it in as Once.
const BasicMoveInfo& PhysicsScript::RisingAnimation(FlightSpan& span) const {
    const BasicMoves& basicMoves = moveSetScript->GetBasicMoves();
    if (controlScript->CurrentSubState() == SubStates::Stunned) {
        const BasicMoveInfo* chosen = basicMoves.getHitAir.get();
        if (isWallBouncing && HasClip(*basicMoves.airWallBounce)) {
            chosen = basicMoves.airWallBounce.get();
        } else if (KnockBackApplies()) {
            chosen = basicMoves.getHitKnockBack.get();
            span = FlightSpan::Twice;
        } else {
            WarnIfMissing(*chosen, MissingGetHitAir);
        }
        // The override replaces whatever was chosen above, wall bounce included. The span goes
        // back to Once because the double length belongs to the knock-back clip.
        if (overrideStunAnimation != nullptr) {
            span = FlightSpan::Once;
            return *overrideStunAnimation;
        }
        return *chosen;
    }
    return FlightAnimation(*basicMoves.jumpForward, *basicMoves.jumpBack, *basicMoves.jumpStraight, MissingJump);
}

const BasicMoveInfo& PhysicsScript::FallingAnimation() const {
    const BasicMoves& basicMoves = moveSetScript->GetBasicMoves();
    // The two bounces are tested before the stun, so on the way down their clips win even over
    // overrideStunAnimation, unlike in the rise.
    if (isGroundBouncing && HasClip(*basicMoves.fallingFromGroundBounce)) {
        return *basicMoves.fallingFromGroundBounce;
    }
    if (isWallBouncing && HasClip(*basicMoves.airWallBounce)) {
        return *basicMoves.airWallBounce;
    }
    if (controlScript->CurrentSubState() == SubStates::Stunned) {
        const BasicMoveInfo* chosen = basicMoves.getHitAir.get();
        // Friction is 0 in the air, so the speed that chose the knock-back clip on the rise
        // normally chooses it again here, and the clip runs on instead of being replaced at the
        // top.
        if (KnockBackApplies()) {
            chosen = basicMoves.getHitKnockBack.get();
        } else if (HasClip(*basicMoves.fallingFromAirHit)) {
            chosen = basicMoves.fallingFromAirHit.get();
        } else {
            WarnIfMissing(*chosen, MissingAirJuggle);
        }
        return overrideStunAnimation != nullptr ? *overrideStunAnimation : *chosen;
    }
    return FlightAnimation(*basicMoves.fallForward, *basicMoves.fallBack, *basicMoves.fallStraight, MissingFall);
}

const BasicMoveInfo& PhysicsScript::FlightAnimation(const BasicMoveInfo& forward, const BasicMoveInfo& back,
                                                    const BasicMoveInfo& straight, const char* missing) const {
    const BasicMoveInfo& airRecovery = *moveSetScript->GetBasicMoves().airRecovery;
    // Air recovery goes before direction, in the rise and in the fall alike. LandStunned looks for
    // this same clip to tell a recovered fighter from a falling one.
    if (controlScript->IsAirRecovering() && HasClip(airRecovery)) {
        return airRecovery;
    }
    const PossibleStates state = controlScript->CurrentState();
    if (HasClip(forward) && state == PossibleStates::ForwardJump) {
        return forward;
    }
    if (HasClip(back) && state == PossibleStates::BackJump) {
        return back;
    }
    // A forward or back jump without a clip of its own ends up here without a warning; the log
    // hears of it only when the straight clip is missing as well.
    WarnIfMissing(straight, missing);
    return straight;
}

void PhysicsScript::PlayAirAnimation(const BasicMoveInfo& chosen, FlightSpan span) {
    // Leaves the playing clip, its speed and airTime untouched while an override is in force.
    if (overrideAirAnimation) {
        return;
    }
    if (!moveSetScript->IsBasicMovePlaying(chosen)) {
        // A rising knock-back clip spans twice the flight. Doubled once, when it starts: doubled
        // on every frame of the rise, airTime would overflow within a second.
        if (span == FlightSpan::Twice) {
            // The doubled value stays in airTime until SetVerticalData or Land replaces it, so
            // clips that follow in the same flight are timed by it too.
            airTime *= Fix64(2);
        }
        moveSetScript->PlayBasicMove(chosen);
    }
    // Runs on each frame, not just at the start, so a clip already playing follows a change of
    // airTime. A clip of 1 second gets speed 2 for an airTime of 0.5, and speed 1 once that is
    // doubled.
    if (chosen.autoSpeed) {
        moveSetScript->SetAnimationNormalizedSpeed(chosen.name,
                                                   moveSetScript->GetAnimationLength(chosen.name) / airTime);
    }
}

} // namespace Korvo3D
