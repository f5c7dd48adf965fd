/*
 * Looks up states and parameters by name, builds the fixed playback controller and pairs a
 * controller's states with clips. SetClip turns a state name into an index through FindState, and
 * Clip reads by that index, so the clip list must run parallel to the base's states.
 */
#include "animation/AnimatorController.h"

#include <cassert>

namespace Korvo3D {

namespace {

// Linear search in which nameOf picks the string to compare, so states and plain strings share one
// loop. With duplicate names the lowest index wins.
template <class T, class Name> int IndexOf(const std::vector<T>& items, std::string_view name, Name nameOf) {
    for (size_t i = 0; i < items.size(); ++i) {
        if (nameOf(items[i]) == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

} // namespace

int AnimatorController::FindState(std::string_view stateName) const {
    return IndexOf(states, stateName, [](const AnimatorStateInfo& state) -> const std::string& { return state.name; });
}

int AnimatorController::FindParameter(std::string_view parameterName) const {
    return IndexOf(boolParameters, parameterName,
                   [](const std::string& parameter) -> const std::string& { return parameter; });
}

AnimatorController AnimatorController::PlaybackController() {
    AnimatorController controller;
    controller.name = "MC_Controller";
    controller.states = {{"State1", false, false, ""},
                         {"State2", true, false, ""},
                         {"State3", false, true, ""},
                         {"State4", true, true, ""},
                         {"Default", false, false, "Mirror"}};
    controller.boolParameters = {"Mirror"};
    return controller;
}

AnimatorOverrideController::AnimatorOverrideController(std::shared_ptr<const AnimatorController> base)
    : _base(std::move(base)) {
    // Tests the member because `base` has already been moved from.
    assert(_base != nullptr && "an override controller needs a base controller");
    // One empty clip per state, so every state index is valid in _clips from the start.
    _clips.resize(_base->states.size());
}

bool AnimatorOverrideController::SetClip(std::string_view stateName, std::shared_ptr<const AnimationClip> clip) {
    const int state = _base->FindState(stateName);
    if (state < 0) {
        return false;
    }
    _clips[static_cast<size_t>(state)] = std::move(clip);
    return true;
}

const AnimationClip* AnimatorOverrideController::Clip(int state) const {
    // The sign is tested before the cast, which would turn -1 into a huge index.
    if (state < 0 || static_cast<size_t>(state) >= _clips.size()) {
        return nullptr;
    }
    return _clips[static_cast<size_t>(state)].get();
}

} // namespace Korvo3D
