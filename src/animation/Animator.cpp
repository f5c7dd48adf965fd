/*
 * Plays animation states in fixed-point time and works out what they show at the current moment.
 * All playback lives in one plain value, `_playback`: Play and CrossFade choose the states, Update
 * moves their times, and Pose and the root motion code read the result. States are handled as
 * indexes into the current controller, with a negative index meaning none. Play times are stored
 * unwrapped and folded into the clip's range only when it is sampled, which lets root motion count
 * how many loop ends a step crossed.
 */
#include "animation/Animator.h"

#include "animation/SkeletonPose.h"
#include "host/Log.h"

#include "fixedmath/FPMath.h"

#include <array>
#include <string>

namespace Korvo3D {

using FPLibrary::Fix64;
using FPLibrary::FPMath;
using FPLibrary::FPVector;

void Animator::SetController(std::shared_ptr<const AnimatorOverrideController> controller) {
    // Setting the controller already in use, compared by pointer, leaves the running state and
    // parameters alone.
    if (controller == _playback.controller) {
        return;
    }
    // A new controller starts from nothing, its parameters at their defaults; the speed stays.
    const Fix64 speed = _playback.speed;
    // State indexes and parameter bits have meaning only for the controller they were looked up
    // in, so none may carry over.
    _playback = AnimatorPlayback{};
    _playback.controller = std::move(controller);
    _playback.speed = speed;
}

int Animator::FindState(std::string_view stateName) const {
    const int state = _playback.controller != nullptr ? _playback.controller->controller().FindState(stateName) : -1;
    if (state < 0 && logWarnings) {
        Log::Warning("The animator has no state named '" + std::string(stateName) + "'.");
    }
    return state;
}

const AnimatorStateInfo* Animator::StateInfo(int state) const {
    if (state < 0 || _playback.controller == nullptr) {
        return nullptr;
    }
    // Only negative indexes are caught above; any other must come from FindState on this same
    // controller.
    return &_playback.controller->controller().states[static_cast<size_t>(state)];
}

const AnimationClip* Animator::ClipOf(int state) const {
    return _playback.controller != nullptr ? _playback.controller->Clip(state) : nullptr;
}

// The result is neither clamped nor wrapped: 1.5 on a 2-second clip gives 3 seconds.
Fix64 Animator::TimeAt(int state, Fix64 normalizedTime) const {
    const AnimationClip* clip = ClipOf(state);
    return clip != nullptr ? normalizedTime * clip->length : Fix64::Zero;
}

Fix64 Animator::ClipTime(int state, Fix64 time) const {
    const AnimationClip* clip = ClipOf(state);
    if (clip == nullptr) {
        return Fix64::Zero;
    }
    const Fix64 wrapped = clip->WrapTime(time);
    // Reversal comes after wrapping, so in a reversed state 0.5 seconds into a 2-second clip
    // samples it at 1.5.
    return StateInfo(state)->reverse ? clip->length - wrapped : wrapped;
}

bool Animator::IsMirrored(int state) const {
    const AnimatorStateInfo* info = StateInfo(state);
    if (info == nullptr) {
        return false;
    }
    // A set mirror flag wins; the parameter is consulted only when the flag is off, and a missing
    // one silently counts as false.
    if (info->mirror || info->mirrorParameter.empty()) {
        return info->mirror;
    }
    return ParameterValue(FindParameter(info->mirrorParameter, false));
}

FPVector Animator::RootMotion(int state, Fix64 from, Fix64 to) const {
    const AnimationClip* clip = ClipOf(state);
    if (clip == nullptr || clip->rootMotion.empty()) {
        return FPVector();
    }
    // In a looping 2-second clip whose root moves 1 unit per second, a step from 1.5 to 2.5
    // samples 0.5 minus 1.5, which is -1. One loop end was passed, so adding the whole
    // displacement of 2 gives the true movement of 1.
    FPVector delta = clip->SampleRoot(ClipTime(state, to)) - clip->SampleRoot(ClipTime(state, from));
    if (clip->wrapMode == WrapMode::Loop) {
        // Each pass through the loop's end carries the whole clip's displacement with it.
        const Fix64 passes = Fix64::Floor(to / clip->length) - Fix64::Floor(from / clip->length);
        const FPVector whole = clip->SampleRoot(clip->length) - clip->SampleRoot(Fix64::Zero);
        delta = delta + whole * (StateInfo(state)->reverse ? -passes : passes);
    }
    // Flipping x last also covers the displacement added for loop passes.
    if (IsMirrored(state)) {
        delta.x = -delta.x;
    }
    return delta;
}

Fix64 Animator::FadeWeight() const {
    if (_playback.nextState < 0) {
        return Fix64::Zero;
    }
    // Treating a non-positive duration as a finished fade also keeps the division below away from
    // zero.
    if (_playback.fadeDuration <= Fix64::Zero) {
        return Fix64::One;
    }
    return FPMath::Clamp(_playback.fadeElapsed / _playback.fadeDuration, Fix64::Zero, Fix64::One);
}

void Animator::Play(std::string_view stateName, Fix64 normalizedTime) {
    const int state = FindState(stateName);
    if (state < 0) {
        return;
    }
    _playback.state = state;
    _playback.time = TimeAt(state, normalizedTime);
    _playback.nextState = -1;
    _playback.nextTime = _playback.fadeDuration = _playback.fadeElapsed = Fix64::Zero;
}

void Animator::CrossFade(std::string_view stateName, Fix64 duration, Fix64 normalizedTimeOffset) {
    if (_playback.state < 0 || duration <= Fix64::Zero) {
        Play(stateName, normalizedTimeOffset);
        return;
    }
    // The lookup comes before any change, so an unknown name leaves a running fade untouched.
    const int state = FindState(stateName);
    if (state < 0) {
        return;
    }
    if (_playback.nextState >= 0) {
        // A fade interrupted by another one jumps to its target first.
        _playback.state = _playback.nextState;
        _playback.time = _playback.nextTime;
    }
    _playback.nextState = state;
    _playback.nextTime = TimeAt(state, normalizedTimeOffset);
    _playback.fadeDuration = duration;
    _playback.fadeElapsed = Fix64::Zero;
}

void Animator::Update(Fix64 seconds) {
    AnimatorPlayback& p = _playback;
    const Fix64 advance = seconds * p.speed;
    FPVector delta;
    if (applyRootMotion && p.state >= 0) {
        // Root motion must be taken before the times move, since it measures from the old time to
        // the new one. During a fade the weight is likewise the one at the start of the step.
        delta = RootMotion(p.state, p.time, p.time + advance);
        if (p.nextState >= 0) {
            delta = FPVector::Lerp(delta, RootMotion(p.nextState, p.nextTime, p.nextTime + advance), FadeWeight());
        }
    }
    // Stored on every update, even when zero, so movement from an earlier step is not reported
    // again.
    p.rootMotionDelta = delta;
    p.time += advance;
    if (p.nextState < 0) {
        return;
    }
    p.nextTime += advance;
    p.fadeElapsed += advance;
    if (p.fadeElapsed >= p.fadeDuration) {
        p.state = p.nextState;
        // The target keeps the time it gathered while fading in, so its clip continues without a
        // jump.
        p.time = p.nextTime;
        p.nextState = -1;
        p.nextTime = p.fadeDuration = p.fadeElapsed = Fix64::Zero;
    }
}

void Animator::AutomaticUpdate(Fix64 seconds) {
    if (automaticUpdate) {
        Update(seconds);
    }
}

void Animator::SetSpeed(Fix64 speed) {
    _playback.speed = FPMath::Max(speed, Fix64::Zero);
}

std::string_view Animator::CurrentStateName() const {
    const AnimatorStateInfo* info = StateInfo(_playback.state);
    // The view points into the controller's own string, so it must not outlive that controller.
    return info != nullptr ? std::string_view(info->name) : std::string_view();
}

AnimatorClipInfo Animator::CurrentClipInfo() const {
    const AnimationClip* clip = ClipOf(_playback.state);
    return {clip, clip != nullptr ? Fix64::One : Fix64::Zero};
}

int Animator::FindParameter(std::string_view parameter, bool warn) const {
    const int index =
        _playback.controller != nullptr ? _playback.controller->controller().FindParameter(parameter) : -1;
    // An index past the limit is treated as missing, because each parameter needs its own bit in
    // the mask.
    if (index >= 0 && index < AnimatorController::kMaxParameters) {
        return index;
    }
    if (warn && logWarnings) {
        Log::Warning("The animator has no parameter named '" + std::string(parameter) + "'.");
    }
    return -1;
}

bool Animator::ParameterValue(int index) const {
    // The sign test must come first, as shifting by a negative count is undefined. With parameters
    // at binary 100, index 2 reads true and index 1 false.
    return index >= 0 && (_playback.parameters >> index & 1U) != 0;
}

bool Animator::GetBool(std::string_view parameter) const {
    return ParameterValue(FindParameter(parameter, true));
}

void Animator::SetBool(std::string_view parameter, bool value) {
    const int index = FindParameter(parameter, true);
    if (index < 0) {
        return;
    }
    const std::uint32_t bit = 1U << index;
    _playback.parameters = value ? (_playback.parameters | bit) : (_playback.parameters & ~bit);
}

std::vector<BoneTransform> Animator::Pose(const Skeleton& skeleton) const {
    const Fix64 weight = FadeWeight();
    // The two weights add up to one: a quarter of the way through a fade they are 0.75 and 0.25.
    // With no fade the second sample weighs zero.
    const std::array<ClipSample, 2> samples{
        ClipSample{ClipOf(_playback.state), ClipTime(_playback.state, _playback.time), Fix64::One - weight,
                   IsMirrored(_playback.state)},
        ClipSample{ClipOf(_playback.nextState), ClipTime(_playback.nextState, _playback.nextTime), weight,
                   IsMirrored(_playback.nextState)}};
    return SkeletonPose::Blend(skeleton, samples);
}

} // namespace Korvo3D
