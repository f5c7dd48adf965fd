/*
 * Encodes RGBA rows to a PNG through libpng and moves the finished file into place. WritePng
 * checks the arguments, opens a scratch file and hands it to Encode; a libpng error goes to
 * OnPngError, which stores its message in a PngFailure and jumps back to Encode's setjmp. The
 * stream belongs to WritePng, which closes it whatever Encode returns.
 */
#include "host/sdl/PngWriter.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <system_error>
#include <vector>

namespace Korvo3D {

namespace {

struct PngFailure {
    std::string message;
};

// libpng requires that an error handler does not return, so this one ends in a jump. The message
// goes to the PngFailure in WritePng's frame, which the jump leaves intact.
void OnPngError(png_structp png, png_const_charp message) {
    auto* failure = static_cast<PngFailure*>(png_get_error_ptr(png));
    failure->message = message != nullptr ? message : "libpng failed";
    longjmp(png_jmpbuf(png), 1);
}

void OnPngWarning(png_structp, png_const_charp) {}

// Everything that libpng may jump out of lives here, with no object that needs destroying.
bool Encode(std::FILE* out, int width, int height, const std::uint8_t* rgba, PngFailure& failure) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &failure, OnPngError, OnPngWarning);
    if (png == nullptr) {
        failure.message = "libpng could not start";
        return false;
    }
    png_infop info = png_create_info_struct(png);
    // An error in the libpng calls below arrives here with a non-zero value, so one branch cleans
    // up after both a missing info struct and a failed write.
    if (info == nullptr || setjmp(png_jmpbuf(png)) != 0) {
        png_destroy_write_struct(&png, info != nullptr ? &info : nullptr);
        if (failure.message.empty()) {
            failure.message = "libpng could not start";
        }
        return false;
    }
    png_init_io(png, out);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8, PNG_COLOR_TYPE_RGBA,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    for (int y = 0; y < height; ++y) {
        png_write_row(png, rgba + static_cast<std::size_t>(y) * row);
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

} // namespace

std::string WritePng(const std::filesystem::path& file, int width, int height, std::span<const std::uint8_t> rgba) {
    const std::string name = file.string();
    // Encode reads height rows of width * 4 bytes unchecked, so 2x3 pixels must come with exactly
    // 24. Widening before multiplying keeps the product out of int.
    if (width <= 0 || height <= 0 ||
        rgba.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
        return "cannot write " + name + ": the picture is empty or its size does not match its pixels";
    }
    std::filesystem::path scratch = file;
    scratch += ".part";
    std::FILE* out = std::fopen(scratch.string().c_str(), "wb");
    if (out == nullptr) {
        return "cannot write " + name + ": " + std::error_code(errno, std::generic_category()).message();
    }
    PngFailure failure;
    const bool encoded = Encode(out, width, height, rgba.data(), failure);
    // Closing flushes the buffered bytes, so a full disk may show only here.
    const bool closed = std::fclose(out) == 0;
    std::error_code ec;
    if (!encoded || !closed) {
        std::filesystem::remove(scratch, ec);
        return "cannot write " + name + ": " +
               (encoded ? std::string("the file could not be closed") : failure.message);
    }
    std::filesystem::rename(scratch, file, ec);
    if (ec) {
        std::filesystem::remove(scratch, ec);
        return "cannot write " + name + ": " + ec.message();
    }
    return {};
}

} // namespace Korvo3D
