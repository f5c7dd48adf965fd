#pragma once

#include "animation/AnimationClip.h"
#include "host/WrapMode.h"

#include "fixedmath/Fix64.h"

#include <memory>
#include <string>

namespace Korvo3D {

struct ClipListState;

// One clip of a LegacyControl with its deterministic playback book-keeping. The clip is the
// control's private copy, registered with the host component under clipName.
struct LegacyAnimationData {
    std::shared_ptr<AnimationClip> clip;
    std::string clipName;
    WrapMode wrapMode = WrapMode::Default;
    FPLibrary::Fix64 length;                                  // emulated length in seconds
    FPLibrary::Fix64 originalSpeed = FPLibrary::Fix64::One;   // registered speed
    FPLibrary::Fix64 normalizedSpeed = FPLibrary::Fix64::One; // speed / originalSpeed
    FPLibrary::Fix64 normalizedTime = FPLibrary::Fix64::One;  // position 0..1 given by the last play or seek
    FPLibrary::Fix64 secondsPlayed;                           // clip time played (speed-scaled)
    FPLibrary::Fix64 realSecondsPlayed;                       // unscaled time since the record became current
    int timesPlayed = 0;                                      // this control does not count plays
    FPLibrary::Fix64 speed = FPLibrary::Fix64::One;
    ClipListState* animState = nullptr; // the host component's state of this clip
};

} // namespace Korvo3D
