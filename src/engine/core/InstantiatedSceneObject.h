#pragma once

#include "host/SceneObject.h"

#include <cstdint>
#include <optional>

namespace Korvo3D {

class MrFusion;

// An object spawned during a match (hit effect, projectile, camera rig) and the frames it lives
// between. The frame loop shows the object only between those frames and never destroys it,
// so a rollback to a frame inside its life shows it again. The record outlives its object: once
// the object is gone (with the match root), the handle is empty and the record is skipped.
struct InstantiatedSceneObject {
    SceneObjectHandle sceneObject;
    MrFusion* mrFusion = nullptr; // a component of the object: valid while the handle is
    std::int64_t creationFrame = 0;
    std::optional<std::int64_t> destructionFrame; // empty: lives until the match ends
    bool destroyMe = false;

    InstantiatedSceneObject() = default;
    InstantiatedSceneObject(SceneObjectHandle object, MrFusion* objectTracker, std::int64_t created,
                            std::optional<std::int64_t> destroyedAt)
        : sceneObject(std::move(object)), mrFusion(objectTracker), creationFrame(created),
          destructionFrame(destroyedAt) {}

    // The tracker while the object lives, else null.
    MrFusion* tracker() const { return sceneObject ? mrFusion : nullptr; }
    // Shown exactly between its creation and destruction frames (both excluded); always shown
    // without a destruction frame.
    bool IsAliveAt(std::int64_t frame) const {
        return !destructionFrame || (creationFrame < frame && frame < *destructionFrame);
    }

    // True for a missing record or one marked for destruction.
    static bool IsDestroyed(const InstantiatedSceneObject* record) { return record == nullptr || record->destroyMe; }
};

} // namespace Korvo3D
