#include "input/InputController.h"

#include <algorithm>

using FPLibrary::Fix64;

namespace Korvo3D {

void InputController::Initialize(std::span<const std::shared_ptr<InputReferences>> references) {
    AbstractInputController::Initialize(references);
    SelectInputType();
}

void InputController::SelectInputType() {
    if (getAxis) {
        return;
    }
    InitializeInput();
}

void InputController::InitializeInput() {
    if (_device == nullptr) {
        return;
    }
    const InputDevice* device = _device;
    if (!getAxisRaw) {
        getAxisRaw = [device](std::string_view name) { return device->GetAxisRaw(name); };
    }
    if (!getAxis) {
        getAxis = [device](std::string_view name) { return device->GetAxis(name); };
    }
    if (!getButton) {
        getButton = [device](std::string_view name) { return device->GetButton(name); };
    }
}

InputEvents InputController::ReadInput(const InputReferences* reference) {
    if (reference == nullptr) {
        return InputEvents::Default;
    }
    if (!IsAxis(*reference)) {
        return InputEvents(ReadButton(reference->inputButtonName));
    }
    float value = ReadAxis(reference->inputButtonName);
    if (inputManager && !reference->joystickAxisName.empty()) {
        // Keys and stick pushed the same way would add up past a full push.
        value = std::clamp(value + ReadAxis(reference->joystickAxisName), -1.0f, 1.0f);
    }
    // Host floats enter the simulation here, truncated toward zero (not-a-number reads as 0).
    return InputEvents(Fix64::FromFloat(value));
}

} // namespace Korvo3D
