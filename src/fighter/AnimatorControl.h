#pragma once

#include "animation/Animator.h"
#include "fighter/AnimatorAnimationData.h"
#include "fighter/ClipPlayer.h"
#include "fixedmath/Vector3.h"
#include "host/Component.h"
#include "util/Delegate.h"
#include "util/Event.h"

#include "fixedmath/Fix64.h"

#include <memory>
#include <string_view>
#include <vector>

namespace Korvo3D {

using AnimEvent = Delegate<void(AnimatorAnimationData*)>;

// What a rollback restores of an AnimatorControl: the current record and its playback fields,
// the control's playback fields and the host animator's whole playback (controller, state,
// time, cross-fade, speed, parameters). Plain values: copying it allocates nothing.
struct AnimatorControlState {
    AnimatorAnimationData* currentAnimationData = nullptr;
    FPLibrary::Fix64 normalizedTime;
    FPLibrary::Fix64 secondsPlayed;
    int timesPlayed = 0;
    FPLibrary::Fix64 speed;
    FPLibrary::Fix64 normalizedSpeed;
    bool currentMirror = false;
    FPLibrary::Fix64 currentNormalizedTime;
    std::string_view currentState;
    FPLibrary::Fix64 currentSpeed;
    AnimatorPlayback hostPlayback; // its controller is the control's overrideController
};

// Plays a fighter's clips through the host's state-machine animator and keeps its own Fix64
// book-keeping of the playback, which is what the simulation reads. With
// overrideAnimatorUpdate the host animator's clock is stopped and the control advances it by
// exactly one step per DoFixedUpdate, so the displayed pose follows the simulation.
//
// Clips play through five state slots of the controller "MC_Controller": "State1" forward,
// "State2" reverse (negative speeds; the host only ever gets the absolute speed), "State3" and
// "State4" their mirrored twins, and "Default" for the outgoing clip of a cross-fade.
class AnimatorControl : public Component, public ClipPlayer {
public:
    static constexpr std::string_view kState1 = "State1";
    static constexpr std::string_view kState2 = "State2";
    static constexpr std::string_view kState3 = "State3";
    static constexpr std::string_view kState4 = "State4";
    static constexpr std::string_view kDefaultState = "Default";
    static constexpr std::string_view kMirrorParameter = "Mirror";
    static constexpr std::string_view kControllerResource = "MC_Controller";

    AnimatorControl();
    ~AnimatorControl() override;

    AnimatorAnimationData defaultAnimation; // the resting clip
    std::vector<std::unique_ptr<AnimatorAnimationData>> animations;
    bool debugMode = false;
    bool overrideAnimatorUpdate = false;
    FPLibrary::Fix64 defaultTransitionDuration;
    WrapMode defaultWrapMode = WrapMode::Loop;
    Animator* animator = nullptr;
    std::shared_ptr<const AnimatorOverrideController> overrideController;
    AnimatorAnimationData* currentAnimationData = nullptr;
    bool currentMirror = false;
    FPLibrary::Fix64 currentNormalizedTime;
    std::string_view currentState;
    FPLibrary::Fix64 currentSpeed;
    Vector3 deltaDisplacement;
    Vector3 lastPosition;
    bool alwaysPlay = false;
    bool overrideRootMotion = false;
    std::shared_ptr<const AnimatorController> controller;

    // Shared by every control of the thread; nothing in the engine listens, they are hooks.
    static thread_local Event<AnimatorAnimationData*> OnAnimationBegin;
    static thread_local Event<AnimatorAnimationData*> OnAnimationEnd;
    static thread_local Event<AnimatorAnimationData*> OnAnimationLoop;

    // Once the control is on its object: takes the object's Animator and loads the controller
    // from the current resource registry (both are logged as errors when missing, and the
    // control then plays nothing on the host).
    void Awake();
    // Before the first step: makes the default clip current (the first clip when none is set).
    void Start() override;
    // One simulation step.
    void DoFixedUpdate() override;

