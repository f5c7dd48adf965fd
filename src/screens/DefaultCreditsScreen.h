#pragma once

#include "screens/CreditsScreen.h"
#include "screens/MenuScreens.h"

namespace Korvo3D {

// The credits: authored texts and a way back to the main menu, which cancel takes too.
class DefaultCreditsScreen : public StandardMenuScreen<CreditsScreen> {
public:
    void OnShow() override;

protected:
    void Cancel() override { GoToMainMenuScreen(); }
};

} // namespace Korvo3D
