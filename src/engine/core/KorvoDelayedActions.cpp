// Delayed actions and spawned objects: time-based and object-creating work that a rollback can
// replay, since it is counted in frames and objects are hidden rather than destroyed.

#include "engine/core/Korvo.h"
#include "engine/history/MrFusion.h"
#include "host/Scene.h"

#include <algorithm>

namespace Korvo3D {

using FPLibrary::Fix64;

namespace {

// Gives the earliest entry whose action compares equal, or end() when there is none. The same
// action may be waiting more than once, and later entries are then left untouched. The iterator
// points into the vector, so use it before anything is added or erased.
std::vector<DelayedAction>::iterator FindAction(std::vector<DelayedAction>& actions, Action action) {
    return std::find_if(actions.begin(), actions.end(),
                        [action](const DelayedAction& entry) { return entry.action == action; });
}

void RemoveFirst(std::vector<DelayedAction>& actions, Action action) {
    const auto found = FindAction(actions, action);
    if (found != actions.end()) {
        actions.erase(found);
    }
}

// Turns a relative timer into an absolute frame: at frame 100 a timer of 60 gives 160. No timer
// stays no value, which is distinct from a timer of 0, meaning the current frame.
std::optional<std::int64_t> FrameAfter(std::optional<std::int64_t> timer) {
    if (!timer) {
        return std::nullopt;
    }
    return Korvo::currentFrame + *timer;
}

// Both SpawnSceneObject overloads end here, so each object they hand out is placed, carries a
// MrFusion and has a record in instantiatedObjects. DestroySceneObject depends on that record to
// find the object again.
SceneObject& RecordSpawned(SceneObject& spawned, const Vector3& position, const Quaternion& rotation,
                           std::optional<std::int64_t> destroyTimer) {
    spawned.position = position;
    spawned.rotation = rotation;
    MrFusion* tracker = spawned.GetComponent<MrFusion>();
    // The template may already bring its own tracker; one is added only when it does not.
    if (tracker == nullptr) {
        tracker = &spawned.AddComponent<MrFusion>();
    }
    Korvo::instantiatedObjects.emplace_back(spawned.handle(), tracker, Korvo::currentFrame, FrameAfter(destroyTimer));
    return spawned;
}

} // namespace

// Rounds to the nearest frame where SecondsToSteps rounds down: at 60 fps, 0.33 seconds is about
// 19.8 frames, so 20 here and 19 there.
std::int64_t Korvo::LifetimeFrames(Fix64 seconds) {
    return Fix64::Round(seconds * Fix64(fps)).AsInt();
}

int Korvo::SecondsToSteps(Fix64 seconds) {
    // With no positive frame time the seconds are ignored and the action is due after one step,
    // however long the requested delay.
    if (fixedDeltaTime() <= Fix64(0)) {
        return 1;
    }
    return Fix64::Floor(seconds * Fix64(fps)).AsInt();
}

void Korvo::DelayLocalAction(Action action, Fix64 seconds) {
    DelayLocalAction(action, SecondsToSteps(seconds));
}
void Korvo::DelayLocalAction(Action action, int steps) {
    DelayLocalAction(DelayedAction(action, steps));
}
void Korvo::DelayLocalAction(const DelayedAction& delayedAction) {
    ScheduleDelayedAction(delayedLocalActions, delayedAction);
}

void Korvo::DelaySynchronizedAction(Action action, Fix64 seconds) {
    DelaySynchronizedAction(action, SecondsToSteps(seconds));
}
void Korvo::DelaySynchronizedAction(Action action, int steps) {
    DelaySynchronizedAction(DelayedAction(action, steps));
}
void Korvo::DelaySynchronizedAction(const DelayedAction& delayedAction) {
    ScheduleDelayedAction(delayedSynchronizedActions, delayedAction);
}

bool Korvo::FindDelaySynchronizedAction(Action action) {
    return FindAction(delayedSynchronizedActions, action) != delayedSynchronizedActions.end();
}

// Restarts the countdown of the first matching entry and adds nothing when none waits. The
// conversion skips the one-step case of SecondsToSteps, so 2 seconds at 60 fps is 120 steps
// whatever fixedDeltaTime() returns.
bool Korvo::FindAndUpdateDelaySynchronizedAction(Action action, Fix64 seconds) {
    const auto found = FindAction(delayedSynchronizedActions, action);
    if (found == delayedSynchronizedActions.end()) {
        return false;
    }
    found->steps = Fix64::Floor(seconds * Fix64(fps)).AsInt();
    return true;
}

// Takes out one entry per call; a caller that wants none left has to repeat it, as StartFight
// does.
void Korvo::FindAndRemoveDelaySynchronizedAction(Action action) {
    RemoveFirst(delayedSynchronizedActions, action);
}
void Korvo::FindAndRemoveDelayLocalAction(Action action) {
    RemoveFirst(delayedLocalActions, action);
}

SceneObject* Korvo::SpawnSceneObject(const SceneTemplate* sceneTemplate, const Vector3& position,
                                     const Quaternion& rotation, std::optional<std::int64_t> destroyTimer) {
    if (sceneTemplate == nullptr) {
        return nullptr;
    }
    return &RecordSpawned(Scene::Current()->Instantiate(*sceneTemplate, gameEngine), position, rotation, destroyTimer);
}

SceneObject* Korvo::SpawnSceneObject(const ResourceRef& sceneTemplate, const Vector3& position,
                                     const Quaternion& rotation, std::optional<std::int64_t> destroyTimer) {
    if (sceneTemplate.empty()) {
        return nullptr;
    }
    const auto spawned = Scene::Current()->Instantiate(sceneTemplate, gameEngine);
    // Unlike the overload taking a template pointer, this one can fail after a non-empty argument;
    // nothing is recorded then and the caller gets null.
    if (!spawned) {
        return nullptr;
    }
    return &RecordSpawned(*spawned.value, position, rotation, destroyTimer);
}

// Destroys nothing itself: it writes the due frame into the object's record, replacing the one set
// at spawn. At frame 200 a timer of 30 gives 230, and no timer gives 200. An object without a
// record is left as it is.
void Korvo::DestroySceneObject(SceneObject* sceneObject, std::optional<std::int64_t> destroyTimer) {
    const auto found = std::find_if(instantiatedObjects.begin(), instantiatedObjects.end(),
                                    [sceneObject](const InstantiatedSceneObject& record) {
                                        // A record's handle can yield null, so without the null
                                        // test a null argument could match such a record and
                                        // change its frame.
                                        return sceneObject != nullptr && record.sceneObject.Get() == sceneObject;
                                    });
    if (found != instantiatedObjects.end()) {
        found->destructionFrame = currentFrame + destroyTimer.value_or(0);
    }
}

} // namespace Korvo3D
