#pragma once

#include "animation/ContentResult.h"

#include <string>

namespace Korvo3D {

// The bytes of one content file and the path they came from (the path prefixes every message
// about the file, and the bytes feed the bake's input hash).
struct ContentFile {
    std::string path;
    std::string bytes;

    // Reads a whole file; a missing or unreadable file gives "<path>: cannot read: <reason>".
    static ContentResult<ContentFile> Read(const std::string& path);
};

} // namespace Korvo3D
