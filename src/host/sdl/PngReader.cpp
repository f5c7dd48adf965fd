/*
 * Decodes one PNG file into RGBA bytes with libpng's simplified reading API: the header is read
 * and its size checked before the pixel buffer is allocated and filled. The caller's picture is
 * emptied first and filled only at the end, so a failure leaves it 0x0.
 */
#include "host/sdl/PngReader.h"

#include <png.h>

#include <cstring>

namespace Korvo3D {

std::string ReadPng(const std::filesystem::path& file, RgbaPicture& picture) {
    picture = {};
    png_image image;
    std::memset(&image, 0, sizeof(image));
    image.version = PNG_IMAGE_VERSION;
    const auto failed = [&](const std::string& why) {
        png_image_free(&image);
        return "the picture " + file.string() + " cannot be read: " + why;
    };
    if (png_image_begin_read_from_file(&image, file.c_str()) == 0) {
        return failed(image.message);
    }
    if (image.width == 0 || image.height == 0 || image.width > MaxPngSide || image.height > MaxPngSide) {
        return failed("it is " + std::to_string(image.width) + "x" + std::to_string(image.height) + " pixels (1 to " +
                      std::to_string(MaxPngSide) + " a side)");
    }
    // The format must be set before the size is computed: at four bytes a pixel, 2x3 pixels need
    // 24 bytes.
    image.format = PNG_FORMAT_RGBA;
    std::vector<std::uint8_t> rgba(PNG_IMAGE_SIZE(image));
    if (png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr) == 0) {
        return failed(image.message);
    }
    picture.width = static_cast<int>(image.width);
    picture.height = static_cast<int>(image.height);
    picture.rgba = std::move(rgba);
    png_image_free(&image);
    return {};
}

} // namespace Korvo3D
