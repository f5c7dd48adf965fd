/*
 * Turns HUD and pause changes into show or hide calls; enabling forgets the old flags, so a HUD
 * already up counts as new.
 */
#include "input/InputTouchControllerBridge.h"

namespace Korvo3D {

void InputTouchControllerBridge::OnEnable() {
    _visibility.Reset();
    Init();
}

void InputTouchControllerBridge::DoFixedUpdate(bool battleGUIShown, bool gamePaused) {
    if (const auto change = _visibility.Update(battleGUIShown, gamePaused)) {
        ShowBattleControls(change->visible, change->animate);
    }
}

} // namespace Korvo3D
