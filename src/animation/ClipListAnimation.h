#pragma once

#include "animation/AnimationClip.h"
#include "animation/Skeleton.h"
#include "host/Component.h"
#include "host/WrapMode.h"

#include "fixedmath/Fix64.h"

#include <array>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Korvo3D {

// The playback of one clip registered with a ClipListAnimation.
struct ClipListState {
    std::string name;
    std::shared_ptr<const AnimationClip> clip;
    FPLibrary::Fix64 speed = FPLibrary::Fix64::One;
    WrapMode wrapMode = WrapMode::Default;
    FPLibrary::Fix64 time; // seconds of play time
    // How much of the displayed pose it makes. A clip that has ended keeps its weight, so the
    // model holds its last frame until another clip is played or fades in over it.
    FPLibrary::Fix64 weight;
    bool enabled = false; // playing: it has been played or faded in and has not ended or stopped
    bool fadingOut = false;
    FPLibrary::Fix64 fadeDuration; // seconds over which weight moves towards its target
    FPLibrary::Fix64 sampledTime;  // time of the last Sample, which the display shows
    FPLibrary::Fix64 sampledWeight;

    FPLibrary::Fix64 length() const { return clip != nullptr ? clip->length : FPLibrary::Fix64::Zero; }
    // time / length, unclamped (past 1 after the end of a clip that holds); 0 for no length.
    FPLibrary::Fix64 normalizedTime() const;
    void SetNormalizedTime(FPLibrary::Fix64 normalizedTime) { time = normalizedTime * length(); }
};

// One clip of a ClipListAnimation that plays, fades or shows, by its registration index.
struct ClipListClipPlayback {
    int index = -1;
    FPLibrary::Fix64 time;
    FPLibrary::Fix64 weight;
    FPLibrary::Fix64 fadeDuration;
    FPLibrary::Fix64 sampledTime;
    FPLibrary::Fix64 sampledWeight;
    bool enabled = false;
    bool fadingOut = false;
};

// Everything the displayed pose and the playing answers of a ClipListAnimation follow, as plain
// values: the clips that play, fade or show (never more than kMaxClips: a cross-fade beyond that
// drops the faintest fading clip). Every other clip is stopped at weight 0. Keeping it and giving
// it back restores the animation exactly, fades included.
struct ClipListPlayback {
    static constexpr std::size_t kMaxClips = 8;
    std::array<ClipListClipPlayback, kMaxClips> clips{};
    std::size_t count = 0;
};

// The host's clip-list animation of one model: clips registered by name, each with its own
// state, played or cross-faded by name. Times and weights are Fix64 and move only in Update or
// when a caller sets them; Sample fixes the pose the display shows. A caller that stops the
// clips' own speeds, sets the playing clip's time and then updates and samples once per
// simulation step, by the step's length, drives the display and the clip ends exactly.
class ClipListAnimation : public Component {
public:
    std::shared_ptr<const AnimationClip> clip; // the component's default clip
    WrapMode wrapMode = WrapMode::Default;     // given to states whose own wrap mode is Default

    // Registers a clip under a name; a name registered again gets the new clip and a fresh state.
    void AddClip(std::shared_ptr<const AnimationClip> clip, std::string_view name);
    ClipListState* State(std::string_view name);
    const ClipListState* State(std::string_view name) const;
    const std::vector<std::unique_ptr<ClipListState>>& states() const { return _states; }

    // Plays a clip at full weight at once and stops every other; false for an unknown name.
    bool Play(std::string_view name);
    // Fades the clip in and every other shown clip out over `duration` seconds of Update.
    bool CrossFade(std::string_view name, FPLibrary::Fix64 duration);
    void Stop();
    void Stop(std::string_view name);
    // The clip was played or faded in and has not ended or been stopped. Clips fading out do
    // not count, so the answer never depends on how far a fade has run.
    bool IsPlaying(std::string_view name) const;
    bool isPlaying() const;

    // Advances playing clips by seconds x speed and fades by seconds. A clip that does not
    // repeat (Once, Default) stops once its time has reached its end, however it got there.
    void Update(FPLibrary::Fix64 seconds);
    // Poses the model at the states' current times.
    void Sample();
    int sampleCount() const { return _sampleCount; }

    ClipListPlayback playback() const;
    // Clips beyond the registered ones are ignored.
    void Restore(const ClipListPlayback& playback);

    // The displayed pose (presentation): the sampled clips blended by their sampled weights.
    std::vector<BoneTransform> Pose(const Skeleton& skeleton) const;

private:
    static bool Shows(const ClipListState& state);
    static bool Plays(const ClipListState& state);
    static void Rest(ClipListState& state);
    std::size_t IndexOf(std::string_view name) const; // the number of states for none
    // Makes the state one of the shown ones; past kMaxClips the faintest fading one goes.
    void Activate(std::size_t index);
    WrapMode EffectiveWrapMode(const ClipListState& state) const;
    void Fade(ClipListState& state, FPLibrary::Fix64 seconds) const;

    std::vector<std::unique_ptr<ClipListState>> _states;
    // The states that play, fade or show, by index in order; every other one rests (stopped,
    // rewound, at weight 0), so updates, samples and saves walk these alone.
    std::vector<std::size_t> _active;
    int _sampleCount = 0;
};

} // namespace Korvo3D
