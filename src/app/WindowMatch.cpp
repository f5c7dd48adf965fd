#include "app/WindowMatch.h"

#include "app/WindowInput.h"

#include "host/FixedStepClock.h"
#include "host/RealTimeClock.h"
#include "host/sdl/SdlAudio.h"

namespace Korvo3D {

WindowMatch::OpenResult WindowMatch::Open(WindowMatchOptions options) {
    std::unique_ptr<WindowMatch> made(new WindowMatch());
    auto opened = SdlWindow::Open(options.window);
    if (!opened.window) {
        return {nullptr, {opened.error}, true};
    }
    made->_window = std::move(opened.window);
    auto renderer = GlRenderer::Create();
    if (!renderer.renderer) {
        return {nullptr, {renderer.error}, true};
    }
    made->_renderer = std::move(renderer.renderer);
    made->_imgui = std::make_unique<SdlImGui>(*made->_window);
    made->_window->AddHandler(made->_imgui.get());
    made->_window->AddHandler(&made->_overlay);
    for (SdlEventHandler* handler : options.handlers) {
        made->_window->AddHandler(handler);
    }
    HeadlessMatchOptions& match = options.match;
    // The hub takes its device as it is made, before the pack's bindings are known.
    const bool ownInput = (match.player1Human || match.player2Human) && match.inputDevice == nullptr;
    if (ownInput) {
        made->_input = std::make_unique<SdlInput>(std::array<InputMap, SdlInput::Players>{});
        made->_window->AddHandler(made->_input.get());
        match.inputDevice = made->_input.get();
    }
    if (options.sound && match.audio == nullptr) {
        made->_audio = std::make_unique<SdlAudio>(match.contentDirectory);
        match.audio = made->_audio.get();
    }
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
    if (_window) {
        if (_input) {
            _window->RemoveHandler(_input.get());
        }
        _window->RemoveHandler(&_overlay);
        _window->RemoveHandler(_imgui.get());
    }
    _imgui.reset();
    _renderer.reset();
}

bool WindowMatch::pausedByFocus() const {
    return _againstComputer && !_window->focused();
}

bool WindowMatch::StepAndDraw(float frameSeconds) {
    _window->PumpEvents();
    if (_window->closeRequested()) {
        return false;
    }
    const bool running = _match->Step();
    Draw(frameSeconds);
    return running;
}

void WindowMatch::Draw(float frameSeconds) {
    _drawing.Build(_list, frameSeconds);
    _renderer->Draw(_list, _window->pixelWidth(), _window->pixelHeight());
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
    double ended = -1;
    while (true) {
        _window->PumpEvents();
        if (_window->closeRequested()) {
            return End::Closed;
        }
        const bool paused = pausedByFocus();
        if (paused != wasPaused && !paused) {
            // Coming back: the time away is not owed as steps.
            steps = std::make_unique<RealTimeFixedStepClock>(clock, 60, MaxCatchUpSteps);
        }
        wasPaused = paused;
        const int due = paused ? 0 : steps->TakeDueSteps();
        for (int step = 0; step < due && ended < 0; ++step) {
            // Input is read right before each step: a key down before it acts in it.
            if (step > 0) {
                _window->PumpEvents();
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
        Draw(paused ? 0.0f : static_cast<float>(now - lastFrame));
        lastFrame = now;
        _window->Present();
        if (paused) {
            SDL_Delay(30);
        }
    }
}

} // namespace Korvo3D
