#pragma once

// A content pack as a program takes it: its files loaded, its bakes checked and attached, the
// pack validated and its host resources registered, with the identity of the files it was made
// of. The game and `korvo-content validate` both load packs here, so the game refuses exactly
// the packs the tool reports, with the same messages.
//
//   ResourceRegistry registry;
//   PlayablePack loaded = PlayablePack::Load("content", registry);
//   if (!loaded.Ok()) { for (auto& e : loaded.report.errors) log(e.ToString()); return; }

#include "animation/ContentBakes.h"
#include "definitions/ContentMessage.h"
#include "definitions/ContentPack.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>

namespace Korvo3D {

class ResourceRegistry;

struct PlayablePack {
    std::unique_ptr<ContentPack> pack; // null when its files did not load
    // Every step's errors and warnings; a place (file and JSON path) is reported once, by the
    // first step that finds a fault there.
    ContentReport report;
    BakeCounts bakes;
    std::optional<std::uint64_t> identity; // ContentIdentity of the files loaded

    // A pack that loaded without a single error: the one a match may be played with.
    bool Ok() const { return pack != nullptr && report.Ok(); }

    // Every step runs even after another found errors, so that one run lists them all; the
    // resources that could be read are registered in `registry` regardless.
    static PlayablePack Load(const std::filesystem::path& directory, ResourceRegistry& registry);
};

} // namespace Korvo3D
