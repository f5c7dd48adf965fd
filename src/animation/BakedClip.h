#pragma once

#include "definitions/SerializedAnimationMap.h"
#include "fixedmath/Fix64.h"

#include <string>

namespace Korvo3D {

// The baked hit-box maps of one clip on one skeleton, as the simulation reads them (`map`), with
// what a validator needs to tell a fresh bake from a stale one.
//
// map.animationMaps holds frames 0, 1, 2, ... in order; each frame's hitBoxMaps has one entry
// per region of the skeleton, in region order, with the region's position relative to the
// fighter's root, and deltaDisplacement is the root's movement since the previous frame (zero
// on frame 0). map.clip is the path the clip was read from; map.length its length in seconds.
struct BakedClip {
    std::string skeleton;  // skeleton name
    std::string inputHash; // AnimationBaker::InputHash of the inputs; empty when baked from memory
    int frameRate = 60;
    FPLibrary::Fix64 speed = FPLibrary::Fix64::One; // playback speed the frames count (1 unless bakeSpeed)
    SerializedAnimationMap map;
};

} // namespace Korvo3D
