#include "definitions/ContentIdentity.h"

#include "definitions/WholeFile.h"
#include "util/Fnv1a.h"

#include <set>
#include <string>

namespace Korvo3D {

namespace fs = std::filesystem;

namespace {

bool Hidden(const fs::path& name) {
    return name.filename().string().starts_with('.');
}

} // namespace

std::optional<std::uint64_t> ContentIdentity::Of(const fs::path& directory) {
    std::error_code ec;
    if (!fs::is_directory(directory, ec)) {
        return std::nullopt;
    }
    std::set<std::string> files;
    for (fs::recursive_directory_iterator it(directory, ec), end; it != end; it.increment(ec)) {
        if (ec) {
            return std::nullopt;
        }
        if (Hidden(it->path())) {
            if (it->is_directory(ec)) {
                it.disable_recursion_pending();
            }
            continue;
        }
        if (it->is_regular_file(ec)) {
            files.insert(it->path().lexically_relative(directory).generic_string());
        }
    }
    if (ec) {
        return std::nullopt;
    }
    std::uint64_t hash = Fnv1a::Offset;
    for (const std::string& file : files) {
        const std::optional<std::string> bytes = WholeFile::Read(directory / file);
        if (!bytes) {
            return std::nullopt;
        }
        // The path's terminator keeps "a" + "bc" apart from "ab" + "c".
        hash = Fnv1a::Hash(std::string_view(file.c_str(), file.size() + 1), hash);
        hash = Fnv1a::Hash(std::to_string(bytes->size()) + ":", hash);
        hash = Fnv1a::Hash(*bytes, hash);
    }
    return hash;
}

} // namespace Korvo3D
