// The screenshot's PNG writer: a picture read back as written, and a write that cannot be done
// says why, naming the file, and leaves an earlier picture of that name as it was.

#include "host/sdl/PngWriter.h"
#include "support/TempDirectory.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <png.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace Korvo3D {
namespace {

using test_support::TempDirectory;
using ::testing::HasSubstr;

std::string Bytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Decodes an RGBA PNG with libpng's simplified reader.
std::vector<std::uint8_t> Decode(const std::filesystem::path& file, int& width, int& height) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_file(&image, file.c_str()) == 0) {
        return {};
    }
    image.format = PNG_FORMAT_RGBA;
    std::vector<std::uint8_t> pixels(PNG_IMAGE_SIZE(image));
    png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr);
    width = static_cast<int>(image.width);
    height = static_cast<int>(image.height);
    return pixels;
}

TEST(PngWriter, APictureReadsBackPixelForPixelTopRowFirst) {
    const TempDirectory directory;
    const std::filesystem::path file = directory.Path() / "shot.png";
    std::vector<std::uint8_t> pixels;
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 5; ++x) {
            pixels.insert(pixels.end(),
                          {static_cast<std::uint8_t>(x * 50), static_cast<std::uint8_t>(y * 100), 7, 255});
        }
    }
    ASSERT_EQ(WritePng(file, 5, 3, pixels), "");
    int width = 0;
    int height = 0;
    EXPECT_EQ(Decode(file, width, height), pixels);
    EXPECT_EQ(width, 5);
    EXPECT_EQ(height, 3);
    EXPECT_FALSE(std::filesystem::exists(directory.Path() / "shot.png.part")) << "no scratch file left";
}

TEST(PngWriter, AWriteThatCannotBeDoneSaysWhyAndKeepsTheEarlierPicture) {
    const TempDirectory directory;
    const std::filesystem::path file = directory.Path() / "shot.png";
    const std::vector<std::uint8_t> one(4, 200);
    ASSERT_EQ(WritePng(file, 1, 1, one), "");
    const std::string before = Bytes(file);

    EXPECT_THAT(WritePng(file, 2, 2, one), HasSubstr("cannot write " + file.string() + ": the picture is empty"));
    EXPECT_THAT(WritePng(file, 0, 0, {}), HasSubstr("cannot write " + file.string()));
    const std::filesystem::path missing = directory.Path() / "no-such-folder" / "shot.png";
    EXPECT_THAT(WritePng(missing, 1, 1, one), HasSubstr("cannot write " + missing.string() + ": No such file"));
    // A directory where the picture should go: the rename fails and the scratch file goes.
    std::filesystem::create_directory(directory.Path() / "taken.png");
    std::filesystem::create_directory(directory.Path() / "taken.png" / "inside");
    EXPECT_THAT(WritePng(directory.Path() / "taken.png", 1, 1, one), HasSubstr("cannot write"));
    EXPECT_FALSE(std::filesystem::exists(directory.Path() / "taken.png.part"));
    EXPECT_EQ(Bytes(file), before);
}

} // namespace
} // namespace Korvo3D
