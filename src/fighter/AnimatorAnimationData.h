#pragma once

#include "animation/AnimationClip.h"
#include "host/WrapMode.h"

#include "fixedmath/Fix64.h"

#include <memory>
#include <string>
#include <string_view>

namespace Korvo3D {

// One clip of an AnimatorControl with its deterministic playback book-keeping. The clip is the
// control's private copy (its name and wrap mode are the record's).
struct AnimatorAnimationData {
    std::shared_ptr<AnimationClip> clip;
    std::string clipName; // the move's or basic move's name
    WrapMode wrapMode = WrapMode::Default;
    bool applyRootMotion = false;                           // used only when the control's overrideRootMotion is set
    FPLibrary::Fix64 length = FPLibrary::Fix64::One;        // emulated length in seconds
    FPLibrary::Fix64 originalSpeed = FPLibrary::Fix64::One; // its sign picks the forward or reverse state
    FPLibrary::Fix64 transitionDuration = -FPLibrary::Fix64::One; // -1: the outgoing record's, then the control's
    FPLibrary::Fix64 normalizedSpeed = FPLibrary::Fix64::One;     // speed / originalSpeed
    std::string_view stateName;                              // one of AnimatorControl's state names; empty for none
    FPLibrary::Fix64 normalizedTime = FPLibrary::Fix64::One; // secondsPlayed / length
    FPLibrary::Fix64 secondsPlayed;                          // clip time played, clamped to length
    int timesPlayed = 0;                                     // completed passes, or 1 after a non-repeating end
    FPLibrary::Fix64 speed = FPLibrary::Fix64::One;
};

} // namespace Korvo3D
