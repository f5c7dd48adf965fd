#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace Korvo3D {

struct RgbaPicture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba; // rows of RGBA bytes, top row first
};

// Reads a PNG of any colour type as 8-bit RGBA. Empty when read, else why not (naming the file);
// a picture wider or taller than MaxPngSide is refused rather than allocated.
constexpr int MaxPngSide = 8192;
std::string ReadPng(const std::filesystem::path& file, RgbaPicture& picture);

} // namespace Korvo3D
