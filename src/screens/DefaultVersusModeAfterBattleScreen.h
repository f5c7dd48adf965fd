#pragma once

#include "screens/MenuScreens.h"
#include "screens/VersusModeAfterBattleScreen.h"

namespace Korvo3D {

class ScreenFields;

// The menu after a versus battle: rematch, other boxers (character or stage selection) or the main menu, which cancel
// chooses. Nothing is selected until a direction, confirm or cancel is pressed.
class DefaultVersusModeAfterBattleScreen : public VersusModeAfterBattleScreen {
public:
    MenuAudio audio;

    void ReadFields(ScreenFields& fields) { audio.Read(fields); }
    void OnShow() override;
    void DoFixedUpdate(const InputEventsMap& player1PreviousInputs, const InputEventsMap& player1CurrentInputs,
                       const InputEventsMap& player2PreviousInputs,
                       const InputEventsMap& player2CurrentInputs) override;
};

} // namespace Korvo3D
