#pragma once

#include "screens/MenuScreens.h"
#include "screens/VersusModeScreen.h"

namespace Korvo3D {

class ScreenFields;

// The versus menu with its widgets: a button per pairing; cancel goes back to the main menu.
class DefaultVersusModeScreen : public VersusModeScreen {
public:
    MenuAudio audio;

    void ReadFields(ScreenFields& fields) { audio.Read(fields); }
    void OnShow() override;
    void DoFixedUpdate(const InputEventsMap& player1PreviousInputs, const InputEventsMap& player1CurrentInputs,
                       const InputEventsMap& player2PreviousInputs,
                       const InputEventsMap& player2CurrentInputs) override;
};

} // namespace Korvo3D
