#include "animation/ClipListAnimation.h"

#include "animation/SkeletonPose.h"

#include "fixedmath/FPMath.h"

#include <algorithm>

namespace Korvo3D {

using FPLibrary::Fix64;
using FPLibrary::FPMath;

Fix64 ClipListState::normalizedTime() const {
    const Fix64 clipLength = length();
    return clipLength > Fix64::Zero ? time / clipLength : Fix64::Zero;
}

void ClipListAnimation::AddClip(std::shared_ptr<const AnimationClip> newClip, std::string_view name) {
    auto state = std::make_unique<ClipListState>();
    state->name = std::string(name);
    state->wrapMode = newClip != nullptr ? newClip->wrapMode : WrapMode::Default;
    state->clip = std::move(newClip);
    const std::size_t index = IndexOf(name);
    if (index < _states.size()) {
        _states[index] = std::move(state);
        std::erase(_active, index); // a fresh state shows nothing
        return;
    }
    _states.push_back(std::move(state));
    _active.reserve(_states.size());
}

std::size_t ClipListAnimation::IndexOf(std::string_view name) const {
    for (std::size_t i = 0; i < _states.size(); ++i) {
        if (_states[i]->name == name) {
            return i;
        }
    }
    return _states.size();
}

ClipListState* ClipListAnimation::State(std::string_view name) {
    const std::size_t index = IndexOf(name);
    return index < _states.size() ? _states[index].get() : nullptr;
}

const ClipListState* ClipListAnimation::State(std::string_view name) const {
    return const_cast<ClipListAnimation*>(this)->State(name);
}

bool ClipListAnimation::Shows(const ClipListState& state) {
    return state.enabled || state.fadingOut || state.weight > Fix64::Zero || state.sampledWeight > Fix64::Zero;
}

bool ClipListAnimation::Plays(const ClipListState& state) {
    return state.enabled && !state.fadingOut;
}

// A clip that no longer shows is rewound and forgets its fade, so that every clip outside the
// shown ones is the same whatever it did before.
void ClipListAnimation::Rest(ClipListState& state) {
    state.enabled = state.fadingOut = false;
    state.time = state.weight = state.fadeDuration = state.sampledTime = state.sampledWeight = Fix64::Zero;
}

void ClipListAnimation::Activate(std::size_t index) {
    const auto at = std::lower_bound(_active.begin(), _active.end(), index);
    if (at != _active.end() && *at == index) {
        return;
    }
    _active.insert(at, index);
    if (_active.size() <= ClipListPlayback::kMaxClips) {
        return;
    }
    // Too many clips fading at once: the faintest one that does not play goes at once.
    auto faintest = _active.end();
    for (auto i = _active.begin(); i != _active.end(); ++i) {
        const ClipListState& state = *_states[*i];
        if (*i != index && !Plays(state) && (faintest == _active.end() || state.weight < _states[*faintest]->weight)) {
            faintest = i;
        }
    }
    if (faintest != _active.end()) {
        Rest(*_states[*faintest]);
        _active.erase(faintest);
    }
}

bool ClipListAnimation::Play(std::string_view name) {
    const std::size_t index = IndexOf(name);
    if (index == _states.size()) {
        return false;
    }
    for (const std::size_t other : _active) {
        ClipListState& state = *_states[other];
        state.enabled = state.fadingOut = false;
        state.weight = Fix64::Zero;
    }
    ClipListState& played = *_states[index];
    played.enabled = true;
    played.fadingOut = false;
    played.weight = Fix64::One;
    Activate(index);
    return true;
}

bool ClipListAnimation::CrossFade(std::string_view name, Fix64 duration) {
    const std::size_t index = IndexOf(name);
    if (index == _states.size()) {
        return false;
    }
    if (duration <= Fix64::Zero) {
        return Play(name);
    }
    for (const std::size_t other : _active) {
        ClipListState& state = *_states[other];
        // An ended clip still shows its last frame: it fades out like a playing one.
        if (other != index && (state.enabled || state.weight > Fix64::Zero)) {
            state.fadingOut = true;
            state.fadeDuration = duration;
        }
    }
    ClipListState& faded = *_states[index];
    faded.enabled = true;
    faded.fadingOut = false;
    faded.fadeDuration = duration;
    Activate(index);
    return true;
}

void ClipListAnimation::Stop() {
    for (const std::size_t index : _active) {
        ClipListState& state = *_states[index];
        state.enabled = state.fadingOut = false;
        state.weight = Fix64::Zero;
    }
}

void ClipListAnimation::Stop(std::string_view name) {
    if (ClipListState* state = State(name)) {
        state->enabled = state->fadingOut = false;
        state->weight = Fix64::Zero;
    }
}

bool ClipListAnimation::IsPlaying(std::string_view name) const {
    const ClipListState* state = State(name);
    return state != nullptr && Plays(*state);
}

bool ClipListAnimation::isPlaying() const {
    return std::any_of(_active.begin(), _active.end(), [&](std::size_t index) { return Plays(*_states[index]); });
}

WrapMode ClipListAnimation::EffectiveWrapMode(const ClipListState& state) const {
    return state.wrapMode != WrapMode::Default ? state.wrapMode : wrapMode;
}

void ClipListAnimation::Fade(ClipListState& state, Fix64 seconds) const {
    const Fix64 target = state.fadingOut ? Fix64::Zero : Fix64::One;
    const Fix64 step = state.fadeDuration > Fix64::Zero ? seconds / state.fadeDuration : Fix64::One;
    state.weight =
        state.fadingOut ? FPMath::Max(state.weight - step, target) : FPMath::Min(state.weight + step, target);
    if (state.fadingOut && state.weight == Fix64::Zero) {
        state.enabled = state.fadingOut = false;
    }
}

void ClipListAnimation::Update(Fix64 seconds) {
    // The clip a cross-fade goes to (the one shown and not fading out) and what the others
    // still show once they have faded this step.
    ClipListState* target = nullptr;
    int targets = 0;
    bool crossFading = false;
    Fix64 fadingWeight;
    for (const std::size_t index : _active) {
        ClipListState& state = *_states[index];
        if (state.enabled) {
            state.time += seconds * state.speed;
        }
        // A clip fades in only while it plays; one fading out goes on fading after it ended.
        const bool fadingOut = state.fadingOut;
        if (state.enabled || fadingOut) {
            Fade(state, seconds);
        }
        if (fadingOut) {
            crossFading = true;
            fadingWeight += state.weight;
        } else if (state.enabled || state.weight > Fix64::Zero) {
            target = &state;
            ++targets;
        }
        const WrapMode mode = EffectiveWrapMode(state);
        const bool repeats = mode == WrapMode::Loop || mode == WrapMode::PingPong || mode == WrapMode::ClampForever;
        if (state.enabled && !repeats && state.time >= state.length()) {
            state.enabled = false;
        }
    }
    // The target takes whatever the clips fading out gave up, so the weights shown always add
    // up to one: each fade step is rounded, and a fade cut short by the next one would
    // otherwise drop the last sliver of the clip it leaves.
    if (crossFading && targets == 1) {
        target->weight = FPMath::Max(Fix64::One - fadingWeight, Fix64::Zero);
    }
}

void ClipListAnimation::Sample() {
    for (const std::size_t index : _active) {
        ClipListState& state = *_states[index];
        state.sampledTime = state.time;
        state.sampledWeight = state.weight;
    }
    // What is neither playing, fading nor shown any more rests.
    std::erase_if(_active, [&](std::size_t index) {
        ClipListState& state = *_states[index];
        if (Shows(state)) {
            return false;
        }
        Rest(state);
        return true;
    });
    ++_sampleCount;
}

ClipListPlayback ClipListAnimation::playback() const {
    ClipListPlayback kept;
    const auto keep = [&](std::size_t index) {
        const ClipListState& state = *_states[index];
        kept.clips[kept.count++] = {static_cast<int>(index), state.time,          state.weight,  state.fadeDuration,
                                    state.sampledTime,       state.sampledWeight, state.enabled, state.fadingOut};
    };
    // The playing clip first, then the others by registration: the same clips always in the same
    // order, however they came to be shown.
    for (const bool playing : {true, false}) {
        for (const std::size_t index : _active) {
            if (Plays(*_states[index]) == playing && kept.count < ClipListPlayback::kMaxClips) {
                keep(index);
            }
        }
    }
    return kept;
}

void ClipListAnimation::Restore(const ClipListPlayback& playback) {
    for (const std::size_t index : _active) {
        Rest(*_states[index]);
    }
    _active.clear();
    for (std::size_t i = 0; i < playback.count && i < ClipListPlayback::kMaxClips; ++i) {
        const ClipListClipPlayback& kept = playback.clips[i];
        if (kept.index < 0 || static_cast<std::size_t>(kept.index) >= _states.size()) {
            continue;
        }
        const auto index = static_cast<std::size_t>(kept.index);
        ClipListState& state = *_states[index];
        state.time = kept.time;
        state.weight = kept.weight;
        state.fadeDuration = kept.fadeDuration;
        state.sampledTime = kept.sampledTime;
        state.sampledWeight = kept.sampledWeight;
        state.enabled = kept.enabled;
        state.fadingOut = kept.fadingOut;
        _active.insert(std::lower_bound(_active.begin(), _active.end(), index), index);
    }
}

std::vector<BoneTransform> ClipListAnimation::Pose(const Skeleton& skeleton) const {
    std::vector<ClipSample> samples;
    for (const std::size_t index : _active) {
        const ClipListState& state = *_states[index];
        if (state.clip != nullptr && state.sampledWeight > Fix64::Zero) {
            const Fix64 time = AnimationClip::WrapTime(state.sampledTime, state.length(), EffectiveWrapMode(state));
            samples.push_back({state.clip.get(), time, state.sampledWeight, false});
        }
    }
    return SkeletonPose::Blend(skeleton, samples);
}

} // namespace Korvo3D
