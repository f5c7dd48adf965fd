#pragma once

#include "screens/CreditsScreen.h"
#include "screens/MenuScreens.h"

namespace Korvo3D {

class ScreenFields;

// The credits: authored texts and a way back to the main menu, which cancel takes too.
class DefaultCreditsScreen : public CreditsScreen {
public:
    MenuAudio audio;

    void ReadFields(ScreenFields& fields) { audio.Read(fields); }
    void OnShow() override;
    void DoFixedUpdate(const InputEventsMap& player1PreviousInputs, const InputEventsMap& player1CurrentInputs,
                       const InputEventsMap& player2PreviousInputs,
                       const InputEventsMap& player2CurrentInputs) override;
};

} // namespace Korvo3D
