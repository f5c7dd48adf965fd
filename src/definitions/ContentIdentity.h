#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace Korvo3D {

class ContentPack;

// The identity of a content pack as it is played: a hash over the path and bytes of every file
// a load reads, in path order. That is every asset file, every file inside the pack that the
// records name by resource path (skeletons, clips) and the files the caller adds (the bakes);
// notes, hidden files and bakes nothing uses are not part of it. Two packs with the same identity
// play the same matches; a recorded match names the identity it was played with.
struct ContentIdentity {
    // None when one of the files cannot be read.
    static std::optional<std::uint64_t> Of(const ContentPack& pack, const std::filesystem::path& directory,
                                           const std::vector<std::string>& moreFiles = {});
};

} // namespace Korvo3D
