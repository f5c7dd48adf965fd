/*
 * Takes over a session's callbacks to draw each step and save one picture per screen. A screen
 * change finishes the pending picture and sets when the next is due; each step refreshes the kept
 * pixels and writes them once due.
 */
#include "app/ScreenShots.h"

#include "app/WindowSession.h"
#include "definitions/GameGUI.h"
#include "definitions/GlobalInfo.h"
#include "host/sdl/PngWriter.h"

#include <cstdio>

namespace Korvo3D {

using FPLibrary::Fix64;

ScreenShots::ScreenShots(WindowSession& window, std::filesystem::path directory)
    : _window(window), _directory(std::move(directory)) {
    const Fix64 fade = window.session().config().gameGUI->screenFadeDuration;
    // A fade of half a second gives 30 + 2 = 32 steps.
    _settleSteps = Fix64::Ceiling(fade * Fix64(60)).AsInt() + 2;
    GameSession& session = window.session();
    session.onScreenChanged = [this](const std::string& screen) { OnScreenChanged(screen); };
    session.onStep = [this] { OnStep(); };
}

// The callbacks capture `this`, so they must go first; the window must still exist here.
ScreenShots::~ScreenShots() {
    _window.session().onScreenChanged = nullptr;
    _window.session().onStep = nullptr;
}

void ScreenShots::OnScreenChanged(const std::string& screen) {
    Finish();
    _pending = screen;
    _due = _window.session().steps() + _settleSteps;
}

void ScreenShots::OnStep() {
    _window.window().PumpEvents();
    _window.Draw(1.0f / 60);
    if (_pending.empty()) {
        return;
    }
    _pixels = _window.renderer().ReadPixels(_width, _height);
    if (_window.session().steps() >= _due) {
        Finish();
    }
}

void ScreenShots::Finish() {
    // A screen replaced before any step was drawn has no pixels and gets no file.
    if (_pending.empty() || _pixels.empty()) {
        return;
    }
    char number[16];
    // Only written files count, so a failed one leaves its number to the next.
    std::snprintf(number, sizeof(number), "%02zu-", _written.size() + 1);
    const std::filesystem::path file = _directory / (number + _pending + ".png");
    if (const std::string error = WritePng(file, _width, _height, _pixels); !error.empty()) {
        _error = error;
    } else {
        _written.push_back(file);
        if (onWritten) {
            onWritten(file, _pending);
        }
    }
    _pending.clear();
    _pixels.clear();
}

} // namespace Korvo3D
