/*
 * Bends parts of a posed skeleton towards a point in the world, on top of the pose it is given.
 * For each segment it measures how far the target lies to the side and above or below, shapes both
 * angles by the segment's limits, eases the stored angles towards them and turns the bones.
 * Segments are handled in order on the same bones, so a later one measures from joints an earlier
 * one may have moved. The eased angles carry over between calls, so one object has to stay with
 * one fighter.
 */
#include "app/HeadLookPose.h"

#include "animation/Skeleton.h"
#include "app/PresentationMath.h"
#include "definitions/HeadLook.h"

#include <algorithm>
#include <cmath>

namespace Korvo3D {

using namespace presentation;

namespace {

// Zero counts as positive, so the result is never 0 and can be used as a factor.
float Sign(float value) {
    return value < 0 ? -1.0f : 1.0f;
}

// A bone counts as its own descendant; a negative parent ends the walk at the root.
bool Descends(const Skeleton& skeleton, int bone, int ancestor) {
    for (int at = bone; at >= 0; at = skeleton.bones[static_cast<std::size_t>(at)].parent) {
        if (at == ancestor) {
            return true;
        }
    }
    return false;
}

// Turns a bone, and everything hanging from it, by `turn` about its joint.
void TurnAboutJoint(const Skeleton& skeleton, std::vector<ShownBone>& bones, int bone, const Quaternion& turn) {
    const Vector3 pivot = bones[static_cast<std::size_t>(bone)].position;
    for (std::size_t i = 0; i < bones.size(); ++i) {
        if (Descends(skeleton, static_cast<int>(i), bone)) {
            bones[i].position = pivot + Rotate(turn, bones[i].position - pivot);
            // The turn is in world space, so it multiplies from the left.
            bones[i].rotation = turn * bones[i].rotation;
        }
    }
}

} // namespace

float HeadLookPose::AngleAroundAxis(Vector3 a, Vector3 b, Vector3 axis) {
    const Vector3 n = Normalized(axis);
    const Vector3 across = a - n * Dot(a, n);
    const Vector3 bAcross = b - n * Dot(b, n);
    const float lengths = Length(across) * Length(bAcross);
    if (lengths <= 1e-9f) {
        return 0;
    }
    // Rounding can push the cosine just past 1, where acos gives NaN. From +z to +x about +y the
    // result is +90, and the other way round -90.
    const float angle = std::acos(std::clamp(Dot(across, bAcross) / lengths, -1.0f, 1.0f)) * Degrees;
    return Dot(n, Cross(across, bAcross)) < 0 ? -angle : angle;
}

float HeadLookPose::GoalBend(float angle, float threshold, float multiplier, float maxDifference, float maxBend) {
    const float past = std::max(0.0f, std::abs(angle) - threshold) * Sign(angle);
    // The second term keeps the remaining difference within maxDifference. With angle 50,
    // threshold 10, multiplier 0.5 and maxDifference 25, the terms are 20 and 25, so the bend is
    // 25 before the clamp.
    const float bend = std::max(std::abs(past) * std::abs(multiplier), std::abs(angle) - maxDifference) * Sign(angle) *
                       Sign(multiplier);
    return std::clamp(bend, -maxBend, maxBend);
}

void HeadLookPose::Apply(const HeadLook& look, const Skeleton& skeleton, std::vector<ShownBone>& bones, Vector3 facing,
                         Vector3 target, float frameSeconds) {
    _segments.resize(look.segments.size());
    if (bones.size() != skeleton.bones.size()) {
        return;
    }
    // A frame of no time (the host paused) holds the bend where it was, whatever the target does.
    const bool held = frameSeconds <= 0;
    const Vector3 up{0, 1, 0};
    const Vector3 forward = Normalized(facing);
    for (std::size_t s = 0; s < look.segments.size(); ++s) {
        const BendingSegment& authored = *look.segments[s];
        const int last = skeleton.BoneOf(authored.bodyPart);
        if (last < 0) {
            continue;
        }
        // The chain: the body part's bone and its parent, when it has one.
        const int first = skeleton.bones[static_cast<std::size_t>(last)].parent;
        const int chainLength = first >= 0 ? 2 : 1;
        Segment& segment = _segments[s];
        const Vector3 goal = Normalized(target - bones[static_cast<std::size_t>(last)].position);
        const float h = AngleAroundAxis(forward, goal, up);
        const Vector3 right = Cross(up, goal);
        const Vector3 level = goal - up * Dot(goal, up);
        // A target above the joint gives a negative angle, which about rightOfLook raises the
        // look.
        const float v = AngleAroundAxis(level, goal, right);
        auto bend = [&](float angle) {
            return GoalBend(angle, authored.thresholdAngleDifference, authored.bendingMultiplier,
                            authored.maxAngleDifference, authored.maxBendingAngle);
        };
        const float pace = held ? 0.0f : std::clamp(frameSeconds * authored.responsiveness, 0.0f, 1.0f);
        segment.angleH += (bend(h) - segment.angleH) * pace;
        segment.angleV += (bend(v) - segment.angleV) * pace;
        const Vector3 rightOfLook = Cross(up, forward);
        const Quaternion whole = AngleAxis(segment.angleH, up) * AngleAxis(segment.angleV, rightOfLook);
        // With effect 1 and a chain of two, each bone turns by half; the last one is also carried
        // by its parent and so gets the whole.
        const Quaternion share = Slerp(Quaternion{}, whole, look.effect / static_cast<float>(chainLength));
        // From the last bone up: each bone of the chain adds its share to what hangs from it.
        TurnAboutJoint(skeleton, bones, last, share);
        if (first >= 0) {
            TurnAboutJoint(skeleton, bones, first, share);
        }
    }
}

} // namespace Korvo3D
