#pragma once

#include "definitions/InputEnums.h"
#include "fighter/PlayingMove.h"
#include "fixedmath/Fix64.h"

#include <optional>
#include <span>

namespace Korvo3D {

class HitAttacker;
class MoveSetFighter;
class MoveSetScript;
struct CameraMovement;
struct InvincibleBodyParts;
struct OpponentOverride;

// What a rollback restores of a fighter's move playback: both move slots and the buffer time.
// Plain values (an optional of a plain struct), so copying it allocates nothing.
struct MovePlaybackState {
    std::optional<PlayingMove> currentMove;
    std::optional<PlayingMove> storedMove;
    FPLibrary::Fix64 storedMoveTime; // seconds the buffered move still waits
    int executions = 0;              // moves started so far, so that a step can tell its move ended
};

// The half of the fighter controller that runs moves: it buffers recognised moves, starts them
// when the current move's cancel windows allow it, and advances the playing move frame by frame
// (its clock, phase, speed key frames, timed events, opponent overrides, cinematics,
// invincibility, block area, frame links and hits) until it ends.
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
    // Makes a recognised move the buffered one, for the configured execution buffer time.
    void Buffer(const PlayingMove& move);
    // Starts (overrideCurrentMove) or buffers a move from outside recognition; castWarning
    // warns about a move the move set does not hold.
    void CastMove(const MoveInfo* move, bool overrideCurrentMove, bool castWarning = false);
    void SetMove(std::optional<PlayingMove> move);
    // Advances the playing move by one frame.
    void ReadMove();
    void KillCurrentMove();

    const PlayingMove* CurrentMove() const { return state.currentMove ? &*state.currentMove : nullptr; }
    PlayingMove* CurrentMove() { return state.currentMove ? &*state.currentMove : nullptr; }
    // Whether the move started as that execution (a value of state.executions) still plays.
    bool IsPlaying(int execution) const { return state.currentMove && state.executions == execution; }
    const PlayingMove* StoredMove() const { return state.storedMove ? &*state.storedMove : nullptr; }

    MovePlaybackState state;

private:
    // A move's facing flags take effect on its first frame and are undone when it ends.
    enum class FacingFlags { Apply, Undo };
    // An invincibility window's regions while it is active, and after.
    enum class Regions { Hidden, Shown };

    bool MayStartStoredMove();
    void FirstFrame(PlayingMove& move);
    void CastTimedEvents(PlayingMove& move);
    static void UpdatePhase(PlayingMove& move);
    void ApplySpeedKeyFrames(const PlayingMove& move);
    static void UpdateFrameLinks(PlayingMove& move);
    void ApplyFacingFlags(const MoveInfo& info, FacingFlags step);
    void StartGaugeEffects(const MoveInfo& info);
    void ShowBodyParts(PlayingMove* move);
    void OverrideOpponent(const OpponentOverride& override);
    void RunCameraMovements(PlayingMove& move);
    void StartCameraMovement(const CameraMovement& movement);
    void ReleaseCamera();
    void ApplyInvincibility(const PlayingMove& move);
    void SetRegions(const InvincibleBodyParts& window, Regions regions);
    void OpenBlockArea(const PlayingMove& move);
    void ReleaseOpponentBlock();

    MoveSetFighter& _fighter;
    MoveSetScript& _moveSet;
};

} // namespace Korvo3D
