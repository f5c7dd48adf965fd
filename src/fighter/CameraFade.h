#pragma once

#include "fixedmath/Color.h"
#include "fixedmath/Fix64.h"

#include <array>
#include <functional>
#include <memory>

namespace Korvo3D {

// The full-screen colour drawn over the picture to fade screens and rounds out and in: one
// at a time, stepped with the screens once per real frame (never while re-simulating), so it
// is presentation and no state keeps it. Its colour moves in fixed point so that a fade takes
// the same number of steps everywhere.
class CameraFade {
public:
    using Channels = std::array<FPLibrary::Fix64, 4>; // r, g, b, a

    // The overlay now, or none (nothing drawn).
    static CameraFade* instance();
    // The overlay, made when there is none.
    static CameraFade& Instance();
    static void SetScreenOverlayColor(const Color& color);
    // A fade in goes from `color` to its transparent twin, a fade out the other way, over
    // `fadeDuration` seconds of steps; `onFinish` runs when it ends. A duration of 0 or less
    // ends at once (a fade in then removes the overlay). `fadeDelay` does not delay anything.
    static void StartAlphaFade(const Color& color, bool isFadeIn, FPLibrary::Fix64 fadeDuration,
                               FPLibrary::Fix64 fadeDelay, std::function<void()> onFinish = {});
    // Removes the overlay.
    static void Die();

    // One step of the fade.
    void DoFixedUpdate();
    Color currentColor() const;
    const Channels& current() const { return _current; }

private:
    void FireFadeFinished();
    void SetCurrent(const Channels& channels);

    Channels _current{};
    Channels _target{};
    Channels _delta{}; // per second
    std::function<void()> _onFadeFinish;
};

} // namespace Korvo3D
