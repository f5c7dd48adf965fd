/*
 * Draws screens of quads and texts over the framebuffer that is bound, in two steps. Prepare turns
 * the draw list into one array of triangles, cut into batches by texture, loading pictures and
 * rendering glyphs the first time they are met; Submit uploads the array and makes one draw call
 * per batch. Glyphs share the pages of an atlas whose first page also holds a white block, so
 * plain quads and texts can fall into one batch. Both steps need the GL context current, and
 * Submit draws what the last Prepare left.
 */
#include "host/sdl/GlUiRenderer.h"

#include "host/Log.h"
#include "host/sdl/GlShaders.h"
#include "host/sdl/PngReader.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

namespace Korvo3D {

namespace {

// Canvas coordinates start at the top left with y down, while clip space has y up, hence the flip:
// on a 1920 by 1080 canvas (0, 0) becomes (-1, 1) and (960, 540) becomes (0, 0).
constexpr const char* UiVertex = R"(#version 330 core
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColour;
uniform vec2 uCanvas;
out vec2 vUv;
out vec4 vColour;
void main() {
    vUv = aUv;
    vColour = aColour;
    gl_Position = vec4(aPosition.x / uCanvas.x * 2.0 - 1.0, 1.0 - aPosition.y / uCanvas.y * 2.0, 0.0, 1.0);
}
)";

constexpr const char* UiFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColour;
uniform sampler2D uTexture;
out vec4 fragColour;
void main() { fragColour = texture(uTexture, vUv) * vColour; }
)";

// Glyphs keep a free texel between them, so that filtering never reads a neighbour.
constexpr int GlyphGap = 1;
// The side of the block of white texels plain quads sample (its middle, never its edge).
constexpr int WhiteBlock = 4;

bool Finite(const UiRect& rect) {
    return std::isfinite(rect.x) && std::isfinite(rect.y) && std::isfinite(rect.width) && std::isfinite(rect.height);
}

// A resource path names a file inside the pack: nothing absolute, nothing above it.
bool InsidePack(const std::filesystem::path& path) {
    if (path.empty() || path.is_absolute() || path.has_root_name()) {
        return false;
    }
    return std::none_of(path.begin(), path.end(), [](const std::filesystem::path& part) { return part == ".."; });
}

// Leaves the texture bound, which Place needs to set its swizzle. Rows are read as tightly packed,
// since one-channel rows need not be a multiple of 4 bytes. The filter has to be set: GL's default
// for shrinking wants mipmaps, and without them the texture would not sample properly.
GLuint MakeTexture(GLint format, int width, int height, GLenum pixelFormat, const void* pixels) {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, format, width, height, 0, pixelFormat, GL_UNSIGNED_BYTE, pixels);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return texture;
}

} // namespace

GlUiRenderer::GlUiRenderer(std::filesystem::path pictureDirectory, const TtfTextMeasure& text)
    : _pictures(std::move(pictureDirectory)), _text(text) {}

GlUiRenderer::CreateResult GlUiRenderer::Create(std::filesystem::path pictureDirectory, const TtfTextMeasure& text) {
    std::unique_ptr<GlUiRenderer> renderer(new GlUiRenderer(std::move(pictureDirectory), text));
    std::string error;
    if (!renderer->Build(error)) {
        return {nullptr, error};
    }
    return {std::move(renderer), {}};
}

bool GlUiRenderer::Build(std::string& error) {
    _program = LinkShaders(UiVertex, UiFragment, error);
    if (_program == 0) {
        error = "the screens' drawing: " + error;
        return false;
    }
    _canvasUniform = glGetUniformLocation(_program, "uCanvas");
    glUseProgram(_program);
    // The sampler reads unit 0, the one Submit makes active. glUniform acts on the program in use,
    // hence the glUseProgram around it.
    glUniform1i(glGetUniformLocation(_program, "uTexture"), 0);
    glUseProgram(0);

    glGenVertexArrays(1, &_array);
    glBindVertexArray(_array);
    glGenBuffers(1, &_buffer);
    glBindBuffer(GL_ARRAY_BUFFER, _buffer);
    const auto stride = static_cast<GLsizei>(sizeof(Vertex));
    // Locations 0 to 2 match UiVertex and read 2, 2 and 4 consecutive floats from x, u and r on,
    // so Vertex must keep those groups together.
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, u)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, r)));
    glBindVertexArray(0);

    // Plain quads sample a block of full coverage in the first atlas page, so that they batch
    // with the texts around them.
    Page* page = nullptr;
    int x = 0, y = 0;
    Place(WhiteBlock, WhiteBlock, page, x, y);
    const std::vector<std::uint8_t> white(WhiteBlock * WhiteBlock, 255);
    glBindTexture(GL_TEXTURE_2D, page->texture);
    glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, WhiteBlock, WhiteBlock, GL_RED, GL_UNSIGNED_BYTE, white.data());
    constexpr auto Side = static_cast<float>(AtlasSide);
    _whiteTexture = page->texture;
    // The middle of the block, 2 texels in, with a width and height of 0: all corners of a plain
    // quad sample this one point, and the linear filter finds white all round it.
    _whiteTexel = {(static_cast<float>(x) + WhiteBlock / 2.0f) / Side,
                   (static_cast<float>(y) + WhiteBlock / 2.0f) / Side, 0, 0};
    if (glGetError() != GL_NO_ERROR) {
        error = "the screens' buffers could not be made";
        return false;
    }
    return true;
}

