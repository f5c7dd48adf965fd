/*
 * Plays a fighter's named clips on a fixed-point clock and mirrors the result onto the host
 * animator. The Play and CrossFade overloads that name a record, clip or name look it up and meet
 * in PlayAnimation, which builds an override controller, starts the host state and makes the
 * record current. DoFixedUpdate then advances that record, and EndOfClip loops, ends or replaces
 * it. Records hold their own speeds and times, while currentSpeed is what the step uses, so
 * pausing leaves a record's speed intact. SaveState and LoadState carry the current record's
 * values and the host playback across a rollback. Awake must run before Start, since Start and
 * playing need the controller it loads.
 */
#include "fighter/AnimatorControl.h"

#include "definitions/NetworkOptions.h"
#include "engine/core/Korvo.h"
#include "fighter/AnimationRecordList.h"
#include "fighter/ClipPlayerState.h"
#include "fighter/NetworkPlayRules.h"
#include "host/Log.h"
#include "host/ResourceRegistry.h"

#include "fixedmath/FPMath.h"

#include <algorithm>
#include <string>

namespace Korvo3D {

using FPLibrary::Fix64;
using FPLibrary::FPMath;

// The three events are static and thread_local: controls on one thread share them, and a handler
// subscribed on one thread does not hear controls stepped on another. The record pointer is the
// only argument, so a handler has to tell from it whose clip it is.
thread_local Event<AnimatorAnimationData*> AnimatorControl::OnAnimationBegin;
thread_local Event<AnimatorAnimationData*> AnimatorControl::OnAnimationEnd;
thread_local Event<AnimatorAnimationData*> AnimatorControl::OnAnimationLoop;

namespace {

// Marks "no blend time given" and is compared for equality, so it must stay exactly -1. Another
// negative time is not replaced by a fallback and simply fails the "greater than zero" test, which
// cuts without a blend.
const Fix64 kNoTransition = -Fix64::One;

// Leaves fixed point for floats, so the result belongs to displacement output and must not feed
// back into the clip clock.
Vector3 ToVector3(const FPLibrary::FPVector& v) {
    return {v.x.AsFloat(), v.y.AsFloat(), v.z.AsFloat()};
}

} // namespace

// The default blend is 3/20 = 0.15, built from integers so that no float rounding enters the
// fixed-point value.
AnimatorControl::AnimatorControl() : defaultTransitionDuration(Fix64(3) / Fix64(20)) {}

AnimatorControl::~AnimatorControl() = default;

// ---- Start-up ----

void AnimatorControl::Awake() {
    // A missing animator is logged but not fatal: the host helpers below test for it, and the clip
    // clock runs without it.
    animator = sceneObject().GetComponent<Animator>();
    if (animator == nullptr) {
        Log::Error("Animator not found on '" + sceneObject().name() + "'.");
    } else {
        animator->logWarnings = false;
        animator->updateMode = Animator::UpdateMode::AnimatePhysics;
    }
    const ResourceRegistry* resources = ResourceRegistry::Current();
    if (resources == nullptr) {
        Log::Error("Animator controller '" + std::string(kControllerResource) + "' not found.");
    } else if (auto loaded = resources->Load<AnimatorController>({std::string(kControllerResource)}); loaded.value) {
        // The control keeps its own immutable copy, which the override controllers built later
        // share. If loading fails this stays null and PlayAnimation returns without doing
        // anything.
        controller = std::make_shared<const AnimatorController>(*loaded.value);
    } else {
        Log::Error("Animator controller '" + std::string(kControllerResource) + "' not found.");
    }
    for (auto& record : animations) {
        // Resolves Default once here, because EndOfClip tests for Loop, PingPong and Once and
        // would treat an unresolved Default as a mode that neither repeats nor returns to the
        // default clip.
        if (record->wrapMode == WrapMode::Default) {
            record->wrapMode = defaultWrapMode;
        }
        // The clip copy carries the same mode as its record, so both have to change together.
        if (record->clip != nullptr) {
            record->clip->wrapMode = record->wrapMode;
        }
    }
}

void AnimatorControl::Start() {
    // Without an explicit default, the first listed record supplies one. SetDefaultClip copies the
    // clip, so the default and the list entry stay separate records with separate clocks.
    if (defaultAnimation.clip == nullptr && !animations.empty() && animations.front()->clip != nullptr) {
        const AnimatorAnimationData& first = *animations.front();
        SetDefaultClip(*first.clip, kState1, first.speed, first.wrapMode, false);
    }
    // Something may have been played before Start; it then stays current and only the default
    // record has been filled in.
    if (defaultAnimation.clip == nullptr || currentAnimationData != nullptr) {
        return;
    }
    // Lookups by clip compare pointers and search the list before the default. If the default
    // shared its clip with a listed record, Stop would find the listed one, so a shared clip is
    // replaced by a private copy.
    const bool shared = std::any_of(animations.begin(), animations.end(),
                                    [&](const auto& record) { return record->clip == defaultAnimation.clip; });
    if (shared) {
        defaultAnimation.clip = AnimationRecordList::CopyClip(*defaultAnimation.clip, defaultAnimation.clip->name,
                                                              defaultAnimation.wrapMode);
    }
    // The first play is set up by hand instead of through PlayAnimation, so OnAnimationBegin is
    // not raised for it.
    currentAnimationData = &defaultAnimation;
    defaultAnimation.stateName = kState1;
    currentState = kState1;
    // SetDefaultClip does not set the length, so it is taken from the clip here, before the step
    // divides by it.
    defaultAnimation.length = defaultAnimation.clip->length;
    if (controller != nullptr) {
        auto built = std::make_shared<AnimatorOverrideController>(controller);
        // Both slots get the same clip, as there is no outgoing clip yet to fill the "Default"
        // one.
        built->SetClip(kDefaultState, defaultAnimation.clip);
        built->SetClip(kState1, defaultAnimation.clip);
        overrideController = built;
        if (animator != nullptr) {
            animator->SetController(overrideController);
        }
    }
    PlayHostState(kState1, Fix64::Zero);
    if (overrideRootMotion && animator != nullptr) {
        animator->applyRootMotion = defaultAnimation.applyRootMotion;
    }
    SetSpeed(defaultAnimation.speed);
}

void AnimatorControl::SetDefaultClip(const AnimationClip& clip, std::string_view name, Fix64 speed, WrapMode wrapMode,
                                     bool /*mirror*/) {
    // Stores a private copy named after the record. The transition is reset to "not given", so a
    // blend into the default falls back to the outgoing record's time and then to the control's.
    defaultAnimation.clip = AnimationRecordList::CopyClip(clip, name, wrapMode);
    defaultAnimation.clipName = std::string(name);
    defaultAnimation.speed = defaultAnimation.originalSpeed = speed;
    defaultAnimation.transitionDuration = kNoTransition;
    defaultAnimation.wrapMode = wrapMode;
}

// ---- Host calls; a control without its animator keeps its book-keeping alone ----

void AnimatorControl::SetHostSpeed(Fix64 speed) {
    if (animator != nullptr) {
        // The host gets the magnitude only. The sign of a record's original speed is expressed by
        // the state StateFor picks.
        animator->SetSpeed(Fix64::Abs(speed));
    }
}

void AnimatorControl::PlayHostState(std::string_view state, Fix64 normalizedTime) {
    if (animator != nullptr) {
        animator->Play(state, normalizedTime);
    }
}

void AnimatorControl::UpdateHost(Fix64 seconds) {
    if (animator != nullptr) {
        animator->Update(seconds);
    }
}

// ---- Playing ----

std::string_view AnimatorControl::StateFor(bool mirror, Fix64 originalSpeed) {
    // Zero counts as forward. Speed 1 gives kState1 and speed -1 gives kState2; mirrored, the same
    // speeds give kState3 and kState4.
    const bool forward = originalSpeed >= Fix64::Zero;
    if (mirror) {
        return forward ? kState3 : kState4;
    }
    return forward ? kState1 : kState2;
}

std::shared_ptr<AnimatorOverrideController> AnimatorControl::BuildOverride(const AnimatorAnimationData& target,
                                                                           std::string_view targetState) const {
    // A new controller is built for each play instead of changing the last one, because a saved
    // state may still hold the earlier one and LoadState puts it back.
    auto built = std::make_shared<AnimatorOverrideController>(controller);
    // Relies on currentAnimationData still being the outgoing record, so PlayAnimation has to call
    // this before it switches. The outgoing clip needs the "Default" slot to keep showing during a
    // blend.
    if (currentAnimationData != nullptr && currentAnimationData->clip != nullptr) {
        built->SetClip(kDefaultState, currentAnimationData->clip);
    }
    built->SetClip(targetState, target.clip);
    return built;
}

void AnimatorControl::PlayAnimation(AnimatorAnimationData* target, Fix64 blendingTime, Fix64 normalizedTime,
                                    bool mirror) {
    // Lookups that find nothing arrive here as null, so playing an unknown name or clip changes
    // nothing and raises no event.
    if (target == nullptr || target->clip == nullptr || controller == nullptr) {
        return;
    }
    // Kept because currentMirror is overwritten at once, while the outgoing clip may have to stay
    // on its old side during the blend.
    const bool previousMirror = currentMirror;
    currentMirror = mirror;
    const Fix64 absoluteSpeed = Fix64::Abs(target->originalSpeed);
    // Read before any record is touched: it is the outgoing clip's position, needed again when
    // that clip moves to the "Default" slot.
    currentNormalizedTime = GetCurrentClipPosition();
    currentState = StateFor(mirror, target->originalSpeed);
    overrideController = BuildOverride(*target, currentState);

    AnimatorAnimationData* outgoing = currentAnimationData;
    // Blend time falls back in two steps. With -1 passed and an outgoing transitionDuration of
    // 0.3, the blend is 0.3; if the outgoing one is also -1, the control's 0.15 applies. With no
    // outgoing record there is nothing to blend from, and the clip starts directly.
    if (outgoing != nullptr && blendingTime == kNoTransition) {
        blendingTime = outgoing->transitionDuration;
    }
    if (outgoing != nullptr && blendingTime == kNoTransition) {
        blendingTime = defaultTransitionDuration;
    }
    if (animator != nullptr) {
        // The new override goes in before the host is told to play or cross-fade, since the target
        // state's clip is found through it.
        animator->SetController(overrideController);
    }
    if (blendingTime > Fix64::Zero && outgoing != nullptr) {
        // The outgoing clip moves to the "Default" slot and goes on from where it was while the
        // new one fades in.
        outgoing->stateName = kDefaultState;
        // currentAnimationData is still the outgoing record here, and its stateName has just
        // become "Default", so this call restarts the outgoing clip in that slot. Switching
        // records earlier would reposition the new clip instead.
        SetCurrentClipPosition(currentNormalizedTime);
        if (animator != nullptr) {
            // The blend time is scaled by the clip's pace: 0.15 with an original speed of -2 is
            // passed as 0.075.
            animator->CrossFade(currentState, blendingTime / absoluteSpeed, normalizedTime);
        }
    } else {
        PlayHostState(currentState, normalizedTime);
    }
    if (animator != nullptr && animator->CurrentStateName() == kDefaultState &&
        animator->GetBool(kMirrorParameter) != previousMirror) {
        // The outgoing clip keeps its side during the blend.
        animator->SetBool(kMirrorParameter, previousMirror);
    }

    // A zero-second update lets the host take in the new state without moving the clip on.
    UpdateHost(Fix64::Zero);
    // Displacement is summed per play, so the sum starts again with the new clip.
    deltaDisplacement = {};
    target->timesPlayed = 0;
    target->normalizedTime = normalizedTime;
    // Clip seconds, as the step counts them: the host starts the clip at this same position.
    target->secondsPlayed = normalizedTime * target->length;
    // A play starts at the original speed; a speed set on the record earlier does not carry over.
    target->speed = target->originalSpeed;
    if (overrideRootMotion && animator != nullptr) {
        animator->applyRootMotion = target->applyRootMotion;
    }
    SetSpeed(target->originalSpeed);
    // The outgoing record is cleared so that its next play does not inherit a changed speed or an
    // "already ended" count. When a record is replayed over itself, this touches the target too,
    // with values that agree with those just set.
    if (outgoing != nullptr) {
        outgoing->speed = outgoing->originalSpeed;
        outgoing->normalizedSpeed = Fix64::One;
        outgoing->timesPlayed = 0;
    }
    // The switch comes after all the work on the outgoing record and before the event, so handlers
    // already see the new record as current.
    currentAnimationData = target;
    target->stateName = currentState;
    OnAnimationBegin.Raise(target);
}

void AnimatorControl::Play(AnimatorAnimationData* record) {
    if (record != nullptr) {
        // Playing by record uses its own transitionDuration, so a record left at -1 blends with
        // the fallback time. The short overloads by name or clip pass zero and cut at once.
        PlayAnimation(record, record->transitionDuration, Fix64::Zero, currentMirror);
    }
}

void AnimatorControl::Play(AnimatorAnimationData* record, bool mirror) {
    if (record != nullptr) {
        PlayAnimation(record, record->transitionDuration, Fix64::Zero, mirror);
    }
}

void AnimatorControl::Play(std::string_view name) {
    PlayAnimation(GetAnimationData(name), Fix64::Zero, Fix64::Zero, currentMirror);
}

void AnimatorControl::Play(const AnimationClip* clip) {
    PlayAnimation(GetAnimationData(clip), Fix64::Zero, Fix64::Zero, currentMirror);
}

void AnimatorControl::Play(std::string_view name, bool mirror) {
    PlayAnimation(GetAnimationData(name), Fix64::Zero, Fix64::Zero, mirror);
}

void AnimatorControl::Play(const AnimationClip* clip, bool mirror) {
    PlayAnimation(GetAnimationData(clip), Fix64::Zero, Fix64::Zero, mirror);
}

void AnimatorControl::Play(AnimatorAnimationData* record, Fix64 blendingTime, Fix64 normalizedTime, bool mirror) {
    PlayAnimation(record, blendingTime, normalizedTime, mirror);
}

void AnimatorControl::Play(std::string_view name, Fix64 blendingTime, Fix64 normalizedTime, bool mirror) {
    PlayAnimation(GetAnimationData(name), blendingTime, normalizedTime, mirror);
}

void AnimatorControl::Play(const AnimationClip* clip, Fix64 blendingTime, Fix64 normalizedTime, bool mirror) {
    PlayAnimation(GetAnimationData(clip), blendingTime, normalizedTime, mirror);
}

void AnimatorControl::CrossFade(AnimatorAnimationData* record, Fix64 blendingTime, Fix64 normalizedTime, bool mirror) {
    PlayAnimation(record, blendingTime, normalizedTime, mirror);
}

void AnimatorControl::CrossFade(std::string_view name, Fix64 blendingTime, Fix64 normalizedTime, bool mirror) {
    PlayAnimation(GetAnimationData(name), blendingTime, normalizedTime, mirror);
}

void AnimatorControl::CrossFade(std::string_view name, Fix64 blendingTime) {
    PlayAnimation(GetAnimationData(name), blendingTime, Fix64::Zero, currentMirror);
}

void AnimatorControl::Play() {
    // With no arguments this resumes instead of restarting: it takes back the speed that Pause
    // left in the record.
    RestoreSpeed();
}

void AnimatorControl::Stop() {
    // Stopping means blending back to the default clip, looked up by its clip pointer. The control
    // is not left without a current record.
    PlayAnimation(GetAnimationData(defaultAnimation.clip.get()), defaultTransitionDuration, Fix64::Zero, currentMirror);
}

void AnimatorControl::Pause() {
    SetHostSpeed(Fix64::Zero);
    // Only the control's speed becomes zero. The record keeps its own, which is what RestoreSpeed
    // reads.
    currentSpeed = Fix64::Zero;
}

void AnimatorControl::Rewind() {
    if (currentAnimationData != nullptr) {
        // Negates from the record's speed, not from currentSpeed, so a second call gives the same
        // result instead of undoing the first.
        SetSpeed(-currentAnimationData->speed);
    }
}

void AnimatorControl::Refresh() {
    if (currentAnimationData == nullptr) {
        return;
    }
    // Pushes the stored position, root motion flag and speed to the host again without changing
    // the clip clock.
    PlayHostState(currentState, currentAnimationData->normalizedTime);
    if (animator != nullptr) {
        animator->applyRootMotion = currentAnimationData->applyRootMotion;
    }
    UpdateHost(Fix64::Zero);
    SetSpeed(currentSpeed);
}

// ---- The step ----

void AnimatorControl::DoFixedUpdate() {
    // Automatic updates are switched off so that the host advances by the same fixed step as the
    // clock below and is not stepped twice.
    if (overrideAnimatorUpdate && animator != nullptr) {
        animator->automaticUpdate = false;
        animator->Update(Korvo::fixedDeltaTime());
    }
    AnimatorAnimationData* current = currentAnimationData;
    if (current == nullptr || current->clip == nullptr) {
        return;
    }
    if (animator != nullptr) {
        const Vector3 delta = ToVector3(animator->deltaPosition());
        // Adds up until the next PlayAnimation clears it, unlike GetDeltaPosition, which gives the
        // animator's latest delta alone.
        deltaDisplacement = {deltaDisplacement.x + delta.x, deltaDisplacement.y + delta.y,
                             deltaDisplacement.z + delta.z};
    }
    // Time counts upwards for negative speeds too. With a step of 0.02 and speed -2, 0.04 seconds
    // are added. At 0.98 of a one-second clip that makes 1.02, which the next line clamps to 1.
    current->secondsPlayed += Fix64::Abs(Korvo::fixedDeltaTime() * currentSpeed);
    current->secondsPlayed = FPMath::Min(current->secondsPlayed, current->length);
    current->normalizedTime = current->secondsPlayed / current->length;
    // Exact equality is reliable because the clamp assigns the length itself once it is reached or
    // passed.
    if (current->secondsPlayed == current->length) {
        EndOfClip(*current);
    }
}

void AnimatorControl::EndOfClip(AnimatorAnimationData& current) {
    // Repeating clips restart from zero, and time beyond the end is dropped by the clamp. The
    // event comes before the count goes up, so on the first loop a handler reads timesPlayed as 0.
    if (current.wrapMode == WrapMode::Loop || current.wrapMode == WrapMode::PingPong) {
        OnAnimationLoop.Raise(&current);
        current.timesPlayed += 1;
        if (current.wrapMode == WrapMode::PingPong) {
            // Goes through the record overload so that speed and normalizedSpeed flip together. An
            // original speed of 1.5 becomes -1.5 with a normalized speed of -1, and the next end
            // flips both back.
            SetSpeed(GetAnimationData(current.clipName), -current.speed);
        }
        SetCurrentClipPosition(Fix64::Zero);
        return;
    }
    // A finished clip stays clamped at its length, so each later step comes here again. The count
    // makes OnAnimationEnd fire once per play.
    if (current.timesPlayed != 0) {
        return;
    }
    OnAnimationEnd.Raise(&current);
    current.timesPlayed = 1;
    // With alwaysPlay, a Once clip hands over to the default record, while other non-repeating
    // modes stay at their end with the speed unchanged. Without alwaysPlay, any non-repeating clip
    // freezes.
    if (current.wrapMode == WrapMode::Once && alwaysPlay) {
        Play(&defaultAnimation, currentMirror);
    } else if (!alwaysPlay) {
        SetSpeed(Fix64::Zero); // the pose freezes on the last frame
    }
}

// ---- Speeds ----

void AnimatorControl::SetSpeed(Fix64 speed) {
    // Sets the running speed of host and clock but not the record's, which is why pausing and
    // freezing can be undone.
    SetHostSpeed(speed);
    currentSpeed = speed;
}

void AnimatorControl::SetSpeed(AnimatorAnimationData* record, Fix64 speed) {
    if (record == nullptr) {
        return;
    }
    // The ratio is kept in step with the speed: original 2 and new speed 3 give 1.5. The original
    // speed is the divisor, so it must not be zero.
    record->normalizedSpeed = speed / record->originalSpeed;
    record->speed = speed;
    // A record that is not playing only stores the value, and PlayAnimation puts its original
    // speed back when it starts.
    if (IsPlaying(record, Fix64::One)) {
        SetSpeed(speed);
    }
}

void AnimatorControl::SetSpeed(std::string_view name, Fix64 speed) {
    SetSpeed(GetAnimationData(name), speed);
}

void AnimatorControl::SetSpeed(const AnimationClip* clip, Fix64 speed) {
    SetSpeed(GetAnimationData(clip), speed);
}

void AnimatorControl::SetNormalizedSpeed(AnimatorAnimationData* record, Fix64 normalizedSpeed) {
    if (record == nullptr) {
        return;
    }
    record->normalizedSpeed = normalizedSpeed;
    // The reverse of setting a speed: original 2 and ratio 1.5 give 3.
    record->speed = record->originalSpeed * normalizedSpeed;
    if (IsPlaying(record, Fix64::One)) {
        SetSpeed(record->speed);
    }
}

void AnimatorControl::SetNormalizedSpeed(std::string_view name, Fix64 normalizedSpeed) {
    SetNormalizedSpeed(GetAnimationData(name), normalizedSpeed);
}

void AnimatorControl::SetNormalizedSpeed(const AnimationClip* clip, Fix64 normalizedSpeed) {
    SetNormalizedSpeed(GetAnimationData(clip), normalizedSpeed);
}

void AnimatorControl::RestoreSpeed() {
    if (currentAnimationData != nullptr) {
        // Does nothing before a first clip is current. Otherwise it ends a pause or an end-of-clip
        // freeze.
        SetSpeed(currentAnimationData->speed);
    }
}

Fix64 AnimatorControl::GetSpeed(const AnimatorAnimationData* record) const {
    // The record must exist. The getters by name and by clip pass their lookup result straight on,
    // so callers ask only for clips the control holds.
    return record->speed;
}

Fix64 AnimatorControl::GetSpeed(std::string_view name) const {
    return GetSpeed(GetAnimationData(name));
}

Fix64 AnimatorControl::GetSpeed(const AnimationClip* clip) const {
    return GetSpeed(GetAnimationData(clip));
}

Fix64 AnimatorControl::GetOriginalSpeed(std::string_view name) const {
    return GetAnimationData(name)->originalSpeed;
}

Fix64 AnimatorControl::GetNormalizedSpeed(const AnimatorAnimationData* record) const {
    return record->normalizedSpeed;
}

Fix64 AnimatorControl::GetNormalizedSpeed(std::string_view name) const {
    return GetNormalizedSpeed(GetAnimationData(name));
}

Fix64 AnimatorControl::GetNormalizedSpeed(const AnimationClip* clip) const {
    return GetNormalizedSpeed(GetAnimationData(clip));
}

// ---- Positions and the current clip ----

void AnimatorControl::SetCurrentClipPosition(Fix64 normalizedTime, bool pause) {
    if (currentAnimationData == nullptr) {
        return;
    }
    // Positions outside the clip are clamped, so 1.2 becomes 1. Landing on 1 does not end the clip
    // here; the next step finds the time equal to the length and calls EndOfClip.
    const Fix64 position = FPMath::Clamp(normalizedTime, Fix64::Zero, Fix64::One);
    currentAnimationData->secondsPlayed = position * currentAnimationData->length;
    currentAnimationData->normalizedTime = position;
    // Uses the record's own state, not currentState, because PlayAnimation calls this while the
    // outgoing record sits in the "Default" slot.
    PlayHostState(currentAnimationData->stateName, position);
    UpdateHost(Fix64::Zero);
    if (pause) {
        Pause();
    }
}

Fix64 AnimatorControl::GetCurrentClipPosition() const {
    if (currentAnimationData == nullptr) {
        return Fix64::Zero;
    }
    // Divides afresh instead of returning normalizedTime, so the answer follows secondsPlayed even
    // if the length has changed since the last step.
    return currentAnimationData->secondsPlayed / currentAnimationData->length;
}

Fix64 AnimatorControl::GetCurrentClipTime(bool realSeconds) const {
    if (currentAnimationData == nullptr) {
        return Fix64::Zero;
    }
    const Fix64 seconds = currentAnimationData->secondsPlayed;
    // Clip seconds become elapsed seconds by dividing by the record's speed: 1 clip second at
    // speed 2 took 0.5. The speed must not be zero for this.
    return realSeconds ? seconds / currentAnimationData->speed : seconds;
}

Fix64 AnimatorControl::GetCurrentClipNormalizedTime() const {
    return currentAnimationData != nullptr ? currentAnimationData->normalizedTime : Fix64::Zero;
}

Fix64 AnimatorControl::GetCurrentClipLength() const {
    return currentAnimationData != nullptr ? currentAnimationData->length : Fix64::Zero;
}

std::string_view AnimatorControl::GetCurrentClipName() const {
    return currentAnimationData != nullptr ? std::string_view(currentAnimationData->clipName) : std::string_view();
}

int AnimatorControl::GetCurrentClipPlayCount() const {
    return currentAnimationData != nullptr ? currentAnimationData->timesPlayed : 0;
}

bool AnimatorControl::IsPlaying(const AnimatorAnimationData* record, Fix64 weight) const {
    if (record == nullptr || currentAnimationData == nullptr) {
        return false;
    }
    if (record == currentAnimationData) {
        // For the current record the weight is ignored. Only a Once clip that has ended counts as
        // not playing; a paused or frozen one in another mode still does.
        return !(record->wrapMode == WrapMode::Once && record->timesPlayed >= 1);
    }
    if (animator == nullptr || record->clip == nullptr) {
        return false;
    }
    const AnimatorClipInfo playing = animator->CurrentClipInfo();
    // Another record counts only while the host shows its very clip with enough weight, as an
    // outgoing clip may during a blend.
    return playing.clip == record->clip.get() && playing.weight >= weight;
}

bool AnimatorControl::IsPlaying(std::string_view name, Fix64 weight) const {
    return IsPlaying(GetAnimationData(name), weight);
}

bool AnimatorControl::IsPlaying(const AnimationClip* clip, Fix64 weight) const {
    return IsPlaying(GetAnimationData(clip), weight);
}

// ---- Mirroring and wrap modes ----

void AnimatorControl::SetMirror(bool toggle) {
    SetMirror(toggle, Fix64::Zero, false);
}

void AnimatorControl::SetMirror(bool toggle, Fix64 blendingTime) {
    SetMirror(toggle, blendingTime, false);
}

void AnimatorControl::SetMirror(bool toggle, Fix64 blendingTime, bool forceMirror) {
    // Asking for the side already shown does nothing, so the clip is not restarted, unless the
    // caller forces it.
    if (toggle == currentMirror && !forceMirror) {
        return;
    }
    // Zero stands for "not given" here, so a side change asked for with zero still blends, over
    // 0.15 by default.
    if (blendingTime == Fix64::Zero) {
        blendingTime = defaultTransitionDuration;
    }
    // Turning replays the current record from its present position in the other side's state. It
    // is a full play: timesPlayed returns to zero, the speed to the original, and OnAnimationBegin
    // is raised again.
    PlayAnimation(currentAnimationData, blendingTime, GetCurrentClipPosition(), toggle);
}

void AnimatorControl::SetWrapMode(AnimatorAnimationData* record, WrapMode mode) {
    if (record == nullptr) {
        return;
    }
    // EndOfClip reads the record's mode, and the clip copy is kept equal to it.
    record->wrapMode = mode;
    if (record->clip != nullptr) {
        record->clip->wrapMode = mode;
    }
}

void AnimatorControl::SetWrapMode(std::string_view name, WrapMode mode) {
    SetWrapMode(GetAnimationData(name), mode);
}

void AnimatorControl::SetWrapMode(const AnimationClip* clip, WrapMode mode) {
    SetWrapMode(GetAnimationData(clip), mode);
}

// ---- The clip set ----

void AnimatorControl::AddClip(const AnimationClip& clip, std::string_view newName) {
    AddClip(clip, newName, Fix64::One, defaultWrapMode, clip.length);
}

void AnimatorControl::AddClip(const AnimationClip& clip, std::string_view newName, Fix64 speed, WrapMode wrapMode) {
    AddClip(clip, newName, speed, wrapMode, clip.length);
}

void AnimatorControl::AddClip(const AnimationClip& clip, std::string_view newName, Fix64 speed, WrapMode wrapMode,
                              Fix64 length) {
    // The warning does not stop the add. Lookups return the first match, so the older record
    // answers to the name until it is removed.
    if (GetAnimationData(newName) != nullptr) {
        Log::Warning("An animation with the name '" + std::string(newName) + "' already exists.");
    }
    auto record = std::make_unique<AnimatorAnimationData>();
    record->clip = AnimationRecordList::CopyClip(clip, newName, wrapMode);
    record->clipName = std::string(newName);
    record->speed = record->originalSpeed = speed;
    // The length is the clock's own and may differ from the clip's; the shorter overloads pass the
    // clip's length.
    record->length = length;
    record->wrapMode = wrapMode;
    animations.push_back(std::move(record));
}

void AnimatorControl::ReplaceClip(const AnimationClip& clip, std::string_view name, Fix64 speed, WrapMode wrapMode) {
    // Searches the list only, so a name held just by the default record adds a new record, which
    // lookups then find first.
    AnimatorAnimationData* record = AnimationRecordList::FindByName(animations, name);
    if (record == nullptr) {
        AddClip(clip, name, speed, wrapMode);
        return;
    }
    // The host goes on with the clip it was given until the record is played again.
    AnimationRecordList::Reassign(*record, clip, speed, wrapMode, record == currentAnimationData);
}

void AnimatorControl::RemoveClip(std::string_view name) {
    // A removed record moves to _retired instead of being destroyed. It can go on as the current
    // record, and saved states may still point at it.
    AnimationRecordList::Remove(animations, _retired, AnimationRecordList::FindByName(animations, name));
}

void AnimatorControl::RemoveClip(const AnimationClip* clip) {
    AnimationRecordList::Remove(animations, _retired, AnimationRecordList::FindByClip(animations, clip));
}

void AnimatorControl::Clear() {
    // The default and current records stay as they are, so the clip that is playing carries on.
    AnimationRecordList::RemoveAll(animations, _retired);
}

AnimatorAnimationData* AnimatorControl::GetAnimationData(std::string_view name) {
    if (AnimatorAnimationData* found = AnimationRecordList::FindByName(animations, name)) {
        return found;
    }
    // The default is the last resort: a listed record with the same name wins.
    return defaultAnimation.clipName == name ? &defaultAnimation : nullptr;
}

AnimatorAnimationData* AnimatorControl::GetAnimationData(const AnimationClip* clip) {
    if (AnimatorAnimationData* found = AnimationRecordList::FindByClip(animations, clip)) {
        return found;
    }
    return clip != nullptr && defaultAnimation.clip.get() == clip ? &defaultAnimation : nullptr;
}

const AnimatorAnimationData* AnimatorControl::GetAnimationData(std::string_view name) const {
    // The cast only reuses the lookup above, which changes nothing in the control.
    return const_cast<AnimatorControl*>(this)->GetAnimationData(name);
}

const AnimatorAnimationData* AnimatorControl::GetAnimationData(const AnimationClip* clip) const {
    return const_cast<AnimatorControl*>(this)->GetAnimationData(clip);
}

void AnimatorControl::CopyAnimationData(const AnimatorAnimationData& from, AnimatorAnimationData& to) {
    // A source without a clip leaves the target untouched instead of half copied.
    if (from.clip == nullptr) {
        return;
    }
    // The target gets its own clip copy, so a later wrap mode change on one record does not reach
    // the other.
    to.clip = AnimationRecordList::CopyClip(*from.clip, from.clip->name, from.clip->wrapMode);
    to.clipName = from.clipName;
    to.speed = from.speed;
    to.transitionDuration = from.transitionDuration;
    to.wrapMode = from.wrapMode;
    to.applyRootMotion = from.applyRootMotion;
    to.timesPlayed = from.timesPlayed;
    to.secondsPlayed = from.secondsPlayed;
    to.length = from.length;
    to.originalSpeed = from.originalSpeed;
    to.normalizedSpeed = from.normalizedSpeed;
    to.normalizedTime = from.normalizedTime;
    to.stateName = from.stateName;
}

// ---- Root motion ----

Vector3 AnimatorControl::GetDeltaPosition() const {
    const NetworkOptions* network = NetworkPlayRules::Options();
    // Network play can switch root motion off, and callers then get no movement, as they do
    // without an animator.
    if ((network != nullptr && network->disableRootMotion) || animator == nullptr) {
        return {};
    }
    return ToVector3(animator->deltaPosition());
}

void AnimatorControl::SetApplyRootMotion(bool value) {
    if (animator != nullptr) {
        animator->applyRootMotion = value;
    }
}

// ---- Rollback ----

AnimatorControlState AnimatorControl::SaveState() const {
    AnimatorControlState state;
    // The record is saved by pointer, with only the values that change while it plays. The pointer
    // stays usable because removed records live as long as the control.
    state.currentAnimationData = currentAnimationData;
    if (currentAnimationData != nullptr) {
        state.normalizedTime = currentAnimationData->normalizedTime;
        state.secondsPlayed = currentAnimationData->secondsPlayed;
        state.timesPlayed = currentAnimationData->timesPlayed;
        state.speed = currentAnimationData->speed;
        state.normalizedSpeed = currentAnimationData->normalizedSpeed;
    }
    state.currentMirror = currentMirror;
    state.currentNormalizedTime = currentNormalizedTime;
    state.currentState = currentState;
    state.currentSpeed = currentSpeed;
    if (animator != nullptr) {
        state.hostPlayback = animator->playback();
    } else {
        // Without an animator the override controller still travels in the host playback, since
        // LoadState reads it back from there in both cases.
        state.hostPlayback.controller = overrideController;
    }
    return state;
}

void AnimatorControl::LoadState(const AnimatorControlState& state) {
    if (currentAnimationData != nullptr && currentAnimationData != state.currentAnimationData) {
        // The record that stops being current is reset as a play would have reset it.
        currentAnimationData->speed = currentAnimationData->originalSpeed;
        currentAnimationData->normalizedSpeed = Fix64::One;
        currentAnimationData->timesPlayed = 0;
    }
    // The state may hold no record, as when it was saved before the first play; then only the
    // control's own fields are restored.
    currentAnimationData = state.currentAnimationData;
    if (currentAnimationData != nullptr) {
        currentAnimationData->normalizedTime = state.normalizedTime;
        currentAnimationData->secondsPlayed = state.secondsPlayed;
        currentAnimationData->timesPlayed = state.timesPlayed;
        currentAnimationData->speed = state.speed;
        currentAnimationData->normalizedSpeed = state.normalizedSpeed;
        // The current record always sits in the control's current state; a later cross-fade may
        // have moved it to the outgoing slot since the save.
        currentAnimationData->stateName = state.currentState;
    }
    currentMirror = state.currentMirror;
    currentNormalizedTime = state.currentNormalizedTime;
    currentState = state.currentState;
    currentSpeed = state.currentSpeed;
    // Restored along with the animator, so the control and the host refer to the same override
    // again.
    overrideController = state.hostPlayback.controller;
    if (animator != nullptr) {
        animator->Restore(state.hostPlayback);
        if (currentAnimationData != nullptr) {
            animator->applyRootMotion = currentAnimationData->applyRootMotion;
        }
    }
    // Comes after the host restore so that the host's speed agrees with currentSpeed, including
    // zero for a paused clip. Loading raises no animation events.
    SetSpeed(currentSpeed);
}

void AnimatorControl::SaveState(ClipPlayerState& into) const {
    // Fills only the animator part of the shared state and leaves the rest as the caller had it.
    into.animator = SaveState();
}

void AnimatorControl::LoadState(const ClipPlayerState& from) {
    LoadState(from.animator);
}

// ---- As the fighter's clip player ----

void AnimatorControl::PlayClip(std::string_view name, Fix64 blendingTime, Fix64 normalizedTime) {
    // Keeps the side now shown. A blending time of -1 takes the same fallbacks as any other play.
    Play(name, blendingTime, normalizedTime, currentMirror);
}

} // namespace Korvo3D
