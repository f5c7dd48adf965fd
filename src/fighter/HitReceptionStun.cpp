// The stun countdown and the stand-up of a knocked-down fighter.

#include "definitions/BasicMoves.h"
#include "definitions/GlobalInfo.h"
#include "engine/core/Korvo.h"
#include "fighter/AuthoredRecord.h"
#include "fighter/HitReceiver.h"
#include "fighter/HitReception.h"
#include "fighter/PhysicsMoveSet.h"
#include "fighter/PhysicsScript.h"
#include "host/Log.h"

#include <array>
#include <span>
#include <string>

namespace Korvo3D {

using FPLibrary::Fix64;

namespace {

using MoveField = std::shared_ptr<BasicMoveInfo> BasicMoves::*;
using OptionsField = std::shared_ptr<SubKnockdownOptions> KnockDownOptions::*;

// Counts down a fighter's stun and, near its end, starts the stand-up that fits the knock-down.
// ApplyStun lowers the time and calls TryStandUp, which searches one of two tables for a row whose
// trigger clip is running or whose override is set, and StandUp then plays the clip. The tables
// hold member pointers, so the same rows serve any character's BasicMoves. The rise starts once
// the remaining stun has fallen to the stand-up time, so it ends together with the stun.
struct Trigger {
    MoveField move = nullptr;
    int clips = 0; // clips 1 .. clips trigger
};

// A knock-down reaction and the stand-up that follows it.
struct StandUpRow {
    MoveField standUp;
    std::array<Trigger, 2> triggers;
    // Setting this value in standUpOverride selects the row whatever clip is running.
    StandUpOptions override;
    // Supplies the stand-up time; a row whose options are null is passed over.
    OptionsField options;
};

// Searched from the top, and the first usable row wins. Rows for a fighter in Down, which are
// skipped when the character lacks their own stand-up clip.
const std::array<StandUpRow, 7> kDownRows{{
    {&BasicMoves::standUpFromAirHit,
     {{{&BasicMoves::getHitAir, 1}, {&BasicMoves::fallingFromAirHit, 2}}},
     StandUpOptions::AirJuggleClip,
     &KnockDownOptions::air},
    {&BasicMoves::standUpFromKnockBack,
     {{{&BasicMoves::getHitKnockBack, 2}, {}}},
     StandUpOptions::KnockBackClip,
     &KnockDownOptions::air},
    {&BasicMoves::standUpFromStandingHighHit,
     {{{&BasicMoves::getHitHighKnockdown, 2}, {}}},
     StandUpOptions::HighKnockdownClip,
     &KnockDownOptions::high},
    {&BasicMoves::standUpFromStandingMidHit,
     {{{&BasicMoves::getHitMidKnockdown, 2}, {}}},
     StandUpOptions::LowKnockdownClip,
     &KnockDownOptions::highLow},
    {&BasicMoves::standUpFromSweep,
     {{{&BasicMoves::getHitSweep, 2}, {}}},
     StandUpOptions::SweepClip,
     &KnockDownOptions::sweep},
    {&BasicMoves::standUpFromAirWallBounce,
     {{{&BasicMoves::airWallBounce, 2}, {}}},
     StandUpOptions::AirWallBounceClip,
     &KnockDownOptions::wallbounce},
    {&BasicMoves::standUpFromGroundBounce,
     {{{&BasicMoves::fallingFromGroundBounce, 1}, {&BasicMoves::groundBounce, 2}}},
     StandUpOptions::GroundBounceClip,
     &KnockDownOptions::air},
}};

// Standing knock-downs (not Down): the stand-up falls back to standUp without its own clip.
const std::array<StandUpRow, 2> kStandingRows{{
    {&BasicMoves::standUpFromCrumple,
     {{{&BasicMoves::getHitCrumple, 1}, {}}},
     StandUpOptions::CrumpleClip,
     &KnockDownOptions::crumple},
    {&BasicMoves::standUpFromStandingWallBounce,
     {{{&BasicMoves::standingWallBounceKnockdown, 1}, {}}},
     StandUpOptions::StandingWallBounceClip,
     &KnockDownOptions::wallbounce},
}};

bool HasClip(const std::shared_ptr<BasicMoveInfo>& move) {
    return move && !move->clip1.empty();
}

// A row applies when the running reaction is one of its trigger clips or the opponent forced
// its stand-up family.
bool RowApplies(const StandUpRow& row, StandUpOptions standUpOverride, const PhysicsMoveSet& moveSet,
                const std::string& currentHitAnimation) {
    if (standUpOverride == row.override)
        return true;
    const BasicMoves& moves = moveSet.GetBasicMoves();
    for (const auto& [field, clips] : row.triggers) {
        // Covers the empty second trigger as well as a move the character does not have.
        if (field == nullptr || !(moves.*field))
            continue;
        // Clip numbers start at 1, so a count of 2 tests clips 1 and 2.
        for (int clip = 1; clip <= clips; ++clip) {
            if (moveSet.GetAnimationString(*(moves.*field), clip) == currentHitAnimation)
                return true;
        }
    }
    return false;
}

} // namespace

// Returns true once the stun has run out and there is a stun to end; releasing the fighter is left
// to the caller.
bool HitReception::ApplyStun() {
    const bool airborneHeld = IsAirborne() && _receiver->CurrentSubState() == SubStates::Stunned &&
                              _receiver->CurrentState() != PossibleStates::Down &&
                              _state->airRecoveryType == AirRecoveryType::DontRecover;
    if (airborneHeld) {
        // Refilled while the fighter is in the air, so a DontRecover stun cannot expire before
        // landing. The countdown then starts from one second.
        _state->stunTime = 1;
    } else {
        _state->stunTime -= Korvo::fixedDeltaTime();
    }
    // The dead stay down, and a running move or flight is not interrupted by a stand-up.
    if (!_state->isDead && _receiver->CurrentPlayingMove() == nullptr && !IsAirborne())
        TryStandUp();
    return _state->stunTime <= 0 && (_receiver->CurrentSubState() == SubStates::Stunned || _state->blockStunned);
}

// True means that a stand-up applies now, including on later frames while its clip is already
// running.
bool HitReception::TryStandUp() {
    const BasicMoves& moves = _moveSet->GetBasicMoves();
    const KnockDownOptions& knockDown = AuthoredRecord(Korvo::config->knockDownOptions);
    const bool down = _receiver->CurrentState() == PossibleStates::Down;
    for (const StandUpRow& row :
         down ? std::span<const StandUpRow>(kDownRows) : std::span<const StandUpRow>(kStandingRows)) {
        const std::shared_ptr<BasicMoveInfo>& own = moves.*row.standUp;
        const bool hasOwn = HasClip(own);
        // Standing rows remain usable without their own clip because they fall back to standUp.
        if ((down && !hasOwn) || !RowApplies(row, _state->standUpOverride, *_moveSet, _receiver->CurrentHitAnimation()))
            continue;
        const SubKnockdownOptions* options = (knockDown.*row.options).get();
        if (options == nullptr)
            continue;
        // The matching row decides even while it waits, so no later row or general stand-up is
        // tried. With 0.5 seconds of stand-up time, 0.8 left still waits.
        if (_state->stunTime > options->_standUpTime)
            return false;
        StandUp(hasOwn ? *own : *moves.standUp, *options);
        return true;
    }
    // Reached when no row could be used: a fighter in Down then rises with the general clip and
    // the air timing, while a standing one just waits out its stun.
    if (!down || !knockDown.air)
        return false;
    if (_state->stunTime > knockDown.air->_standUpTime)
        return false;
    if (!HasClip(moves.standUp)) {
        Log::Error("Stand Up animation not found! Make sure you have it set on Character -> Basic Moves -> Stand Up");
        return false;
    }
    StandUp(*moves.standUp, *knockDown.air);
    return true;
}

// Plays clip 1 of the given move under the general standUp entry, whose autoSpeed setting
// therefore governs the specific stand-ups too.
void HitReception::StandUp(const BasicMoveInfo& move, const SubKnockdownOptions& options) {
    const BasicMoveInfo& standUp = *_moveSet->GetBasicMoves().standUp;
    // The stand-up clip plays once: the row that applies is found again every frame.
    const std::string name = _moveSet->GetAnimationString(move, 1);
    if (_moveSet->GetCurrentClipName() == name)
        return;
    _moveSet->PlayBasicMove(standUp, name);
    // A 1 second clip with 0.5 seconds of stand-up time runs at speed 2.
    if (standUp.autoSpeed)
        _moveSet->SetAnimationSpeed(name, _moveSet->GetAnimationLength(name) / options._standUpTime);
    if (options.hideHitBoxes)
        _receiver->HideHitBoxes();
}

} // namespace Korvo3D
