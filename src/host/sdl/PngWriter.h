#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

namespace Korvo3D {

// Writes rows of RGBA bytes, top row first, as an 8-bit RGBA PNG. Empty when written, else why
// not (naming the file). The file is written beside its name first and renamed into place, so
// a failed write leaves any earlier picture of that name as it was.
std::string WritePng(const std::filesystem::path& file, int width, int height, std::span<const std::uint8_t> rgba);

} // namespace Korvo3D