    // ---- Playing ----
    void Play(AnimatorAnimationData* record);
    void Play(AnimatorAnimationData* record, bool mirror);
    void Play(std::string_view name);
    void Play(const AnimationClip* clip);
    void Play(std::string_view name, bool mirror);
    void Play(const AnimationClip* clip, bool mirror);
    void Play(AnimatorAnimationData* record, FPLibrary::Fix64 blendingTime, FPLibrary::Fix64 normalizedTime,
              bool mirror);
    void Play(std::string_view name, FPLibrary::Fix64 blendingTime, FPLibrary::Fix64 normalizedTime, bool mirror);
    void Play(const AnimationClip* clip, FPLibrary::Fix64 blendingTime, FPLibrary::Fix64 normalizedTime, bool mirror);
    void CrossFade(AnimatorAnimationData* record, FPLibrary::Fix64 blendingTime, FPLibrary::Fix64 normalizedTime,
                   bool mirror);
    void CrossFade(std::string_view name, FPLibrary::Fix64 blendingTime, FPLibrary::Fix64 normalizedTime, bool mirror);
    void CrossFade(std::string_view name, FPLibrary::Fix64 blendingTime);
    // Re-applies the current record's speed (resumes after Pause).
    void Play();
    // Fades back to the default clip.
    void Stop();
    void Pause();
    void Rewind();
    // Replays the current state at the current record's normalizedTime.
    void Refresh();

    // ---- Speeds ----
    void SetSpeed(FPLibrary::Fix64 speed) override;
    void SetSpeed(AnimatorAnimationData* record, FPLibrary::Fix64 speed);
    void SetSpeed(std::string_view name, FPLibrary::Fix64 speed) override;
    void SetSpeed(const AnimationClip* clip, FPLibrary::Fix64 speed);
    void SetNormalizedSpeed(AnimatorAnimationData* record, FPLibrary::Fix64 normalizedSpeed);
    void SetNormalizedSpeed(std::string_view name, FPLibrary::Fix64 normalizedSpeed) override;
    void SetNormalizedSpeed(const AnimationClip* clip, FPLibrary::Fix64 normalizedSpeed);
    void RestoreSpeed() override;
    FPLibrary::Fix64 GetSpeed() const override { return currentSpeed; }
    // A record's fields; these need a record (an unknown name or clip is a programming error).
    FPLibrary::Fix64 GetSpeed(const AnimatorAnimationData* record) const;
    FPLibrary::Fix64 GetSpeed(std::string_view name) const;
    FPLibrary::Fix64 GetSpeed(const AnimationClip* clip) const;
    FPLibrary::Fix64 GetOriginalSpeed(std::string_view name) const;
    FPLibrary::Fix64 GetNormalizedSpeed(const AnimatorAnimationData* record) const;
    FPLibrary::Fix64 GetNormalizedSpeed(std::string_view name) const;
    FPLibrary::Fix64 GetNormalizedSpeed(const AnimationClip* clip) const;

    // ---- Positions and the current clip ----
    void SetCurrentClipPosition(FPLibrary::Fix64 normalizedTime, bool pause = false);
    // secondsPlayed / length of the current record; 0 when nothing is current.
    FPLibrary::Fix64 GetCurrentClipPosition() const;
    FPLibrary::Fix64 GetCurrentClipTime(bool realSeconds = false) const override;
    FPLibrary::Fix64 GetCurrentClipNormalizedTime() const;
    FPLibrary::Fix64 GetCurrentClipLength() const;
    std::string_view GetCurrentClipName() const override;
    int GetCurrentClipPlayCount() const;
    AnimatorAnimationData* GetCurrentAnimationData() const { return currentAnimationData; }
    bool IsPlaying(const AnimatorAnimationData* record, FPLibrary::Fix64 weight) const;
    bool IsPlaying(std::string_view name, FPLibrary::Fix64 weight = FPLibrary::Fix64::One) const;
    bool IsPlaying(const AnimationClip* clip, FPLibrary::Fix64 weight = FPLibrary::Fix64::One) const;

    // ---- Mirroring and wrap modes ----
    bool GetMirror() const { return currentMirror; }
    void SetMirror(bool toggle);
    void SetMirror(bool toggle, FPLibrary::Fix64 blendingTime);
    // Replays the current clip from its position on the other side; nothing when the side does
    // not change unless forceMirror. A blendingTime of 0 means defaultTransitionDuration.
    void SetMirror(bool toggle, FPLibrary::Fix64 blendingTime, bool forceMirror);
    void SetWrapMode(WrapMode mode) { defaultWrapMode = mode; }
    void SetWrapMode(AnimatorAnimationData* record, WrapMode mode);
    void SetWrapMode(std::string_view name, WrapMode mode);
    void SetWrapMode(const AnimationClip* clip, WrapMode mode);

