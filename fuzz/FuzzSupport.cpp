/*
 * Carries a fuzz input between bytes and files: SplitPack cuts it at marker lines, WritePack puts
 * the pieces under a directory, and JoinPack makes such bytes from a list of files. Paths are
 * checked in SplitPack alone; WritePack takes them as they are. One scratch directory serves the
 * whole process, and asking for it again deletes what was put there since the last call.
 */
#include "FuzzSupport.h"

#include "host/Log.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <system_error>
#include <unistd.h>

namespace Korvo3D::Fuzz {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view FileMarker = "=== ";
constexpr std::size_t MaxPathLength = 120;
constexpr std::size_t MaxPathSegments = 4;

// Dots are allowed within a name, so "a.json" passes, but ".." is refused because it would climb
// out of the pack.
bool IsPlainName(std::string_view segment) {
    return !segment.empty() && segment != "." && segment != ".." &&
           std::all_of(segment.begin(), segment.end(), [](char c) {
               return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                      c == '-' || c == '.';
           });
}

bool IsSafePath(std::string_view path) {
    if (path.empty() || path.size() > MaxPathLength) {
        return false;
    }
    std::size_t segments = 0;
    // Runs once more when start equals the size, so the empty piece after a trailing slash is
    // seen: "a/" yields "a", then "", and is refused. A leading slash fails the same way, which
    // matters because joining an absolute path would replace the directory.
    for (std::size_t start = 0; start <= path.size(); ++segments) {
        const std::size_t end = std::min(path.find('/', start), path.size());
        if (!IsPlainName(path.substr(start, end - start))) {
            return false;
        }
        start = end + 1;
    }
    return segments <= MaxPathSegments;
}

fs::path MakeScratch() {
    std::error_code ec;
    fs::path base = "/dev/shm";
    if (!fs::is_directory(base, ec) || access(base.c_str(), W_OK) != 0) {
        base = fs::temp_directory_path();
    }
    std::string pattern = (base / "korvo-fuzz-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        Broken("cannot create a scratch directory");
    }
    return pattern;
}

} // namespace

void SilenceLog() {
    Log::SetSink([](LogLevel, std::string_view) {});
}

void Broken(std::string_view what) {
    std::fprintf(stderr, "broken promise: %.*s\n", static_cast<int>(what.size()), what.data());
    std::abort();
}

const fs::path& ScratchDirectory::Fresh() {
    static const fs::path directory = [] {
        fs::path made = MakeScratch();
        std::atexit([] {
            std::error_code ignored;
            fs::remove_all(Fresh(), ignored);
        });
        return made;
    }();
    std::error_code ec;
    for (const fs::directory_entry& entry : fs::directory_iterator(directory, ec)) {
        fs::remove_all(entry.path(), ec);
    }
    return directory;
}

std::vector<PackFile> SplitPack(std::string_view bytes) {
    std::vector<PackFile> files;
    std::size_t line = 0;
    while (line < bytes.size()) {
        std::size_t next = bytes.find('\n', line);
        next = next == std::string_view::npos ? bytes.size() : next + 1;
        const std::string_view text = bytes.substr(line, next - line);
        if (text.starts_with(FileMarker)) {
            // Ends the whole split; skipping just the marker would append the 65th file's text to
            // the 64th.
            if (files.size() == MaxPackFiles) {
                break;
            }
            std::string_view path = text.substr(FileMarker.size());
            if (path.ends_with('\n')) {
                path.remove_suffix(1);
            }
            // The index keeps replacement names apart: a refused path on the third file becomes
            // "file-2.json".
            files.push_back(
                {IsSafePath(path) ? std::string(path) : "file-" + std::to_string(files.size()) + ".json", {}});
        } else if (!files.empty()) {
            files.back().text.append(text);
        }
        line = next;
    }
    return files;
}

std::string JoinPack(const std::vector<PackFile>& files) {
    std::string bytes;
    for (const PackFile& file : files) {
        bytes.append(FileMarker).append(file.path).append("\n").append(file.text);
        // Without this newline the next marker would not start a line, and SplitPack would read it
        // as text.
        if (!file.text.empty() && !file.text.ends_with('\n')) {
            bytes.append("\n");
        }
    }
    return bytes;
}

void WritePack(const std::vector<PackFile>& files, const fs::path& directory) {
    for (const PackFile& file : files) {
        const fs::path path = directory / file.path;
        std::error_code ec;
        fs::create_directories(path.parent_path(), ec);
        // Given "a" and then "a/b", the folder "a" cannot be made, so the second file is skipped.
        if (!ec) {
            std::ofstream(path, std::ios::binary)
                .write(file.text.data(), static_cast<std::streamsize>(file.text.size()));
        }
    }
}

} // namespace Korvo3D::Fuzz
