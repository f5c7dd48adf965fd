/*
 * Reads and writes a file in one piece, reporting failure through return values. Write fills a
 * temporary file next to the target and renames it into place as the last step.
 */
#include "definitions/WholeFile.h"

#include <fstream>
#include <sstream>
#include <system_error>

namespace Korvo3D {

namespace fs = std::filesystem;

std::optional<std::string> WholeFile::Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    // An empty file yields an empty string, not nullopt.
    std::ostringstream buffer;
    buffer << in.rdbuf();
    if (in.bad()) {
        return std::nullopt;
    }
    return std::move(buffer).str();
}

bool WholeFile::Write(const fs::path& path, const std::string& text, std::string& error) {
    std::error_code ec;
    fs::create_directories(path.parent_path(), ec);
    if (ec) {
        error = ec.message();
        return false;
    }
    const fs::path temporary = path.string() + ".tmp";
    {
        // The inner scope closes the stream before the rename below.
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
        if (!out.flush()) {
            error = "cannot write " + temporary.generic_string();
            return false;
        }
    }
    fs::rename(temporary, path, ec);
    if (ec) {
        error = ec.message();
        // The message is copied out first, because remove overwrites ec.
        fs::remove(temporary, ec);
        return false;
    }
    return true;
}

} // namespace Korvo3D
