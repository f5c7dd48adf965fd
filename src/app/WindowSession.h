#pragma once

#include "app/GameSession.h"
#include "app/MatchDrawing.h"
#include "app/WindowSurface.h"
#include "host/DrawList.h"
#include "host/UiDrawList.h"

#include <memory>
#include <string>
#include <vector>

namespace Korvo3D {

class Preferences;
class SdlInput;

struct WindowSessionOptions {
    // The game; its players press the window's keyboard and gamepads (bound from the pack and
    // `session.preferences`) unless `scripted`.
    GameSessionOptions session;
    // The session's own scripted device plays instead of the window's input (a menu script).
    bool scripted = false;
    // No window is opened when the hub starts on no screen (the pack's screens show nothing).
    bool needsScreen = false;
    SdlWindow::Options window;
};

// A whole game in a window: the window and its renderer, a game session started at the intro
// screen, and its drawing: the scene, then the screens over it. Play() runs it in real time
// until the player quits or closes the window; the screenshots step and draw it frame by frame.
class WindowSession {
public:
    struct OpenResult {
        std::unique_ptr<WindowSession> session; // none when the window or the game could not be made
        std::vector<std::string> errors;
        bool noWindow = false; // the window (not the game) failed: no display or no OpenGL 3.3
        bool noScreen = false; // with needsScreen: the hub started on no screen, and no window was opened
    };
    static OpenResult Open(WindowSessionOptions options);

    WindowSession(const WindowSession&) = delete;
    WindowSession& operator=(const WindowSession&) = delete;
    ~WindowSession();

    enum class End { Closed, Quit };
    // The frame loop: 60 steps a second of real time, the window's events pumped right before
    // each step and the frame drawn after; a stall catches up a few steps, no more; while the
    // window is out of focus a match against the computer waits (the menus go on).
    End Play();

    // One frame as the loop makes it: the events, one step, the drawing; false once the player
    // has quit or closed the window.
    bool StepAndDraw(float frameSeconds);
    // The scene as it is, then the screens' draw list over it.
    void Draw(float frameSeconds);

    GameSession& session() { return *_session; }
    SdlWindow& window() { return *_surface.window; }
    GlRenderer& renderer() { return *_surface.renderer; }
    const DrawList& drawList() const { return _list; }
    // What the screens showed in the last frame drawn.
    const UiDrawList& screensDrawList() const { return _screens; }

    // A match of a person against the computer waits while the window is out of focus.
    bool pausedByFocus() const;

    static constexpr int MaxCatchUpSteps = 4;

private:
    WindowSession() = default;

    // The window goes last: the renderer's GL objects need its context. The session may be
    // made before the window: the window is opened only once it has a screen to show.
    WindowSurface _surface;
    std::unique_ptr<SdlInput> _input;
    std::unique_ptr<GameSession> _session;
    MatchDrawing _drawing;
    DrawList _list;
    UiDrawList _screens;
};

} // namespace Korvo3D
