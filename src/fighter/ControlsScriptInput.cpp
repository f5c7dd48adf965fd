// The fighter controller's input translation: each frame's bindings become walking, crouching,
// jumping, blocking, parry windows and the moves recognition finds for them.

#include "definitions/CharacterInfo.h"
#include "definitions/GlobalInfo.h"
#include "definitions/InputReferences.h"
#include "definitions/PhysicsData.h"
#include "engine/core/Korvo.h"
#include "fighter/AuthoredRecord.h"
#include "fighter/ControlsScript.h"
#include "fighter/HitBoxesScript.h"
#include "fighter/MovePlayback.h"
#include "fighter/MoveSetScript.h"
#include "fighter/PhysicsScript.h"

#include <algorithm>
#include <array>

namespace Korvo3D {

using FPLibrary::Fix64;

namespace {

// A binding absent from last frame's map falls back to the shared default, so callers can compare
// two frames without a null check. The result refers into the map or to that default and must not
// outlive either.
const InputEvents& PreviousOf(const InputEventsMap& previousInputs, const InputReferences* binding) {
    const InputEvents* found = previousInputs.Find(binding);
    return found != nullptr ? *found : InputEvents::Default;
}

// A button or a deflection to either side counts. Combine compares this across two frames to tell
// a fresh input from a held one.
bool Active(const InputEvents& events) {
    return events.button || events.axisRaw != Fix64::Zero;
}

const BlockOptions& Block() {
    return AuthoredRecord(Korvo::config->blockOptions);
}

// The diagonal of a vertical and a horizontal direction; none for two of one kind.
std::optional<ButtonPress> Diagonal(ButtonPress a, ButtonPress b) {
    const auto vertical = [](ButtonPress d) { return d == ButtonPress::Up || d == ButtonPress::Down; };
    // Two verticals or two horizontals compare equal here, Up with Down included, and no diagonal
    // exists for them. Anything that is not Up or Down is taken as horizontal.
    if (vertical(a) == vertical(b)) {
        return std::nullopt;
    }
    // The arguments may come in either order. For Back and Down, up takes Down and side takes
    // Back, which gives DownBack; up names the vertical part even when it points down.
    const ButtonPress up = vertical(a) ? a : b;
    const ButtonPress side = vertical(a) ? b : a;
    if (up == ButtonPress::Down) {
        return side == ButtonPress::Back ? ButtonPress::DownBack : ButtonPress::DownForward;
    }
    return side == ButtonPress::Back ? ButtonPress::UpBack : ButtonPress::UpForward;
}

// The direction an axis value reads for this fighter; none at neutral.
std::optional<ButtonPress> DirectionOf(InputType type, Fix64 value, int mirror) {
    if (value == Fix64::Zero) {
        return std::nullopt;
    }
    if (type == InputType::VerticalAxis) {
        return value > Fix64::Zero ? ButtonPress::Up : ButtonPress::Down;
    }
    const bool towardsPositive = value > Fix64::Zero;
    // With mirror at 1 the opponent stands on the negative side, so a positive value reads Back
    // and a negative one Forward. With mirror at -1 the two swap.
    return towardsPositive == (mirror == 1) ? ButtonPress::Back : ButtonPress::Forward;
}

} // namespace

// The clamp keeps the index between 0 and kButtonCount - 1. The returned reference is the live
// counter: zero means not held, and the translators read zero as the start of a press.
Fix64& ControlsScript::HeldTime(ButtonPress button) {
    return inputHeldDown[static_cast<std::size_t>(std::clamp(static_cast<int>(button), 0, kButtonCount - 1))];
}

// Bindings are handled in map order, and the first one that buffers a move ends the frame's
// translation. The bindings after it are not looked at, so their held times do not advance in that
// frame.
void ControlsScript::translateInputs(const InputEventsMap& previousInputs, const InputEventsMap& currentInputs) {
    if (!_started || opControlsScript == nullptr || !introPlayed || !opControlsScript->introPlayed) {
        return;
    }
    // Locked inputs still pass when the round options allow movement at the start, while locked
    // movements stop everything. Held times stay as they were on these early returns.
    if ((Korvo::simulated.lockInputs && !AuthoredRecord(Korvo::config->roundOptions).allowMovementStart) ||
        Korvo::simulated.lockMovements) {
        return;
    }
    // Counts axis bindings only, giving each its own slot in axisDirections. The slots match from
    // frame to frame only while the map yields its axes in the same order; axes beyond the array
    // are ignored.
    std::size_t axis = 0;
    for (const auto& [binding, now] : currentInputs) {
        bool done = false;
        if (binding->inputType == InputType::Button) {
            done = TranslateButton(*binding, now, previousInputs, currentInputs);
        } else if (axis < axisDirections.size()) {
            done = TranslateAxis(*binding, axisDirections[axis++], now, previousInputs, currentInputs);
        }
        if (done) {
            return;
        }
    }
}

// Every press and release here except plinked pairs goes through this lookup. Releases pass the
// time the input was held as charge, and presses pass zero. True means a move was buffered, and
// callers stop on it.
bool ControlsScript::Offer(std::span<const ButtonPress> buttons, Fix64 charge, ButtonEdge edge) {
    auto move = myMoveSetScript->GetMove(buttons, charge, GetCurrentMove(), edge == ButtonEdge::Release);
    if (!move) {
        return false;
    }
    _playback->Buffer(*move);
    return true;
}

bool ControlsScript::TranslateAxis(const InputReferences& binding, ButtonPress& lastDirection, const InputEvents& now,
                                   const InputEventsMap& previousInputs, const InputEventsMap& currentInputs) {
    const Fix64 value = now.axisRaw;
    const Fix64 dt = Korvo::_fixedDeltaTime;
    const bool vertical = binding.inputType == InputType::VerticalAxis;
    const bool grounded = myPhysicsScript->IsGrounded();
    const bool stunned = currentSubState == SubStates::Stunned;
    const BasicMoves& basics = myMoveSetScript->GetBasicMoves();
    PhysicsScript& physics = *myPhysicsScript;

    // Coming off Down or Up puts a grounded fighter back in Stand before the new direction is
    // read, so a later Down in this call can crouch again. lastDirection survives neutral, so the
    // test also holds on later neutral frames.
    if (vertical && ((lastDirection == ButtonPress::Down && value >= Fix64::Zero) ||
                     (lastDirection == ButtonPress::Up && value <= Fix64::Zero))) {
        if (grounded && !myHitBoxesScript->isHit && !stunned) {
            currentState = PossibleStates::Stand;
        }
    }
    const std::optional<ButtonPress> read = DirectionOf(binding.inputType, value, mirror);
    if (!read) {
        // Only a direction this axis read can be released by it: the other axis's held time is
        // that axis's own.
        const bool readVertically = lastDirection == ButtonPress::Up || lastDirection == ButtonPress::Down;
        Fix64& held = HeldTime(lastDirection);
        // A zero held time means the release was already handled. Without this test every neutral
        // frame would offer the release again, since lastDirection is kept.
        if (readVertically != vertical || held <= Fix64::Zero) {
            return false;
        }
        if (lastDirection == ButtonPress::Back && Block().blockType == BlockType::HoldBack) {
            potentialBlock = false;
        }
        const PhysicsData& data = physics.physics();
        if (lastDirection == ButtonPress::Up && data.pressureSensitiveJump && grounded && physics.isTakingOff &&
            !physics.IsJumping()) {
            // StartJump scheduled this same action on this same object, so it has to be removed
            // before jumping now, or the delayed Jump would follow as well. The force scales with
            // held over takeOff, capped at the full _jumpForce and never under _minJumpForce.
            Korvo::FindAndRemoveDelaySynchronizedAction(
                Action::Of<static_cast<void (PhysicsScript::*)()>(&PhysicsScript::Jump)>(&physics));
            const Fix64 takeOff = Fix64(data.jumpDelay) / Fix64(Korvo::fps);
            Fix64 force = std::max(data._jumpForce * std::min(held / takeOff, Fix64::One), data._minJumpForce);
            force = std::max(force, Fix64(data.minJumpDelay));
            physics.Jump(force);
        }
        // held refers to the counter itself, so its value is copied before the reset and then
        // serves as the charge.
        const Fix64 heldTime = held;
        held = Fix64::Zero;
        const ButtonPress released = lastDirection;
        return Offer({&released, 1}, heldTime, ButtonEdge::Release);
    }
    const ButtonPress direction = *read;
    lastDirection = direction;
    // Gates crouching, jumping and walking: none of them starts during a hit stun, a block stun or
    // a playing move. Offers to recognition do not depend on it.
    const bool free = !stunned && !blockStunned && _playback->CurrentMove() == nullptr;
    if (direction == ButtonPress::Down) {
        Fix64& held = HeldTime(direction);
        const bool first = held == Fix64::Zero;
        // The time is added before the offer, so a press that returns early with a move is already
        // spent and does not count as first next frame.
        held += dt;
        if (first && Offer({&direction, 1}, Fix64::Zero, ButtonEdge::Press)) {
            return true;
        }
        if (grounded && !PhysicsFrozen() && free && !physics.isTakingOff && basics.crouchEnabled) {
            currentState = PossibleStates::Crouch;
            const auto& pose = isBlocking ? basics.blockingCrouchingPose : basics.crouching;
            // The crouch branch runs on each frame Down is held, so the pose is requested only
            // while it is not already playing. The pose follows isBlocking and can change during
            // one crouch.
            if (pose && !myMoveSetScript->IsBasicMovePlaying(*pose)) {
                myMoveSetScript->PlayBasicMove(*pose);
            }
        }
    } else if (direction == ButtonPress::Up) {
        if (physics.isTakingOff || physics.isLanding) {
            return false;
        }
        Fix64& held = HeldTime(direction);
        const bool first = held == Fix64::Zero;
        const PhysicsData& data = physics.physics();
        // An airborne jump needs a fresh press and multiJumps above 1, so simply keeping Up held
        // after the first jump does not trigger it.
        if (first && !grounded && data.canJump && data.multiJumps > 1) {
            physics.Jump();
        }
        if (first && Offer({&direction, 1}, Fix64::Zero, ButtonEdge::Press)) {
            return true;
        }
        // This does not ask for a fresh press, so holding Up through a landing starts another jump
        // once the fighter is back in Stand. A stored move takes precedence over the jump.
        if (!PhysicsFrozen() && !physics.IsJumping() && GetStoredMove() == nullptr && free &&
            currentState == PossibleStates::Stand && !isBlocking && data.canJump && basics.jumpEnabled) {
            StartJump();
        }
        held += dt;
    } else {
        const ButtonPress opposite = direction == ButtonPress::Forward ? ButtonPress::Back : ButtonPress::Forward;
        // A stick can swing from Forward to Back with no neutral frame between. Clearing the other
        // side makes its next press count as first; no release is offered for it in that case.
        HeldTime(opposite) = Fix64::Zero;
        Fix64& held = HeldTime(direction);
        const bool first = held == Fix64::Zero;
        held += dt;
        if (first && Offer({&direction, 1}, Fix64::Zero, ButtonEdge::Press)) {
            return true;
        }
        if (currentState == PossibleStates::Stand && !isBlocking && !physics.isTakingOff && !physics.isLanding &&
            free && basics.moveEnabled) {
            // The first argument comes out as 1 for Forward and -1 for Back on either side. With
            // mirror 1, a value of 1 is Back and gives -1; with mirror -1, the same value is
            // Forward and gives 1.
            physics.Move(value > Fix64::Zero ? -mirror : mirror, value);
        }
        // Set again on each frame Back is held, and cleared by the release branch above, by
        // StartJump or by a change of side.
        if (direction == ButtonPress::Back && Block().blockType == BlockType::HoldBack && !physics.isTakingOff &&
            basics.blockEnabled) {
            potentialBlock = true;
        }
        const ParryType parry = Block().parryType;
        // Only the first frame of the tap opens the window; holding the direction does not.
        if (first && ((parry == ParryType::TapBack && direction == ButtonPress::Back) ||
                      (parry == ParryType::TapForward && direction == ButtonPress::Forward))) {
            OpenParryWindow(Block().easyParry ? ParryTiming::Easy : ParryTiming::Strict);
        }
    }
    return Combine(direction, binding, previousInputs, currentInputs);
}

// Strict leaves a window that is still running alone, so repeated taps cannot renew it, while Easy
// restarts it at the full _parryTiming.
void ControlsScript::OpenParryWindow(ParryTiming timing) {
    if ((potentialParry == Fix64::Zero || timing == ParryTiming::Easy) && _playback->CurrentMove() == nullptr &&
        !isBlocking && !myPhysicsScript->isTakingOff && currentSubState != SubStates::Stunned && !blockStunned &&
        myMoveSetScript->GetBasicMoves().parryEnabled) {
        potentialParry = Block()._parryTiming;
    }
}

void ControlsScript::StartJump() {
    PhysicsScript& physics = *myPhysicsScript;
    // Set at once, though Jump comes only after the delay. Meanwhile the flag keeps crouching,
    // walking, parrying and new blocks from starting. A jumpDelay of 6 at 60 fps waits 0.1
    // seconds.
    physics.isTakingOff = true;
    potentialBlock = false;
    potentialParry = Fix64::Zero;
    const Fix64 takeOff = Fix64(physics.physics().jumpDelay) / Fix64(Korvo::fps);
    Korvo::DelaySynchronizedAction(Action::Of<static_cast<void (PhysicsScript::*)()>(&PhysicsScript::Jump)>(&physics),
                                   takeOff);
    const auto& basic = myMoveSetScript->GetBasicMoves().takeOff;
    if (basic && !basic->clip1.empty()) {
        if (basic->autoSpeed) {
            const Fix64 length = myMoveSetScript->GetAnimationLength(basic->name);
            // Both lengths must be positive, which also guards the division. A clip of 0.3 seconds
            // over a take-off of 0.1 gets speed 3, so it ends about when Jump runs.
            if (length > Fix64::Zero && takeOff > Fix64::Zero) {
                myMoveSetScript->SetAnimationSpeed(basic->name, length / takeOff);
            }
        }
        myMoveSetScript->PlayBasicMove(*basic);
    }
}

bool ControlsScript::Combine(ButtonPress direction, const InputReferences& self, const InputEventsMap& previousInputs,
                             const InputEventsMap& currentInputs) {
    for (const auto& [other, now] : currentInputs) {
        // The other input must be new this frame, while direction may have been held for long.
        // Holding Down and then pressing Back therefore offers DownBack once. An axis swinging
        // from side to side without neutral is not new.
        if (other == &self || !Active(now) || Active(PreviousOf(previousInputs, other))) {
            continue;
        }
        if (other->inputType == InputType::Button) {
            const std::array<ButtonPress, 2> pair{direction, other->engineRelatedButton};
            if (Offer(pair, Fix64::Zero, ButtonEdge::Press)) {
                return true;
            }
            continue;
        }
        const auto otherDirection = DirectionOf(other->inputType, now.axisRaw, mirror);
        // Another axis of the same kind, or one without a direction, yields no diagonal and the
        // search goes on.
        const auto diagonal = otherDirection ? Diagonal(direction, *otherDirection) : std::nullopt;
        if (diagonal && Offer({&*diagonal, 1}, Fix64::Zero, ButtonEdge::Press)) {
            return true;
        }
    }
    return false;
}

bool ControlsScript::TranslateButton(const InputReferences& binding, const InputEvents& now,
                                     const InputEventsMap& previousInputs, const InputEventsMap& currentInputs) {
    const ButtonPress button = binding.engineRelatedButton;
    const bool was = PreviousOf(previousInputs, &binding).button;
    Fix64& held = HeldTime(button);
    const bool takingOff = myPhysicsScript->isTakingOff;
    // On release the counter is cleared before the offer, and its old value tells recognition how
    // long the button was charged.
    if (was && !now.button) {
        const Fix64 heldTime = held;
        held = Fix64::Zero;
        if (Offer({&button, 1}, heldTime, ButtonEdge::Release)) {
            return true;
        }
        if (MoveSetScript::CompareBlockButtons(button) && !takingOff) {
            potentialBlock = false;
            hitReception.CheckBlocking(false);
        }
        return false;
    }
    if (!now.button) {
        return false;
    }
    // Runs on each held frame, not just on the press, so blocking resumes by itself when a stun or
    // take-off ends with the button still down.
    if (MoveSetScript::CompareBlockButtons(button) && currentSubState != SubStates::Stunned && !takingOff &&
        !blockStunned && myMoveSetScript->GetBasicMoves().blockEnabled) {
        potentialBlock = true;
        hitReception.CheckBlocking(true);
    }
    if (MoveSetScript::CompareParryButtons(button) && !was) {
        OpenParryWindow(ParryTiming::Strict);
    }
    // Plink measures this time, so it must include the current frame. Plink also goes before the
    // single-button offer, letting a pair win over either button alone.
    held += Korvo::_fixedDeltaTime;
    if (Plink(binding, previousInputs, currentInputs)) {
        return true;
    }
    return !was && Offer({&button, 1}, Fix64::Zero, ButtonEdge::Press);
}

bool ControlsScript::Plink(const InputReferences& binding, const InputEventsMap& previousInputs,
                           const InputEventsMap& currentInputs) {
    const int plinkingDelay = Korvo::config->plinkingDelay;
    // The second button may arrive up to plinkingDelay frames after the first. A delay of 3 at 60
    // fps gives a limit of 0.05 seconds, past which the buttons count as separate presses.
    if (HeldTime(binding.engineRelatedButton) > Fix64(plinkingDelay) / Fix64(Korvo::fps)) {
        return false;
    }
    for (const auto& [other, now] : currentInputs) {
        if (other == &binding || other->inputType != InputType::Button || !now.button ||
            PreviousOf(previousInputs, other).button) {
            continue;
        }
        HeldTime(other->engineRelatedButton) += Korvo::_fixedDeltaTime;
        const std::array<ButtonPress, 2> pair{binding.engineRelatedButton, other->engineRelatedButton};
        auto move = myMoveSetScript->GetMove(pair, Fix64::Zero, GetCurrentMove(), false, true);
        if (!move) {
            continue;
        }
        const PlayingMove* current = GetCurrentMove();
        // A move that has run beyond plinkingDelay frames is not cut off; the pair's move is then
        // only buffered.
        if (current != nullptr && current->currentFrame <= plinkingDelay) {
            // The single-button move the first press started gives way to the pair's.
            KillCurrentMove();
        }
        _playback->Buffer(*move);
        return true;
    }
    return false;
}

} // namespace Korvo3D
