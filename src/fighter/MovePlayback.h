#pragma once

#include "fighter/PlayingMove.h"
#include "fixedmath/Fix64.h"
#include "input/InputEnums.h"

#include <optional>
#include <span>

namespace Korvo3D {

class MoveSetFighter;
class MoveSetScript;

// What a rollback restores of a fighter's move playback: both move slots and the buffer time.
// Plain values (an optional of a plain struct), so copying it allocates nothing.
struct MovePlaybackState {
    std::optional<PlayingMove> currentMove;
    std::optional<PlayingMove> storedMove;
    FPLibrary::Fix64 storedMoveTime; // seconds the buffered move still waits
};

// The half of the fighter controller that runs moves: it buffers recognised moves, starts them
// when the current move's cancel windows allow it, and advances the playing move frame by frame
// (its clock, phase, speed key frames, timed events and frame links) until it ends.
class MovePlayback {
public:
    MovePlayback(MoveSetFighter& fighter, MoveSetScript& moveSet) : _fighter(fighter), _moveSet(moveSet) {}

    // Starts the buffered move when the rules allow it; once per frame.
    void resolveMove();
    // Asks recognition for a move from these buttons and buffers it.
    bool testMoveExecution(std::span<const ButtonPress> buttonPresses, bool inputUp);
    bool testMoveExecution(ButtonPress buttonPress, bool inputUp) {
        return testMoveExecution({&buttonPress, 1}, inputUp);
    }
    // Starts (overrideCurrentMove) or buffers a move from outside recognition.
    void CastMove(const MoveInfo* move, bool overrideCurrentMove);
    void SetMove(std::optional<PlayingMove> move);
    // Advances the playing move by one frame.
    void ReadMove();
    void KillCurrentMove();

    const PlayingMove* CurrentMove() const { return state.currentMove ? &*state.currentMove : nullptr; }
    const PlayingMove* StoredMove() const { return state.storedMove ? &*state.storedMove : nullptr; }

    MovePlaybackState state;

private:
    bool MayStartStoredMove();
    void FirstFrame(PlayingMove& move);
    void CastTimedEvents(PlayingMove& move);
    static void UpdatePhase(PlayingMove& move);
    void ApplySpeedKeyFrames(const PlayingMove& move);
    static void UpdateFrameLinks(PlayingMove& move);

    MoveSetFighter& _fighter;
    MoveSetScript& _moveSet;
};

} // namespace Korvo3D
