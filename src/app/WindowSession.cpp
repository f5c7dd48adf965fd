#include "app/WindowSession.h"

#include "app/WindowInput.h"
#include "app/WindowSurface.h"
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

WindowSession::End WindowSession::Play() {
    const SteadyRealTimeClock clock;
    RealTimeFixedStepClock steps(clock, 60, MaxCatchUpSteps);
    double lastFrame = clock.Now();
    while (true) {
        _window->PumpEvents();
        if (_window->closeRequested()) {
            return End::Closed;
        }
        const int due = steps.TakeDueSteps();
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
        Draw(static_cast<float>(now - lastFrame));
        lastFrame = now;
        _window->Present();
    }
}

} // namespace Korvo3D
