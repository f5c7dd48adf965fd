/*
 * Ties a player number to the input buffer it owns and to callbacks that are asked afresh on each
 * query. Buffer calls pass straight through, while controller and locality are not stored, so a
 * change of routing shows on the next call.
 */
#pragma once

#include "engine/history/FluxPlayerHooks.h"
#include "engine/history/FluxPlayerInputBuffer.h"

#include <cstdint>

namespace Korvo3D {

// One player of the input history: the player's buffer, and the player's controller and
// locality as the hub routes them now.
class FluxPlayer {
public:
    explicit FluxPlayer(int player, int64_t currentFrame = 0, int32_t maxBufferSize = -1, FluxPlayerHooks hooks = {})
        : _inputBuffer(currentFrame, maxBufferSize), _player(player), _hooks(std::move(hooks)) {}

    FluxPlayerInputBuffer& inputBuffer() { return _inputBuffer; }
    const FluxPlayerInputBuffer& inputBuffer() const { return _inputBuffer; }
    int player() const { return _player; }

    AbstractInputController* inputController() const { return _hooks.GetController(_player); }
    // With no remote hook set this compares with -1, so players 1 and 2 both count as local.
    bool isRemotePlayer() const { return _player == _hooks.GetRemotePlayer(); }
    bool isLocalPlayer() const { return !isRemotePlayer(); }

    // The number and hooks survive a reset, but the overloads without a size also lift an earlier
    // size limit.
    void Initialize() { _inputBuffer.Initialize(); }
    void Initialize(int64_t firstFrame) { _inputBuffer.Initialize(firstFrame); }
    void Initialize(int64_t firstFrame, int32_t maxBufferSize) { _inputBuffer.Initialize(firstFrame, maxBufferSize); }
    bool RemoveNextInput() { return _inputBuffer.RemoveNextInput(); }

    const FluxPlayerHooks& hooks() const { return _hooks; }
    void SetHooks(FluxPlayerHooks hooks) { _hooks = std::move(hooks); }

private:
    FluxPlayerInputBuffer _inputBuffer;
    int _player;
    FluxPlayerHooks _hooks;
};

} // namespace Korvo3D
