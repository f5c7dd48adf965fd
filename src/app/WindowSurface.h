#pragma once

#include "host/sdl/GlRenderer.h"
#include "host/sdl/GlUiRenderer.h"
#include "host/sdl/SdlWindow.h"
#include "host/sdl/TtfTextMeasure.h"

#include <filesystem>
#include <memory>
#include <string>

namespace Korvo3D {

// A window with its renderers, opened together: what a match or a game in a window draws on.
// The screens' font and pictures are the pack's; without the font the screens draw without texts.
struct WindowSurface {
    // Destroyed in reverse: the renderers' GL objects go before the window's context.
    std::unique_ptr<SdlWindow> window;     // none when it could not be opened
    std::unique_ptr<GlRenderer> renderer;  // none when the window or OpenGL 3.3 is missing
    std::unique_ptr<TtfTextMeasure> text;  // how wide the pack's font draws a line
    std::unique_ptr<GlUiRenderer> screens; // the screens over the scene
    std::string error;                     // why not: no display, or no OpenGL 3.3

    static WindowSurface Open(const SdlWindow::Options& options, const std::filesystem::path& pack) {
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
        surface.text = std::make_unique<TtfTextMeasure>(pack / TtfTextMeasure::PackFont);
        auto screens = GlUiRenderer::Create(pack, *surface.text);
        if (!screens.renderer) {
            surface.error = screens.error;
            return surface;
        }
        surface.renderer = std::move(made.renderer);
        surface.screens = std::move(screens.renderer);
        return surface;
    }

    // The scene, the screens over it, and the copy to the window.
    void Draw(const DrawList& scene, const UiDrawList& shown, int width, int height) {
        renderer->DrawScene(scene, width, height);
        screens->Draw(shown, width, height);
        renderer->CopyToWindow();
    }
};

} // namespace Korvo3D
