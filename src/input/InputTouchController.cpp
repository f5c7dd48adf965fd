/*
 * Chooses where touch input comes from and centres small axis readings. SelectInputType binds the
 * three queries to a scene bridge, else to the touch device, else leaves the choice to the base
 * class. ReadInput then goes through whichever was bound.
 */
#include "input/InputTouchController.h"

#include "host/Scene.h"

namespace Korvo3D {

// Unlike the base version, this does not stop when the queries are already bound, so a repeated
// call searches the scene again and can replace them.
void InputTouchController::SelectInputType() {
    const Scene* scene = Scene::Current();
    if (InputTouchControllerBridge* bridge = scene ? scene->FindComponent<InputTouchControllerBridge>() : nullptr) {
        touchControllerBridge = bridge;
        bridge->Init();
        bridge->ShowBattleControls(false, false);
        BindToBridge(*bridge);
        return;
    }
    if (_touchControls != nullptr) {
        InitializeTouchControls1Controller(_touchControls);
        return;
    }
    InputController::SelectInputType();
}

void InputTouchController::BindToBridge(InputTouchControllerBridge& bridge) {
    // The bridge dies with its scene object; a query after that reads as centred / not held.
    const SceneObjectHandle handle = bridge.sceneObject().handle();
    InputTouchControllerBridge* target = &bridge;
    getAxis = [handle, target](std::string_view name) { return handle ? target->GetAxis(name) : 0.0f; };
    getAxisRaw = [handle, target](std::string_view name) { return handle ? target->GetAxisRaw(name) : 0.0f; };
    getButton = [handle, target](std::string_view name) { return handle && target->GetButton(name); };
}

void InputTouchController::InitializeTouchControls1Controller(const InputDevice* touchControls) {
    if (touchControls == nullptr) {
        return;
    }
    // Only this path takes the configured dead zone; with a bridge or the standard device,
    // deadZone keeps its value.
    deadZone = _touchControlsDeadZone;
    getAxis = [touchControls](std::string_view name) { return touchControls->GetAxis(name); };
    getAxisRaw = [touchControls](std::string_view name) { return touchControls->GetAxisRaw(name); };
    getButton = [touchControls](std::string_view name) { return touchControls->GetButton(name); };
}

InputEvents InputTouchController::ReadInput(const InputReferences* reference) {
    using FPLibrary::Fix64;
    const InputEvents events = InputController::ReadInput(reference);
    // The test is strict: with deadZone 0.5, a reading of 0.25 becomes centred while exactly 0.5
    // passes. A fresh value is returned so that the held flag clears along with the axis.
    if (useTouchControls1 && reference != nullptr && IsAxis(*reference) &&
        Fix64::Abs(events.axisRaw) < Fix64::FromFloat(deadZone)) {
        return InputEvents(Fix64());
    }
    return events;
}

} // namespace Korvo3D
