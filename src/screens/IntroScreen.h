#pragma once

#include "engine/core/KorvoScreen.h"

namespace Korvo3D {

// The first screen of the game: it leaves for the main menu when it is done.
class IntroScreen : public KorvoScreen {
public:
    // The main menu, shown at once (no fade).
    virtual void GoToMainMenu();
};

} // namespace Korvo3D
