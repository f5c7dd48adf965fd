/*
 * Runs a whole game session in a window, menus and matches alike. Open makes the session first and
 * the window second, so a pack that fails or has no screen to show can be turned down without a
 * window appearing. From then on a frame pumps events, steps the session, and draws the scene with
 * the session's screens over it. The session borrows the input object held here and is therefore
 * torn down first.
 */
#include "app/WindowSession.h"

#include "app/WindowInput.h"
#include "app/WindowSurface.h"
#include "engine/core/Korvo.h"
#include "host/FixedStepClock.h"
#include "host/RealTimeClock.h"

namespace Korvo3D {

WindowSession::OpenResult WindowSession::Open(WindowSessionOptions options) {
    std::unique_ptr<WindowSession> made(new WindowSession());
    GameSessionOptions& session = options.session;
    if (!options.scripted) {
        // The hub takes its device as it is made, before the pack's bindings are known.
        made->_input = std::make_unique<SdlInput>(std::array<InputMap, SdlInput::Players>{});
        session.inputDevice = made->_input.get();
    }
    // Copied out before the session options are moved into Create, as the bindings further down
    // still need it.
    Preferences* preferences = session.preferences;
    auto built = GameSession::Create(std::move(session));
    if (!built.session) {
        return {nullptr, std::move(built.errors)};
    }
    made->_session = std::move(built.session);
    if (options.needsScreen && made->_session->currentScreen().empty()) {
        // Told before any window opens, so the caller opens its own instead.
        OpenResult none;
        none.noScreen = true;
        return none;
    }
    if (made->_input) {
        BindWindowInput(*made->_input, made->_session->config(), preferences);
    }
    // The folder comes from the finished session, since the options that named it have been moved
    // from. A failure here drops the session too, as made is destroyed on return.
    WindowSurface surface = WindowSurface::Open(options.window, made->_session->contentDirectory());
    if (!surface.renderer) {
        OpenResult none;
        none.errors = {surface.error};
        none.noWindow = true;
        return none;
    }
    made->_surface = std::move(surface);
    if (made->_input) {
        made->_surface.window->AddHandler(made->_input.get());
    }
    OpenResult opened;
    opened.session = std::move(made);
    return opened;
}

WindowSession::~WindowSession() {
    // The game's hub goes before the window whose events it may still use.
    _session.reset();
    if (_surface.window && _input) {
        _surface.window->RemoveHandler(_input.get());
    }
    _surface.screens.reset();
    _surface.renderer.reset();
}

bool WindowSession::StepAndDraw(float frameSeconds) {
    _surface.window->PumpEvents();
    if (_surface.window->closeRequested()) {
        return false;
    }
    const bool going = _session->Step();
    Draw(frameSeconds);
    return going;
}

void WindowSession::Draw(float frameSeconds) {
    _drawing.Build(_list, frameSeconds);
    const int width = _surface.window->pixelWidth();
    const int height = _surface.window->pixelHeight();
    // Laid out anew each frame with the same pixel size the surface draws with, so a resized
    // window is followed at the next drawing.
    _session->BuildScreensDrawList(_screens, static_cast<float>(width), static_cast<float>(height), *_surface.text);
    _surface.Draw(_list, _screens, width, height);
}

bool WindowSession::pausedByFocus() const {
    // The two flags differ when one side is a person and the other the computer. Outside a running
    // match the result is false, which keeps the menus going without focus.
    return _session->matchRunning() && Korvo::GetCPU(1) != Korvo::GetCPU(2) && !_surface.window->focused();
}

WindowSession::End WindowSession::Play() {
    const SteadyRealTimeClock clock;
    auto steps = std::make_unique<RealTimeFixedStepClock>(clock, 60, MaxCatchUpSteps);
    double lastFrame = clock.Now();
    bool wasPaused = false;
    while (true) {
        _surface.window->PumpEvents();
        if (_surface.window->closeRequested()) {
            return End::Closed;
        }
        const bool paused = pausedByFocus();
        if (wasPaused && !paused) {
            // Coming back: the time away is not owed as steps.
            steps = std::make_unique<RealTimeFixedStepClock>(clock, 60, MaxCatchUpSteps);
        }
        wasPaused = paused;
        // At 60 steps a second a frame of 50 ms owes about three steps; after a longer stall the
        // clock gives at most MaxCatchUpSteps, which is 4.
        const int due = paused ? 0 : steps->TakeDueSteps();
        for (int step = 0; step < due; ++step) {
            // Input is read right before each step: a key down before it acts in it.
            if (step > 0) {
                _surface.window->PumpEvents();
            }
            // Quitting leaves at once: the remaining due steps are dropped and no further frame is
            // drawn.
            if (!_session->Step()) {
                return End::Quit;
            }
        }
        const double now = clock.Now();
        Draw(paused ? 0.0f : static_cast<float>(now - lastFrame));
        lastFrame = now;
        _surface.window->Present();
        if (paused) {
            SDL_Delay(30);
        }
    }
}

} // namespace Korvo3D
