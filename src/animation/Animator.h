#pragma once

#include "animation/AnimatorController.h"
#include "animation/Skeleton.h"
#include "host/Component.h"

#include "fixedmath/FPVector.h"
#include "fixedmath/Fix64.h"

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace Korvo3D {

// Everything the host animator's pose follows, as plain values: the controller, the current
// state and its play time, a cross-fade in progress, the speed and the parameters. Keeping and
// giving it back restores the animator exactly, fade included.
struct AnimatorPlayback {
    std::shared_ptr<const AnimatorOverrideController> controller;
    int state = -1;        // current state of layer 0 (the source while a cross-fade runs); -1: none
    FPLibrary::Fix64 time; // seconds of play time in it
    int nextState = -1;    // state being faded to; -1: no cross-fade
    FPLibrary::Fix64 nextTime;
    FPLibrary::Fix64 fadeDuration; // in play time, so a faster animator also fades faster
    FPLibrary::Fix64 fadeElapsed;
    FPLibrary::Fix64 speed = FPLibrary::Fix64::One;
    std::uint32_t parameters = 0;        // bool parameter i is bit i
    FPLibrary::FPVector rootMotionDelta; // root movement of the last update (zero unless applyRootMotion)
};

// A clip of the current state with its weight within the state.
struct AnimatorClipInfo {
    const AnimationClip* clip = nullptr;
    FPLibrary::Fix64 weight;
};

// The host's state-machine animator of one model. It is a plain Fix64 player: its time moves
// only when Update is called, by the seconds given, so a simulation that calls it once per step
// gets the same pose on every machine and after every rollback. A state plays its clip with the
// clip's wrap mode (reversed states from the clip's end).
class Animator : public Component {
public:
    enum class UpdateMode : int { Normal = 0, AnimatePhysics = 1, UnscaledTime = 2 };

    bool applyRootMotion = false;
    // Off: the host's own per-frame clock leaves the animator alone (AutomaticUpdate does nothing).
    bool automaticUpdate = true;
    UpdateMode updateMode = UpdateMode::Normal;
    // Off: plays of unknown states and unknown parameters are ignored silently.
    bool logWarnings = true;

    void SetController(std::shared_ptr<const AnimatorOverrideController> controller);
    const std::shared_ptr<const AnimatorOverrideController>& controller() const { return _playback.controller; }

    // Plays a state of layer 0 from a normalized time, ending any cross-fade.
    void Play(std::string_view stateName, FPLibrary::Fix64 normalizedTime);
    // Fades from the current state to another over `duration` seconds of play time, the new
    // state starting at `normalizedTimeOffset`. Without a current state or a positive duration
    // it is a Play.
    void CrossFade(std::string_view stateName, FPLibrary::Fix64 duration, FPLibrary::Fix64 normalizedTimeOffset);
    // Advances play time by seconds x speed; a cross-fade that completes makes its target current.
    void Update(FPLibrary::Fix64 seconds);
    // The host's real-time advance, made only while automaticUpdate is on.
    void AutomaticUpdate(FPLibrary::Fix64 seconds);

    FPLibrary::Fix64 speed() const { return _playback.speed; }
    // Negative speeds are taken as 0: direction comes from the states.
    void SetSpeed(FPLibrary::Fix64 speed);

    // Root movement of the last update.
    const FPLibrary::FPVector& deltaPosition() const { return _playback.rootMotionDelta; }
    // Name of the current layer-0 state (the source state during a cross-fade); empty for none.
    std::string_view CurrentStateName() const;
    // The clip of the current layer-0 state (a state holds one clip, weight 1); null clip for none.
    AnimatorClipInfo CurrentClipInfo() const;
    bool IsInTransition() const { return _playback.nextState >= 0; }

    bool GetBool(std::string_view parameter) const;
    void SetBool(std::string_view parameter, bool value);

    const AnimatorPlayback& playback() const { return _playback; }
    void Restore(const AnimatorPlayback& playback) { _playback = playback; }

    // The displayed pose (presentation): the current state, blended with the target of a cross-fade.
    std::vector<BoneTransform> Pose(const Skeleton& skeleton) const;

private:
    const AnimatorStateInfo* StateInfo(int state) const;
    const AnimationClip* ClipOf(int state) const;
    // The clip time a state shows at a play time.
    FPLibrary::Fix64 ClipTime(int state, FPLibrary::Fix64 time) const;
    bool IsMirrored(int state) const;
    FPLibrary::FPVector RootMotion(int state, FPLibrary::Fix64 from, FPLibrary::Fix64 to) const;
    FPLibrary::Fix64 FadeWeight() const;
    int FindState(std::string_view stateName) const;
    // Index of a usable bool parameter, or -1 (with a warning when asked).
    int FindParameter(std::string_view parameter, bool warn) const;
    bool ParameterValue(int index) const;
    FPLibrary::Fix64 TimeAt(int state, FPLibrary::Fix64 normalizedTime) const;

    AnimatorPlayback _playback;
};

} // namespace Korvo3D
