/*
 * Default reads two environment variables and Resolve turns them, null or not, into one path.
 */
#include "host/DataDirectory.h"

#include <cstdlib>

namespace Korvo3D {

std::filesystem::path DataDirectory::Default() {
    return Resolve(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
}

std::filesystem::path DataDirectory::Resolve(const char* xdgDataHome, const char* home) {
    // An empty value is not absolute either, so it falls through to home.
    if (xdgDataHome != nullptr && std::filesystem::path(xdgDataHome).is_absolute()) {
        return std::filesystem::path(xdgDataHome) / "korvo";
    }
    if (home != nullptr && *home != '\0') {
        return std::filesystem::path(home) / ".local" / "share" / "korvo";
    }
    return {};
}

} // namespace Korvo3D
