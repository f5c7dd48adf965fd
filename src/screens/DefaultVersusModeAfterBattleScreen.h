#pragma once

#include "screens/MenuScreens.h"
#include "screens/VersusModeAfterBattleScreen.h"

namespace Korvo3D {

// The menu after a versus battle: the rematch, other boxers (the character or the stage
// selection) or the main menu, which cancel chooses. Nothing is selected until a direction,
// confirm or cancel is pressed.
class DefaultVersusModeAfterBattleScreen : public StandardMenuScreen<VersusModeAfterBattleScreen> {
public:
    void OnShow() override;

protected:
    void Cancel() override { GoToMainMenu(); }
};

} // namespace Korvo3D
