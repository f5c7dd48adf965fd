// What a parried, blocked or taken hit does to the defender.

#include "definitions/ArmorOptions.h"
#include "definitions/BasicMoves.h"
#include "definitions/CharacterInfo.h"
#include "definitions/GlobalInfo.h"
#include "definitions/Hit.h"
#include "definitions/MoveInfo.h"
#include "engine/core/Korvo.h"
#include "fighter/AuthoredRecord.h"
#include "fighter/CameraScript.h"
#include "fighter/CharacterRunTime.h"
#include "fighter/HitReceiver.h"
#include "fighter/HitReception.h"
#include "fighter/MoveSetScript.h"
#include "fighter/PhysicsMoveSet.h"
#include "fighter/PhysicsScript.h"
#include "host/Log.h"

#include <algorithm>

namespace Korvo3D {

using FPLibrary::Fix64;
using FPLibrary::FPVector;

namespace {

// Turns an incoming hit into its results for the defender: stun time, damage, reaction clip,
// effects, freeze and push. GetHitParry and GetHitBlocking share the still-reaction helpers.
// GetHit first lets counter links cancel the hit, then picks a reaction, weighs armor and counter
// hits, deals the damage and hands over to ApplyHitStun and ApplyHitPush. The steps pass their
// results on through _state, _reaction and the receiver's current hit animation, so the stun time
// has to be set before a clip speed is derived from it.
bool HasClip(const std::shared_ptr<BasicMoveInfo>& move) {
    return move && !move->clip1.empty();
}
// A null region counts as not low, so the callers then take their high clip.
bool StruckLow(const HitBox* region) {
    return region != nullptr && region->type == HitBoxType::low;
}
// Both operands become Fix64 before the division: at 60 frames per second 30 frames give 0.5,
// where integer division would give 0.
Fix64 Seconds(int frames) {
    return Fix64(frames) / Fix64(Korvo::fps);
}
const char* const kHitReactionsHint = " animation not found! Make sure you have it set on Character -> Basic Moves -> "
                                      "Hit Reactions";

// Turns a whole-number percentage into a factor: 20 becomes 0.2.
Fix64 Hundredths(int value) {
    return Fix64(value) / Fix64(100);
}

// The loss for a single counted hit; callers multiply it by their hit count. It is a share of the
// value for damage and juggle push, but plain seconds for hit stun. None gives 0, which leaves the
// value as it was.
Fix64 DeteriorationStep(Sizes size, int small, int medium, int high) {
    switch (size) {
    case Sizes::Small:
        return Hundredths(small);
    case Sizes::Medium:
        return Hundredths(medium);
    case Sizes::High:
        return Hundredths(high);
    case Sizes::None:
        break;
    }
    return 0;
}

// Block stun of a hit, in seconds.
Fix64 BlockStun(const Hit& hit, int remainingFrames) {
    switch (hit.hitStunType) {
    case HitStunType::FrameAdvantage:
        // An advantage of -3 with 20 frames remaining gives 17 frames of stun. The floor of one
        // frame keeps a strongly negative advantage from producing zero or negative stun.
        return Seconds(std::max(hit.frameAdvantageOnBlock + remainingFrames, 1));
    case HitStunType::Frames:
        // In this mode the authored value is a frame count; in Seconds mode the same field already
        // holds seconds and is returned unconverted.
        return Seconds(std::max(hit._hitStunOnBlock.AsInt(), 1));
    case HitStunType::Seconds:
        break;
    }
    return hit._hitStunOnBlock;
}

// Parry stun is either a fixed number of frames or a percentage of what the hit's block stun would
// be. The one authored field parryStunFrames serves as both, depending on parryStunType.
Fix64 ParryStun(const Hit& hit, int remainingFrames) {
    const BlockOptions& block = AuthoredRecord(Korvo::config->blockOptions);
    const int percent = block.parryStunFrames;
    if (block.parryStunType == ParryStunType::Fixed)
        return Seconds(percent);
    switch (hit.hitStunType) {
    case HitStunType::FrameAdvantage:
        // Integer arithmetic drops the fraction: 50 percent of 4 + 17 = 21 frames gives 10. At
        // least one frame remains.
        return Seconds(std::max(percent * (hit.frameAdvantageOnBlock + remainingFrames) / 100, 1));
    case HitStunType::Frames:
        // Unlike the frame advantage case this one rounds, by way of Fix64, before the same
        // one-frame floor.
        return Seconds(std::max(Fix64::Round(Fix64(percent * hit._hitStunOnBlock.AsInt()) / Fix64(100)).AsInt(), 1));
    case HitStunType::Seconds:
        break;
    }
    return hit._hitStunOnBlock * Fix64(percent) / Fix64(100);
}

} // namespace

// A taken hit's reaction may cross-fade in over a time of its own; block and parry reactions
// never do.
void HitReception::PlayReaction(const Hit* blendingFrom, Replay replay) {
    // Plays whatever _reaction and the current hit animation name hold, so both must have been
    // chosen beforehand. A missing clip leaves the name empty and the pointer null, and nothing is
    // played.
    const std::string& name = _receiver->CurrentHitAnimation();
    if (name.empty() || _reaction == nullptr)
        return;
    // With IfStopped a reaction that is still running is left to finish instead of starting over
    // on a follow-up hit.
    if (replay == Replay::IfStopped && _moveSet->IsBasicMovePlaying(*_reaction))
        return;
    // Block and parry pass null here and so take the default blend.
    if (blendingFrom != nullptr && blendingFrom->overrideHitAnimationBlend) {
        _moveSet->PlayBasicMove(*_reaction, name, blendingFrom->_newHitBlendingIn);
    } else {
        _moveSet->PlayBasicMove(*_reaction, name);
    }
}

// ---- Parry ----

void HitReception::GetHitParry(const Hit& hit, int remainingFrames, std::span<const FPVector> location,
                               HitBox* struckRegion, MoveInfo* attackerMove) {
    // Parry deals no damage and leaves the combo counters alone. Its stun runs under blockStunned
    // and the Blocking substate, which is how ApplyStun can tell that it has ended without the
    // fighter being Stunned.
    const BlockOptions& block = AuthoredRecord(Korvo::config->blockOptions);
    CharacterInfo& me = _receiver->MyInfo();
    Korvo::FireAlert(Korvo::Language().parry, &me);
    _state->blockStunned = true;
    _receiver->ChangeSubState(SubStates::Blocking);
    _receiver->SetHit(true);
    // Without easyParry the rest of the parry window is used up, so another parry needs a newly
    // opened window.
    if (!block.easyParry)
        _state->potentialParry = 0;
    if (block.resetButtonSequence)
        _receiver->ClearLastButtonSequence();
    // Must precede PlayStillReaction, which divides the clip length by this time.
    _state->stunTime = ParryStun(hit, remainingFrames);
    Korvo::FireParry(struckRegion, attackerMove, &me);
    ShowEffects(block.parryHitEffects.get(), hit, location);

    const BasicMoves& moves = _moveSet->GetBasicMoves();
    if (_receiver->CurrentState() == PossibleStates::Stand) {
        // The low clip is optional: without it a low strike plays the high one, and an error is
        // logged when the high one is missing too.
        const bool low = StruckLow(struckRegion) && HasClip(moves.parryLow);
        ChooseStillReaction(hit, low ? moves.parryLow : moves.parryHigh,
                            "Parry High animation not found! Make sure you have it set on Character -> Basic Moves "
                            "-> Parry Animations -> Standing");
    } else if (IsCrouching()) {
        ChooseStillReaction(hit, moves.parryCrouching,
                            "Parry Crouching animation not found! Make sure you have it set on Character -> Basic "
                            "Moves -> Parry Animations -> Crouch");
    } else {
        ChooseStillReaction(hit, moves.parryAir,
                            "Parry Air animation not found! Make sure you have it set on Character -> Basic Moves -> "
                            "Parry Animations -> Air");
    }
    PlayStillReaction();

    // The authored animation speed is a percentage, so 10 becomes 0.1 here.
    HitPause(GetHitAnimationSpeed(hit.hitStrength) / Fix64(100));
    ScheduleUnpause(GetHitFreezingTime(hit.hitStrength));
    ScheduleHitGuard(block.parryHitEffects.get(), hit, GetHitFreezingTime(hit.hitStrength));
    _physics->ResetForces(hit.resetPreviousHorizontalPush, hit.resetPreviousVerticalPush);
    // Only the horizontal part of the push is used, so a parried hit adds no lift. The sign comes
    // from the attacker's mirror, not the defender's own.
    if (!block.ignoreAppliedForceParry) {
        _physics->AddForce(FPVector(hit._pushForce.x, 0, 0), -_receiver->OpMirror());
    }
}

// ---- Block ----

void HitReception::GetHitBlocking(const Hit& hit, int remainingFrames, std::span<const FPVector> location,
                                  bool ignoreDirection, HitBox* struckRegion, MoveInfo* attackerMove) {
    CharacterInfo& me = _receiver->MyInfo();
    // Block damage that would use up the remaining life makes the hit land as a taken one, with
    // its hit damage and reaction. With 5 life points left, a block damage of 5 goes this way and
    // 4 does not. The test comes before any block state is set, so GetHit starts without block
    // stun from this hit.
    if (hit._damageOnBlock >= _receiver->MyRunTime().currentLifePoints) {
        GetHit(hit, remainingFrames, location, false, struckRegion, attackerMove);
        return;
    }
    const BlockOptions& block = AuthoredRecord(Korvo::config->blockOptions);
    DamageMe(hit._damageOnBlock);
    _state->blockStunned = true;
    _receiver->ChangeSubState(SubStates::Blocking);
    _receiver->SetHit(true);
    _state->hitStunDeceleration = -9999;
    _state->stunTime = BlockStun(hit, remainingFrames);
    Korvo::FireBlock(struckRegion, attackerMove, &me);

    // With the override set, the hit's own effects are used even when that pointer is null; the
    // block options are not consulted then.
    const HitTypeOptions* effects =
        hit.overrideHitEffectsBlock ? hit.hitEffectsBlock.get() : block.blockHitEffects.get();
    // The freeze follows the override's time when there is one and otherwise the hit's strength.
    // The same value goes to the unpause and the hit guard below, so the two stay in step.
    const Fix64 freezingTime = hit.overrideHitEffectsBlock && effects != nullptr ? effects->_freezingTime
                                                                                 : GetHitFreezingTime(hit.hitStrength);
    ShowEffects(effects, hit, location);

    const BasicMoves& moves = _moveSet->GetBasicMoves();
    if (_receiver->CurrentState() == PossibleStates::Stand) {
        const bool low = StruckLow(struckRegion) && HasClip(moves.blockingLowHit);
        ChooseStillReaction(hit, low ? moves.blockingLowHit : moves.blockingHighHit,
                            "Blocking High Hit animation not found! Make sure you have it set on Character -> Basic "
                            "Moves -> Blocking Animations");
    } else if (IsCrouching()) {
        ChooseStillReaction(hit, moves.blockingCrouchingHit,
                            "Blocking Crouching Hit animation not found! Make sure you have it set on Character -> "
                            "Basic Moves -> Blocking Animations");
    } else {
        ChooseStillReaction(hit, moves.blockingAirHit,
                            "Blocking Air Hit animation not found! Make sure you have it set on Character -> Basic "
                            "Moves -> Blocking Animations");
    }
    // The speed at which the clip exactly fills the stun: a 0.5 second clip over 0.25 seconds of
    // stun gives 2. It is stored whether or not the reaction uses autoSpeed.
    _state->hitAnimationSpeed = ReactionLength() / _state->stunTime;
    PlayStillReaction();

    HitPause(GetHitAnimationSpeed(hit.hitStrength) / Fix64(100));
    ScheduleUnpause(freezingTime);
    ScheduleHitGuard(effects, hit, freezingTime);
    _physics->ResetForces(hit.resetPreviousHorizontalPush, hit.resetPreviousVerticalPush);
    if (!block.ignoreAppliedForceBlock) {
        // A hit with its own block force may also lift the defender; the ordinary push is cut down
        // to its horizontal part.
        const FPVector push = hit.applyDifferentBlockForce ? FPVector(hit._pushForceBlock.x, hit._pushForceBlock.y, 0)
                                                           : FPVector(hit._pushForce.x, 0, 0);
        // The push normally follows the attacker's facing. With ignoreDirection it follows the
        // defender's own mirror instead.
        _physics->AddForce(push, ignoreDirection ? _receiver->Mirror() : -_receiver->OpMirror());
    }
}

// A block or parry reaction: the clip by strength, played at the speed that fills the stun.
void HitReception::ChooseStillReaction(const Hit& hit, const std::shared_ptr<BasicMoveInfo>& move,
                                       std::string_view missing) {
    // Clearing both the pointer and the name makes PlayReaction and PlayStillReaction do nothing,
    // while stun, freeze and push still take effect.
    if (!HasClip(move)) {
        Log::Error(missing);
        _reaction = nullptr;
        _receiver->SetCurrentHitAnimation({});
        return;
    }
    _reaction = move.get();
    SetReaction(_reaction, GetHitAnimation(*move, hit));
}

// Needs _state->stunTime to be set already. The clip restarts on each block or parry, and with
// autoSpeed it is fitted to the stun after it has been started.
void HitReception::PlayStillReaction() {
    if (_reaction == nullptr)
        return;
    PlayReaction(nullptr, Replay::Always);
    if (_reaction->autoSpeed) {
        _moveSet->SetAnimationSpeed(_receiver->CurrentHitAnimation(), ReactionLength() / _state->stunTime);
    }
}

} // namespace Korvo3D

