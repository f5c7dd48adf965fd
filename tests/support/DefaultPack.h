#pragma once

// Loading a content pack as the game does before a match: the records, then their bakes.

#include "definitions/ContentPack.h"

#include <filesystem>
#include <memory>
#include <string>

namespace Korvo3D::testing {

// The default content pack, shipped with the game.
inline const std::filesystem::path kDefaultPack = std::filesystem::path(KORVO_SOURCE_DIR) / "content";

struct LoadedPack {
    std::unique_ptr<ContentPack> pack; // null when the records or their bakes have an error
    std::string failure;               // every error, one a line
};

// The pack at `directory` with its bakes attached.
LoadedPack LoadPackWithBakes(const std::filesystem::path& directory = kDefaultPack);

} // namespace Korvo3D::testing
