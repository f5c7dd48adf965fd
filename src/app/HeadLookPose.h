#pragma once

#include "fixedmath/Quaternion.h"
#include "fixedmath/Vector3.h"

#include <vector>

namespace Korvo3D {

struct HeadLook;
class Skeleton;

// A bone as it is shown: where its joint is and how it is turned, in world space. The bone
// points along its local +y.
struct ShownBone {
    Vector3 position;
    Quaternion rotation;
};

// Turns a fighter's head (each bending segment: a body part's bone and its parent) towards a
// point, on top of the animated pose. Presentation only: it works on a shown copy of the pose,
// once per rendered frame, and keeps its smoothed angles here, never in the match's state.
class HeadLookPose {
public:
    // Bends `bones` for a fighter looking along `facing` (world, horizontal) at `target`, the
    // smoothing paced by `frameSeconds`; a frame of 0 seconds holds the bend as it was.
    void Apply(const HeadLook& look, const Skeleton& skeleton, std::vector<ShownBone>& bones, Vector3 facing,
               Vector3 target, float frameSeconds);

    // The signed angle in degrees from a to b about the axis, both seen across it.
    static float AngleAroundAxis(Vector3 a, Vector3 b, Vector3 axis);
    // A wanted bend after the segment's threshold, multiplier and limits.
    static float GoalBend(float angle, float threshold, float multiplier, float maxDifference, float maxBend);

    struct Segment {
        float angleH = 0; // smoothed horizontal bend, degrees
        float angleV = 0; // smoothed vertical bend, degrees
    };
    const std::vector<Segment>& segments() const { return _segments; }

private:
    std::vector<Segment> _segments;
};

} // namespace Korvo3D
