/*
 * A credits screen whose one exit derived screens can override.
 */
#pragma once

#include "engine/core/KorvoScreen.h"

namespace Korvo3D {

class CreditsScreen : public KorvoScreen {
public:
    virtual void GoToMainMenuScreen();
};

} // namespace Korvo3D
