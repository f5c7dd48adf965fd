#pragma once

// The host resources a loaded content pack names, registered by the paths its records use:
//   - every clip a move or basic move plays, by its authored path ("animation/basic/idle.json");
//   - every character's skeleton ("skeletons/boxer.json");
//   - a model template per character template path ("fighters/ada"): a ClipListAnimation, the
//     ModelSkeleton and a HitBoxesScript holding the skeleton's regions;
//   - a plain template per stage ("stages/ring") and per effect a record spawns (hit sparks,
//     move particles, projectiles and their impacts: "effects/hit_spark");
//   - a template with a plain KorvoScreen per screen the configuration names (the battle HUD
//     "screens/BattleGUI" among them), until the screens themselves exist.
//
//   auto loaded = ContentPack::Load("content");
//   ContentBakes::Attach(*loaded.pack, "content");
//   auto resources = ContentResources::Register(*loaded.pack, "content", registry);
//   if (!resources.report.Ok()) { ... every unreadable or broken file is named ... }

#include "definitions/ContentMessage.h"

#include <filesystem>
#include <vector>

namespace Korvo3D {

class ContentPack;
class ResourceRegistry;
struct GameGUI;
struct ResourceRef;

struct ContentResourcesResult {
    // A file that cannot be read or parsed, or a record that names nothing, is an error naming
    // the record and field that asked for it (and the file's own problems). What could be read
    // is registered regardless.
    ContentReport report;
    int clips = 0;
    int skeletons = 0;
    int templates = 0;
};

class ContentResources {
public:
    static ContentResourcesResult Register(const ContentPack& pack, const std::filesystem::path& directory,
                                           ResourceRegistry& registry);
};

// Every screen template the GUI record names, one per role, in the record's order.
std::vector<const ResourceRef*> ScreenPaths(const GameGUI& gui);

} // namespace Korvo3D
