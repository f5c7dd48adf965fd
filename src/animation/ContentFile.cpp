/*
 * Reads a whole file in binary mode and reports a failed open or read as a message built from
 * errno.
 */
#include "animation/ContentFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

namespace Korvo3D {

ContentResult<ContentFile> ContentFile::Read(const std::string& path) {
    const auto fail = [&path](int error) {
        return ContentResult<ContentFile>::Failure({path + ": cannot read: " + std::strerror(error)});
    };
    // Cleared so that a read error that leaves errno unset falls back to EIO below, not to a stale
    // code.
    errno = 0;
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
    if (!file) {
        return fail(errno);
    }
    ContentFile content{path, {}};
    char buffer[65536];
    size_t count = 0;
    // An empty file skips the loop and succeeds with no bytes.
    while ((count = std::fread(buffer, 1, sizeof buffer, file.get())) > 0) {
        content.bytes.append(buffer, count);
    }
    if (std::ferror(file.get()) != 0) {
        // A directory opens but cannot be read.
        return fail(errno != 0 ? errno : EIO);
    }
    return ContentResult<ContentFile>::Success(std::move(content));
}

} // namespace Korvo3D
