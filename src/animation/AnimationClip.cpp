#include "animation/AnimationClip.h"

#include "fixedmath/FPMath.h"

#include <algorithm>
#include <span>

namespace Korvo3D {

using FPLibrary::Fix64;
using FPLibrary::FPMath;
using FPLibrary::FPQuaternion;
using FPLibrary::FPVector;

namespace {

// Above this dot product two rotations are less than about 3.6 degrees apart. Slerp divides by
// the sine of the angle between them, which vanishes there (and is exactly zero for equal keys,
// the common case of a bone held still); the normalised blend is as good at such small angles.
constexpr Fix64 kNearlyEqualDot = Fix64::One - Fix64::EN3 / Fix64(2);

FPVector Blend(const FPVector& from, const FPVector& to, Fix64 amount) {
    return FPVector::Lerp(from, to, amount);
}

FPQuaternion Blend(const FPQuaternion& from, const FPQuaternion& to, Fix64 amount) {
    if (from == to) {
        return from; // a bone held still keeps its exact bits
    }
    FPQuaternion target = to;
    Fix64 dot = FPQuaternion::Dot(from, to);
    if (dot < Fix64::Zero) {
        // q and -q are the same rotation; taking the nearer one turns the shorter way.
        target = FPQuaternion::Multiply(to, -Fix64::One);
        dot = -dot;
    }
    if (dot > kNearlyEqualDot) {
        return FPQuaternion::LerpUnclamped(from, target, amount);
    }
    // The fixed-point sine and arc cosine are good to about 1e-5, which leaves the slerped
    // quaternion that far from unit length; normalising keeps the pose rigid.
    FPQuaternion blended = FPQuaternion::Slerp(from, target, amount);
    blended.Normalize();
    return blended;
}

// The value of a key track at a time: the end values outside the keys, the key itself at a key
// time, the blend of the two neighbouring keys between them.
template <class Key, class Value> Value SampleTrack(std::span<const Key> keys, Fix64 time, Value Key::*value) {
    const auto after =
        std::upper_bound(keys.begin(), keys.end(), time, [](Fix64 t, const Key& key) { return t < key.time; });
    if (after == keys.begin()) {
        return keys.front().*value;
    }
    const Key& before = *(after - 1);
    if (after == keys.end() || before.time == time) {
        return before.*value;
    }
    const Fix64 amount = (time - before.time) / (after->time - before.time);
    return Blend(before.*value, (*after).*value, amount);
}

// x mod m in [0, m) for m > 0.
Fix64 PositiveModulo(Fix64 x, Fix64 m) {
    const Fix64 r = x % m;
    return r < Fix64::Zero ? r + m : r;
}

} // namespace

Fix64 AnimationClip::WrapTime(Fix64 time, Fix64 length, WrapMode wrapMode) {
    if (length <= Fix64::Zero) {
        return Fix64::Zero;
    }
    switch (wrapMode) {
    case WrapMode::Loop:
        return PositiveModulo(time, length);
    case WrapMode::PingPong: {
        const Fix64 cycle = length + length;
        const Fix64 t = PositiveModulo(time, cycle);
        return t > length ? cycle - t : t;
    }
    case WrapMode::Default:
    case WrapMode::Once:
    case WrapMode::ClampForever:
        break;
    }
    return FPMath::Clamp(time, Fix64::Zero, length);
}

FPVector AnimationClip::SampleRoot(Fix64 clipTime) const {
    if (rootMotion.empty()) {
        return FPVector();
    }
    const Fix64 time = FPMath::Clamp(clipTime, Fix64::Zero, length);
    return SampleTrack(std::span<const PositionKey>(rootMotion), time, &PositionKey::position);
}

Pose AnimationClip::Sample(Fix64 clipTime) const {
    const Fix64 time = FPMath::Clamp(clipTime, Fix64::Zero, length);
    Pose pose;
    pose.rootPosition = SampleRoot(time);
    pose.rotations.reserve(tracks.size());
    for (const BoneTrack& track : tracks) {
        pose.rotations.push_back(
            track.keys.empty() ? FPQuaternion::identity
                               : SampleTrack(std::span<const RotationKey>(track.keys), time, &RotationKey::rotation));
    }
    return pose;
}

} // namespace Korvo3D
