/*
 * Joins a window, its ImGui layer, input and sound to a headless match and runs that match against
 * real time. Open builds the parts in the order they depend on each other and returns either the
 * finished object or the errors. A frame pumps the events, runs the steps that are due, rebuilds
 * the draw list, then draws the scene, the screens and the overlay in that order. The match is
 * lent raw pointers to the input and audio objects held here, so it has to be destroyed before
 * them.
 */
#include "app/WindowMatch.h"

#include "app/WindowInput.h"

#include "host/FixedStepClock.h"
#include "host/RealTimeClock.h"
#include "host/sdl/SdlAudio.h"

namespace Korvo3D {

WindowMatch::OpenResult WindowMatch::Open(WindowMatchOptions options) {
    std::unique_ptr<WindowMatch> made(new WindowMatch());
    WindowSurface surface = WindowSurface::Open(options.window, options.match.contentDirectory);
    if (!surface.renderer) {
        return {nullptr, {surface.error}, true};
    }
    made->_surface = std::move(surface);
    made->_imgui = std::make_unique<SdlImGui>(*made->_surface.window);
    made->_surface.window->AddHandler(made->_imgui.get());
    made->_surface.window->AddHandler(&made->_overlay);
    for (SdlEventHandler* handler : options.handlers) {
        made->_surface.window->AddHandler(handler);
    }
    HeadlessMatchOptions& match = options.match;
    // The hub takes its device as it is made, before the pack's bindings are known.
    const bool ownInput = (match.player1Human || match.player2Human) && match.inputDevice == nullptr;
    if (ownInput) {
        made->_input = std::make_unique<SdlInput>(std::array<InputMap, SdlInput::Players>{});
        made->_surface.window->AddHandler(made->_input.get());
        match.inputDevice = made->_input.get();
    }
    if (options.sound && match.audio == nullptr) {
        made->_audio = std::make_unique<SdlAudio>(match.contentDirectory);
        match.audio = made->_audio.get();
    }
    // True when exactly one side is human: two people or two computers give false, and their match
    // runs on without focus. It is worked out here because the options are moved into Create
    // below.
    made->_againstComputer = match.player1Human != match.player2Human;
    if (options.preferences != nullptr) {
        match.preferences = options.preferences;
    }
    auto built = HeadlessMatch::Create(std::move(match));
    if (!built.match) {
        return {nullptr, std::move(built.errors), false};
    }
    made->_match = std::move(built.match);
    if (ownInput) {
        BindWindowInput(*made->_input, made->_match->config(), options.preferences);
    }
    return {std::move(made), {}, false};
}

WindowMatch::~WindowMatch() {
    // The match's hub goes before the window whose events and context it may still use.
    _match.reset();
    // The window is null when Open gave up before handing the surface over; no handler was added
    // then, so there is none to remove.
    if (_surface.window) {
        if (_input) {
            _surface.window->RemoveHandler(_input.get());
        }
        _surface.window->RemoveHandler(&_overlay);
        _surface.window->RemoveHandler(_imgui.get());
    }
    _imgui.reset();
    _surface.screens.reset();
    _surface.renderer.reset();
}

bool WindowMatch::pausedByFocus() const {
    return _againstComputer && !_surface.window->focused();
}

bool WindowMatch::StepAndDraw(float frameSeconds) {
    _surface.window->PumpEvents();
    if (_surface.window->closeRequested()) {
        return false;
    }
    // The frame is drawn even when this step ends the match, so the last state reaches the picture
    // before false is returned. Presenting the picture is left to the caller.
    const bool running = _match->Step();
    Draw(frameSeconds);
    return running;
}

void WindowMatch::Draw(float frameSeconds) {
    _drawing.Build(_list, frameSeconds);
    const int width = _surface.window->pixelWidth();
    const int height = _surface.window->pixelHeight();
    _surface.Draw(_list, _screens, width, height);
    if (_overlay.visible()) {
        _imgui->BeginFrame();
        _overlay.Draw(_list.camera);
        _imgui->EndFrame();
    }
}

WindowMatch::End WindowMatch::Play() {
    const SteadyRealTimeClock clock;
    auto steps = std::make_unique<RealTimeFixedStepClock>(clock, 60, MaxCatchUpSteps);
    double lastFrame = clock.Now();
    bool wasPaused = false;
    // Time of the step that ended the match; negative while the match goes on.
    double ended = -1;
    while (true) {
        _surface.window->PumpEvents();
        if (_surface.window->closeRequested()) {
            return End::Closed;
        }
        const bool paused = pausedByFocus();
        if (paused != wasPaused && !paused) {
            // Coming back: the time away is not owed as steps.
            steps = std::make_unique<RealTimeFixedStepClock>(clock, 60, MaxCatchUpSteps);
        }
        wasPaused = paused;
        const int due = paused ? 0 : steps->TakeDueSteps();
        // After the end, due steps are still taken from the clock but not run, while events and
        // drawing continue.
        for (int step = 0; step < due && ended < 0; ++step) {
            // Input is read right before each step: a key down before it acts in it.
            if (step > 0) {
                _surface.window->PumpEvents();
            }
            if (!_match->Step()) {
                ended = clock.Now();
            }
        }
        // The last picture stays a few seconds before the window closes.
        if (ended >= 0 && clock.Now() - ended > 3) {
            return _match->end() == HeadlessMatchEnd::Decided ? End::Decided : End::Undecided;
        }
        const double now = clock.Now();
        // Zero seconds hold still what is only shown during a pause. lastFrame moves on
        // regardless, so the first frame after a pause covers about one turn of the loop, not the
        // whole time away.
        Draw(paused ? 0.0f : static_cast<float>(now - lastFrame));
        lastFrame = now;
        _surface.window->Present();
        if (paused) {
            SDL_Delay(30);
        }
    }
}

} // namespace Korvo3D
