#pragma once

// The complete state of one frame: everything a rollback writes back into the running match.
// Plain values throughout, so that saving into a state saved before reuses its storage and
// allocates nothing once the vectors have grown to the match's needs. Definitions (moves, hits,
// hit boxes, clips) are held by pointer: a state stays valid as long as the match that made it.

#include "engine/core/DelayedAction.h"
#include "engine/core/KorvoSimulatedState.h"
#include "engine/history/RecordVar.h"
#include "fighter/CameraScript.h"
#include "fighter/FighterState.h"
#include "fixedmath/FPRandom.h"
#include "fixedmath/Fix64.h"
#include "fixedmath/Quaternion.h"
#include "fixedmath/Vector3.h"
#include "host/SceneObject.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace Korvo3D {

class MrFusion;
class ProjectileMoveScript;

// Where a host object stood, in the host's presentation floats, and its own active flag. The
// fixed-point transforms of the fighters are part of their FighterState.
struct TransformState {
    Vector3 position;
    Quaternion rotation;
    bool active = false;
};

// One spawned object as the hub recorded it, where it stood, and the recorded members of its
// tracked behaviours (a projectile's flight).
struct InstantiatedSceneObjectState {
    SceneObjectHandle sceneObject;
    MrFusion* mrFusion = nullptr; // valid only while the handle is
    std::int64_t creationFrame = 0;
    std::optional<std::int64_t> destructionFrame;
    bool destroyMe = false;
    TransformState transformState;
    std::vector<KorvoNetcode::TrackableState> trackers;
};

// The hub's simulated values (taken whole), and what else of the match is not a fighter's or
// the camera's.
struct GlobalState : KorvoSimulatedState {
    // Copies of the synchronized delayed actions; local ones are presentation and not kept.
    std::vector<DelayedAction> delayedActions;
    std::vector<InstantiatedSceneObjectState> instantiatedObjects;
    // The simulation's random generator: a draw inside a re-simulated frame must repeat.
    FPLibrary::FPRandom::State random;
};

// The battle camera's values.
struct CameraState : CameraScriptState {
    bool cameraScript = false; // the hub had a camera controller
};

// A projectile of a fighter, with the object that tells whether it still exists.
struct ProjectileState {
    SceneObjectHandle sceneObject;
    ProjectileMoveScript* projectile = nullptr; // valid only while the handle is
};

// One fighter. Nothing but controlsScript is meaningful when it is false (no fighter).
struct CharacterState {
    bool controlsScript = false;
    TransformState shellTransform;     // the fighter's root object
    TransformState characterTransform; // its model
    std::vector<ProjectileState> projectiles;
    FighterState fighter;
};

struct FluxStates {
    // The frame this state is the start of; loading it makes it the hub's current frame.
    std::int64_t networkFrame = 0;
    GlobalState global;
    CameraState camera;
    CharacterState player1;
    CharacterState player2;
};

} // namespace Korvo3D
