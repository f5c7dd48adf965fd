/*
 * Answers whether a fighter can be struck, block or parry at this moment, and holds the shared
 * steps of a contact: effects, pause, push, reaction, damage and gauge. An attacker's hit test
 * asks ValidateHit before it looks for a contact, then weighs the stance tests together with the
 * isBlocking flag that CheckBlocking maintains. Tuning is read from Korvo::config, while the
 * fighter's situation comes from the reception state, the receiver and the physics. Timed
 * follow-ups are queued as synchronised delayed actions that call back into this object, which
 * ends pauses and refills the training gauge. Initialize has to run before any of this.
 */
#include "fighter/HitReception.h"

#include "definitions/BasicMoves.h"
#include "definitions/CharacterInfo.h"
#include "definitions/GlobalInfo.h"
#include "definitions/Hit.h"
#include "definitions/MoveInfo.h"
#include "engine/core/Korvo.h"
#include "fighter/AuthoredRecord.h"
#include "fighter/HitReceiver.h"
#include "fighter/PhysicsMoveSet.h"
#include "fighter/PhysicsScript.h"
#include "host/Log.h"

#include <algorithm>

namespace Korvo3D {

using FPLibrary::Fix64;
using FPLibrary::FPVector;

namespace {

const ComboOptions& Combo() {
    return AuthoredRecord(Korvo::config->comboOptions);
}
const BlockOptions& Block() {
    return AuthoredRecord(Korvo::config->blockOptions);
}

// Clip numbers count from 1, and the clamp keeps the array index in range: 0 gives clip1 and 9
// gives clip6.
const ResourceRef& Clip(const BasicMoveInfo& move, int number) {
    const ResourceRef* clips[] = {&move.clip1, &move.clip2, &move.clip3, &move.clip4, &move.clip5, &move.clip6};
    return *clips[std::clamp(number, 1, 6) - 1];
}

// A move counts as usable once its first clip is authored; the other five are not consulted.
bool HasClip(const std::shared_ptr<BasicMoveInfo>& move) {
    return move && !move->clip1.empty();
}

} // namespace

// Keeps addresses without taking ownership, so all four objects must outlive their use here. The
// pointers start out null and the methods dereference them without a test.
void HitReception::Initialize(HitReceptionState& state, HitReceiver& receiver, PhysicsScript& physics,
                              PhysicsMoveSet& moveSet) {
    _state = &state;
    _receiver = &receiver;
    _physics = &physics;
    _moveSet = &moveSet;
}

bool HitReception::IsCrouching() const {
    return _receiver->CurrentState() == PossibleStates::Crouch;
}
// Comes from the physics, whereas IsCrouching comes from the receiver's state. The two are
// independent, so a caller must not assume that one rules out the other.
bool HitReception::IsAirborne() const {
    return !_physics->IsGrounded();
}

// Challenge mode counts as training too, so infinite life, infinite gauge and the gauge refill
// apply there as well.
bool HitReception::InTrainingMode() const {
    return Korvo::gameMode == GameMode::TrainingRoom || Korvo::gameMode == GameMode::ChallengeMode;
}

// ---- May the hit land, be blocked or parried ----

bool HitReception::ValidateHit(const Hit& hit) {
    // Each test below can only refuse, and a hit must pass all that apply. A grounded fighter
    // lying down, for example, needs a hit with both groundHit and downHit.
    const PossibleStates state = _receiver->CurrentState();
    const bool down = state == PossibleStates::Down;
    const bool jumping = state == PossibleStates::NeutralJump || state == PossibleStates::ForwardJump ||
                         state == PossibleStates::BackJump;
    // The limit is inclusive: with maxCombo 10, a fighter who has already taken 10 hits of a combo
    // cannot be struck by an eleventh.
    if (_state->comboHits >= Combo().maxCombo)
        return false;
    if (!IsAirborne() && !hit.groundHit)
        return false;
    if (IsCrouching() && !hit.crouchingHit)
        return false;
    // The airHit flag matters only in a jump or down state. A fighter off the ground in another
    // state, such as Stand, is not refused here.
    if (IsAirborne() && (jumping || down) && !hit.airHit)
        return false;
    if (_receiver->CurrentSubState() == SubStates::Stunned && !hit.stunHit)
        return false;
    if (down && !hit.downHit)
        return false;
    // A hit without opponent conditions passes; otherwise the receiver has the last word.
    return !hit.opponentConditions || _receiver->MatchesConditions(*hit.opponentConditions);
}

// Shared by blocking and parrying, which differ in the air permission they pass. Overhead and
// HighKnockdown need a fighter who is not crouching, Low and Sweep need one who is, and the
// remaining types depend on the air rule alone. Since Low demands the Crouch state, allowAir by
// itself does not let a jumping fighter stop it.
bool HitReception::StanceAllows(HitType hitType, bool allowAir) const {
    const bool airOk = !IsAirborne() || allowAir;
    switch (hitType) {
    case HitType::Overhead:
    case HitType::HighKnockdown:
        return !IsCrouching() && airOk;
    case HitType::Low:
    case HitType::Sweep:
        return IsCrouching() && airOk;
    case HitType::Mid:
    case HitType::Launcher:
    case HitType::MidKnockdown:
    case HitType::KnockBack:
        break;
    }
    return airOk;
}

bool HitReception::TestBlockStances(HitType hitType) const {
    return Block().blockType != BlockType::None && StanceAllows(hitType, Block().allowAirBlock);
}

bool HitReception::TestParryStances(HitType hitType) const {
    return Block().parryType != ParryType::None && StanceAllows(hitType, Block().allowAirParry);
}

// With flag false the guard is dropped, with flag true it is raised if potentialBlock is set.
// While the physics are frozen or the fighter is taking off, neither happens and isBlocking keeps
// its value.
void HitReception::CheckBlocking(bool flag) {
    if (_physics->freeze || _physics->isTakingOff)
        return;
    if (!flag) {
        // Block stun holds the guard up even though the block is no longer asked for.
        if (!_state->blockStunned)
            _state->isBlocking = false;
        return;
    }
    if (!_state->potentialBlock)
        return;
    // A fighter playing a move cannot guard. Clearing potentialBlock makes later calls stop at the
    // test above until something sets it again.
    if (_receiver->CurrentPlayingMove() != nullptr) {
        _state->potentialBlock = false;
        return;
    }
    const BasicMoves& moves = _moveSet->GetBasicMoves();
    const std::shared_ptr<BasicMoveInfo>* pose = nullptr;
    const char* missing = nullptr;
    if (_receiver->CurrentState() == PossibleStates::Stand) {
        pose = &moves.blockingHighPose;
        missing = "Blocking High Pose animation not found! Make sure you have it set on Character -> Basic Moves -> "
                  "Blocking High Pose";
    } else if (IsCrouching()) {
        pose = &moves.blockingCrouchingPose;
        missing = "Blocking Crouching Pose animation not found! Make sure you have it set on Character -> Basic "
                  "Moves -> Blocking Crouching Pose";
    } else if (IsAirborne() && Block().allowAirBlock) {
        pose = &moves.blockingAirPose;
        missing = "Blocking Air Pose animation not found! Make sure you have it set on Character -> Basic Moves -> "
                  "Blocking Air Pose";
    } else {
        // No guard pose fits, as when lying on the ground or airborne without allowAirBlock, so
        // isBlocking is left as it was.
        return;
    }
    if (HasClip(*pose)) {
        _moveSet->PlayBasicMove(**pose);
    } else {
        Log::Error(missing);
    }
    // Set even when the pose is missing: an unauthored animation costs the visual and logs an
    // error, but the block still counts.
    _state->isBlocking = true;
}

// ---- Strength tables and shared steps ----

const HitTypeOptions* HitReception::EffectsFor(HitStrengh strength) {
    const HitOptions& options = AuthoredRecord(Korvo::config->hitOptions);
    switch (strength) {
    case HitStrengh::Weak:
        return options.weakHit.get();
    case HitStrengh::Medium:
        return options.mediumHit.get();
    case HitStrengh::Heavy:
        return options.heavyHit.get();
    case HitStrengh::Crumple:
        return options.crumpleHit.get();
    case HitStrengh::Custom1:
        return options.customHit1.get();
    case HitStrengh::Custom2:
        return options.customHit2.get();
    case HitStrengh::Custom3:
        return options.customHit3.get();
    }
    return nullptr;
}

// Custom strengths yield 0 here even when their record is authored, while GetHitFreezingTime does
// read that record. A custom hit therefore gets a freeze time but no speed of its own unless the
// caller overrides it.
Fix64 HitReception::GetHitAnimationSpeed(HitStrengh strength) {
    const bool custom =
        strength == HitStrengh::Custom1 || strength == HitStrengh::Custom2 || strength == HitStrengh::Custom3;
    const HitTypeOptions* effects = EffectsFor(strength);
    return custom || effects == nullptr ? Fix64(0) : effects->_animationSpeed;
}

Fix64 HitReception::GetHitFreezingTime(HitStrengh strength) {
    const HitTypeOptions* effects = EffectsFor(strength);
    return effects == nullptr ? Fix64(0) : effects->_freezingTime;
}

int HitReception::GetHitAnimation(const BasicMoveInfo& hitMove, const Hit& hit) {
    // Clip number per strength (Weak, Medium, Heavy, Crumple, Custom1, Custom2, Custom3).
    constexpr int clips[] = {1, 2, 3, 1, 4, 5, 6};
    const int index = static_cast<int>(hit.hitStrength);
    // An out-of-range strength falls back to clip 1 instead of reading past the table.
    const int clip = index >= 0 && index < 7 ? clips[index] : 1;
    // A Heavy hit asks for clip 3; if that clip is empty, the reaction uses clip 1.
    return Clip(hitMove, clip).empty() ? 1 : clip;
}

// The spawn point's numeric value indexes the contact array. A value past the end takes the last
// entry, so index 3 of three points gives the midpoint, and an empty array gives a default vector.
FPVector HitReception::GetParticleSpawnPoint(HitEffectSpawnPoint spawnPoint, std::span<const FPVector> location) {
    const std::size_t index = static_cast<std::size_t>(spawnPoint);
    return index < location.size() ? location[index] : (location.empty() ? FPVector() : location.back());
}

void HitReception::ShowEffects(const HitTypeOptions* effects, const Hit& hit, std::span<const FPVector> location) {
    if (effects == nullptr)
        return;
    // Without a contact point or a particle only the particle is skipped; the sound and the shake
    // settings still apply.
    if (!location.empty() && !effects->hitParticle.empty()) {
        const HitEffectSpawnPoint point = hit.overrideEffectSpawnPoint ? hit.spawnPoint : effects->spawnPoint;
        _receiver->SpawnHitEffect(*effects, GetParticleSpawnPoint(point, location));
    }
    _receiver->PlaySound(effects->hitSound);
    _state->shakeCamera = effects->shakeCameraOnHit;
    _state->shakeCharacter = effects->shakeCharacterOnHit;
    _state->shakeDensity = effects->_shakeDensity;
    _state->shakeCameraDensity = effects->_shakeCameraDensity;
}

// The wait before ResetHit is the freeze time, or the record's own _hitStop when autoHitStop is
// off, stretched by the hit's spacing. A freeze of 10 with Medium spacing waits 10 * 13/10 = 13.
// The ratios are built from integers, which keeps floating point out of the timing.
void HitReception::ScheduleHitGuard(const HitTypeOptions* effects, const Hit& hit, Fix64 freezingTime) {
    const Fix64 delay = effects == nullptr || effects->autoHitStop ? freezingTime : effects->_hitStop;
    Fix64 spacing = 1;
    switch (hit.spaceBetweenHits) {
    case Sizes::Small:
        spacing = Fix64(11) / Fix64(10);
        break;
    case Sizes::Medium:
        spacing = Fix64(13) / Fix64(10);
        break;
    case Sizes::High:
        spacing = Fix64(17) / Fix64(10);
        break;
    case Sizes::None:
        break;
    }
    Korvo::DelaySynchronizedAction(Action::Of<&HitReception::ResetHit>(this), delay * spacing);
}

void HitReception::ScheduleUnpause(Fix64 freezingTime) {
    Korvo::DelaySynchronizedAction(Action::Of<&HitReception::HitUnpause>(this), freezingTime);
}

void HitReception::HitPause(Fix64 animSpeed) {
    _receiver->HitPause(std::max(animSpeed, Fix64(0)));
}
void HitReception::HitUnpause() {
    _receiver->HitUnpause();
}
void HitReception::ResetHit() {
    _receiver->ResetHit();
}

// Old forces are reset before the new one is added, so the flags clear earlier motion and not this
// push. The z component is dropped, keeping the push in the fighting plane.
void HitReception::PushAway(FPVector push, bool resetX, bool resetY, int direction) {
    _physics->ResetForces(resetX, resetY);
    _physics->AddForce(FPVector(push.x, push.y, 0), direction);
}

void HitReception::SetReaction(const BasicMoveInfo* move, int clip) {
    _receiver->CurrentHitAnimation() = move == nullptr ? std::string() : _moveSet->GetAnimationString(*move, clip);
}

// No reaction name means length 0, and the move set is not asked about an empty name.
Fix64 HitReception::ReactionLength() const {
    const std::string& name = _receiver->CurrentHitAnimation();
    return name.empty() ? Fix64(0) : _moveSet->GetAnimationLength(name);
}

// ---- Damage and gauge ----

bool HitReception::DamageMe(Fix64 damage, bool doesntKill) {
    CharacterInfo& me = _receiver->MyInfo();
    // Leaves one point of life: damage 100 against life 30 becomes 29. This runs ahead of the mode
    // checks but changes only the local damage value.
    if (doesntKill && damage >= me.currentLifePoints)
        damage = me.currentLifePoints - 1;
    if (InTrainingMode()) {
        const TrainingModeOptions& training = AuthoredRecord(Korvo::config->trainingModeOptions);
        const LifeBarTrainingMode mode = _receiver->PlayerNumber() == 1 ? training.p1Life : training.p2Life;
        // Infinite life returns before anything is written, so the fighter is reported alive and
        // the life bar is not updated.
        if (mode == LifeBarTrainingMode::Infinite)
            return false;
    }
    if (me.currentLifePoints <= 0)
        return true;
    if (AuthoredRecord(Korvo::config->roundOptions).hasTimer && Korvo::simulated.timer <= 0)
        return true;
    // A negative damage (doesntKill on a fighter already at 1 or less) never heals.
    me.currentLifePoints = std::max(me.currentLifePoints - std::max(damage, Fix64(0)), Fix64(0));
    Korvo::SetLifePoints(me.currentLifePoints, &me);
    // The exact comparison works because the life was floored at zero above.
    return me.currentLifePoints == 0;
}

void HitReception::AddGauge(Fix64 percent) {
    CharacterInfo& me = _receiver->MyInfo();
    // The death of either fighter stops the gain when inhibitGaugeGain is set, not just this
    // fighter's own.
    const bool anyDead = _state->isDead || _receiver->OpHitState().isDead;
    if (anyDead && AuthoredRecord(Korvo::config->roundOptions).inhibitGaugeGain)
        return;
    if (!AuthoredRecord(Korvo::config->gameGUI).hasGauge)
        return;
    if (_receiver->InhibitGainWhileDraining())
        return;
    const Fix64 maximum(me.maxGaugePoints);
    // The percentage is of the full gauge, not of its present content. With a maximum of 1000, a
    // gain of 25 adds 250, and a gauge at 900 stops at 1000.
    me.currentGaugePoints = std::min(me.currentGaugePoints + maximum * percent / Fix64(100), maximum);
}

// Guarded by the same death and hasGauge tests as AddGauge, but a running drain does not block it.
// The result is floored at zero, so asking for more than is left empties the gauge without
// reporting a shortfall.
void HitReception::RemoveGauge(Fix64 percent) {
    CharacterInfo& me = _receiver->MyInfo();
    const bool anyDead = _state->isDead || _receiver->OpHitState().isDead;
    if (anyDead && AuthoredRecord(Korvo::config->roundOptions).inhibitGaugeGain)
        return;
    if (!AuthoredRecord(Korvo::config->gameGUI).hasGauge)
        return;
    const TrainingModeOptions& training = AuthoredRecord(Korvo::config->trainingModeOptions);
    const LifeBarTrainingMode mode = _receiver->PlayerNumber() == 1 ? training.p1Gauge : training.p2Gauge;
    if (InTrainingMode() && mode == LifeBarTrainingMode::Infinite)
        return;
    const Fix64 maximum(me.maxGaugePoints);
    me.currentGaugePoints = std::max(me.currentGaugePoints - maximum * percent / Fix64(100), Fix64(0));
    if (InTrainingMode() && mode == LifeBarTrainingMode::Refill) {
        // The training refill comes the refill time after the last use, not before.
        const Action refill = RefillGaugeAction();
        const Fix64 delay = training._refillTime;
        // A refill already waiting has its delay renewed, and a new one is queued only if none was
        // found. Repeated uses thus leave a single refill pending instead of one for each use.
        if (!Korvo::FindAndUpdateDelaySynchronizedAction(refill, delay)) {
            Korvo::DelaySynchronizedAction(refill, delay);
        }
    }
}

// The search and the scheduling must use an action built from the same method and object, or the
// waiting refill would not be recognised.
Action HitReception::RefillGaugeAction() {
    return Action::Of<&HitReception::RefillGauge>(this);
}

void HitReception::RefillGauge() {
    // A whole gauge's worth, as a gain: capped, and nothing while gains are forbidden.
    AddGauge(Fix64(100));
}

} // namespace Korvo3D
