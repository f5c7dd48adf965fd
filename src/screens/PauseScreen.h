#pragma once

#include "engine/core/KorvoScreen.h"

namespace Korvo3D {

// The menu the battle HUD opens over a paused match.
class PauseScreen : public KorvoScreen {
public:
    // Unpauses, then leaves for the main menu, which ends the match.
    virtual void GoToMainMenu();
    virtual void ResumeGame();
};

} // namespace Korvo3D
