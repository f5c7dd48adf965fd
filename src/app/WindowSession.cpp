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
    WindowSurface surface = WindowSurface::Open(options.window);
    if (!surface.renderer) {
        OpenResult none;
        none.errors = {surface.error};
        none.noWindow = true;
        return none;
    }
    made->_window = std::move(surface.window);
    made->_renderer = std::move(surface.renderer);
    if (made->_input) {
        made->_window->AddHandler(made->_input.get());
    }
    OpenResult opened;
    opened.session = std::move(made);
    return opened;
}

WindowSession::~WindowSession() {
    // The game's hub goes before the window whose events it may still use.
    _session.reset();
    if (_window && _input) {
        _window->RemoveHandler(_input.get());
    }
    _renderer.reset();
}

bool WindowSession::StepAndDraw(float frameSeconds) {
    _window->PumpEvents();
    if (_window->closeRequested()) {
        return false;
    }
    const bool going = _session->Step();
    Draw(frameSeconds);
    return going;
}

void WindowSession::Draw(float frameSeconds) {
    _drawing.Build(_list, frameSeconds);
    const int width = _window->pixelWidth();
    const int height = _window->pixelHeight();
    _renderer->Draw(_list, width, height);
    // The screens come over the scene; the renderer draws this list once it can draw screens.
    _session->BuildScreensDrawList(_screens, static_cast<float>(width), static_cast<float>(height));
}

bool WindowSession::pausedByFocus() const {
    return _session->matchRunning() && Korvo::GetCPU(1) != Korvo::GetCPU(2) && !_window->focused();
}

WindowSession::End WindowSession::Play() {
    const SteadyRealTimeClock clock;
    auto steps = std::make_unique<RealTimeFixedStepClock>(clock, 60, MaxCatchUpSteps);
    double lastFrame = clock.Now();
    bool wasPaused = false;
    while (true) {
        _window->PumpEvents();
        if (_window->closeRequested()) {
            return End::Closed;
        }
        const bool paused = pausedByFocus();
        if (wasPaused && !paused) {
            // Coming back: the time away is not owed as steps.
            steps = std::make_unique<RealTimeFixedStepClock>(clock, 60, MaxCatchUpSteps);
        }
        wasPaused = paused;
        const int due = paused ? 0 : steps->TakeDueSteps();
        for (int step = 0; step < due; ++step) {
            // Input is read right before each step: a key down before it acts in it.
            if (step > 0) {
                _window->PumpEvents();
            }
            if (!_session->Step()) {
                return End::Quit;
            }
        }
        const double now = clock.Now();
        Draw(paused ? 0.0f : static_cast<float>(now - lastFrame));
        lastFrame = now;
        _window->Present();
        if (paused) {
            SDL_Delay(30);
        }
    }
}

} // namespace Korvo3D
