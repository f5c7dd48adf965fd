#pragma once

#include "definitions/CombatEnums.h"
#include "fighter/CharacterRunTime.h"
#include "fighter/ClipPlayerState.h"
#include "fighter/ControlsState.h"
#include "fighter/HitBoxesState.h"
#include "fighter/HitReceptionState.h"
#include "fighter/MovePlayback.h"
#include "fighter/MoveSetScript.h"
#include "fighter/PhysicsState.h"
#include "fixedmath/Fix64.h"

namespace Korvo3D {

// Everything of one fighter that a rollback restores: the controller and each of its
// components, and the run-time values of its character. ControlsScript::SaveState
// fills it (reusing its storage, so a save into a state saved before allocates nothing) and
// LoadState writes it back and re-poses the host objects from the fixed-point values.
struct FighterState {
    ControlsState controls;
    HitReceptionState reception;
    MovePlaybackState playback;
    PhysicsState physics;
    MoveSetState moveSet;
    HitBoxesState hitBoxes;
    ClipPlayerState clips;
    CharacterRunTime character;
};

} // namespace Korvo3D
