#pragma once

#include "screens/MenuScreens.h"
#include "screens/VersusModeScreen.h"

namespace Korvo3D {

// The versus menu with its widgets: a button per pairing; cancel goes back to the main menu.
class DefaultVersusModeScreen : public StandardMenuScreen<VersusModeScreen> {
public:
    void OnShow() override;

protected:
    void Cancel() override { GoToMainMenu(); }
};

} // namespace Korvo3D