// Pictures that could not be read are stored as 0 and skipped. The white block's texture belongs
// to the first page and goes with it.
GlUiRenderer::~GlUiRenderer() {
    for (const auto& [path, texture] : _pictureTextures) {
        if (texture != 0) {
            glDeleteTextures(1, &texture);
        }
    }
    for (const Page& page : _pages) {
        glDeleteTextures(1, &page.texture);
    }
    glDeleteBuffers(1, &_buffer);
    glDeleteVertexArrays(1, &_array);
    if (_program != 0) {
        glDeleteProgram(_program);
    }
}

// Gives a picture's texture, loading it on first use, or 0 when it cannot be read. The cache is
// keyed by the path as written, so two spellings of one file are loaded twice.
unsigned GlUiRenderer::Picture(const std::string& path) {
    if (const auto found = _pictureTextures.find(path); found != _pictureTextures.end()) {
        return found->second;
    }
    GLuint texture = 0;
    const std::filesystem::path relative(path);
    if (!InsidePack(relative)) {
        Log::Warning("The picture \"" + path + "\" is not a path inside the pack; it is drawn as a plain quad.");
    } else {
        std::filesystem::path file = _pictures / relative;
        if (file.extension() != ".png") {
            // Appended, not replaced: "heart" becomes "heart.png" and "heart.v2" becomes
            // "heart.v2.png".
            file += ".png";
        }
        RgbaPicture picture;
        if (const std::string error = ReadPng(file, picture); !error.empty()) {
            Log::Warning("The picture \"" + path + "\": " + error + "; it is drawn as a plain quad.");
        } else {
            texture = MakeTexture(GL_RGBA8, picture.width, picture.height, GL_RGBA, picture.rgba.data());
        }
    }
    // A picture that cannot be read is remembered as such: it is not looked for again.
    _pictureTextures.emplace(path, texture);
    return texture;
}

// Reserves a rectangle in the atlas, filling each page with shelves from the top down and each
// shelf from the left; the caller uploads the texels. Only the last page is tried, so room left on
// earlier ones stays unused. Returns false, with page, x and y untouched, for what would not fit
// an empty page. The page pointer holds until another page is added to _pages.
bool GlUiRenderer::Place(int width, int height, Page*& page, int& x, int& y) {
    if (width + GlyphGap > AtlasSide || height + GlyphGap > AtlasSide) {
        return false;
    }
    page = _pages.empty() ? nullptr : &_pages.back();
    if (page != nullptr && page->shelfX + width + GlyphGap > AtlasSide) {
        // The shelf is full: the next one starts under it.
        page->shelfY += page->shelfHeight;
        page->shelfX = 0;
        page->shelfHeight = 0;
    }
    // Tested after the shelf has moved on, so a glyph that no longer fits below the last shelf
    // starts a new page.
    if (page == nullptr || page->shelfY + height + GlyphGap > AtlasSide) {
        // Zero coverage to begin with, so the gaps between glyphs are transparent.
        const std::vector<std::uint8_t> clear(static_cast<std::size_t>(AtlasSide) * AtlasSide, 0);
        Page made;
        made.texture = MakeTexture(GL_R8, AtlasSide, AtlasSide, GL_RED, clear.data());
        // One channel of coverage, read as white of that opacity.
        const GLint swizzle[4] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
        glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
        _pages.push_back(made);
        page = &_pages.back();
    }
    x = page->shelfX;
    y = page->shelfY;
    // A glyph 10 wide at x 0 puts the next one at 11; the tallest on the shelf decides where the
    // next shelf starts.
    page->shelfX += width + GlyphGap;
    page->shelfHeight = std::max(page->shelfHeight, height + GlyphGap);
    return true;
}

