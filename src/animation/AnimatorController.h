#pragma once

#include "animation/AnimationClip.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Korvo3D {

// One state of a state machine's only layer. It plays the clip an override controller gives
// it, forward or in reverse, mirrored always or while a bool parameter is true.
struct AnimatorStateInfo {
    std::string name;
    bool reverse = false;
    bool mirror = false;
    std::string mirrorParameter; // empty: `mirror` alone decides

    friend bool operator==(const AnimatorStateInfo&, const AnimatorStateInfo&) = default;
};

// A state-machine asset: the states and the bool parameters. It names roles only; clips are
// given to its states by an override controller at play time.
class AnimatorController {
public:
    // Parameter values are kept as bits of one word, so an animator's state stays a plain value.
    static constexpr int kMaxParameters = 32;

    std::string name;
    std::vector<AnimatorStateInfo> states;
    std::vector<std::string> boolParameters;

    // Index of the state or parameter with that name, or -1.
    int FindState(std::string_view stateName) const;
    int FindParameter(std::string_view parameterName) const;

    // The controller the fighters' playback controls are written for, named "MC_Controller":
    // "State1" forward, "State2" reversed, "State3" and "State4" their mirrored twins, and
    // "Default" (the outgoing clip of a cross-fade) mirrored while "Mirror" is true.
    static AnimatorController PlaybackController();

    friend bool operator==(const AnimatorController&, const AnimatorController&) = default;
};

// A controller whose states have been given clips. Each play builds one; it is immutable once
// handed to an animator, so snapshots keep it by reference. It holds its clips alive.
class AnimatorOverrideController {
public:
    explicit AnimatorOverrideController(std::shared_ptr<const AnimatorController> base);

    const AnimatorController& controller() const { return *_base; }
    // Gives the state of that name the clip; false (and nothing changed) when there is no such state.
    bool SetClip(std::string_view stateName, std::shared_ptr<const AnimationClip> clip);
    // The clip of a state by index; null for none or an index out of range.
    const AnimationClip* Clip(int state) const;

private:
    std::shared_ptr<const AnimatorController> _base;
    std::vector<std::shared_ptr<const AnimationClip>> _clips;
};

} // namespace Korvo3D
