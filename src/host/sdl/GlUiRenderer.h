#pragma once

#include "host/UiDrawList.h"
#include "host/sdl/TtfTextMeasure.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace Korvo3D {

// Draws the screens' UiDrawList with OpenGL 3.3 core over whatever framebuffer is bound (the
// 3D scene's target, before it is copied to the window), alpha blended, in the list's order.
// Every item becomes textured quads: texts sample the glyph atlas, plain quads a white block in
// it, pictures their own texture; consecutive items on the same texture are drawn in one call
// (a panel, its label and the next panel are one call; a picture between them breaks the run).
//
// Pictures are PNGs of the pack by resource path ("portraits/ada" is portraits/ada.png under
// the pack's folder), read once and kept; one that cannot be read is said once in the log and
// drawn as a plain quad of its colour. Glyphs are rendered by SDL2_ttf a code point at a time,
// the first time a size shows it, into shared atlas pages.
class GlUiRenderer {
public:
    struct CreateResult {
        std::unique_ptr<GlUiRenderer> renderer; // none when the shader or buffers failed
        std::string error;
    };
    // Needs the context current; `text` outlives the renderer.
    static CreateResult Create(std::filesystem::path pictureDirectory, const TtfTextMeasure& text);

    GlUiRenderer(const GlUiRenderer&) = delete;
    GlUiRenderer& operator=(const GlUiRenderer&) = delete;
    ~GlUiRenderer();

    // Draws the list over the bound framebuffer of this size in pixels. The list's canvas is
    // stretched over it (a canvas of no size is taken as the framebuffer's).
    void Draw(const UiDrawList& list, int width, int height);
    // The two halves of Draw: the quads and their batches made on the CPU (new glyphs and
    // pictures uploaded as they are first met), then handed to GL.
    void Prepare(const UiDrawList& list, int width, int height);
    void Submit();

    // The draw calls the last Draw made, and the quads it drew.
    int drawCalls() const { return _drawCalls; }
    std::size_t quadCount() const { return _vertices.size() / 6; }
    // Atlas pages made so far (every glyph size shares them).
    std::size_t atlasPages() const { return _pages.size(); }

    static constexpr int AtlasSide = 1024;

private:
    struct Vertex {
        float x, y, u, v;
        float r, g, b, a;
    };
    struct Batch {
        unsigned texture;
        int first;
        int count;
    };
    struct Glyph {
        unsigned texture = 0; // 0: nothing to draw (a space)
        int left = 0;         // from the pen, in pixels
        int top = 0;          // from the top of the line's box
        int width = 0;
        int height = 0;
        float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
    };
    struct Page {
        unsigned texture = 0;
        int shelfX = 0;
        int shelfY = 0;
        int shelfHeight = 0;
    };

    GlUiRenderer(std::filesystem::path pictureDirectory, const TtfTextMeasure& text);
    bool Build(std::string& error);
    unsigned Picture(const std::string& path);
    const Glyph& GlyphOf(int pixels, char32_t codePoint);
    bool Place(int width, int height, Page*& page, int& x, int& y);
    void AddQuad(unsigned texture, const UiRect& rect, const UiRect& source, const Color& colour);
    void AddText(const UiText& text);

    std::filesystem::path _pictures;
    const TtfTextMeasure& _text;
    unsigned _program = 0;
    int _canvasUniform = -1;
    unsigned _array = 0;
    unsigned _buffer = 0;
    unsigned _whiteTexture = 0;
    UiRect _whiteTexel;
    std::unordered_map<std::string, unsigned> _pictureTextures; // 0: could not be read
    std::unordered_map<std::uint64_t, Glyph> _glyphs;           // by size and code point
    std::vector<Page> _pages;
    std::vector<Vertex> _vertices;
    std::vector<Batch> _batches;
    std::vector<TtfTextMeasure::Placed> _placed;
    std::vector<std::uint8_t> _glyphPixels;
    float _canvasWidth = 1;
    float _canvasHeight = 1;
    int _width = 1;
    int _height = 1;
    int _drawCalls = 0;
};

} // namespace Korvo3D