// Finds a glyph by size and code point, rendering it into the atlas the first time. The result is
// cached whatever happened, so a blank glyph such as a space, or one that failed, is not rendered
// again.
const GlUiRenderer::Glyph& GlUiRenderer::GlyphOf(int pixels, char32_t codePoint) {
    // Size in the upper 32 bits, code point in the lower: 'A' at 24 pixels is 24 * 2^32 + 65.
    const std::uint64_t key = static_cast<std::uint64_t>(pixels) << 32 | codePoint;
    if (const auto found = _glyphs.find(key); found != _glyphs.end()) {
        return found->second;
    }
    Glyph glyph;
    TTF_Font* font = _text.FontAt(pixels);
    int minX = 0, maxX = 0, minY = 0, maxY = 0, advance = 0;
    // A code point the font lacks renders as the font's missing glyph.
    SDL_Surface* rendered =
        font != nullptr &&
                TTF_GlyphMetrics32(font, static_cast<Uint32>(codePoint), &minX, &maxX, &minY, &maxY, &advance) == 0
            ? TTF_RenderGlyph32_Blended(font, static_cast<Uint32>(codePoint), SDL_Color{255, 255, 255, 255})
            : nullptr;
    SDL_Surface* surface =
        rendered != nullptr ? SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ARGB8888, 0) : nullptr;
    SDL_FreeSurface(rendered);
    if (surface != nullptr && SDL_LockSurface(surface) == 0) {
        // Only the covered texels go into the atlas.
        const auto alpha = [&](int x, int y) {
            const auto* row = static_cast<const std::uint8_t*>(surface->pixels) + y * surface->pitch;
            std::uint32_t pixel = 0;
            // ARGB8888 is one 32-bit number with alpha in its top byte, whatever the byte order;
            // memcpy reads it without asking for alignment.
            std::memcpy(&pixel, row + x * 4, 4);
            return static_cast<std::uint8_t>(pixel >> 24);
        };
        // The bounds start inside out, so a surface with no covered texel leaves right below left.
        // One 10 wide then gives a width of -1 - 10 + 1 = -10, which is why right >= left is
        // tested before Place is called.
        int left = surface->w, right = -1, top = surface->h, bottom = -1;
        for (int y = 0; y < surface->h; ++y) {
            for (int x = 0; x < surface->w; ++x) {
                if (alpha(x, y) != 0) {
                    left = std::min(left, x), right = std::max(right, x);
                    top = std::min(top, y), bottom = std::max(bottom, y);
                }
            }
        }
        Page* page = nullptr;
        int atX = 0, atY = 0;
        const int width = right - left + 1;
        const int height = bottom - top + 1;
        if (right >= left && Place(width, height, page, atX, atY)) {
            _glyphPixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
            for (int y = 0; y < height; ++y) {
                for (int x = 0; x < width; ++x) {
                    _glyphPixels[static_cast<std::size_t>(y * width + x)] = alpha(left + x, top + y);
                }
            }
            glBindTexture(GL_TEXTURE_2D, page->texture);
            glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
            glTexSubImage2D(GL_TEXTURE_2D, 0, atX, atY, width, height, GL_RED, GL_UNSIGNED_BYTE, _glyphPixels.data());
            glyph.texture = page->texture;
            // SDL2_ttf starts a glyph that reaches left of its pen that much into its surface.
            glyph.left = left - std::max(0, -minX);
            // Counted from the top of the rendered surface; AddText adds it to the top of the
            // line.
            glyph.top = top;
            glyph.width = width;
            glyph.height = height;
            constexpr auto Side = static_cast<float>(AtlasSide);
            glyph.u0 = static_cast<float>(atX) / Side;
            glyph.v0 = static_cast<float>(atY) / Side;
            glyph.u1 = static_cast<float>(atX + width) / Side;
            glyph.v1 = static_cast<float>(atY + height) / Side;
        }
        SDL_UnlockSurface(surface);
    }
    SDL_FreeSurface(surface);
    return _glyphs.emplace(key, glyph).first->second;
}

// Appends two triangles, starting a new batch when the texture changes. Only neighbours are
// joined, because later quads must cover earlier ones: a plain quad, a text on the same page, a
// picture and a plain quad make three batches.
void GlUiRenderer::AddQuad(unsigned texture, const UiRect& rect, const UiRect& source, const Color& colour) {
    if (_batches.empty() || _batches.back().texture != texture) {
        _batches.push_back({texture, static_cast<int>(_vertices.size()), 0});
    }
    const float x0 = rect.x, y0 = rect.y, x1 = rect.x + rect.width, y1 = rect.y + rect.height;
    const float u0 = source.x, v0 = source.y, u1 = source.x + source.width, v1 = source.y + source.height;
    const auto corner = [&](float x, float y, float u, float v) {
        _vertices.push_back({x, y, u, v, colour.r, colour.g, colour.b, colour.a});
    };
    corner(x0, y0, u0, v0);
    corner(x1, y0, u1, v0);
    corner(x0, y1, u0, v1);
    corner(x1, y0, u1, v0);
    corner(x1, y1, u1, v1);
    corner(x0, y1, u0, v1);
    _batches.back().count += 6;
}

