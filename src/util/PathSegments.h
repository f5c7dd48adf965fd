#pragma once

#include <algorithm>
#include <string_view>

namespace Korvo3D {

// True when every '/'-separated segment of path is a plain name: not empty, not "." or "..".
// Such a path stays below whatever folder it is read from.
inline bool HasOnlyPlainSegments(std::string_view path) {
    std::size_t start = 0;
    while (start <= path.size()) {
        const std::size_t end = std::min(path.find('/', start), path.size());
        const std::string_view segment = path.substr(start, end - start);
        if (segment.empty() || segment == "." || segment == "..") {
            return false;
        }
        start = end + 1;
    }
    return true;
}

} // namespace Korvo3D
