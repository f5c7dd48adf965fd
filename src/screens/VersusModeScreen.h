#pragma once

#include "engine/core/KorvoScreen.h"

namespace Korvo3D {

// The versus menu: who plays each side, then on to the character selection.
class VersusModeScreen : public KorvoScreen {
public:
    virtual void SelectPlayerVersusPlayer();
    virtual void SelectPlayerVersusCpu();
    virtual void SelectCpuVersusCpu();
    virtual void GoToMainMenu();
};

} // namespace Korvo3D
