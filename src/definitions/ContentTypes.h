#pragma once

// The kinds of asset a content pack holds, each in a file of its own: the name written as
// "$type" and the folder its files go to when the pack is written.

#include "definitions/RecordType.h"

#include <span>
#include <string>
#include <string_view>

namespace Korvo3D {

struct AssetKind {
    std::string_view name;
    std::string_view folder; // relative to the pack; empty for the pack's top level
    const RecordType& (*type)();
    // The asset's contentFile (KORVO_ASSET); null for records stored in files of their own.
    std::string* (*contentFile)(void* object) = nullptr;
};

std::span<const AssetKind> AssetKinds();
const AssetKind* FindAssetKind(std::string_view name);

} // namespace Korvo3D
