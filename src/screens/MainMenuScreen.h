#pragma once

#include "engine/core/KorvoScreen.h"

namespace Korvo3D {

// The main menu: every way into the game and out of it.
class MainMenuScreen : public KorvoScreen {
public:
    virtual void Quit();
    virtual void GoToBluetoothPlayScreen();
    virtual void GoToSearchMatchScreen();
    virtual void GoToStoryModeScreen();
    virtual void GoToVersusModeScreen();
    virtual void GoToTrainingModeScreen();
    virtual void GoToNetworkPlayScreen();
    virtual void GoToOptionsScreen();
    virtual void GoToCreditsScreen();
};

} // namespace Korvo3D
