/*
 * Opens an SDL window with an OpenGL 3.3 core context and passes SDL's events on to registered
 * handlers. Open looks for a display, takes a reference on the video subsystem, then creates the
 * window and its context in that order; a failure on the way gives a null window and a one-line
 * reason. PumpEvents drains the queue, and HandleOwn updates the close, focus and fullscreen state
 * from an event before the handlers see it. The destructor undoes Open in reverse.
 */
#include "host/sdl/SdlWindow.h"

#include <epoxy/gl.h>

#include <algorithm>

namespace Korvo3D {

namespace {

constexpr const char* NoDisplay = "no display to open a window on (neither DISPLAY nor WAYLAND_DISPLAY is set)";

std::string SdlError(const char* what) {
    const char* why = SDL_GetError();
    return std::string(what) + (why != nullptr && *why != '\0' ? std::string(": ") + why : std::string());
}

} // namespace

SdlWindow::OpenResult SdlWindow::Open(const Options& options) {
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    const bool named = asked != nullptr && *asked != '\0';
    const char* x11 = SDL_getenv("DISPLAY");
    const char* wayland = SDL_getenv("WAYLAND_DISPLAY");
    // Skipped when a driver is named, so SDL_VIDEODRIVER=offscreen works with neither display
    // variable set.
    if (!named && (x11 == nullptr || *x11 == '\0') && (wayland == nullptr || *wayland == '\0')) {
        return {nullptr, NoDisplay};
    }
    // Each window holds a reference on the video subsystem; the last one to close releases it.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        return {nullptr, SdlError("no display to open a window on")};
    }
    // SDL falls back to drivers that draw nowhere (off screen, or no video at all) when there is
    // no display; unless asked for by name they do not count as one.
    const char* driver = SDL_GetCurrentVideoDriver();
    const std::string name = driver != nullptr ? driver : "";
    // The whole variable must equal the driver's name: "dummy" asked for and given passes, while
    // "dummy" reached with the variable unset or naming another driver is refused.
    if ((name == "offscreen" || name == "dummy" || name == "evdev") && (!named || name != asked)) {
        // The reason is built before the subsystem is released, as a later SDL call may replace
        // SDL's message.
        const std::string why = SdlError(("cannot reach the display (SDL fell back to \"" + name + "\")").c_str());
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return {nullptr, why};
    }
    // From here the object owns the subsystem reference: an early return below destroys it, and
    // its destructor gives the reference back with whatever was created so far.
    std::unique_ptr<SdlWindow> window(new SdlWindow());
    // These must be set before the window is created, because SDL chooses the window's pixel
    // format from them.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    const Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI |
                         (options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN);
    window->_window = SDL_CreateWindow(options.title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                                       options.height, flags);
    if (window->_window == nullptr) {
        return {nullptr, SdlError("cannot open a window with OpenGL 3.3")};
    }
    window->_context = SDL_GL_CreateContext(window->_window);
    if (window->_context == nullptr) {
        return {nullptr, SdlError("no OpenGL 3.3 core context")};
    }
    // The version is major times ten plus minor, so 3.3 reads as 33 and 4.6 as 46. It is read from
    // the current context, which SDL_GL_CreateContext has just set.
    if (epoxy_gl_version() < 33) {
        const int version = epoxy_gl_version();
        return {nullptr, "no OpenGL 3.3 core context: the driver offers OpenGL " + std::to_string(version / 10) + "." +
                             std::to_string(version % 10)};
    }
    window->SetVsync(options.vsync);
    return {std::move(window), {}};
}

// Either pointer may be null when Open gave up halfway. The context goes before the window it was
// made for.
SdlWindow::~SdlWindow() {
    if (_context != nullptr) {
        SDL_GL_DeleteContext(_context);
    }
    if (_window != nullptr) {
        SDL_DestroyWindow(_window);
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

void SdlWindow::AddHandler(SdlEventHandler* handler) {
    // Null and repeated handlers are ignored, so a handler added twice still gets an event once.
    if (handler != nullptr && std::find(_handlers.begin(), _handlers.end(), handler) == _handlers.end()) {
        _handlers.push_back(handler);
    }
}

void SdlWindow::RemoveHandler(SdlEventHandler* handler) {
    _handlers.erase(std::remove(_handlers.begin(), _handlers.end(), handler), _handlers.end());
}

void SdlWindow::PumpEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        // The window goes first so that a handler asking for its focus or fullscreen state sees
        // the result of this event.
        HandleOwn(event);
        // A handler may remove itself; the copy keeps the walk valid.
        const std::vector<SdlEventHandler*> handlers = _handlers;
        for (SdlEventHandler* handler : handlers) {
            handler->HandleEvent(event);
        }
    }
    // Copied afresh, since the last event may have changed the list. This call comes once per
    // pump, even when no event was waiting.
    const std::vector<SdlEventHandler*> handlers = _handlers;
    for (SdlEventHandler* handler : handlers) {
        handler->EventsHandled();
    }
}

void SdlWindow::HandleOwn(const SDL_Event& event) {
    switch (event.type) {
    case SDL_QUIT:
        _closeRequested = true;
        break;
    case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
            _focused = false;
        } else if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
            _focused = true;
        } else if (event.window.event == SDL_WINDOWEVENT_CLOSE) {
            // SDL sends SDL_QUIT by itself only when the last window closes, so the window's own
            // close event counts too.
            _closeRequested = true;
        }
        break;
    case SDL_KEYDOWN: {
        const SDL_Keycode key = event.key.keysym.sym;
        const bool altEnter = (key == SDLK_RETURN || key == SDLK_KP_ENTER) && (event.key.keysym.mod & KMOD_ALT) != 0;
        // Key repeats are ignored, or holding F11 would switch back and forth.
        if (event.key.repeat == 0 && (key == SDLK_F11 || altEnter)) {
            SetFullscreen(!_fullscreen);
        }
        break;
    }
    default:
        break;
    }
}

void SdlWindow::SetFullscreen(bool on) {
    // The flag changes only when SDL accepts the switch, so a refused one leaves it matching the
    // window.
    if (SDL_SetWindowFullscreen(_window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0) {
        _fullscreen = on;
    }
}

// The swap interval belongs to the current context, so Open calls this only after creating one.
void SdlWindow::SetVsync(bool on) {
    // Adaptive sync first where the driver has it; a driver without vsync draws unpaced.
    if (!on || SDL_GL_SetSwapInterval(-1) != 0) {
        SDL_GL_SetSwapInterval(on ? 1 : 0);
    }
}

int SdlWindow::pixelWidth() const {
    int width = 0;
    int height = 0;
    SDL_GL_GetDrawableSize(_window, &width, &height);
    return width;
}

int SdlWindow::pixelHeight() const {
    int width = 0;
    int height = 0;
    SDL_GL_GetDrawableSize(_window, &width, &height);
    return height;
}

void SdlWindow::Present() {
    SDL_GL_SwapWindow(_window);
}

} // namespace Korvo3D