namespace Korvo3D {

// ---- Hit ----

HitReception::Reaction HitReception::ChooseReaction(const Hit& hit, HitBox* struckRegion) {
    // The tests below run in order of priority: being airborne beats the hit type, and a crumple
    // beats the remaining types except Launcher. The returned flags tell ApplyHitPush how to move
    // the defender and stay meaningful even when the clip is missing.
    const BasicMoves& moves = _moveSet->GetBasicMoves();
    const bool crumple = hit.hitStrength == HitStrength::Crumple;
    const auto knockBackOrAir = [&] {
        // The knock-back clip is optional and gives way to the plain air reaction.
        return HasClip(moves.getHitKnockBack) ? moves.getHitKnockBack : moves.getHitAir;
    };
    Reaction reaction;
    std::shared_ptr<BasicMoveInfo> move;
    const char* missing = "Standing High Hit";
    bool byStrength = false;
    if (IsAirborne()) {
        move = crumple ? knockBackOrAir() : moves.getHitAir;
        missing = "Air Juggle";
        reaction.air = true;
    } else if (crumple && hit.hitType != HitType::Launcher) {
        move = moves.getHitCrumple;
        missing = "Crumple";
        // Counts grounded crumples only, as the airborne case is taken earlier. ApplyHitPush
        // compares the count with maxConsecutiveCrumple to end a crumple chain.
        ++_state->consecutiveCrumple;
    } else if (hit.hitType == HitType::Launcher) {
        move = moves.getHitAir;
        missing = "Air Juggle";
        reaction.air = true;
    } else if (hit.hitType == HitType::HighKnockdown) {
        move = moves.getHitHighKnockdown;
        missing = "Standing High Hit [Knockdown]";
        reaction.knockDown = true;
    } else if (hit.hitType == HitType::MidKnockdown) {
        move = moves.getHitMidKnockdown;
        missing = "Standing Mid Hit [Knockdown]";
        reaction.knockDown = true;
    } else if (hit.hitType == HitType::KnockBack) {
        move = knockBackOrAir();
        missing = "Air Juggle & Knock Back";
        reaction.air = true;
    } else if (hit.hitType == HitType::Sweep) {
        move = moves.getHitSweep;
        missing = "Sweep [Knockdown]";
        reaction.knockDown = true;
    } else if (IsCrouching() && !hit.forceStand) {
        move = moves.getHitCrouching;
        missing = "Crouching Hit";
        byStrength = true;
    } else {
        // Only this case and the crouching one choose a clip by strength; the others start with
        // clip 1.
        move = StruckLow(struckRegion) && HasClip(moves.getHitLow) ? moves.getHitLow : moves.getHitHigh;
        byStrength = true;
    }
    if (!HasClip(move)) {
        const bool bothMissing = hit.hitType == HitType::KnockBack && !IsAirborne();
        Log::Error("(" + _receiver->MyInfo().characterName + ") " + missing +
                   (bothMissing ? " animations not found! Make sure you have it set on Character -> Basic Moves -> "
                                  "Hit Reactions"
                                : kHitReactionsHint));
        _reaction = nullptr;
        _receiver->SetCurrentHitAnimation({});
        return reaction;
    }
    // A raw pointer is enough although move is a local copy, because the character's BasicMoves
    // still holds the shared pointer.
    _reaction = move.get();
    SetReaction(_reaction, byStrength ? GetHitAnimation(*move, hit) : 1);
    return reaction;
}

// Must be called before GetHit counts the current hit, so that the first hit of a combo loses
// nothing. The minimum is applied last and also holds for hits without scaling; armor and counter
// factors are multiplied in afterwards by GetHit.
FPLibrary::Fix64 HitReception::HitDamage(const Hit& hit) const {
    const ComboOptions& combo = AuthoredRecord(Korvo::config->comboOptions);
    // Damage that is not in points is a percentage of the character's full lifePoints, not of the
    // life left: 15 with 1000 life points gives 150.
    Fix64 damage = hit.damageType == DamageType::Points
                       ? hit._damageOnHit
                       : Fix64(_receiver->MyInfo().lifePoints) * hit._damageOnHit / Fix64(100);
    if (hit.damageScaling && combo.damageDeterioration != Sizes::None) {
        // With Medium deterioration and three earlier hits, 150 loses 150 * 3 * 0.2 = 90 and
        // leaves 60. A long combo can push the result below zero, which the minimum below catches.
        damage -= damage * Fix64(_state->comboHits) * DeteriorationStep(combo.damageDeterioration, 10, 20, 40);
    }
    return std::max(damage, combo._minDamage);
}

// Runs after GetHit has raised comboHits, so the first hit already counts as one here, unlike in
// HitDamage.
void HitReception::ApplyHitStun(const Hit& hit, int remainingFrames, Fix64 stunFactor) {
    const ComboOptions& combo = AuthoredRecord(Korvo::config->comboOptions);
    switch (hit.hitStunType) {
    case HitStunType::FrameAdvantage:
        // The minimum hit stun is a frame count, so it is compared before the conversion to
        // seconds. A stun authored in seconds skips this floor.
        _state->stunTime = Seconds(std::max({hit.frameAdvantageOnHit + remainingFrames, 1, combo._minHitStun}));
        break;
    case HitStunType::Frames:
        _state->stunTime = Seconds(std::max({hit._hitStunOnHit.AsInt(), 1, combo._minHitStun}));
        break;
    case HitStunType::Seconds:
        _state->stunTime = hit._hitStunOnHit;
        break;
    }
    if (!hit.resetPreviousHitStun) {
        // Medium takes 0.02 seconds per hit: 0.5 seconds at the third hit becomes 0.44. A counter
        // hit factor of 1.5 then makes it 0.66.
        _state->stunTime -= Fix64(_state->comboHits) * DeteriorationStep(combo.hitStunDeterioration, 1, 2, 4);
    }
    _state->stunTime *= stunFactor;
}

// The authored knock-down push replaces the existing motion instead of adding to it, hence the
// full reset first.
void HitReception::ApplyKnockdownForces(const SubKnockdownOptions& options) {
    _physics->ResetForces(true, true);
    _physics->AddForce(options._predefinedPushForce, -_receiver->OpMirror());
}

// Moves the defender and starts the reaction, by one of two paths: a flight, which returns early,
// or a ground reaction with optional knock-down. Expects ApplyHitStun to have run and isDead to be
// current, because it adjusts the stun time and fits clip speeds to it.
void HitReception::ApplyHitPush(const Hit& hit, const Reaction& chosen, bool ignoreDirection) {
    const ComboOptions& combo = AuthoredRecord(Korvo::config->comboOptions);
    const KnockDownOptions& knockDown = AuthoredRecord(Korvo::config->knockDownOptions);
    // A copy, since a crumple chain may change the flags below.
    Reaction reaction = chosen;
    const FPVector& authored = IsAirborne() && hit.applyDifferentAirForce ? hit._pushForceAir : hit._pushForce;
    FPVector push(authored.x, authored.y, 0);
    // With a maximum of 2, the third crumple in a row gives 3 > 2 and sends the defender into the
    // air instead of crumpling again.
    if (_state->consecutiveCrumple > combo.maxConsecutiveCrumple) {
        reaction.knockDown = reaction.air = true;
        push.y = 1;
    }
    _state->airRecoveryType = hit.overrideAirRecoveryType ? hit.newAirRecoveryType : combo.airRecoveryType;
    // A killing hit without a knock-down enters here even with no upward push, and so receives at
    // least the minimum push force.
    if (push.y > 0 || (!reaction.knockDown && _state->isDead)) {
        if (combo.airJuggleDeteriorationType == AirJuggleDeteriorationType::ComboHits) {
            // In this mode the combo counter sets the juggle count. One is taken off because the
            // current hit is already in comboHits, so the opening hit keeps its full height.
            _state->airJuggleHits = _state->comboHits - 1;
        }
        // Medium takes a tenth per juggle hit: a push of 10 after three hits becomes 10 - 10 * 3 *
        // 0.1 = 7. The minimum below stops a long juggle from turning the push downward.
        push.y -= push.y * Fix64(_state->airJuggleHits) * DeteriorationStep(combo.airJuggleDeterioration, 4, 10, 30);
        push.y = std::max(push.y, combo._minPushForce);
        ++_state->airJuggleHits;
        if (combo.fixJuggleWeight)
            _physics->ApplyNewWeight(combo._juggleWeight);
        // Applied after the combo's weight so that the hit's own value is the last one set.
        if (hit.overrideJuggleWeight)
            _physics->ApplyNewWeight(hit._newJuggleWeight);
    }
    // A fighter hit while lying down has to leave Down first: upward push makes it airborne,
    // anything else puts it back on its feet.
    if (_receiver->CurrentState() == PossibleStates::Down)
        _receiver->ChangeState(push.y > 0 ? PossibleStates::NeutralJump : PossibleStates::Stand);
    if (reaction.air && _state->airRecoveryType == AirRecoveryType::CantMove && hit.instantAirRecovery) {
        // Short enough to run out almost at once, yet not zero, because the clip length is divided
        // by it further down.
        _state->stunTime = Fix64(1) / Fix64(1000);
    }
    if (_state->isDead)
        _state->stunTime = 99999;

    const int direction = ignoreDirection ? _receiver->Mirror() : -_receiver->OpMirror();
    const bool airReaction = reaction.air || (IsAirborne() && _state->airRecoveryType == AirRecoveryType::DontRecover);
    const BasicMoves& moves = _moveSet->GetBasicMoves();
    if (airReaction && push.y > 0) {
        PushAway(push, hit.resetPreviousHorizontalPush, hit.resetPreviousVerticalPush, direction);
        // The knock-back clip needs both its presence and a horizontal push above the threshold; a
        // steeper launch uses the air clip.
        const bool knockBack = HasClip(moves.getHitKnockBack) && push.x > combo._knockBackMinForce;
        const std::shared_ptr<BasicMoveInfo>& move = knockBack ? moves.getHitKnockBack : moves.getHitAir;
        if (!HasClip(move)) {
            Log::Error("Get Hit Air animation not found! Make sure you have it set on Character -> Basic Moves -> "
                       "Get Hit Air");
            // The push has already been applied, so the defender still flies, just without a new
            // clip.
            return;
        }
        _reaction = move.get();
        SetReaction(_reaction, 1);
        PlayReaction(&hit, hit.resetHitAnimations ? Replay::Always : Replay::IfStopped);
        if (_reaction->autoSpeed) {
            Fix64 airTime = _physics->GetPossibleAirTime(push.y);
            // With no separate falling clip the reaction has to last for twice the computed time:
            // 0.4 becomes 0.8 seconds.
            if (!HasClip(moves.fallingFromAirHit))
                airTime *= 2;
            // Stun is cut to the flight when it would outlast it. With DontRecover it takes the
            // flight time even if that is longer, since the fighter may not act before landing.
            if (_state->stunTime > airTime || _state->airRecoveryType == AirRecoveryType::DontRecover) {
                _state->stunTime = airTime;
            }
            _moveSet->SetAnimationNormalizedSpeed(_receiver->CurrentHitAnimation(),
                                                  ReactionLength() / _state->stunTime);
        }
        return;
    }

    _state->hitAnimationSpeed = 0;
    const SubKnockdownOptions* options = nullptr;
    if (hit.hitType == HitType::Sweep)
        options = knockDown.sweep.get();
    if (hit.hitType == HitType::MidKnockdown)
        options = knockDown.highLow.get();
    if (hit.hitType == HitType::HighKnockdown)
        options = knockDown.high.get();
    // A knock-down uses its own forces, and overrideAirAnimation then keeps the ordinary push
    // below from being added as well.
    if (options != nullptr) {
        ApplyKnockdownForces(*options);
        _physics->overrideAirAnimation = true;
        _state->airRecoveryType = AirRecoveryType::DontRecover;
        // The stun covers lying and rising: 1 second knocked out plus 0.5 standing up gives 1.5,
        // and TryStandUp starts the rise once 0.5 is left.
        if (!hit.customStunValues)
            _state->stunTime = options->_knockedOutTime + options->_standUpTime;
    }
    _state->hitAnimationSpeed = ReactionLength() / _state->stunTime;
    // Added after the speed was computed, so the crumple clip fills the original stun and the
    // knocked-out time follows once it has played.
    if (hit.hitStrength == HitStrength::Crumple && knockDown.crumple) {
        _state->stunTime += knockDown.crumple->_knockedOutTime;
    }
    if (!_physics->overrideAirAnimation) {
        PushAway(push, hit.resetPreviousHorizontalPush, hit.resetPreviousVerticalPush, direction);
    }
    // The clip may be missing; stun and push are already in place by now.
    if (_reaction == nullptr)
        return;
    PlayReaction(&hit, hit.resetHitAnimations ? Replay::Always : Replay::IfStopped);
    if (_reaction->autoSpeed && _state->hitAnimationSpeed > 0) {
        _moveSet->SetAnimationSpeed(_receiver->CurrentHitAnimation(), _state->hitAnimationSpeed);
    }
}

// A counter link of the defender's move whose window holds the hit opens (its counter move may
// now be entered); with disableHitImpact the hit does nothing more. True in that case.
bool HitReception::OpenCounterLinks(const Hit& hit, HitBox* struckRegion) {
    // Without a running move there are no links to open, and the hit goes on as usual.
    PlayingMove* move = _receiver->CurrentPlayingMove();
    if (move == nullptr)
        return false;
    bool impactDisabled = false;
    const auto& links = move->Info().frameLinks;
    // A link's index is also its slot in cancelable, so the loop stops at the size of the tracked
    // slots.
    for (std::size_t i = 0; i < links.size() && i < PlayingMove::kMaxTracked; ++i) {
        const FrameLink* link = links[i].get();
        if (link == nullptr || link->linkType != LinkType::CounterMove || !link->IsInWindow(move->currentFrame))
            continue;
        // With a move filter, strength, struck region and hit type must agree, apart from those
        // marked as any. A null region passes only with anyStrokeHitBox.
        const bool matches =
            link->counterMoveType == CounterMoveType::MoveFilter
                ? (link->anyHitStrength || link->hitStrength == hit.hitStrength) &&
                      (link->anyStrokeHitBox || (struckRegion != nullptr && link->hitBoxType == struckRegion->type)) &&
                      (link->anyHitType || link->hitType == hit.hitType)
                : MoveSetScript::MatchesCounterFilter(*link, move);
        if (!matches)
            continue;
        move->cancelable[i] = true;
        // The first such link resets the hit; later matches still open their own slots without
        // scheduling a second reset.
        if (link->disableHitImpact && !impactDisabled) {
            impactDisabled = true;
            ResetHit();
            // The time left in the move: at frame 10 of 40 and 60 frames per second, 0.5 seconds.
            const Fix64 rest = Fix64(move->Info().totalFrames - move->currentFrame) / Fix64(Korvo::fps);
            Korvo::DelaySynchronizedAction(Action::Of<&HitReception::ResetHit>(this), rest);
        }
    }
    return impactDisabled;
}

// The hit's own reaction clip, when the defender has it, in place of the one its situation
// chose; the physics keeps playing it through the flight too.
void HitReception::OverrideReaction(const Hit& hit) {
    // When the clip is missing, the reaction picked by ChooseReaction stays in force.
    const std::shared_ptr<BasicMoveInfo>& move = _moveSet->GetBasicMoves().Get(hit.newHitAnimation);
    if (!HasClip(move)) {
        Log::Warning("(" + _receiver->MyInfo().characterName + ") " + _receiver->CurrentHitAnimation() +
                     " animation not found! Override not applied.");
        return;
    }
    _reaction = move.get();
    SetReaction(_reaction, 1);
    _physics->overrideStunAnimation = _reaction;
}

// The battle camera follows at the hit's speeds for a while, then at its own again.
void HitReception::OverrideCameraSpeed(const Hit& hit) {
    // The pointer is null when there is no camera script, and the hit then proceeds without the
    // speed change.
    CameraScript* camera = Korvo::cameraScript;
    if (camera == nullptr)
        return;
    camera->OverrideSpeed(hit._newMovementSpeed, hit._newRotationSpeed);
    Korvo::DelaySynchronizedAction(Action::Of<&CameraScript::RestoreSpeed>(camera), hit._cameraSpeedDuration);
}

void HitReception::GetHit(const Hit& hit, int remainingFrames, std::span<const FPVector> location, bool ignoreDirection,
                          HitBox* struckRegion, MoveInfo* attackerMove) {
    _state->hitStunDeceleration = -9999;
    // Only the address is kept, so the hit must be a definition that outlives the stun, not a
    // temporary.
    _state->currentHit = &hit;
    _receiver->SetHit(true);
    // Comes before any damage, combo count or reaction, so a disabled impact leaves those
    // untouched.
    if (OpenCounterLinks(hit, struckRegion))
        return;
    // Cleared before ChooseReaction, which may count this very hit as the first crumple of a new
    // chain.
    if (hit.resetCrumples)
        _state->consecutiveCrumple = 0;
    const Reaction reaction = ChooseReaction(hit, struckRegion);
    // Drops the override left by an earlier hit before this one may set its own.
    _physics->overrideStunAnimation = nullptr;
    if (hit.overrideHitAnimation)
        OverrideReaction(hit);

    const HitTypeOptions* effects = hit.overrideHitEffects ? hit.hitEffects.get() : EffectsFor(hit.hitStrength);
    Fix64 damageFactor = 1;
    Fix64 stunFactor = 1;
    bool absorbed = false;
    PlayingMove* move = _receiver->CurrentPlayingMove();
    const ArmorOptions* armor = move != nullptr ? move->Info().armorOptions.get() : nullptr;
    // Armor works within an inclusive frame range and for a limited number of hits: with
    // hitAbsorption 2 the third hit goes through. An armorBreaker hit ignores it.
    if (!hit.armorBreaker && armor != nullptr && move->armorHitsTaken < armor->hitAbsorption &&
        move->currentFrame >= armor->activeFramesBegin && move->currentFrame <= armor->activeFramesEnds) {
        ++move->armorHitsTaken;
        // An absorption of 30 leaves a factor of 0.7.
        damageFactor -= Hundredths(armor->damageAbsorption);
        if (armor->overrideHitEffects)
            effects = armor->hitEffects.get();
        absorbed = true;
    } else if (move != nullptr && !move->hitAnimationOverride) {
        const CounterHitOptions& counter = AuthoredRecord(Korvo::config->counterHitOptions);
        const CurrentFrameData frame = move->currentFrameData;
        // A counter hit depends on the phase in which the defender's move was caught, with a
        // switch for each phase. An increase of 20 gives a factor of 1.2.
        if ((counter.startUpFrames && frame == CurrentFrameData::StartupFrames) ||
            (counter.activeFrames && frame == CurrentFrameData::ActiveFrames) ||
            (counter.recoveryFrames && frame == CurrentFrameData::RecoveryFrames)) {
            Korvo::FireAlert(Korvo::Language().counterHit, _receiver->OpInfo());
            damageFactor += counter._damageIncrease / Fix64(100);
            stunFactor += counter._hitStunIncrease / Fix64(100);
        }
        // The move's own hits are checked before it is killed, while it is still the current move.
        _receiver->CheckHitsOfCurrentMove();
        // A move buffered during the interrupted one must not start out of the hit.
        _receiver->ClearStoredMove();
        _receiver->KillCurrentMove();
    }
    ShowEffects(effects, hit, location);

    HitReceptionState& attacker = _receiver->OpHitState();
    // Announced once for the pair: as soon as either side has its flag set, later hits skip this.
    if (!_state->firstHit && !attacker.firstHit) {
        attacker.firstHit = true;
        Korvo::FireAlert(Korvo::Language().firstHit, _receiver->OpInfo());
    }
    Korvo::FireHit(struckRegion, attackerMove, _receiver->OpInfo());

    // Computed before the counter below goes up, because HitDamage scales by the hits that came
    // before this one.
    const Fix64 damage = HitDamage(hit) * damageFactor;
    _state->comboHitDamage = damage;
    _state->comboDamage += damage;
    ++_state->comboHits;
    if (_state->comboHits > 1 &&
        AuthoredRecord(Korvo::config->comboOptions).comboDisplayMode == ComboDisplayMode::ShowDuringComboExecution) {
        Korvo::FireAlert(Korvo::Language().combo, _receiver->OpInfo());
    }
    // Has to be known before ApplyHitPush, which launches and holds a dead fighter differently.
    _state->isDead = DamageMe(damage, hit.doesntKill);
    // Without effects there is no freeze, so the unpause is scheduled with a delay of zero.
    const Fix64 freezingTime = effects != nullptr ? effects->_freezingTime : Fix64(0);
    ScheduleHitGuard(effects, hit, freezingTime);
    if (hit.overrideCameraSpeed)
        OverrideCameraSpeed(hit);

    // Read again because the move may have been killed above. A move with hitAnimationOverride
    // keeps running without stun or push, and so does an armored one unless the hit was lethal.
    const PlayingMove* still = _receiver->CurrentPlayingMove();
    if (!(still != nullptr && still->hitAnimationOverride) && !(absorbed && !_state->isDead)) {
        _receiver->ChangeSubState(SubStates::Stunned);
        if (AuthoredRecord(Korvo::config->characterRotationOptions).fixRotationOnHit)
            _receiver->testCharacterRotation(100, false);
        // Sets the stun that ApplyHitPush then shortens, replaces or divides by, so the order
        // matters.
        ApplyHitStun(hit, remainingFrames, stunFactor);
        ApplyHitPush(hit, reaction, ignoreDirection);
    }
    HitPause(GetHitAnimationSpeed(hit.hitStrength) / Fix64(100));
    ScheduleUnpause(freezingTime);
}

} // namespace Korvo3D
