#pragma once

#include "engine/core/KorvoScreen.h"

namespace Korvo3D {

// Shown while the picked fighters and stage are made ready; the battle starts from it.
class LoadingBattleScreen : public KorvoScreen {
public:
    // The battle, after the game fade.
    virtual void StartBattle();
};

} // namespace Korvo3D
