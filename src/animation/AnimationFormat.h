#pragma once

#include "animation/AnimationClip.h"
#include "animation/BakedClip.h"
#include "animation/ContentResult.h"
#include "animation/Skeleton.h"

#include <string>
#include <string_view>

namespace Korvo3D {

// The JSON formats of skeletons, clips and baked maps (described for authors in
// docs/animation-format.md). Readers never throw on bad input: they return every problem they
// find as "<file>: <json pointer>: <what>". Authored numbers become Fix64 once, here.
// Writers give text that reads back to identical values: decimal numbers are the exact values
// of the Fix64 raws, and rotations are written as quaternions.
struct AnimationFormat {
    static ContentResult<Skeleton> ReadSkeleton(std::string_view text, const std::string& file);
    static std::string WriteSkeleton(const Skeleton& skeleton);

    static ContentResult<AnimationClip> ReadClip(std::string_view text, const std::string& file);
    static std::string WriteClip(const AnimationClip& clip);

    // Baked maps keep every Fix64 as its raw 64-bit integer, so the simulation reads the exact
    // bits the baker computed.
    static ContentResult<BakedClip> ReadBake(std::string_view text, const std::string& file);
    static std::string WriteBake(const BakedClip& bake);

    // A key as one JSON pointer reference token ("~" and "/" escaped).
    static std::string PointerToken(std::string_view key);
};

} // namespace Korvo3D
