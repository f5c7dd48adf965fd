/*
 * Reads each reference from the mapping source under this controller's player id and, after
 * sampling, passes HUD and pause changes to the shared touch controls.
 */
#include "input/InputMappingController.h"

using FPLibrary::Fix64;

namespace Korvo3D {

InputEvents InputMappingController::ReadInput(const InputReferences* reference) {
    if (reference == nullptr) {
        return InputEvents::Default;
    }
    if (IsAxis(*reference)) {
        return InputEvents(Fix64::FromFloat(source().GetAxisRaw(mappingPlayerId, reference->joystickAxisName)));
    }
    return InputEvents(source().GetButton(mappingPlayerId, reference->inputButtonName));
}

void InputMappingController::DoUpdate() {
    AbstractInputController::DoUpdate();
    if (!touchInputUI) {
        return;
    }
    // Update uses up the change, so it runs only when a UI can receive it; a HUD that came up
    // earlier still counts as new once one is set.
    if (const auto change = _visibility.Update(_hooks.BattleGUIShown(), _hooks.IsPaused())) {
        touchInputUI->SetShowTouchControls(change->visible);
    }
}

} // namespace Korvo3D
