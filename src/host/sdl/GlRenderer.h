#pragma once

#include "host/DrawList.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Korvo3D {

// Draws a DrawList with OpenGL 3.3 core on the current context: instanced meshes, one draw
// call per shape of each material, blob shadows in one more, the overlay in one more. The frame
// is drawn into an off-screen target and then copied to the window, so that what a screenshot
// reads back is defined even for a hidden or covered window.
class GlRenderer {
public:
    struct CreateResult {
        std::unique_ptr<GlRenderer> renderer; // none when the shaders or buffers failed
        std::string error;
    };
    // Needs the context current.
    static CreateResult Create();

    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;
    ~GlRenderer();

    // Draws the frame at this size in pixels and copies it to the window's framebuffer.
    void Draw(const DrawList& list, int width, int height);
    // The two halves of Draw: the scene into the off-screen target (left bound, for what is
    // drawn over it: the screens), then the target copied to the window.
    void DrawScene(const DrawList& list, int width, int height);
    void CopyToWindow();
    // The draw calls the last scene made (the copy to the window not counted).
    int drawCalls() const { return _drawCalls; }

    // Waits until the GPU has drawn everything asked of it (timing a frame).
    static void Finish();

    // The last frame drawn (with what was drawn over the scene before the copy: the screens), as
    // rows of RGBA bytes from the top; with `window`, what the window will show (the frame and
    // whatever was drawn over it since), before it is presented.
    std::vector<std::uint8_t> ReadPixels(int& width, int& height, bool window = false) const;

    struct Program;
    struct Mesh;

private:
    GlRenderer() = default;
    bool Build(std::string& error);
    void ResizeTarget(int width, int height);
    void DrawInstances(const Mesh& mesh, const std::vector<DrawInstance>& instances);

    std::unique_ptr<Program> _lit;
    std::unique_ptr<Program> _glow;
    std::unique_ptr<Program> _shadow;
    std::unique_ptr<Program> _overlay;
    std::unique_ptr<Mesh> _meshes[static_cast<int>(DrawShape::Count)];
    unsigned _instanceBuffer = 0;
    unsigned _shadowBuffer = 0;
    unsigned _quadArray = 0;
    unsigned _quadBuffer = 0;
    unsigned _emptyArray = 0;
    unsigned _framebuffer = 0;
    unsigned _colour = 0;
    unsigned _depth = 0;
    int _width = 0;
    int _height = 0;
    int _drawCalls = 0;
};

} // namespace Korvo3D
