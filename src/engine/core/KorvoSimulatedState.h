#pragma once

#include "fixedmath/Fix64.h"

namespace Korvo3D {

// The hub's own values that the simulation changes frame by frame: the match clock, the round,
// its timer and the frame-wide flags. They live together so that a frame's state takes them in one
// assignment, a load gives them back in one, and a reset is one `= {}`. A member added here is
// saved and restored with the rest; the state walk (FluxStatesFields.h) must name it too.
struct KorvoSimulatedState {
    bool freeCamera = false;
    bool freezePhysics = false;
    bool newRoundCasted = false;
    bool normalizedCam = true;
    bool pauseTimer = false;
    FPLibrary::Fix64 timer;
    // The whole seconds the round timer last announced: it decides when the next one is.
    int intTimer = 0;
    // The match ends inside a frame (the decisive round), so it can be rolled back over.
    bool gameRunning = false;
    // The game speed: 0 while paused.
    FPLibrary::Fix64 timeScale;
    // The round being fought (1 from the match's start), and the locks that keep the fighters
    // still between rounds: no input at all, or no walking.
    int currentRound = 0;
    bool lockInputs = false;
    bool lockMovements = false;

    friend constexpr bool operator==(const KorvoSimulatedState&, const KorvoSimulatedState&) = default;
};

} // namespace Korvo3D
