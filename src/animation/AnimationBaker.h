#pragma once

#include "animation/AnimationClip.h"
#include "animation/BakedClip.h"
#include "animation/ContentFile.h"
#include "animation/ContentResult.h"
#include "animation/Skeleton.h"

#include "fixedmath/Fix64.h"

#include <string>
#include <string_view>

namespace Korvo3D {

// How a clip is counted into frames. By default frame f is clip time f / frameRate. With
// bakeSpeed the frames count play time at `speed` (frame f is clip time f * speed / frameRate),
// for moves whose maps follow their animation speed.
struct BakeSettings {
    bool bakeSpeed = false;
    FPLibrary::Fix64 speed = FPLibrary::Fix64::One;
};

// Bakes the per-frame hit-box maps the simulation reads: for every frame of a clip, where each
// region of the skeleton is relative to the fighter's root and how far the root moved. Pure
// Fix64, so a bake is the same bytes on every machine; the input hash lets a validator tell a
// stale bake from a fresh one.
class AnimationBaker {
public:
    // Bumped whenever the bake of unchanged inputs would change; it is part of the input hash,
    // so every earlier bake then reads as stale.
    static constexpr int kBakerVersion = 1;
    static constexpr int kMaxFrames = 100000;

    // Bakes a clip on a skeleton. The bake's inputHash is left empty (no file bytes known).
    static ContentResult<BakedClip> Bake(const Skeleton& skeleton, const AnimationClip& clip,
                                         const BakeSettings& settings = {});
    // Reads both files, bakes, and stamps the bake with the hash of their bytes and the settings.
    static ContentResult<BakedClip> Bake(const ContentFile& skeleton, const ContentFile& clip,
                                         const BakeSettings& settings = {});

    // "fnv1a64:" and 16 hex digits over the baker version, both files' bytes and the settings.
    static std::string InputHash(std::string_view skeletonBytes, std::string_view clipBytes,
                                 const BakeSettings& settings);
    // True when the bake was made from exactly these inputs by this baker.
    static bool IsFresh(const BakedClip& bake, std::string_view skeletonBytes, std::string_view clipBytes);

    // The last frame baked; frames 0 .. LastFrame are baked.
    static int LastFrame(const AnimationClip& clip, const BakeSettings& settings);
    // The clip time of a frame.
    static FPLibrary::Fix64 FrameTime(int frame, const AnimationClip& clip, const BakeSettings& settings);
};

} // namespace Korvo3D