// Places the glyphs aligned across the rect and centred in its height, without clipping. In a rect
// at x 100 and 200 wide, an advance of 50 starts at 175 when centred and at 250 when right
// aligned; an advance of 240, centred, starts at 80 and sticks out on both sides.
void GlUiRenderer::AddText(const UiText& text) {
    const int pixels = TtfTextMeasure::PixelSize(text.size);
    if (pixels == 0 || !_text.available() || text.text.empty() || !Finite(text.rect)) {
        return;
    }
    const int advance = _text.Layout(text.text, pixels, _placed);
    float x = text.rect.x;
    if (text.align == UiTextAlign::Centre) {
        x += (text.rect.width - static_cast<float>(advance)) / 2;
    } else if (text.align == UiTextAlign::Right) {
        x += text.rect.width - static_cast<float>(advance);
    }
    const float y = text.rect.y + (text.rect.height - static_cast<float>(_text.BoxHeight(pixels))) / 2;
    // The line starts on a whole pixel, so its glyphs land texel for pixel.
    const float startX = std::round(x);
    const float startY = std::round(y);
    for (const TtfTextMeasure::Placed& placed : _placed) {
        const Glyph& glyph = GlyphOf(pixels, placed.codePoint);
        if (glyph.texture == 0) {
            continue;
        }
        const UiRect at{startX + static_cast<float>(placed.penX + glyph.left), startY + static_cast<float>(glyph.top),
                        static_cast<float>(glyph.width), static_cast<float>(glyph.height)};
        AddQuad(glyph.texture, at, {glyph.u0, glyph.v0, glyph.u1 - glyph.u0, glyph.v1 - glyph.v0}, text.colour);
    }
}

// Fills _vertices and _batches in the list's order without drawing, though it may upload textures.
// Items whose index is out of range, and quads that are not finite or have no area, are left out.
void GlUiRenderer::Prepare(const UiDrawList& list, int width, int height) {
    _width = std::max(width, 1);
    _height = std::max(height, 1);
    // A canvas size that is 0, negative, NaN or infinite gives way to the size in pixels, because
    // the vertex shader divides by it.
    _canvasWidth = list.width > 0 && std::isfinite(list.width) ? list.width : static_cast<float>(_width);
    _canvasHeight = list.height > 0 && std::isfinite(list.height) ? list.height : static_cast<float>(_height);
    _vertices.clear();
    _batches.clear();
    for (const UiDrawItem& item : list.order) {
        if (item.kind == UiDrawItem::Kind::Text) {
            if (item.index < list.texts.size()) {
                AddText(list.texts[item.index]);
            }
            continue;
        }
        if (item.index >= list.quads.size()) {
            continue;
        }
        const UiQuad& quad = list.quads[item.index];
        if (!Finite(quad.rect) || !Finite(quad.source) || quad.rect.width <= 0 || quad.rect.height <= 0) {
            continue;
        }
        const unsigned picture = quad.picture.empty() ? 0 : Picture(quad.picture);
        if (picture == 0) {
            // A plain quad (or a picture that cannot be read, drawn as one): the white texel.
            AddQuad(_whiteTexture, quad.rect, _whiteTexel, quad.colour);
        } else {
            AddQuad(picture, quad.rect, quad.source, quad.colour);
        }
    }
}

// Can be repeated without a new Prepare. With no batches it returns before touching any GL state.
void GlUiRenderer::Submit() {
    _drawCalls = 0;
    if (_batches.empty()) {
        return;
    }
    glViewport(0, 0, _width, _height);
    // Batches cover each other by their order alone, so depth is neither tested nor written.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    // Over the colour; the target stays opaque.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
    glUseProgram(_program);
    glUniform2f(_canvasUniform, _canvasWidth, _canvasHeight);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(_array);
    glBindBuffer(GL_ARRAY_BUFFER, _buffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_vertices.size() * sizeof(Vertex)), _vertices.data(),
                 GL_STREAM_DRAW);
    for (const Batch& batch : _batches) {
        glBindTexture(GL_TEXTURE_2D, batch.texture);
        glDrawArrays(GL_TRIANGLES, batch.first, batch.count);
        ++_drawCalls;
    }
    glBindVertexArray(0);
    // Sets fixed values rather than those found on entry. The depth mask has to be on again for a
    // later glClear to clear the depth.
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glEnable(GL_DEPTH_TEST);
}

void GlUiRenderer::Draw(const UiDrawList& list, int width, int height) {
    Prepare(list, width, height);
    Submit();
}

} // namespace Korvo3D
