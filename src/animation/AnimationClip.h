#pragma once

#include "fixedmath/FPQuaternion.h"
#include "fixedmath/FPVector.h"
#include "fixedmath/Fix64.h"
#include "host/WrapMode.h"

#include <string>
#include <vector>

namespace Korvo3D {

// A keyed rotation of one bone, relative to its rest pose.
struct RotationKey {
    FPLibrary::Fix64 time;
    FPLibrary::FPQuaternion rotation;

    friend bool operator==(const RotationKey&, const RotationKey&) = default;
};

// A keyed position of the fighter's root.
struct PositionKey {
    FPLibrary::Fix64 time;
    FPLibrary::FPVector position;

    friend bool operator==(const PositionKey&, const PositionKey&) = default;
};

// The keys of one bone, by bone name (a clip is written for a skeleton but does not hold it).
struct BoneTrack {
    std::string bone;
    int firstKey = 0; // index of the file's key that first names the bone, for messages
    std::vector<RotationKey> keys;

    friend bool operator==(const BoneTrack&, const BoneTrack&) = default;
};

// A clip sampled at one time: the root position and one rotation per track, in track order.
struct Pose {
    FPLibrary::FPVector rootPosition;
    std::vector<FPLibrary::FPQuaternion> rotations;

    friend bool operator==(const Pose&, const Pose&) = default;
};

// A keyframed clip: the root's motion and bone rotations over `length` seconds. Keys are in
// increasing time within [0, length]; between keys positions are interpolated linearly and
// rotations along the shorter arc; before the first and after the last key a track holds its
// end value. All evaluation is Fix64, so a clip gives the same pose bits on every machine.
class AnimationClip {
public:
    static constexpr int kDefaultFrameRate = 60;

    std::string name;
    std::string source;                              // file it was read from, for messages
    FPLibrary::Fix64 length = FPLibrary::Fix64::One; // seconds, greater than zero
    WrapMode wrapMode = WrapMode::Default;
    int frameRate = kDefaultFrameRate;   // frames per second of the baked maps
    std::vector<PositionKey> rootMotion; // empty: the root stays at the origin
    std::vector<BoneTrack> tracks;

    // Maps a play time onto the clip by the wrap mode: Loop repeats (the end time is the start
    // again), PingPong runs forward then back, every other mode holds the ends (Once freezes on
    // its last frame, as the playback controls do).
    FPLibrary::Fix64 WrapTime(FPLibrary::Fix64 time) const { return WrapTime(time, length, wrapMode); }
    // The same mapping for any length and wrap mode (a player may override a clip's wrap mode).
    static FPLibrary::Fix64 WrapTime(FPLibrary::Fix64 time, FPLibrary::Fix64 length, WrapMode wrapMode);
    // The pose at a time within the clip; times outside [0, length] are clamped.
    Pose Sample(FPLibrary::Fix64 clipTime) const;
    // The root position alone at a time within the clip, clamped as Sample; allocates nothing.
    FPLibrary::FPVector SampleRoot(FPLibrary::Fix64 clipTime) const;
    // The pose at a play time: Sample(WrapTime(time)).
    Pose Evaluate(FPLibrary::Fix64 time) const { return Sample(WrapTime(time)); }

    friend bool operator==(const AnimationClip&, const AnimationClip&) = default;
};

} // namespace Korvo3D
