/*
 * Starts the battle with the configured game fade; config and gameGUI must be set.
 */
#include "screens/LoadingBattleScreen.h"

#include "definitions/GameGUI.h"
#include "definitions/GlobalInfo.h"
#include "engine/core/Korvo.h"

namespace Korvo3D {

void LoadingBattleScreen::StartBattle() {
    Korvo::StartGame(Korvo::config->gameGUI->gameFadeDuration);
}

} // namespace Korvo3D
