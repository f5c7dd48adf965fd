/*
 * Fades a full-screen colour in fixed point, through one overlay per thread that is made on
 * demand. StartAlphaFade sets the start, the target and a rate per second, DoFixedUpdate moves the
 * colour by one step, and arrival runs the finish callback. The static calls act on the overlay
 * currently held, which Die destroys.
 */
#include "fighter/CameraFade.h"

#include "engine/core/Korvo.h"

namespace Korvo3D {

using FPLibrary::Fix64;

namespace {

thread_local std::unique_ptr<CameraFade> shown;

CameraFade::Channels Fixed(const Color& color) {
    return {Fix64::FromFloat(color.r), Fix64::FromFloat(color.g), Fix64::FromFloat(color.b), Fix64::FromFloat(color.a)};
}

// Needs all four channels at zero, not just alpha: a fade in from black ends at (0, 0, 0, 0) and
// passes, one from red ends at (1, 0, 0, 0) and does not.
bool Transparent(const CameraFade::Channels& channels) {
    return channels == CameraFade::Channels{};
}

} // namespace

CameraFade* CameraFade::instance() {
    return shown.get();
}

CameraFade& CameraFade::Instance() {
    if (!shown) {
        shown = std::make_unique<CameraFade>();
    }
    return *shown;
}

void CameraFade::Die() {
    shown.reset();
}

void CameraFade::SetScreenOverlayColor(const Color& color) {
    Instance().SetCurrent(Fixed(color));
}

void CameraFade::SetCurrent(const Channels& channels) {
    _current = channels;
}

void CameraFade::StartAlphaFade(const Color& color, bool isFadeIn, Fix64 fadeDuration, Fix64 /*fadeDelay*/,
                                std::function<void()> onFinish) {
    CameraFade& fade = Instance();
    Channels opaque = Fixed(color);
    Channels clear = opaque;
    clear[3] = Fix64::Zero;
    if (fadeDuration <= Fix64::Zero) {
        if (isFadeIn) {
            Die();
        } else {
            fade.SetCurrent(opaque);
        }
        if (onFinish) {
            onFinish();
        }
        return;
    }
    fade._onFadeFinish = std::move(onFinish);
    fade._current = isFadeIn ? opaque : clear;
    fade._target = isFadeIn ? clear : opaque;
    for (std::size_t i = 0; i < 4; ++i) {
        // The rate is signed: alpha going from 1 to 0 over 2 seconds gives -0.5.
        fade._delta[i] = (fade._target[i] - fade._current[i]) / fadeDuration;
    }
}

void CameraFade::DoFixedUpdate() {
    if (_current == _target) {
        return;
    }
    const Fix64 dt = Korvo::_fixedDeltaTime;
    // Less than one step of alpha is left, so the colour lands exactly on the target instead of
    // passing it.
    if (Fix64::Abs(_current[3] - _target[3]) < Fix64::Abs(_delta[3]) * dt) {
        _current = _target;
        FireFadeFinished();
        return;
    }
    for (std::size_t i = 0; i < 4; ++i) {
        _current[i] += _delta[i] * dt;
    }
    if (_current == _target) {
        FireFadeFinished();
    }
}

void CameraFade::FireFadeFinished() {
    _current = _target;
    _delta = {};
    // The callback may start another fade on this overlay, or end it.
    const std::function<void()> finished = std::move(_onFadeFinish);
    _onFadeFinish = nullptr;
    const bool clear = Transparent(_current);
    if (finished) {
        finished();
    }
    // The pointer comparison must come first, because the callback may have destroyed this overlay
    // and its members with it.
    if (clear && shown.get() == this && Transparent(_current)) {
        Die();
    }
}

Color CameraFade::currentColor() const {
    return {_current[0].AsFloat(), _current[1].AsFloat(), _current[2].AsFloat(), _current[3].AsFloat()};
}

} // namespace Korvo3D
