#pragma once

#include "engine/history/FluxPlayer.h"

#include <cstdint>
#include <optional>
#include <span>

namespace Korvo3D {

// The input history of both players, and the frame loop's questions about it: is frame F ready
// for both, which is the last frame confirmed for both, and from which frame on a prediction
// was wrong. Player numbers other than 1 and 2 give false, empty or 0 answers.
class FluxPlayerManager {
public:
    static constexpr int NumberOfPlayers = 2;

    // Both buffers start at frame 0 without a size limit.
    explicit FluxPlayerManager(FluxPlayerHooks hooks = {}) : _player1(1, 0, -1, hooks), _player2(2, 0, -1, hooks) {}
    virtual ~FluxPlayerManager() = default;

    void SetHooks(const FluxPlayerHooks& hooks);

    FluxPlayer& player1() { return _player1; }
    FluxPlayer& player2() { return _player2; }
    // Null for a player other than 1 and 2.
    FluxPlayer* GetPlayer(int player);
    const FluxPlayer* GetPlayer(int player) const;

    // Empties both buffers and starts them at the frame, with the size limit (below 1: none).
    virtual void Initialize() { Initialize(0); }
    virtual void Initialize(int64_t currentFrame) { Initialize(currentFrame, -1); }
    virtual void Initialize(int64_t currentFrame, int32_t maxBufferSize);

    virtual bool IsLocalCharacter(int player) const;
    virtual bool IsRemoteCharacter(int player) const;
    virtual bool AreThereRemoteCharacters() const;

    // Reads one player's input of one frame from the player's controller into the buffer: a
    // local player's as predicted and confirmed, a remote player's as a prediction only when
    // remoteCharacterInputPrediction (its confirmation comes from the network). A player driven
    // by a dummy controller repeats its previous frame's input. False, storing nothing, when
    // the player or its controller is missing, the buffer is full, the frame already has an
    // input, or the frame cannot be stored.
    virtual bool ReadInputs(int player, int64_t frame, std::optional<int8_t> selectedOption,
                            bool remoteCharacterInputPrediction);
    // Reading both players at once is left to subclasses; this one does nothing.
    virtual void ReadInputs(int64_t frame, int randomSeed, std::span<const std::optional<int>> selectedOptions,
                            bool remoteCharacterInputPrediction);

    // True with flag true only when the check holds for both players.
    bool TryCheckIfInputIsConfirmed(int64_t frame, bool& confirmed) const;
    bool TryCheckIfInputIsPredicted(int64_t frame, bool& predicted) const;
    bool TryCheckIfInputIsReady(int64_t frame, bool& ready) const;
    bool TryCheckIfInputIsConfirmed(int player, int64_t frame, bool& confirmed) const;
    bool TryCheckIfInputIsPredicted(int player, int64_t frame, bool& predicted) const;
    bool TryCheckIfInputIsReady(int player, int64_t frame, bool& ready) const;

    bool TryGetInput(int player, int64_t frame, std::optional<FrameInput>& input) const;
    bool TryConfirmPredictedInput(int player, int64_t frame);
    bool TryOverridePredictionWithConfirmedInput(int player, int64_t frame);
    bool TrySetPredictedInput(int player, int64_t frame, FrameInput input);
    bool ArePredictedAndConfirmedInputsEqual(int player, int64_t frame) const;
    // Stores the input that really happened. The frame is predicted with it too when it had no
    // prediction (or overridePrediction), and the later frames up to the next confirmed one,
    // still unconfirmed, are predicted to hold it. A frame before the buffer changes nothing.
    bool TrySetConfirmedInput(int player, int64_t frame, FrameInput input, bool overridePrediction = false);

    // The earlier of the two players' answers, ignoring a negative one; -1 when both are.
    int64_t GetFirstFrameWhereRollbackIsRequired() const;
    int64_t GetLastFrameWithConfirmedInput() const;
    int64_t GetLastFrameWithPredictedInput() const;
    int64_t GetLastFrameWithReadyInput() const;
    // The first frame the player has no confirmed input for (0 for another player).
    int64_t GetNextExpectedFrame(int player) const;
    // The earlier of the two when both are >= 0, otherwise the later.
    int64_t GetNextExpectedFrame() const;

    // Drops the oldest frame of both players' buffers; false when both are empty.
    bool RemoveNextInput();

private:
    const FluxPlayerInputBuffer* BufferOf(int player) const;
    FluxPlayerInputBuffer* BufferOf(int player);
    template <class Check> bool BothHold(int64_t frame, bool& flag, Check check) const;
    template <class Query> int64_t Earliest(Query query) const;
    FrameInput InputToRead(const FluxPlayer& player, int64_t frame, std::optional<int8_t> selectedOption) const;
    void PredictHeldUntilNextConfirmation(FluxPlayerInputBuffer& buffer, int64_t frame, FrameInput input) const;

    FluxPlayer _player1;
    FluxPlayer _player2;
};

} // namespace Korvo3D
