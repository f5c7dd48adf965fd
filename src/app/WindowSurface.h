#pragma once

#include "host/sdl/GlRenderer.h"
#include "host/sdl/SdlWindow.h"

#include <memory>
#include <string>

namespace Korvo3D {

// A window with its renderer, opened together: what a match or a game in a window draws on.
struct WindowSurface {
    std::unique_ptr<SdlWindow> window;    // none when it could not be opened
    std::unique_ptr<GlRenderer> renderer; // none when the window or OpenGL 3.3 is missing
    std::string error;                    // why not: no display, or no OpenGL 3.3

    static WindowSurface Open(const SdlWindow::Options& options) {
        WindowSurface surface;
        auto opened = SdlWindow::Open(options);
        if (!opened.window) {
            surface.error = opened.error;
            return surface;
        }
        surface.window = std::move(opened.window);
        auto made = GlRenderer::Create();
        if (!made.renderer) {
            surface.error = made.error;
            return surface;
        }
        surface.renderer = std::move(made.renderer);
        return surface;
    }
};

} // namespace Korvo3D