    // ---- The clip set ----
    void AddClip(const AnimationClip& clip, std::string_view newName);
    void AddClip(const AnimationClip& clip, std::string_view newName, FPLibrary::Fix64 speed, WrapMode wrapMode);
    void AddClip(const AnimationClip& clip, std::string_view newName, FPLibrary::Fix64 speed, WrapMode wrapMode,
                 FPLibrary::Fix64 length);
    // The clip registered under a name taken by another (a stance's own clip under a name the
    // stances share), in the record that has the name, so that the current record and the
    // snapshots that hold it stay valid; a record that plays keeps its position and speed. A new
    // name is added as AddClip does.
    void ReplaceClip(const AnimationClip& clip, std::string_view name, FPLibrary::Fix64 speed,
                     WrapMode wrapMode) override;
    void RemoveClip(std::string_view name);
    void RemoveClip(const AnimationClip* clip);
    void Clear();
    // The first record of `animations` with that name (or clip), else the default record when
    // it matches, else null.
    AnimatorAnimationData* GetAnimationData(std::string_view name);
    AnimatorAnimationData* GetAnimationData(const AnimationClip* clip);
    const AnimatorAnimationData* GetAnimationData(std::string_view name) const;
    const AnimatorAnimationData* GetAnimationData(const AnimationClip* clip) const;
    // Deep copy into an existing record (a fresh copy of the clip); nothing when `from` has no clip.
    static void CopyAnimationData(const AnimatorAnimationData& from, AnimatorAnimationData& to);
    // The resting clip (the control keeps its own copy); `mirror` is not used.
    void SetDefaultClip(const AnimationClip& clip, std::string_view name, FPLibrary::Fix64 speed, WrapMode wrapMode,
                        bool mirror);

    // ---- Root motion ----
    Vector3 GetDeltaDisplacement() const { return deltaDisplacement; }
    // The host's root-motion delta of its last update; zero when network rules disable root motion.
    Vector3 GetDeltaPosition() const;
    bool applyRootMotion() const { return animator != nullptr && animator->applyRootMotion; }
    void SetApplyRootMotion(bool value);

    // ---- As the fighter's clip player ----
    // Plays on the side the control is mirrored to now.
    void PlayClip(std::string_view name, FPLibrary::Fix64 blendingTime, FPLibrary::Fix64 normalizedTime) override;
    bool IsClipPlaying(std::string_view name) const override { return HasClip(name) && IsPlaying(name); }
    bool HasClip(std::string_view name) const override { return GetAnimationData(name) != nullptr; }
    FPLibrary::Fix64 ClipLength(std::string_view name) const override {
        const auto* record = GetAnimationData(name);
        return record != nullptr ? record->length : FPLibrary::Fix64::Zero;
    }
    Vector3 RootMotionDelta() const override { return GetDeltaPosition(); }

    // ---- Rollback ----
    AnimatorControlState SaveState() const;
    void LoadState(const AnimatorControlState& state);
    void SaveState(ClipPlayerState& into) const override;
    void LoadState(const ClipPlayerState& from) override;

private:
    void PlayAnimation(AnimatorAnimationData* target, FPLibrary::Fix64 blendingTime, FPLibrary::Fix64 normalizedTime,
                       bool mirror);
    static std::string_view StateFor(bool mirror, FPLibrary::Fix64 originalSpeed);
    std::shared_ptr<AnimatorOverrideController> BuildOverride(const AnimatorAnimationData& target,
                                                              std::string_view targetState) const;
    void SetHostSpeed(FPLibrary::Fix64 speed);
    void PlayHostState(std::string_view state, FPLibrary::Fix64 normalizedTime);
    void UpdateHost(FPLibrary::Fix64 seconds);
    void EndOfClip(AnimatorAnimationData& current);

    // Removed records stay alive until the control dies: the current record or a snapshot may still hold them.
    std::vector<std::unique_ptr<AnimatorAnimationData>> _retired;
};

} // namespace Korvo3D
