#pragma once

// The baked hit-box maps of a content pack: which clip is baked on which skeleton, where each
// bake lives, and the maps handed to the moves that play them.
//
// A character names its skeleton file in `avatar` ("skeletons/boxer.json"); a move names its
// clip file in `animationClip`, a basic move in `clip1` ... `clip6` ("animation/jab.json").
// Each clip played by a character is baked on that character's skeleton into
//   bakes/<skeleton name>/<clip path below animation/>
// (with the move's speed, "@speed<raw>" before ".json"). The asset files never hold maps: they
// stay as authored, and Attach puts the baked maps into the records after the pack is loaded.
//
//   auto loaded = ContentPack::Load("content");
//   ContentReport report = ContentBakes::Attach(*loaded.pack, "content"); // missing or stale bakes are errors

#include "animation/AnimationBaker.h"
#include "definitions/ContentMessage.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace Korvo3D {

class ContentPack;
struct SerializedAnimationMap;

// One record slot that takes a baked map: a move's animMap or one of a basic move's six.
struct BakeSlot {
    std::shared_ptr<SerializedAnimationMap>* map = nullptr;
    std::string file; // the asset file naming the clip, as messages name it
    std::string path; // JSON pointer of the clip field in it
};

// One clip baked on one skeleton, and every slot that plays it.
struct BakeJob {
    std::string skeleton; // pack-relative paths
    std::string clip;
    std::string bake;
    BakeSettings settings;
    int frameRate = 60; // what the slots count frames at: the move's fps, or the simulation's rate
    std::vector<BakeSlot> slots;
};

struct BakeCounts {
    int bakes = 0;   // bake files
    int frames = 0;  // frames in them
    int written = 0; // files that changed (bake only)
};

class ContentBakes {
public:
    // Every bake a loaded pack needs, in a stable order (by bake path). Problems that make a
    // bake impossible (a character using maps without a skeleton, a clip outside animation/,
    // a move shared by characters of different skeletons) are errors in the report.
    static std::vector<BakeJob> Plan(ContentPack& pack, ContentReport& report);

    // Bakes every clip and writes each bake file whose bytes change (same inputs, same bytes).
    static ContentReport Bake(ContentPack& pack, const std::filesystem::path& directory, BakeCounts* counts = nullptr);

    // Reads every bake, checks that it exists, is fresh (made from the clip and skeleton as they
    // are now), counts frames at the slot's rate and holds exactly what its clip and skeleton bake
    // to (the hash covers the inputs, not the body), and gives each slot its map. A skeleton
    // without regions or a clip without keys is an error, each input's faults reported once.
    // Bake files that no clip of the pack needs are warnings.
    static ContentReport Attach(ContentPack& pack, const std::filesystem::path& directory,
                                BakeCounts* counts = nullptr);

    // Where a clip baked on a skeleton lives in the pack; empty when the clip is not a
    // "animation/...json" path.
    static std::string BakePath(const std::string& skeletonName, const std::string& clipPath,
                                const BakeSettings& settings);
};

} // namespace Korvo3D
