#pragma once

#include "animation/ClipListAnimation.h"
#include "fighter/ClipPlayer.h"
#include "fighter/LegacyAnimationData.h"
#include "fixedmath/Vector3.h"
#include "host/Component.h"

#include "fixedmath/Fix64.h"

#include <memory>
#include <string_view>
#include <vector>

namespace Korvo3D {

// What a rollback restores of a LegacyControl: the current record and its playback fields and
// the control's own. Plain values: copying it allocates nothing.
struct LegacyControlState {
    LegacyAnimationData* currentAnimationData = nullptr;
    ClipListState* animState = nullptr;
    FPLibrary::Fix64 secondsPlayed;
    FPLibrary::Fix64 normalizedTime;
    FPLibrary::Fix64 realSecondsPlayed;
    FPLibrary::Fix64 speed;
    FPLibrary::Fix64 normalizedSpeed;
    bool currentMirror = false;
    FPLibrary::Fix64 globalSpeed;
    Vector3 lastPosition;
    // What the host shows: its clips' times, weights and fades, and which one still plays.
    ClipListPlayback hostPlayback;
};

// Plays a fighter's clips through the host's clip-list animation and keeps its own Fix64
// book-keeping of the playback. With overrideAnimatorUpdate every host clip stands still and
// each DoFixedUpdate sets the current clip's time from the book-keeping, moves the host on by
// the simulation step (its fades, and the end of a clip that does not repeat) and samples the
// pose, so the displayed pose follows the simulation and never the reverse. It raises no
// events and counts no plays.
class LegacyControl : public Component, public ClipPlayer {
public:
    std::vector<std::unique_ptr<LegacyAnimationData>> animations;
    bool debugMode = false;
    bool overrideAnimatorUpdate = false;
    ClipListAnimation* animator = nullptr;
    LegacyAnimationData* currentAnimationData = nullptr;
    bool currentMirror = false; // never changed by this control
    FPLibrary::Fix64 globalSpeed = FPLibrary::Fix64::One;
    Vector3 lastPosition;
    Vector3 deltaDisplacement;

    LegacyControl();
    ~LegacyControl() override;

    // Once the control is on its object: takes the object's ClipListAnimation (an error is
    // logged when there is none, and the control then drives no host animation).
    void Awake();
    // Before the first step: the first clip becomes current.
    void Start() override;
    // One simulation step.
    void DoFixedUpdate() override;

    void Play(LegacyAnimationData* record, FPLibrary::Fix64 blendingTime, FPLibrary::Fix64 normalizedTime);
    void Play(std::string_view name, FPLibrary::Fix64 blendingTime, FPLibrary::Fix64 normalizedTime);
    // The first clip from its start; "No animation found." when there is none.
    void Play();
    void Stop();
    void Stop(std::string_view name);
    void Pause() { globalSpeed = FPLibrary::Fix64::Zero; }

    void SetSpeed(FPLibrary::Fix64 speed) override;
    void SetSpeed(LegacyAnimationData* record, FPLibrary::Fix64 speed);
    void SetSpeed(std::string_view name, FPLibrary::Fix64 speed) override;
    void SetSpeed(const AnimationClip* clip, FPLibrary::Fix64 speed);
    void SetNormalizedSpeed(LegacyAnimationData* record, FPLibrary::Fix64 normalizedSpeed);
    void SetNormalizedSpeed(std::string_view name, FPLibrary::Fix64 normalizedSpeed) override;
    void SetNormalizedSpeed(const AnimationClip* clip, FPLibrary::Fix64 normalizedSpeed);
    void RestoreSpeed() override;
    FPLibrary::Fix64 GetSpeed() const override { return globalSpeed; }
    // A record's fields; these need a record (an unknown name or clip is a programming error).
    FPLibrary::Fix64 GetSpeed(const LegacyAnimationData* record) const { return record->speed; }
    FPLibrary::Fix64 GetSpeed(std::string_view name) const { return GetSpeed(GetAnimationData(name)); }
    FPLibrary::Fix64 GetSpeed(const AnimationClip* clip) const { return GetSpeed(GetAnimationData(clip)); }
    FPLibrary::Fix64 GetNormalizedSpeed(const LegacyAnimationData* record) const { return record->normalizedSpeed; }
    FPLibrary::Fix64 GetNormalizedSpeed(std::string_view name) const;
    FPLibrary::Fix64 GetNormalizedSpeed(const AnimationClip* clip) const;

    void SetCurrentClipPosition(FPLibrary::Fix64 normalizedTime, bool pause = false);
    // The host clip's normalized time (0 when nothing is current).
    FPLibrary::Fix64 GetCurrentClipPosition() const;
    FPLibrary::Fix64 GetCurrentClipTime(bool realSeconds = false) const override;
    // The host clip's time in frames of the match's fps, rounded.
    int GetCurrentClipFrame() const;
    std::string_view GetCurrentClipName() const override;
    bool IsPlaying(std::string_view name) const;
    bool IsPlaying(const LegacyAnimationData* record) const {
        return record != nullptr && record == currentAnimationData;
    }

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
    void RemoveAllClips();
    LegacyAnimationData* GetAnimationData(std::string_view name);
    LegacyAnimationData* GetAnimationData(const AnimationClip* clip);
    const LegacyAnimationData* GetAnimationData(std::string_view name) const;
    const LegacyAnimationData* GetAnimationData(const AnimationClip* clip) const;

    // Movement of the object since the last call (presentation).
    Vector3 GetDeltaPosition();
    Vector3 GetDeltaDisplacement();

    // ---- As the fighter's clip player ----
    void PlayClip(std::string_view name, FPLibrary::Fix64 blendingTime, FPLibrary::Fix64 normalizedTime) override {
        Play(name, blendingTime, normalizedTime);
    }
    bool IsClipPlaying(std::string_view name) const override { return HasClip(name) && IsPlaying(name); }
    bool HasClip(std::string_view name) const override { return GetAnimationData(name) != nullptr; }
    FPLibrary::Fix64 ClipLength(std::string_view name) const override {
        const auto* record = GetAnimationData(name);
        return record != nullptr ? record->length : FPLibrary::Fix64::Zero;
    }
    // The clip-list host reports no root movement of its own.
    Vector3 RootMotionDelta() const override { return {}; }

    LegacyControlState SaveState() const;
    void LoadState(const LegacyControlState& state);
    void SaveState(ClipPlayerState& into) const override;
    void LoadState(const ClipPlayerState& from) override;

private:
    void SetHostSpeeds(FPLibrary::Fix64 speed);

    // Removed records stay alive until the control dies: the current record or a snapshot may still hold them.
    std::vector<std::unique_ptr<LegacyAnimationData>> _retired;
};

} // namespace Korvo3D
