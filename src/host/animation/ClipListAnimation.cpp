/*
 * Plays named clips that each keep their own time, weight and fade. Play and CrossFade choose
 * which states are enabled or fading out, Update moves times and weights forward, and Sample
 * copies both into the sampled fields. Pose blends only the sampled values, so new times and
 * weights show after the next Sample, or at once after Restore. playback and Restore identify
 * clips by their index in the list, so both sides need the same clips added in the same order.
 */
#include "host/animation/ClipListAnimation.h"

#include "host/animation/SkeletonPose.h"

#include "fixedmath/FPMath.h"

namespace Korvo3D {

using FPLibrary::Fix64;
using FPLibrary::FPMath;

// The time is not wrapped: a looping clip of length 2 at time 5 gives 2.5. A length of zero gives
// 0 instead of a division by zero.
Fix64 ClipListState::normalizedTime() const {
    const Fix64 clipLength = length();
    return clipLength > Fix64::Zero ? time / clipLength : Fix64::Zero;
}

void ClipListAnimation::AddClip(std::shared_ptr<const AnimationClip> newClip, std::string_view name) {
    auto state = std::make_unique<ClipListState>();
    state->name = std::string(name);
    state->wrapMode = newClip != nullptr ? newClip->wrapMode : WrapMode::Default;
    state->clip = std::move(newClip);
    for (auto& existing : _states) {
        if (existing->name == name) {
            // Replacing in place keeps the index that playback records refer to. The old state is
            // freed, so pointers to it obtained from State become invalid.
            existing = std::move(state);
            return;
        }
    }
    _states.push_back(std::move(state));
}

ClipListState* ClipListAnimation::State(std::string_view name) {
    for (auto& state : _states) {
        if (state->name == name) {
            return state.get();
        }
    }
    return nullptr;
}

const ClipListState* ClipListAnimation::State(std::string_view name) const {
    return const_cast<ClipListAnimation*>(this)->State(name);
}

bool ClipListAnimation::Play(std::string_view name) {
    ClipListState* played = State(name);
    if (played == nullptr) {
        return false;
    }
    for (auto& state : _states) {
        // Only the flags and weights change here. The time stays as it was, so a clip goes on from
        // where it stood unless the caller sets its time.
        state->enabled = state.get() == played;
        state->fadingOut = false;
        state->weight = state->enabled ? Fix64::One : Fix64::Zero;
    }
    return true;
}

bool ClipListAnimation::CrossFade(std::string_view name, Fix64 duration) {
    ClipListState* faded = State(name);
    if (faded == nullptr) {
        return false;
    }
    // Without a fade time this is an immediate switch, and the other weights drop to 0 now rather
    // than in the next Update.
    if (duration <= Fix64::Zero) {
        return Play(name);
    }
    for (auto& state : _states) {
        if (state.get() == faded) {
            // The weight is kept, so a clip caught during its own fade-out at 0.4 rises again from
            // 0.4 without a jump.
            state->enabled = true;
            state->fadingOut = false;
        } else if (state->enabled || state->weight > Fix64::Zero) {
            // An ended clip still shows its last frame: it fades out like a playing one.
            state->fadingOut = true;
        }
        state->fadeDuration = duration;
    }
    return true;
}

void ClipListAnimation::Stop() {
    for (auto& state : _states) {
        // The sampled weights are left alone, so the pose does not change until the next Sample.
        state->enabled = state->fadingOut = false;
        state->weight = Fix64::Zero;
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
    // A clip that is fading out may still be enabled and advancing, but it no longer counts as
    // playing.
    return state != nullptr && state->enabled && !state->fadingOut;
}

bool ClipListAnimation::isPlaying() const {
    for (const auto& state : _states) {
        if (state->enabled && !state->fadingOut) {
            return true;
        }
    }
    return false;
}

WrapMode ClipListAnimation::EffectiveWrapMode(const ClipListState& state) const {
    return state.wrapMode != WrapMode::Default ? state.wrapMode : wrapMode;
}

void ClipListAnimation::Fade(ClipListState& state, Fix64 seconds) const {
    const Fix64 target = state.fadingOut ? Fix64::Zero : Fix64::One;
    // The weight moves by the share of the duration that has passed: 0.1 s of a 0.4 s fade is a
    // step of 0.25, so 0.9 rises to 1 and not to 1.15. A fade-out that starts at 0.5 therefore
    // ends after half the duration.
    const Fix64 step = state.fadeDuration > Fix64::Zero ? seconds / state.fadeDuration : Fix64::One;
    state.weight =
        state.fadingOut ? FPMath::Max(state.weight - step, target) : FPMath::Min(state.weight + step, target);
    // A finished fade-out also disables the clip, which stops its time even if the end was not
    // reached.
    if (state.fadingOut && state.weight == Fix64::Zero) {
        state.enabled = state.fadingOut = false;
    }
}

void ClipListAnimation::Update(Fix64 seconds) {
    for (auto& state : _states) {
        if (state->enabled) {
            state->time += seconds * state->speed;
        }
        // A clip fades in only while it plays; one fading out goes on fading after it ended.
        if (state->enabled || state->fadingOut) {
            Fade(*state, seconds);
        }
        const WrapMode mode = EffectiveWrapMode(*state);
        const bool repeats = mode == WrapMode::Loop || mode == WrapMode::PingPong || mode == WrapMode::ClampForever;
        // Only the enabled flag is cleared. The weight stays, so an ended clip remains in the
        // blend until another call fades or stops it. ClampForever counts as repeating and stays
        // enabled past its end, while a mode that is still Default ends like Once.
        if (state->enabled && !repeats && state->time >= state->length()) {
            state->enabled = false;
        }
    }
}

void ClipListAnimation::Sample() {
    // States of weight 0 are copied as well, which is what takes a stopped clip out of the pose.
    for (auto& state : _states) {
        state->sampledTime = state->time;
        state->sampledWeight = state->weight;
    }
    ++_sampleCount;
}

ClipListPlayback ClipListAnimation::playback() const {
    ClipListPlayback kept;
    const auto keep = [&](std::size_t index) {
        const ClipListState& state = *_states[index];
        kept.clips[kept.count++] = {static_cast<int>(index), state.time,          state.weight,  state.fadeDuration,
                                    state.sampledTime,       state.sampledWeight, state.enabled, state.fadingOut};
    };
    const auto playing = [](const ClipListState& state) { return state.enabled && !state.fadingOut; };
    const auto shown = [](const ClipListState& state) {
        // A stopped clip still counts while its sampled weight is above 0, because Pose goes on
        // blending it until the next Sample.
        return state.enabled || state.fadingOut || state.weight > Fix64::Zero || state.sampledWeight > Fix64::Zero;
    };
    // Playing clips take the limited places first, so when there are more than kMaxClips, ended
    // and fading ones are the first to be left out.
    for (std::size_t i = 0; i < _states.size() && kept.count < ClipListPlayback::kMaxClips; ++i) {
        if (playing(*_states[i])) {
            keep(i);
        }
    }
    for (std::size_t i = 0; i < _states.size() && kept.count < ClipListPlayback::kMaxClips; ++i) {
        if (shown(*_states[i]) && !playing(*_states[i])) {
            keep(i);
        }
    }
    return kept;
}

void ClipListAnimation::Restore(const ClipListPlayback& playback) {
    // Clears every state first, or clips that the record leaves out would keep their old weights
    // and still be blended by Pose.
    for (auto& state : _states) {
        state->enabled = state->fadingOut = false;
        state->weight = state->sampledWeight = Fix64::Zero;
    }
    for (std::size_t i = 0; i < playback.count && i < ClipListPlayback::kMaxClips; ++i) {
        const ClipListClipPlayback& kept = playback.clips[i];
        // An index that does not fit the current clip list is skipped, and the remaining entries
        // are still restored.
        if (kept.index < 0 || static_cast<std::size_t>(kept.index) >= _states.size()) {
            continue;
        }
        ClipListState& state = *_states[static_cast<std::size_t>(kept.index)];
        state.time = kept.time;
        state.weight = kept.weight;
        state.fadeDuration = kept.fadeDuration;
        state.sampledTime = kept.sampledTime;
        state.sampledWeight = kept.sampledWeight;
        state.enabled = kept.enabled;
        state.fadingOut = kept.fadingOut;
    }
}

std::vector<BoneTransform> ClipListAnimation::Pose(const Skeleton& skeleton) const {
    std::vector<ClipSample> samples;
    for (const auto& state : _states) {
        if (state->clip != nullptr && state->sampledWeight > Fix64::Zero) {
            // Stored times run on past the clip's length and are wrapped only here, using the
            // player's own mode for a clip set to Default.
            const Fix64 time = AnimationClip::WrapTime(state->sampledTime, state->length(), EffectiveWrapMode(*state));
            samples.push_back({state->clip.get(), time, state->sampledWeight, false});
        }
    }
    return SkeletonPose::Blend(skeleton, samples);
}

} // namespace Korvo3D
