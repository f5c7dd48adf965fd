#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>

namespace Korvo3D {

// The identity of a content pack as it is on disk: a hash over the path and bytes of every
// file in it (hidden files and folders left out), in path order. Two packs with the same
// identity play the same matches; a recorded match names the identity it was played with.
struct ContentIdentity {
    // None when the directory or one of its files cannot be read.
    static std::optional<std::uint64_t> Of(const std::filesystem::path& directory);
};

} // namespace Korvo3D
