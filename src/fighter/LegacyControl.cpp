/*
 * Keeps a fixed-point account of which clip is current and how far it has played, and drives the
 * host's clip list from it. A play makes a record current, starts the host clip, applies the
 * record's speed and then seeks. From there, under overrideAnimatorUpdate, each simulation step
 * advances the record by the step times globalSpeed and writes the result to the host state. Seeks
 * and position queries rest on the current record and do nothing or give zero while none is set.
 * Saving copies that record's playback fields along with raw pointers, and loading puts them back
 * before the host's own playback.
 */
#include "fighter/LegacyControl.h"

#include "definitions/NetworkOptions.h"
#include "engine/core/Korvo.h"
#include "fighter/AnimationRecordList.h"
#include "fighter/ClipPlayerState.h"
#include "fighter/NetworkPlayRules.h"
#include "host/Log.h"
#include "host/SceneObject.h"

#include "fixedmath/FPMath.h"

#include <string>

namespace Korvo3D {

using FPLibrary::Fix64;
using FPLibrary::FPMath;

LegacyControl::LegacyControl() = default;

LegacyControl::~LegacyControl() = default;

void LegacyControl::Awake() {
    animator = sceneObject().GetComponent<ClipListAnimation>();
    if (animator == nullptr) {
        Log::Error("Animation not found on '" + sceneObject().name() + "'.");
    }
    // The first GetDeltaPosition then measures from where the object stands now, not from the
    // origin.
    lastPosition = sceneObject().position;
}

void LegacyControl::Start() {
    if (animations.empty()) {
        return;
    }
    // The first clip becomes current without a Play: its fields can be read and it can be seeked,
    // but the host is not asked to start it.
    currentAnimationData = animations.front().get();
    if (overrideAnimatorUpdate && animator != nullptr) {
        for (const auto& state : animator->states()) {
            state->speed = Fix64::Zero;
        }
    }
}

void LegacyControl::DoFixedUpdate() {
    // Without the override the host runs on its own clock, and this step advances neither of the
    // record's times.
    if (animator == nullptr || !overrideAnimatorUpdate) {
        return;
    }
    if (currentAnimationData != nullptr && animator->isPlaying()) {
        LegacyAnimationData& current = *currentAnimationData;
        // Only secondsPlayed is scaled: at globalSpeed 0.5 and a step of 1/60 s it grows by 1/120
        // s, while realSecondsPlayed grows by the full 1/60 s. A clip paused with globalSpeed 0
        // therefore still gathers real seconds.
        current.secondsPlayed += Korvo::fixedDeltaTime() * globalSpeed;
        current.realSecondsPlayed += Korvo::fixedDeltaTime();
        if (current.animState != nullptr) {
            current.animState->time = current.secondsPlayed;
        }
        // A looping clip goes back to exactly 0 and the overshoot is dropped: with a length of 1
        // s, 1.01 s becomes 0, not 0.01 s. The length tested is the record's, which AddClip may
        // have been given apart from the clip's own. In other wrap modes secondsPlayed runs on
        // past the length.
        if (current.secondsPlayed >= current.length && current.clip != nullptr &&
            current.clip->wrapMode == WrapMode::Loop) {
            SetCurrentClipPosition(Fix64::Zero);
        }
    }
    // The host's own clock is stopped (its clips' speeds are 0): it moves by the simulation
    // step alone, so its cross-fades run and a clip that plays once ends when the book-keeping
    // reaches its end, on every machine and again after a rollback.
    animator->Update(Korvo::fixedDeltaTime());
    animator->Sample();
}

// ---- Playing ----

void LegacyControl::Play(LegacyAnimationData* record, Fix64 blendingTime, Fix64 normalizedTime) {
    if (record == nullptr) {
        return;
    }
    // The outgoing record returns to its registered speed, so its next play does not inherit a
    // temporary one. A record that is played again while current is reset here too, before its
    // speed is read below.
    if (currentAnimationData != nullptr) {
        currentAnimationData->speed = currentAnimationData->originalSpeed;
        currentAnimationData->normalizedSpeed = Fix64::One;
    }
    currentAnimationData = record;
    record->realSecondsPlayed = Fix64::Zero;
    const NetworkOptions* network = NetworkPlayRules::Options();
    if (animator != nullptr) {
        // Network options may switch blending off, which turns a fade into a cut. Without such
        // options the blending time alone decides.
        if (blendingTime == Fix64::Zero || (network != nullptr && network->disableBlending)) {
            animator->Play(record->clipName);
        } else {
            animator->CrossFade(record->clipName, blendingTime);
        }
    }
    // A record registered at 1 and set to 2 before its play starts at 2. Setting the current
    // record to 2 and then playing it again starts it at 1, because of the reset above.
    SetSpeed(record->speed);
    deltaDisplacement = {};
    // Must follow both the change of currentAnimationData and the host's play, since the seek
    // writes the start position into the new record and its host state.
    SetCurrentClipPosition(normalizedTime);
}

void LegacyControl::Play(std::string_view name, Fix64 blendingTime, Fix64 normalizedTime) {
    // An unknown name gives a null record, and the play then leaves the current clip as it is.
    Play(GetAnimationData(name), blendingTime, normalizedTime);
}

void LegacyControl::Play() {
    if (animations.empty()) {
        Log::Error("No animation found.");
        return;
    }
    Play(animations.front().get(), Fix64::Zero, Fix64::Zero);
}

void LegacyControl::Stop() {
    // currentAnimationData stays set, so the name and time queries still answer for the stopped
    // clip.
    if (animator != nullptr) {
        animator->Stop();
    }
}

void LegacyControl::Stop(std::string_view name) {
    if (animator != nullptr) {
        animator->Stop(name);
    }
}

// ---- Speeds ----

void LegacyControl::SetHostSpeeds(Fix64 speed) {
    if (animator == nullptr) {
        return;
    }
    for (const auto& state : animator->states()) {
        state->speed = speed;
    }
}

void LegacyControl::SetSpeed(Fix64 speed) {
    globalSpeed = speed;
    // Under the override the host clips have to stay at speed 0, and globalSpeed acts through
    // DoFixedUpdate instead. Without it this one speed goes to every host clip, not just the
    // current one.
    if (!overrideAnimatorUpdate) {
        SetHostSpeeds(speed);
    }
}

void LegacyControl::SetSpeed(LegacyAnimationData* record, Fix64 speed) {
    if (record == nullptr) {
        return;
    }
    record->speed = speed;
    // Keeps speed equal to originalSpeed times normalizedSpeed, the rule SetNormalizedSpeed keeps
    // from the other side: a record registered at 2 and set to 3 gets 1.5. The registered speed
    // must not be zero here.
    record->normalizedSpeed = speed / record->originalSpeed;
    // For a record that is not current the speed is just stored, and Play applies it later.
    if (record == currentAnimationData) {
        SetSpeed(speed);
    }
}

void LegacyControl::SetSpeed(std::string_view name, Fix64 speed) {
    SetSpeed(GetAnimationData(name), speed);
}

void LegacyControl::SetSpeed(const AnimationClip* clip, Fix64 speed) {
    SetSpeed(GetAnimationData(clip), speed);
}

void LegacyControl::SetNormalizedSpeed(LegacyAnimationData* record, Fix64 normalizedSpeed) {
    if (record == nullptr) {
        return;
    }
    record->normalizedSpeed = normalizedSpeed;
    record->speed = record->originalSpeed * normalizedSpeed;
    if (record == currentAnimationData) {
        SetSpeed(record->speed);
    }
}

void LegacyControl::SetNormalizedSpeed(std::string_view name, Fix64 normalizedSpeed) {
    SetNormalizedSpeed(GetAnimationData(name), normalizedSpeed);
}

void LegacyControl::SetNormalizedSpeed(const AnimationClip* clip, Fix64 normalizedSpeed) {
    SetNormalizedSpeed(GetAnimationData(clip), normalizedSpeed);
}

void LegacyControl::RestoreSpeed() {
    if (currentAnimationData == nullptr) {
        return;
    }
    // Ends a Pause, which clears globalSpeed but leaves the record's own speed to come back to.
    SetSpeed(currentAnimationData->speed);
    if (overrideAnimatorUpdate || animator == nullptr) {
        return;
    }
    // SetSpeed has just given the current clip's speed to every host clip, so each clip with a
    // record gets its own back here. Host clips without a record keep the current clip's speed.
    for (const auto& state : animator->states()) {
        if (const LegacyAnimationData* record = GetAnimationData(state->name)) {
            state->speed = record->speed;
        }
    }
}

Fix64 LegacyControl::GetNormalizedSpeed(std::string_view name) const {
    return GetNormalizedSpeed(GetAnimationData(name));
}

Fix64 LegacyControl::GetNormalizedSpeed(const AnimationClip* clip) const {
    return GetNormalizedSpeed(GetAnimationData(clip));
}

// ---- Positions ----

void LegacyControl::SetCurrentClipPosition(Fix64 normalizedTime, bool pause) {
    if (currentAnimationData == nullptr) {
        return;
    }
    LegacyAnimationData& current = *currentAnimationData;
    // Positions outside 0..1 are clamped: on a 2 s clip, 0.25 seeks to 0.5 s and 1.5 to the end at
    // 2 s. realSecondsPlayed is left alone, so neither a seek nor a loop restarts the real time.
    const Fix64 position = FPMath::Clamp(normalizedTime, Fix64::Zero, Fix64::One);
    current.secondsPlayed = position * current.length;
    current.normalizedTime = position;
    if (current.animState != nullptr) {
        current.animState->SetNormalizedTime(position);
    }
    if (animator != nullptr) {
        // Samples at once, so the pose shows the new position without waiting for the next step.
        animator->Sample();
    }
    if (pause) {
        globalSpeed = Fix64::Zero;
    }
}

Fix64 LegacyControl::GetCurrentClipPosition() const {
    if (currentAnimationData == nullptr || currentAnimationData->animState == nullptr) {
        return Fix64::Zero;
    }
    return currentAnimationData->animState->normalizedTime();
}

Fix64 LegacyControl::GetCurrentClipTime(bool realSeconds) const {
    if (currentAnimationData == nullptr) {
        return Fix64::Zero;
    }
    return realSeconds ? currentAnimationData->realSecondsPlayed : currentAnimationData->secondsPlayed;
}

int LegacyControl::GetCurrentClipFrame() const {
    if (currentAnimationData == nullptr || currentAnimationData->animState == nullptr) {
        return 0;
    }
    // Rounding matters because a sum of fixed steps can fall just short of a whole frame: 0.4999 s
    // at 60 fps is 29.994, which has to count as frame 30, not 29.
    return Fix64::Round(currentAnimationData->animState->time * Fix64(Korvo::fps)).AsInt();
}

std::string_view LegacyControl::GetCurrentClipName() const {
    // The view points into the record's own string and is no copy.
    return currentAnimationData != nullptr ? std::string_view(currentAnimationData->clipName) : std::string_view();
}

bool LegacyControl::IsPlaying(std::string_view name) const {
    const LegacyAnimationData* record = GetAnimationData(name);
    // A clip that holds its last pose counts as playing for as long as it is current, whatever the
    // host reports. In other wrap modes the host decides.
    if (record != nullptr && record == currentAnimationData && record->wrapMode == WrapMode::ClampForever) {
        return true;
    }
    return animator != nullptr && animator->IsPlaying(name);
}

// ---- The clip set ----

void LegacyControl::AddClip(const AnimationClip& clip, std::string_view newName) {
    AddClip(clip, newName, Fix64::One, WrapMode::Default, clip.length);
}

void LegacyControl::AddClip(const AnimationClip& clip, std::string_view newName, Fix64 speed, WrapMode wrapMode) {
    AddClip(clip, newName, speed, wrapMode, clip.length);
}

void LegacyControl::AddClip(const AnimationClip& clip, std::string_view newName, Fix64 speed, WrapMode wrapMode,
                            Fix64 length) {
    if (wrapMode == WrapMode::Default && animator != nullptr) {
        wrapMode = animator->wrapMode;
    }
    // A name already taken brings a warning, and the new record is added all the same. ReplaceClip
    // is the call that reuses the existing record.
    if (GetAnimationData(newName) != nullptr) {
        Log::Warning("An animation with the name '" + std::string(newName) + "' already exists.");
    }
    auto record = std::make_unique<LegacyAnimationData>();
    record->clip = AnimationRecordList::CopyClip(clip, newName, wrapMode);
    record->clipName = std::string(newName);
    record->speed = record->originalSpeed = speed;
    record->length = length;
    record->wrapMode = wrapMode;
    if (animator != nullptr) {
        // The host has to hold the clip before State is asked for it, as the result is written to
        // straight away. Without an animator the record keeps a null animState, which the other
        // methods test for.
        animator->AddClip(record->clip, newName);
        record->animState = animator->State(newName);
        // Under the override every host clip stands still, also one added after the start.
        record->animState->speed = overrideAnimatorUpdate ? Fix64::Zero : speed;
        record->animState->wrapMode = wrapMode;
    }
    animations.push_back(std::move(record));
}

void LegacyControl::ReplaceClip(const AnimationClip& clip, std::string_view name, Fix64 speed, WrapMode wrapMode) {
    LegacyAnimationData* record = GetAnimationData(name);
    if (record == nullptr) {
        AddClip(clip, name, speed, wrapMode);
        return;
    }
    if (wrapMode == WrapMode::Default && animator != nullptr) {
        wrapMode = animator->wrapMode;
    }
    AnimationRecordList::Reassign(*record, clip, speed, wrapMode, record == currentAnimationData);
    // The record now has another clip, so the host state is pointed at it too; otherwise the host
    // would go on showing the old one.
    if (record->animState != nullptr) {
        record->animState->clip = record->clip;
        record->animState->wrapMode = wrapMode;
    }
}

void LegacyControl::RemoveClip(std::string_view name) {
    // Name lookups no longer find the record, but currentAnimationData is not cleared and the host
    // is not told, so a clip removed while current remains current.
    AnimationRecordList::Remove(animations, _retired, AnimationRecordList::FindByName(animations, name));
}

void LegacyControl::RemoveClip(const AnimationClip* clip) {
    AnimationRecordList::Remove(animations, _retired, AnimationRecordList::FindByClip(animations, clip));
}

void LegacyControl::RemoveAllClips() {
    AnimationRecordList::RemoveAll(animations, _retired);
}

LegacyAnimationData* LegacyControl::GetAnimationData(std::string_view name) {
    return AnimationRecordList::FindByName(animations, name);
}

LegacyAnimationData* LegacyControl::GetAnimationData(const AnimationClip* clip) {
    return AnimationRecordList::FindByClip(animations, clip);
}

const LegacyAnimationData* LegacyControl::GetAnimationData(std::string_view name) const {
    return AnimationRecordList::FindByName(animations, name);
}

const LegacyAnimationData* LegacyControl::GetAnimationData(const AnimationClip* clip) const {
    return AnimationRecordList::FindByClip(animations, clip);
}

// ---- Object movement ----

Vector3 LegacyControl::GetDeltaPosition() {
    // Each call uses up the movement it reports: after a move from x 1 to x 3 the first call gives
    // 2, and a second one straight after gives 0.
    const Vector3 position = sceneObject().position;
    const Vector3 delta{position.x - lastPosition.x, position.y - lastPosition.y, position.z - lastPosition.z};
    lastPosition = position;
    return delta;
}

Vector3 LegacyControl::GetDeltaDisplacement() {
    // Goes through GetDeltaPosition and so uses up the same movement; calling both splits it
    // between them. The running total starts again from zero at each Play.
    const Vector3 delta = GetDeltaPosition();
    deltaDisplacement = {deltaDisplacement.x + delta.x, deltaDisplacement.y + delta.y, deltaDisplacement.z + delta.z};
    return deltaDisplacement;
}

// ---- Rollback ----

LegacyControlState LegacyControl::SaveState() const {
    LegacyControlState state;
    // Stored as a raw pointer, so the snapshot depends on the record outliving it; that is what
    // retiring removed records provides.
    state.currentAnimationData = currentAnimationData;
    if (currentAnimationData != nullptr) {
        state.animState = currentAnimationData->animState;
        state.secondsPlayed = currentAnimationData->secondsPlayed;
        state.normalizedTime = currentAnimationData->normalizedTime;
        state.realSecondsPlayed = currentAnimationData->realSecondsPlayed;
        state.speed = currentAnimationData->speed;
        state.normalizedSpeed = currentAnimationData->normalizedSpeed;
    }
    state.currentMirror = currentMirror;
    state.globalSpeed = globalSpeed;
    state.lastPosition = lastPosition;
    if (animator != nullptr) {
        state.hostPlayback = animator->playback();
    }
    return state;
}

void LegacyControl::LoadState(const LegacyControlState& state) {
    if (currentAnimationData != nullptr && currentAnimationData != state.currentAnimationData) {
        // The record that stops being current is reset as a play would have reset it.
        currentAnimationData->speed = currentAnimationData->originalSpeed;
        currentAnimationData->normalizedSpeed = Fix64::One;
    }
    currentMirror = state.currentMirror;
    globalSpeed = state.globalSpeed;
    lastPosition = state.lastPosition;
    // Switched after the reset above, which needs the old pointer, and before the fields below,
    // which belong to the restored record.
    currentAnimationData = state.currentAnimationData;
    if (currentAnimationData != nullptr) {
        LegacyAnimationData& current = *currentAnimationData;
        current.animState = state.animState;
        current.secondsPlayed = state.secondsPlayed;
        current.normalizedTime = state.normalizedTime;
        current.realSecondsPlayed = state.realSecondsPlayed;
        current.speed = state.speed;
        current.normalizedSpeed = state.normalizedSpeed;
    }
    if (animator != nullptr) {
        // Whether the current clip still plays on the host is part of the frame (a clip that
        // played once and ended stays ended), and so is what the host shows.
        animator->Restore(state.hostPlayback);
    }
}

void LegacyControl::SaveState(ClipPlayerState& into) const {
    into.legacy = SaveState();
}

void LegacyControl::LoadState(const ClipPlayerState& from) {
    LoadState(from.legacy);
}

} // namespace Korvo3D
