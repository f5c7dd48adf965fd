/*
 * Merges two wrapped controllers into one set of inputs for a player. The player number and
 * references are handed down both when they are set and when a controller is put in, so setup can
 * happen in either order. Each fixed step runs the wrapped controllers first, then copies the
 * value of whichever one has control of each reference. Either controller may be null.
 */
#include "input/KorvoController.h"

namespace Korvo3D {

void KorvoController::SetHumanController(AbstractInputController* controller) {
    _humanController = controller;
    Adopt(controller);
}

void KorvoController::SetCpuController(AbstractInputController* controller) {
    _cpuController = controller;
    Adopt(controller);
}

// A controller put in later plays for the same player as the ones put in before it.
void KorvoController::Adopt(AbstractInputController* controller) {
    if (controller == nullptr) {
        return;
    }
    // Player 0 is not passed on here, so the controller keeps the number it had.
    if (player() != 0) {
        controller->SetPlayer(player());
    }
    if (hasReferences()) {
        controller->Initialize(inputReferences());
    }
}

void KorvoController::SetPlayer(int player) {
    AbstractInputController::SetPlayer(player);
    if (_humanController != nullptr) {
        _humanController->SetPlayer(player);
    }
    if (_cpuController != nullptr) {
        _cpuController->SetPlayer(player);
    }
}

void KorvoController::Initialize(std::span<const std::shared_ptr<InputReferences>> references) {
    AbstractInputController::Initialize(references);
    Adopt(_cpuController);
    Adopt(_humanController);
}

void KorvoController::DoUpdate() {
    if (_cpuController != nullptr && CpuInCharge()) {
        _cpuController->DoUpdate();
    }
    // The human is sampled even while the computer is in charge, because Start is still read from
    // it.
    if (_humanController != nullptr) {
        _humanController->DoUpdate();
    }
}

void KorvoController::DoFixedUpdate() {
    if (!hasReferences()) {
        return;
    }
    if (_cpuController != nullptr && CpuInCharge()) {
        _cpuController->DoFixedUpdate();
    }
    if (_humanController != nullptr) {
        _humanController->DoFixedUpdate();
    }
    for (const std::shared_ptr<InputReferences>& reference : inputReferences()) {
        const InputReferences* key = reference.get();
        if (UseHumanController(key)) {
            // UseHumanController returns true only when the human controller is set, so this
            // dereference holds.
            inputs().Set(key, ValueIn(*_humanController, key));
        } else if (_cpuController != nullptr) {
            // Without a human controller this also runs in menus and pauses, where the computer
            // was not stepped above, so its last stored values are used.
            inputs().Set(key, ValueIn(*_cpuController, key));
        } else {
            // Written explicitly so that a value from an earlier step does not linger.
            inputs().Set(key, InputEvents::Default);
        }
    }
}

bool KorvoController::UseHumanController(const InputReferences* reference) const {
    if (_humanController == nullptr) {
        return false;
    }
    if (CpuInCharge()) {
        return reference != nullptr && reference->inputType == InputType::Button &&
               reference->engineRelatedButton == ButtonPress::Start;
    }
    return true;
}

InputEvents KorvoController::ValueIn(const AbstractInputController& controller, const InputReferences* reference) {
    const InputEvents* value = controller.GetInput(reference);
    return value ? *value : InputEvents::Default;
}

} // namespace Korvo3D
