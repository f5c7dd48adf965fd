#include "fighter/MovePlayback.h"

#include "definitions/CharacterInfo.h"
#include "definitions/GlobalInfo.h"
#include "definitions/MoveInfo.h"
#include "engine/core/Korvo.h"
#include "fighter/HitBoxesScript.h"
#include "fighter/MoveSetFighter.h"
#include "fighter/MoveSetScript.h"
#include "host/Log.h"

#include <cstdint>

namespace Korvo3D {

using FPLibrary::Fix64;

namespace {

ExecutionBufferType BufferType() {
    return Korvo::config ? Korvo::config->executionBufferType : ExecutionBufferType::OnlyMoveLinks;
}

int BufferTime() {
    return Korvo::config ? Korvo::config->executionBufferTime : 0;
}

bool IsJumping(PossibleStates state) {
    return state == PossibleStates::NeutralJump || state == PossibleStates::ForwardJump ||
           state == PossibleStates::BackJump;
}

bool LinksTo(const FrameLink& link, std::string_view name) {
    for (const MoveInfo* m : link.linkableMoves) {
        if (m && m->moveName == name) {
            return true;
        }
    }
    return false;
}

// Casts each due event of one list once; `casted` remembers it by index for this execution.
template <class Event, class Cast>
void CastDue(const std::vector<std::shared_ptr<Event>>& events, PlayingMove::Flags& casted, int frame, Cast cast) {
    for (std::size_t i = 0; i < events.size() && i < PlayingMove::kMaxTracked; ++i) {
        if (events[i] && !casted[i] && events[i]->castingFrame <= frame) {
            casted[i] = true;
            cast(*events[i]);
        }
    }
}

// One step of a move's clock in frames. The step length is 1/fps rounded down, so dt × fps
// falls a few raw units short of a frame and a move would end one step late; rounding the
// product to 1/65536 of a frame gives whole frames back and keeps every authored fraction.
Fix64 FrameStep() {
    const Fix64 exact = Korvo::_fixedDeltaTime * Fix64(Korvo::fps);
    const auto raw = static_cast<std::uint64_t>(exact.RawValue()) + 0x8000u;
    return Fix64::FromRaw(static_cast<std::int64_t>(raw & ~std::uint64_t{0xFFFF}));
}

} // namespace

void MovePlayback::resolveMove() {
    if (_fighter.PhysicsFrozen()) {
        return;
    }
    if (state.storedMoveTime > Fix64::Zero) {
        state.storedMoveTime -= Korvo::_fixedDeltaTime;
    }
    if (state.storedMoveTime <= Fix64::Zero && state.storedMove) {
        state.storedMoveTime = Fix64::Zero;
        if (BufferType() != ExecutionBufferType::NoBuffer) {
            state.storedMove.reset();
        }
    }
    if (state.currentMove && !state.storedMove && _fighter.OpponentAlive()) {
        state.storedMove = _moveSet.GetNextMove(*state.currentMove);
    }
    if (!state.storedMove || !MayStartStoredMove()) {
        return;
    }
    std::optional<PlayingMove> next = state.storedMove;
    KillCurrentMove();
    SetMove(next);
    state.storedMove.reset();
    state.storedMoveTime = Fix64::Zero;
}

bool MovePlayback::MayStartStoredMove() {
    PlayingMove& stored = *state.storedMove;
    const std::string& name = stored.Info().moveName;
    bool skipConditions = false;
    if (state.currentMove) {
        if (!MoveSetScript::SearchMove(name, *state.currentMove)) {
            return false;
        }
    }
    if (state.currentMove && BufferType() == ExecutionBufferType::OnlyMoveLinks) {
        const auto& links = state.currentMove->Info().frameLinks;
        bool seenCancelable = false;
        for (std::size_t i = 0; i < links.size() && i < PlayingMove::kMaxTracked; ++i) {
            seenCancelable = seenCancelable || state.currentMove->cancelable[i];
            if (!seenCancelable) {
                continue;
            }
            skipConditions = skipConditions || links[i]->ignorePlayerConditions;
            if (LinksTo(*links[i], name)) {
                stored.overrideStartupFrame = links[i]->nextMoveStartupFrame - 1;
            }
        }
        if (!seenCancelable) {
            return false;
        }
    } else if (BufferType() != ExecutionBufferType::AnyMove) {
        if (state.currentMove) {
            return false;
        }
        if (state.storedMoveTime < Fix64(BufferTime() - 2) / Fix64(Korvo::fps)) {
            return false;
        }
    }
    return skipConditions || MoveSetScript::ValidateMoveStances(*stored.Info().selfConditions, _fighter);
}

bool MovePlayback::testMoveExecution(std::span<const ButtonPress> buttonPresses, bool /*inputUp*/) {
    auto move = _moveSet.GetMove(buttonPresses, Fix64::Zero, CurrentMove(), false, false);
    if (!move) {
        return false;
    }
    state.storedMove = move;
    state.storedMoveTime = Fix64(BufferTime()) / Fix64(Korvo::fps);
    return true;
}

void MovePlayback::CastMove(const MoveInfo* move, bool overrideCurrentMove) {
    if (move == nullptr) {
        return;
    }
    if (!_moveSet.HasMove(move->moveName)) {
        Log::Warning("Move '" + move->moveName + "' could not be found under this character's move set.");
    }
    if (!overrideCurrentMove) {
        state.storedMove = MoveSetScript::InstantiateMove(move);
        return;
    }
    KillCurrentMove();
    SetMove(MoveSetScript::InstantiateMove(move));
}

void MovePlayback::SetMove(std::optional<PlayingMove> move) {
    if (_fighter.BlockStunned()) {
        return;
    }
    state.currentMove = move;
    Korvo::FireMove(move ? const_cast<MoveInfo*>(move->move) : nullptr, &_fighter.Info());
}

void MovePlayback::KillCurrentMove() {
    if (!state.currentMove) {
        return;
    }
    state.currentMove.reset();
    SetMove(std::nullopt);
}

void MovePlayback::FirstFrame(PlayingMove& move) {
    const MoveInfo& info = move.Info();
    if (!_moveSet.AnimationExists(info.moveName)) {
        Log::Warning("Animation for move '" + info.moveName + "' not found!");
    }
    if (IsJumping(_fighter.CurrentState())) {
        ++_moveSet.TotalAirMoves();
    }
    const Fix64 blending = info.overrideBlendingIn ? info._blendingIn : _fighter.Info()._blendingTime;
    _moveSet.PlayAnimation(info.moveName, blending,
                           _moveSet.GetAnimationNormalizedTime(move.overrideStartupFrame, info));
    if (_moveSet.hitBoxesScript != nullptr) {
        _moveSet.hitBoxesScript->SetAnimationMap(info.animMap.get());
        _moveSet.hitBoxesScript->UpdateMap(0);
    }
    move.currentTick = Fix64(move.overrideStartupFrame);
    move.currentFrame = move.overrideStartupFrame;
    move.animationSpeedTemp = info._animationSpeed;
    _moveSet.SetAnimationSpeed(info._animationSpeed);
    if (info.overrideBlendingOut) {
        _moveSet.state.overrideNextBlendingValue = info._blendingOut;
    }
}

void MovePlayback::UpdatePhase(PlayingMove& move) {
    const MoveInfo& info = move.Info();
    move.currentFrameData = move.currentFrame <= info.startUpFrames ? CurrentFrameData::StartupFrames
                            : move.currentFrame <= info.startUpFrames + info.activeFrames
                                ? CurrentFrameData::ActiveFrames
                                : CurrentFrameData::RecoveryFrames;
}

void MovePlayback::ApplySpeedKeyFrames(const PlayingMove& move) {
    const MoveInfo& info = move.Info();
    if (info.fixedSpeed || _fighter.PhysicsFrozen()) {
        return;
    }
    const AnimSpeedKeyFrame* last = nullptr;
    for (const auto& key : info.animSpeedKeyFrame) {
        if (key && key->castingFrame <= move.currentFrame) {
            last = key.get();
        }
    }
    if (last != nullptr) {
        _moveSet.SetAnimationSpeed(last->_speed * info._animationSpeed);
    }
}

void MovePlayback::CastTimedEvents(PlayingMove& move) {
    const MoveInfo& info = move.Info();
    const int frame = move.currentFrame;
    CastDue(info.particleEffects, move.castedParticles, frame, [&](const auto& e) { _fighter.SpawnParticles(e); });
    CastDue(info.appliedForces, move.castedForces, frame, [&](const auto& e) { _fighter.ApplyForce(e); });
    CastDue(info.bodyPartVisibilityChanges, move.castedVisibilityChanges, frame,
            [&](const auto& e) { _fighter.ChangeBodyPartVisibility(e); });
    CastDue(info.slowMoEffects, move.castedSlowMotions, frame, [&](const auto& e) { _fighter.StartSlowMotion(e); });
    CastDue(info.soundEffects, move.castedSounds, frame, [&](const auto& e) { _fighter.PlaySounds(e); });
    CastDue(info.inGameAlert, move.castedAlerts, frame,
            [&](const auto& e) { Korvo::FireAlert(e.alert, &_fighter.Info()); });
    CastDue(info.stanceChanges, move.castedStanceChanges, frame,
            [&](const auto& e) { _moveSet.ChangeMoveStances(e.newStance); });
}

void MovePlayback::UpdateFrameLinks(PlayingMove& move) {
    const auto& links = move.Info().frameLinks;
    for (std::size_t i = 0; i < links.size() && i < PlayingMove::kMaxTracked; ++i) {
        if (!links[i]) {
            continue;
        }
        const FrameLink& link = *links[i];
        if (!link.IsInWindow(move.currentFrame)) {
            move.cancelable[i] = false;
        } else if (link.linkType == LinkType::NoConditions) {
            move.cancelable[i] = true;
        } else if (link.linkType == LinkType::HitConfirm) {
            // The hit confirmations are values of this execution, not of the authored move.
            move.cancelable[i] = (move.hitConfirmOnStrike && link.onStrike) ||
                                 (move.hitConfirmOnBlock && link.onBlock) || (move.hitConfirmOnParry && link.onParry);
        }
    }
}

void MovePlayback::ReadMove() {
    if (!state.currentMove) {
        return;
    }
    PlayingMove& move = *state.currentMove;
    if (move.currentTick == Fix64::Zero) {
        FirstFrame(move);
    }
    Fix64 step = FrameStep();
    if (_moveSet.state.animationPaused) {
        step *= _fighter.AnimationSpeed();
    }
    move.currentTick += step;
    UpdatePhase(move);
    ApplySpeedKeyFrames(move);
    CastTimedEvents(move);
    UpdateFrameLinks(move);
    move.currentFrame = Fix64::Floor(move.currentTick).AsInt();
    if (move.currentFrame >= move.Info().totalFrames) {
        if (move.Info().moveName == "Intro") {
            _fighter.IntroPlayed() = true;
            _fighter.CastNewRound();
        }
        KillCurrentMove();
    }
}

} // namespace Korvo3D
