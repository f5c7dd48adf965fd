#pragma once

#include "screens/IntroScreen.h"
#include "screens/MenuScreens.h"

#include <cstdint>

namespace Korvo3D {

class ScreenFields;

// The picture intro: shown for delayBeforeGoingToMenu seconds, or until a key or button goes
// down once minDelayBeforeSkipping has passed (when skippable), then the main menu. Time is the
// steps the screen is driven, so a headless session and a window leave on the same step.
class TextureIntroScreen : public IntroScreen {
public:
    MenuAudio audio;
    bool skippable = true;
    float delayBeforeGoingToMenu = 3.0f;
    float minDelayBeforeSkipping = 0.1f;

    void ReadFields(ScreenFields& fields);
    void OnShow() override;
    void DoFixedUpdate(const InputEventsMap& player1PreviousInputs, const InputEventsMap& player1CurrentInputs,
                       const InputEventsMap& player2PreviousInputs,
                       const InputEventsMap& player2CurrentInputs) override;

    // Steps driven since the screen opened.
    std::int64_t steps() const { return _steps; }
    bool left() const { return _left; }

private:
    std::int64_t _steps = 0;
    bool _running = false;
    bool _left = false;
};

} // namespace Korvo3D
