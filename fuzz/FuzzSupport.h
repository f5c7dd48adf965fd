#pragma once

// Helpers shared by the fuzz targets and the program that makes their seeds.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace Korvo3D::Fuzz {

// Drops every log message of the calling thread: readers report each fault they find, and
// printing millions of them would only slow the fuzzer down.
void SilenceLog();

// The input as text, for readers that take text.
inline std::string_view AsText(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// Stops the process with the reason when a reader breaks one of its promises, so that the
// fuzzer keeps the input that did it like any crash.
[[noreturn]] void Broken(std::string_view what);

// A directory of this process's own for targets that read files, on a memory file system when
// there is one. It is removed when the process ends.
class ScratchDirectory {
public:
    // The directory, emptied.
    static const std::filesystem::path& Fresh();
};

// A small content pack as one input. Each file is a line "=== <path inside the pack>" followed
// by the file's text, up to the next such line; text before the first one is ignored. Paths
// that could leave the pack, or are not plain names, are given one of the pack's own.
struct PackFile {
    std::string path;
    std::string text;
};

// At most this many files of an input are kept, so one input cannot fill the disk.
inline constexpr std::size_t MaxPackFiles = 64;

std::vector<PackFile> SplitPack(std::string_view bytes);
std::string JoinPack(const std::vector<PackFile>& files);
// Writes the files under the directory; a file whose path clashes with another's folder is
// left out.
void WritePack(const std::vector<PackFile>& files, const std::filesystem::path& directory);

} // namespace Korvo3D::Fuzz
