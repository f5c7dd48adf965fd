#pragma once

#include "host/sdl/SdlEventHandler.h"

#include <SDL.h>

#include <memory>
#include <string>
#include <vector>

namespace Korvo3D {

// The game's window and its OpenGL 3.3 core context, created once. It pumps SDL's events to
// its handlers, toggles fullscreen on F11 and Alt+Enter, and tells when the player closed it
// or it lost the focus.
class SdlWindow {
public:
    struct Options {
        int width = 1280;
        int height = 720;
        bool vsync = true;
        bool hidden = false; // drawn off screen (screenshots, tests)
        const char* title = "Korvo";
    };
    struct OpenResult {
        std::unique_ptr<SdlWindow> window; // none when it could not be opened
        std::string error;                 // one line saying why
    };
    static OpenResult Open(const Options& options);

    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;
    ~SdlWindow();

    // Handlers are told every event in arrival order; a handler must outlive the window or be
    // removed first.
    void AddHandler(SdlEventHandler* handler);
    void RemoveHandler(SdlEventHandler* handler);
    // Hands every waiting event to the handlers, after the window's own keys.
    void PumpEvents();

    bool closeRequested() const { return _closeRequested; }
    bool focused() const { return _focused; }
    bool fullscreen() const { return _fullscreen; }
    void SetFullscreen(bool on);
    void SetVsync(bool on);

    // The size of the drawable surface in pixels (larger than the window's on high-DPI screens).
    int pixelWidth() const;
    int pixelHeight() const;
    void Present();
    SDL_Window* sdl() const { return _window; }
    SDL_GLContext context() const { return _context; }

private:
    SdlWindow() = default;
    void HandleOwn(const SDL_Event& event);

    SDL_Window* _window = nullptr;
    SDL_GLContext _context = nullptr;
    std::vector<SdlEventHandler*> _handlers;
    bool _closeRequested = false;
    bool _focused = true;
    bool _fullscreen = false;
};

} // namespace Korvo3D
