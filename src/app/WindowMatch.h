#pragma once

#include "app/HeadlessMatch.h"
#include "app/MatchDrawing.h"
#include "app/TrainingOverlay.h"
#include "app/WindowSurface.h"
#include "host/DrawList.h"
#include "host/UiDrawList.h"
#include "host/sdl/SdlImGui.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace Korvo3D {

class Preferences;
class SdlAudio;
class SdlEventHandler;
class SdlInput;

struct WindowMatchOptions {
    // The match; its human players read `match.inputDevice`, or the window's keyboard and
    // gamepads (bound from the pack and `preferences`) when none is given.
    HeadlessMatchOptions match;
    // The player's settings file: the hub's settings and progress (volumes, mutes, difficulty,
    // unlocked characters) and the players' own key and button bindings; none: the pack's
    // bindings and settings kept in memory for the match alone. Must outlive the match.
    Preferences* preferences = nullptr;
    SdlWindow::Options window;
    // The match's music and sounds on the window's audio device (SdlAudio, from the pack's
    // folder) unless `match.audio` names another output; off: the match's silent recorder.
    bool sound = true;
    // Told every window event, before the step that follows it.
    std::vector<SdlEventHandler*> handlers;
};

// A match in a window: the window and its renderer, the match runner of the headless program,
// and its drawing. Play() runs it in real time; the screenshot and the tests step and draw it
// frame by frame.
class WindowMatch {
public:
    struct OpenResult {
        std::unique_ptr<WindowMatch> match; // none when the window or the match could not be made
        std::vector<std::string> errors;
        bool noWindow = false; // the window (not the match) failed: no display or no OpenGL 3.3
    };
    static OpenResult Open(WindowMatchOptions options);

    WindowMatch(const WindowMatch&) = delete;
    WindowMatch& operator=(const WindowMatch&) = delete;
    ~WindowMatch();

    enum class End { Closed, Decided, Undecided };
    // The frame loop: 60 steps a second of real time, the window's events pumped right before
    // each step and the frame drawn right after; a stall catches up a few steps, no more; while
    // the window is out of focus a match against the computer waits. Until the match ends or
    // the window is closed.
    End Play();

    // One frame as the loop makes it: the events, one step, then the drawing (`frameSeconds`
    // paces what is only shown); false once the match has ended or the window was closed.
    bool StepAndDraw(float frameSeconds);
    // Builds the draw list of the match as it is and draws it, the screens over it, and the
    // training overlay over them when shown (on the window only: ReadPixels gives the picture
    // with the screens but without the overlay).
    void Draw(float frameSeconds);

    HeadlessMatch& match() { return *_match; }
    SdlWindow& window() { return *_surface.window; }
    GlRenderer& renderer() { return *_surface.renderer; }
    MatchDrawing& drawing() { return _drawing; }
    TrainingOverlay& overlay() { return _overlay; }
    const DrawList& drawList() const { return _list; }
    // What the screens show over the scene, drawn every frame until changed; in the window's
    // pixels (pixelWidth() by pixelHeight() of the window, larger than its size on high-DPI
    // screens). Empty: the scene alone.
    UiDrawList& screens() { return _screens; }
    // How wide the pack's font draws a line: the screens lay out with it.
    const TtfTextMeasure& textMeasure() const { return *_surface.text; }
    GlUiRenderer& screensRenderer() { return *_surface.screens; }

    // A match against the computer waits while the window is out of focus.
    bool pausedByFocus() const;

    // How many steps a stalled frame may catch up.
    static constexpr int MaxCatchUpSteps = 4;

private:
    WindowMatch() = default;

    // The window goes last: the renderer's GL objects need its context.
    WindowSurface _surface;
    std::unique_ptr<SdlImGui> _imgui;
    TrainingOverlay _overlay;
    std::unique_ptr<SdlInput> _input;
    // Before the match: the hub's players play into it to the end.
    std::unique_ptr<SdlAudio> _audio;
    std::unique_ptr<HeadlessMatch> _match;
    MatchDrawing _drawing;
    DrawList _list;
    UiDrawList _screens;
    bool _againstComputer = false;
};

} // namespace Korvo3D
