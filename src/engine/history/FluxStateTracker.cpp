#include "engine/history/FluxStateTracker.h"

#include "definitions/GlobalInfo.h"
#include "engine/core/Korvo.h"
#include "engine/history/FluxGameHistory.h"
#include "engine/history/FluxStates.h"
#include "engine/history/MrFusion.h"
#include "fighter/CameraScript.h"
#include "fighter/ControlsScript.h"
#include "fighter/ProjectileMoveScript.h"
#include "host/Log.h"
#include "host/Scene.h"

#include <algorithm>

namespace Korvo3D {

namespace {

TransformState TransformOf(const SceneObject& object) {
    return TransformState{object.position, object.rotation, object.activeSelf()};
}

void PlaceAt(SceneObject& object, const TransformState& transform) {
    object.position = transform.position;
    object.rotation = transform.rotation;
}

// Entries are overwritten in place, so that the trackers' storage of a state saved before is
// reused. A hidden object's behaviours are kept too: what happens to them while hidden (a
// projectile spent at the end of the round) must roll back as well.
void SaveInstantiatedObjects(std::vector<InstantiatedSceneObjectState>& into, std::int64_t frame) {
    std::size_t count = 0;
    for (const InstantiatedSceneObject& record : Korvo::instantiatedObjects) {
        SceneObject* object = record.sceneObject.Get();
        // An object whose life is over by this frame can never be shown again from here on,
        // so the state leaves it out and the hub may let it go (see FluxCapacitor::TrimHistory).
        if (object == nullptr || (record.destructionFrame && *record.destructionFrame <= frame)) {
            continue;
        }
        if (count == into.size()) {
            into.emplace_back();
        }
        InstantiatedSceneObjectState& entry = into[count++];
        entry.sceneObject = record.sceneObject;
        entry.mrFusion = record.mrFusion;
        entry.creationFrame = record.creationFrame;
        entry.destructionFrame = record.destructionFrame;
        entry.destroyMe = record.destroyMe;
        entry.transformState = TransformOf(*object);
        if (record.mrFusion != nullptr) {
            record.mrFusion->SaveState(entry.trackers);
        } else {
            entry.trackers.clear();
        }
    }
    into.resize(count);
}

bool IsSaved(const std::vector<InstantiatedSceneObjectState>& saved, const SceneObject* object) {
    return std::any_of(saved.begin(), saved.end(), [object](const InstantiatedSceneObjectState& entry) {
        return entry.sceneObject.Get() == object;
    });
}

// In place, so that a load allocates nothing once the hub's list has grown to the match's needs.
// Of the objects the state does not hold:
// - one spawned since the loaded frame is in no state a rollback can load from here on: the hub
//   may keep it as a spare for the frames simulated again;
// - one whose life ended before the loaded frame is still held by the states of earlier frames:
//   it stays, hidden, with its record, until no rollback can reach those frames any more
//   (FluxCapacitor::ForgetSpentObjects). Saves leave it out as before.
void LoadInstantiatedObjects(const std::vector<InstantiatedSceneObjectState>& saved, std::int64_t frame) {
    auto& records = Korvo::instantiatedObjects;
    std::erase_if(records, [&saved, frame](const InstantiatedSceneObject& record) {
        SceneObject* object = record.sceneObject.Get();
        if (object == nullptr || IsSaved(saved, object)) {
            return true;
        }
        if (record.creationFrame >= frame) {
            Korvo::SetAsideSpawned(*object);
            return true;
        }
        object->SetActive(false);
        return false;
    });
    const std::size_t ended = records.size();
    for (const InstantiatedSceneObjectState& entry : saved) {
        SceneObject* object = entry.sceneObject.Get();
        if (object == nullptr) {
            continue;
        }
        records.emplace_back(entry.sceneObject, entry.mrFusion, entry.creationFrame, entry.destructionFrame);
        records.back().destroyMe = entry.destroyMe;
        PlaceAt(*object, entry.transformState);
        object->SetActive(entry.transformState.active);
        if (entry.mrFusion != nullptr) {
            entry.mrFusion->LoadState(entry.trackers);
        }
    }
    // The state's own first, in its order.
    std::rotate(records.begin(), records.begin() + static_cast<std::ptrdiff_t>(ended), records.end());
}

void SaveGlobalState(GlobalState& global, std::int64_t frame) {
    static_cast<KorvoSimulatedState&>(global) = Korvo::simulated;
    global.random = FPLibrary::FPRandom::instance().GetState();
    global.delayedActions = Korvo::delayedSynchronizedActions;
    SaveInstantiatedObjects(global.instantiatedObjects, frame);
}

void LoadGlobalState(const GlobalState& global, std::int64_t frame) {
    Korvo::simulated = global;
    FPLibrary::FPRandom::instance().SetState(global.random);
    Korvo::delayedSynchronizedActions = global.delayedActions;
    LoadInstantiatedObjects(global.instantiatedObjects, frame);
}

void SaveCameraState(CameraState& camera) {
    camera.cameraScript = Korvo::cameraScript != nullptr;
    static_cast<CameraScriptState&>(camera) =
        camera.cameraScript ? Korvo::cameraScript->SaveState() : CameraScriptState{};
}

// The camera controller lives as long as the match, as the states that can be loaded into it
// do: it is neither created nor destroyed here.
void LoadCameraState(const CameraState& camera) {
    if (camera.cameraScript && Korvo::cameraScript != nullptr) {
        Korvo::cameraScript->LoadState(camera);
    }
}

} // namespace

void FluxStateTracker::SaveGameState(FluxStates& into, std::int64_t frame) {
    SaveGlobalState(into.global, frame);
    SaveCameraState(into.camera);
    SaveCharacterState(into.player1, 1);
    SaveCharacterState(into.player2, 2);
    into.networkFrame = frame;
}

void FluxStateTracker::LoadGameState(const FluxStates& state) {
    Korvo::currentFrame = state.networkFrame;
    LoadGlobalState(state.global, state.networkFrame);
    LoadCameraState(state.camera);
    LoadCharacterState(state.player1, 1);
    LoadCharacterState(state.player2, 2);
}

FluxGameHistory& FluxStateTracker::LoadGameState(FluxGameHistory& history, std::int64_t frame) {
    LoadGameState(history.GetState(frame));
    return history;
}

void FluxStateTracker::SaveCharacterState(CharacterState& into, int player) {
    const ControlsScript* fighter = Korvo::GetControlsScript(player);
    into.controlsScript = fighter != nullptr;
    if (fighter == nullptr) {
        return;
    }
    into.shellTransform = TransformOf(fighter->sceneObject());
    into.characterTransform = fighter->character != nullptr ? TransformOf(*fighter->character) : TransformState{};
    into.projectiles.clear();
    for (ProjectileMoveScript* projectile : fighter->projectiles) {
        if (projectile != nullptr && !projectile->sceneObject().destroyed()) {
            into.projectiles.push_back(ProjectileState{projectile->sceneObject().handle(), projectile});
        }
    }
    fighter->SaveState(into.fighter);
}

void FluxStateTracker::LoadCharacterState(const CharacterState& state, int player) {
    ControlsScript* fighter = Korvo::GetControlsScript(player);
    if (fighter == nullptr) {
        return;
    }
    if (!state.controlsScript) {
        Log::Warning(MissingPlayerStateMessage);
        return;
    }
    // The fighter re-poses its objects from its fixed-point transforms as it loads; the floats
    // come first so that nothing it leaves alone keeps the pose of the abandoned frame.
    PlaceAt(fighter->sceneObject(), state.shellTransform);
    if (fighter->character != nullptr) {
        PlaceAt(*fighter->character, state.characterTransform);
    }
    fighter->projectiles.clear();
    for (const ProjectileState& saved : state.projectiles) {
        if (saved.sceneObject) {
            fighter->projectiles.push_back(saved.projectile);
        }
    }
    fighter->LoadState(state.fighter);
}

} // namespace Korvo3D
