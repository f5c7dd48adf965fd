#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace Korvo3D {

// Content files read and written whole. A write goes to a file beside the target and is renamed
// over it, so a reader never sees half a file and a failed write leaves the old one.
struct WholeFile {
    // The file's bytes, or nothing when it cannot be read.
    static std::optional<std::string> Read(const std::filesystem::path& path);
    // Creates the folders it needs; false, with the reason, when the file cannot be written.
    static bool Write(const std::filesystem::path& path, const std::string& text, std::string& error);
};

} // namespace Korvo3D
