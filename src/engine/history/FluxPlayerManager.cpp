/*
 * Keeps two per-player input buffers behind one set of calls, so the frame loop can ask about one
 * player by number or about both at once. Calls taking a number go through a lookup that yields
 * null for anything but 1 and 2, and each turns that null into a plain false, null or 0. Input
 * enters either from a player's controller or as a confirmation handed in by the caller, which
 * also refreshes the guesses for later frames. The questions about both players share two helpers:
 * one demands that a check hold for both, the other picks the earlier of two frame numbers.
 */
#include "engine/history/FluxPlayerManager.h"

#include "engine/history/FluxExtensions.h"
#include "input/DummyInputController.h"

#include <algorithm>

namespace Korvo3D {

void FluxPlayerManager::SetHooks(const FluxPlayerHooks& hooks) {
    _player1.SetHooks(hooks);
    _player2.SetHooks(hooks);
}

FluxPlayer* FluxPlayerManager::GetPlayer(int player) {
    return player == 1 ? &_player1 : (player == 2 ? &_player2 : nullptr);
}

const FluxPlayer* FluxPlayerManager::GetPlayer(int player) const {
    // Casting away const only borrows the lookup above, which picks an address and modifies
    // nothing; the result is const again for the caller.
    return const_cast<FluxPlayerManager*>(this)->GetPlayer(player);
}

const FluxPlayerInputBuffer* FluxPlayerManager::BufferOf(int player) const {
    const FluxPlayer* found = GetPlayer(player);
    return found ? &found->inputBuffer() : nullptr;
}

FluxPlayerInputBuffer* FluxPlayerManager::BufferOf(int player) {
    FluxPlayer* found = GetPlayer(player);
    return found ? &found->inputBuffer() : nullptr;
}

void FluxPlayerManager::Initialize(int64_t currentFrame, int32_t maxBufferSize) {
    _player1.Initialize(currentFrame, maxBufferSize);
    _player2.Initialize(currentFrame, maxBufferSize);
}

// An unknown player is neither local nor remote, so a false here does not imply that the player is
// remote.
bool FluxPlayerManager::IsLocalCharacter(int player) const {
    const FluxPlayer* found = GetPlayer(player);
    return found && found->isLocalPlayer();
}

bool FluxPlayerManager::IsRemoteCharacter(int player) const {
    const FluxPlayer* found = GetPlayer(player);
    return found && found->isRemotePlayer();
}

bool FluxPlayerManager::AreThereRemoteCharacters() const {
    return IsRemoteCharacter(1) || IsRemoteCharacter(2);
}

bool FluxPlayerManager::ReadInputs(int player, int64_t frame, std::optional<int8_t> selectedOption,
                                   bool remoteCharacterInputPrediction) {
    FluxPlayer* found = GetPlayer(player);
    if (found == nullptr || found->inputController() == nullptr) {
        return false;
    }
    FluxPlayerInputBuffer& buffer = found->inputBuffer();
    bool ready = false;
    // TryCheckIfInputIsReady reports through its flag as well as its result, so both must be true
    // before the frame counts as already filled. A negative index means the buffer has no place
    // for the frame.
    if (buffer.IsFull() || (buffer.TryCheckIfInputIsReady(frame, ready) && ready) || buffer.GetIndex(frame) < 0) {
        return false;
    }
    const FrameInput input = InputToRead(*found, frame, selectedOption);
    const bool local = found->isLocalPlayer();
    // Starts true, so a remote player read without prediction returns true although nothing was
    // written; its input is left to arrive through TrySetConfirmedInput.
    bool stored = true;
    if (local || remoteCharacterInputPrediction) {
        stored = buffer.TrySetPredictedInput(frame, input);
    }
    // A local input is final as soon as it is read, so the same value is stored as prediction and
    // confirmation. The confirmation is skipped if the prediction could not be stored.
    if (local && stored) {
        stored = buffer.TrySetConfirmedInput(frame, input, false);
    }
    return stored;
}

// The controller is dereferenced without a check, so callers must rule out null first, as
// ReadInputs does.
FrameInput FluxPlayerManager::InputToRead(const FluxPlayer& player, int64_t frame,
                                          std::optional<int8_t> selectedOption) const {
    const AbstractInputController* controller = player.inputController();
    std::optional<FrameInput> previous;
    // When the buffer cannot answer for the previous frame, a dummy falls through and is read like
    // any other controller. When it answers with an empty value, the default FrameInput is used.
    if (dynamic_cast<const DummyInputController*>(controller) != nullptr &&
        player.inputBuffer().TryGetInput(frame - 1, previous)) {
        return previous.value_or(FrameInput());
    }
    return FluxExtensions::ToFrameInput(controller->inputs(), selectedOption, player.hooks().ForceDigitalInput());
}

void FluxPlayerManager::ReadInputs(int64_t, int, std::span<const std::optional<int>>, bool) {}

template <class Check> bool FluxPlayerManager::BothHold(int64_t frame, bool& flag, Check check) const {
    bool first = false;
    bool second = false;
    // The && chain stops at the first failure, so player 2 is not asked once player 1 fails.
    // Result and flag are always equal here, unlike in the overloads for one player, where the
    // flag carries the answer separately.
    flag =
        check(_player1.inputBuffer(), frame, first) && first && check(_player2.inputBuffer(), frame, second) && second;
    return flag;
}

bool FluxPlayerManager::TryCheckIfInputIsConfirmed(int64_t frame, bool& confirmed) const {
    return BothHold(frame, confirmed, [](const FluxPlayerInputBuffer& buffer, int64_t f, bool& result) {
        return buffer.TryCheckIfInputIsConfirmed(f, result);
    });
}

bool FluxPlayerManager::TryCheckIfInputIsPredicted(int64_t frame, bool& predicted) const {
    return BothHold(frame, predicted, [](const FluxPlayerInputBuffer& buffer, int64_t f, bool& result) {
        return buffer.TryCheckIfInputIsPredicted(f, result);
    });
}

bool FluxPlayerManager::TryCheckIfInputIsReady(int64_t frame, bool& ready) const {
    return BothHold(frame, ready, [](const FluxPlayerInputBuffer& buffer, int64_t f, bool& result) {
        return buffer.TryCheckIfInputIsReady(f, result);
    });
}

bool FluxPlayerManager::TryCheckIfInputIsConfirmed(int player, int64_t frame, bool& confirmed) const {
    const FluxPlayerInputBuffer* buffer = BufferOf(player);
    // Cleared before the lookup result is used, so an unknown player cannot leave the caller's old
    // value in the flag.
    confirmed = false;
    return buffer && buffer->TryCheckIfInputIsConfirmed(frame, confirmed);
}

bool FluxPlayerManager::TryCheckIfInputIsPredicted(int player, int64_t frame, bool& predicted) const {
    const FluxPlayerInputBuffer* buffer = BufferOf(player);
    predicted = false;
    return buffer && buffer->TryCheckIfInputIsPredicted(frame, predicted);
}

bool FluxPlayerManager::TryCheckIfInputIsReady(int player, int64_t frame, bool& ready) const {
    const FluxPlayerInputBuffer* buffer = BufferOf(player);
    ready = false;
    return buffer && buffer->TryCheckIfInputIsReady(frame, ready);
}

bool FluxPlayerManager::TryGetInput(int player, int64_t frame, std::optional<FrameInput>& input) const {
    const FluxPlayerInputBuffer* buffer = BufferOf(player);
    input.reset();
    return buffer && buffer->TryGetInput(frame, input);
}

bool FluxPlayerManager::TryConfirmPredictedInput(int player, int64_t frame) {
    FluxPlayerInputBuffer* buffer = BufferOf(player);
    return buffer && buffer->TryConfirmPredictedInput(frame);
}

bool FluxPlayerManager::TryOverridePredictionWithConfirmedInput(int player, int64_t frame) {
    FluxPlayerInputBuffer* buffer = BufferOf(player);
    return buffer && buffer->TryOverridePredictionWithConfirmedInput(frame);
}

bool FluxPlayerManager::TrySetPredictedInput(int player, int64_t frame, FrameInput input) {
    FluxPlayerInputBuffer* buffer = BufferOf(player);
    return buffer && buffer->TrySetPredictedInput(frame, input);
}

// False also covers an unknown player, so it does not by itself prove a wrong prediction.
bool FluxPlayerManager::ArePredictedAndConfirmedInputsEqual(int player, int64_t frame) const {
    const FluxPlayerInputBuffer* buffer = BufferOf(player);
    return buffer && buffer->ArePredictedAndConfirmedInputsEqual(frame);
}

bool FluxPlayerManager::TrySetConfirmedInput(int player, int64_t frame, FrameInput input, bool overridePrediction) {
    FluxPlayerInputBuffer* buffer = BufferOf(player);
    // A confirmation older than the buffer (a late duplicate) must not touch the predictions.
    if (buffer == nullptr || buffer->GetIndex(frame) < 0) {
        return false;
    }
    bool predicted = false;
    buffer->TryCheckIfInputIsPredicted(frame, predicted);
    // An existing prediction is kept unless the caller overrides it: its difference from the
    // confirmed input is what reveals a wrong guess.
    if (overridePrediction || !predicted) {
        buffer->TrySetPredictedInput(frame, input);
    }
    PredictHeldUntilNextConfirmation(*buffer, frame, input);
    return buffer->TrySetConfirmedInput(frame, input, overridePrediction);
}

// For example, with frame 10 being confirmed, frame 13 already confirmed and both players
// predicted up to 15, frames 11 and 12 take the new input and the loop ends at 13.
void FluxPlayerManager::PredictHeldUntilNextConfirmation(FluxPlayerInputBuffer& buffer, int64_t frame,
                                                         FrameInput input) const {
    // Frames after a later confirmation are predicted from that newer one: stop there, so that
    // confirmations arriving out of order never replace a newer guess with an older one.
    const int64_t last = GetLastFrameWithPredictedInput();
    for (int64_t later = frame + 1; later <= last; ++later) {
        bool confirmed = false;
        bool predicted = false;
        // A frame the buffer cannot answer for ends the walk just as a confirmed one does.
        if (!buffer.TryCheckIfInputIsConfirmed(later, confirmed) || confirmed) {
            return;
        }
        // Frames without a prediction are passed over, not filled in.
        if (buffer.TryCheckIfInputIsPredicted(later, predicted) && predicted) {
            buffer.TrySetPredictedInput(later, input);
        }
    }
}

template <class Query> int64_t FluxPlayerManager::Earliest(Query query) const {
    const int64_t first = query(_player1.inputBuffer());
    const int64_t second = query(_player2.inputBuffer());
    // With one negative answer the maximum is the other player's: -1 and 7 give 7. With two, the
    // outer maximum levels the result to -1. Otherwise 5 and 7 give 5.
    if (first < 0 || second < 0) {
        return std::max<int64_t>(std::max(first, second), -1);
    }
    return std::min(first, second);
}

int64_t FluxPlayerManager::GetFirstFrameWhereRollbackIsRequired() const {
    // The earlier frame serves both players, since simulating again from it also covers the later
    // one: 12 and 9 give 9.
    return Earliest([](const FluxPlayerInputBuffer& buffer) { return buffer.GetFirstFrameWhereRollbackIsRequired(); });
}

int64_t FluxPlayerManager::GetLastFrameWithConfirmedInput() const {
    return Earliest([](const FluxPlayerInputBuffer& buffer) { return buffer.GetLastFrameWithConfirmedInput(); });
}

int64_t FluxPlayerManager::GetLastFrameWithPredictedInput() const {
    return Earliest([](const FluxPlayerInputBuffer& buffer) { return buffer.GetLastFrameWithPredictedInput(); });
}

int64_t FluxPlayerManager::GetLastFrameWithReadyInput() const {
    return Earliest([](const FluxPlayerInputBuffer& buffer) { return buffer.GetLastFrameWithReadyInput(); });
}

int64_t FluxPlayerManager::GetNextExpectedFrame(int player) const {
    const FluxPlayerInputBuffer* buffer = BufferOf(player);
    // A last confirmed frame of -1 becomes 0, so a player with nothing confirmed expects frame 0.
    return buffer ? buffer->GetLastFrameWithConfirmedInput() + 1 : 0;
}

int64_t FluxPlayerManager::GetNextExpectedFrame() const {
    const int64_t first = GetNextExpectedFrame(1);
    const int64_t second = GetNextExpectedFrame(2);
    return first >= 0 && second >= 0 ? std::min(first, second) : std::max(first, second);
}

bool FluxPlayerManager::RemoveNextInput() {
    // Both removals run before the results are combined; written as one || expression, a success
    // for player 1 would skip player 2 and the buffers would fall out of step.
    const bool first = _player1.RemoveNextInput();
    const bool second = _player2.RemoveNextInput();
    return first || second;
}

} // namespace Korvo3D
