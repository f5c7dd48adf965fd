#include "fighter/HitDetection.h"

#include "definitions/CharacterInfo.h"
#include "definitions/GlobalInfo.h"
#include "definitions/Hit.h"
#include "definitions/MoveInfo.h"
#include "definitions/PhysicsData.h"
#include "engine/core/Korvo.h"
#include "fighter/AuthoredRecord.h"
#include "fighter/ControlsState.h"
#include "fighter/HitAttacker.h"
#include "fighter/HitBoxesScript.h"
#include "fighter/HitReception.h"
#include "fighter/HitReceptionState.h"
#include "fighter/MovePlayback.h"
#include "fighter/PhysicsScript.h"

#include <array>

namespace Korvo3D {

using FPLibrary::Fix64;
using FPLibrary::FPVector;

namespace {

// The pause speed (percent of the animation speed) and freeze time of a contact.
struct Pause {
    Fix64 speed;
    Fix64 freezingTime;

    void OverrideWith(const HitTypeOptions* effects) {
        if (effects != nullptr) {
            speed = effects->_animationSpeed;
            freezingTime = effects->_freezingTime;
        }
    }
};

bool Names(const std::shared_ptr<PullIn>& pullIn) {
    return pullIn != nullptr && pullIn->characterBodyPart != BodyPart::none && pullIn->enemyBodyPart != BodyPart::none;
}

} // namespace

void HitDetection::CheckHits(PlayingMove& move) {
    HitAttacker* opponent = _attacker.OpponentAttacker();
    if (opponent == nullptr) {
        return;
    }
    MovePlayback& playback = _attacker.Playback();
    const int execution = playback.state.executions;
    const auto& hits = move.Info().hits;
    for (std::size_t i = 0; i < hits.size() && i < PlayingMove::kMaxTracked; ++i) {
        const Hit* hit = hits[i].get();
        if (hit == nullptr || move.currentFrame < hit->activeFramesBegin || move.currentFrame > hit->activeFramesEnds ||
            hit->hurtBoxes.empty()) {
            continue;
        }
        const bool live = hit->continuousHit ? move.currentTick >= Fix64(move.currentFrame) : !move.hitsDisabled[i];
        if (!live || !opponent->Reception().ValidateHit(*hit)) {
            continue;
        }
        const Outcome outcome = TestHit(move, *hit, *opponent);
        // A trade or a throw may have ended this execution inside the resolution: nothing of
        // it may be touched any more.
        if (outcome == Outcome::Thrown || !playback.IsPlaying(execution)) {
            return;
        }
        if (outcome == Outcome::Resolved) {
            move.hitsDisabled[i] = true;
        }
    }
}

HitDetection::Outcome HitDetection::TestHit(PlayingMove& move, const Hit& hit, HitAttacker& opponent) {
    // The hit's hurt boxes are shared with every fighter that plays the move: they are placed
    // at this fighter's body, on this fighter's side.
    const std::span<const HurtBoxState> placed = _attacker.HitBoxes().PlaceHurtBoxes(hit.hurtBoxes);
    HitBoxesScript& opHitBoxes = opponent.HitBoxes();
    const HitLocation contact = opHitBoxes.TestCollision(placed, hit.hitConfirmType);
    if (!contact) {
        return Outcome::Missed;
    }
    Pause pause{HitReception::GetHitAnimationSpeed(hit.hitStrength), HitReception::GetHitFreezingTime(hit.hitStrength)};
    if (hit.hitConfirmType == HitConfirmType::Throw) {
        Throw(hit, opponent);
        return Outcome::Thrown;
    }

    const MovePlayback& playback = _attacker.Playback();
    const int execution = playback.state.executions;
    const std::array<FPVector, 3> points{contact[0], contact[1], contact[2]};
    const int remainingFrames = move.Info().totalFrames - move.currentFrame;
    HitBox* struck = opHitBoxes.StruckRegion();
    auto* attackerMove = const_cast<MoveInfo*>(move.move);
    HitReception& mine = _attacker.Reception();
    HitReception& theirs = opponent.Reception();
    const HitReceptionState& opState = opponent.ReceptionState();
    const bool opFree = opponent.Playback().CurrentMove() == nullptr;
    const MoveInfo& info = move.Info();

    if (opState.potentialParry > Fix64::Zero && opFree && theirs.TestParryStances(hit.hitType)) {
        theirs.GetHitParry(hit, remainingFrames, points, struck, attackerMove);
        theirs.AddGauge(info._opGaugeGainOnParry);
        if (!playback.IsPlaying(execution)) {
            return Outcome::Resolved;
        }
        move.hitConfirmOnParry = true;
    } else if (opponent.Controls().currentSubState != SubStates::Stunned && opFree && opState.isBlocking &&
               theirs.TestBlockStances(hit.hitType) && !hit.unblockable) {
        theirs.GetHitBlocking(hit, remainingFrames, points, false, struck, attackerMove);
        mine.AddGauge(info._gaugeGainOnBlock);
        theirs.AddGauge(info._opGaugeGainOnBlock);
        if (!playback.IsPlaying(execution)) {
            return Outcome::Resolved;
        }
        move.hitConfirmOnBlock = true;
        if (hit.overrideHitEffectsBlock) {
            pause.OverrideWith(hit.hitEffectsBlock.get());
        }
    } else {
        theirs.GetHit(hit, remainingFrames, points, false, struck, attackerMove);
        PullEnemyIn(hit, opponent);
        mine.AddGauge(info._gaugeGainOnHit);
        theirs.AddGauge(info._opGaugeGainOnHit);
        // The defender's last hit test of its own move (a trade) may have ended this one.
        if (!playback.IsPlaying(execution)) {
            return Outcome::Resolved;
        }
        PullSelfIn(hit, opponent);
        move.hitConfirmOnStrike = true;
        if (hit.overrideHitEffects) {
            pause.OverrideWith(hit.hitEffects.get());
        }
    }

    PushAttacker(hit, opponent);
    if (opponent.Physics().freeze) {
        mine.HitPause(pause.speed / Fix64(100));
        Korvo::DelaySynchronizedAction(Action::Of<&HitReception::HitUnpause>(&mine), pause.freezingTime);
    }
    return Outcome::Resolved;
}

void HitDetection::Throw(const Hit& hit, HitAttacker& opponent) {
    const PlayingMove* opMove = opponent.Playback().CurrentMove();
    if (hit.techable && opMove != nullptr && opMove->Info().IsThrow(true)) {
        const MoveInfo* opTech = opMove->Info().GetTechMove();
        _attacker.Playback().CastMove(hit.techMove, true, false);
        opponent.Playback().CastMove(opTech, true, false);
        return;
    }
    _attacker.Playback().CastMove(hit.throwMove, true, false);
}

void HitDetection::PushAttacker(const Hit& hit, HitAttacker& opponent) {
    PhysicsScript& physics = _attacker.Physics();
    const int mirror = _attacker.Controls().mirror;
    physics.ResetForces(hit.resetPreviousHorizontal, hit.resetPreviousVertical);
    physics.AddForce(hit._appliedForce, -mirror);

    // Against a wall the defender cannot be pushed further, so the attacker is pushed back.
    const StageOptions& stage = AuthoredRecord(Korvo::config->selectedStage);
    const PhysicsScript& opPhysics = opponent.Physics();
    const Fix64 opX = opPhysics.worldTransform().position().x;
    const bool cornered = opX >= stage._rightBoundary - 2 || opX <= stage._leftBoundary + 2;
    if (cornered && physics.IsGrounded() && !AuthoredRecord(Korvo::config->comboOptions).neverCornerPush &&
        hit.cornerPush) {
        physics.ResetForces(hit.resetPreviousHorizontalPush, false);
        const Fix64 push = hit._pushForce.x + opPhysics.airTime * opPhysics.physics()._friction;
        physics.AddForce(FPVector(push, 0, 0), mirror);
    }
}

// The attacker is drawn so that its characterBodyPart meets the defender's enemyBodyPart.
// Nothing when the defender's part is nowhere (the zero vector).
void HitDetection::PullSelfIn(const Hit& hit, HitAttacker& opponent) {
    if (!Names(hit.pullSelfIn)) {
        return;
    }
    const FPVector target = opponent.HitBoxes().GetPosition(hit.pullSelfIn->enemyBodyPart);
    if (target != FPVector::zero) {
        Pull(_attacker, *hit.pullSelfIn, _attacker.HitBoxes().GetPosition(hit.pullSelfIn->characterBodyPart), target);
    }
}

// A hit taken ends the defender's pull; the hit's own pull draws the defender's enemyBodyPart to
// the attacker's characterBodyPart. Nothing when the defender's part is nowhere.
void HitDetection::PullEnemyIn(const Hit& hit, HitAttacker& opponent) {
    opponent.Controls().activePullIn.reset();
    if (!Names(hit.pullEnemyIn)) {
        return;
    }
    const FPVector part = opponent.HitBoxes().GetPosition(hit.pullEnemyIn->enemyBodyPart);
    if (part != FPVector::zero) {
        Pull(opponent, *hit.pullEnemyIn, part, _attacker.HitBoxes().GetPosition(hit.pullEnemyIn->characterBodyPart));
    }
}

// A new pull-in for the pulled fighter: its root moves by what takes its body part to the target.
void HitDetection::Pull(HitAttacker& pulled, const PullIn& authored, const FPVector& part, const FPVector& target) {
    PhysicsScript& physics = pulled.Physics();
    PullIn pullIn;
    pullIn.speed = authored.speed;
    pullIn.forceStand = authored.forceStand;
    pullIn.position = physics.worldTransform().position() + (target - part);
    pullIn.position.z = 0;
    if (pullIn.forceStand) {
        pullIn.position.y = 0;
        physics.ForceGrounded();
    }
    pulled.Controls().activePullIn = pullIn;
}

} // namespace Korvo3D
