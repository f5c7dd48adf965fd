#pragma once

#include "input/InputController.h"
#include "input/InputTouchControllerBridge.h"

namespace Korvo3D {

// The human controller for on-screen touch controls. Its queries come, in this order of
// preference, from a touch bridge component found in the current scene, from the device that
// serves the first-generation touch controls (touch buttons and the touch stick, when the host
// has them), or from the standard device.
class InputTouchController : public InputController {
public:
    // Axis readings closer to centre than this read as centred (first-generation controls only).
    float deadZone = 0;
    // Applies the dead zone above to axis readings.
    bool useTouchControls1 = false;
    // The bridge found by SelectInputType; null when none was.
    InputTouchControllerBridge* touchControllerBridge = nullptr;

    // Both devices must outlive the controller; either may be null. The dead zone is the
    // configured one for touch controls (inputOptions.touchControlsDeadZone).
    explicit InputTouchController(const InputDevice* device = nullptr, const InputDevice* touchControls = nullptr,
                                  float touchControlsDeadZone = 0.5f)
        : InputController(device), _touchControls(touchControls), _touchControlsDeadZone(touchControlsDeadZone) {}

    void SelectInputType() override;
    // Takes the configured dead zone and binds the queries to the touch controls' device;
    // nothing without one.
    virtual void InitializeTouchControls1Controller(const InputDevice* touchControls);
    InputEvents ReadInput(const InputReferences* reference) override;

private:
    void BindToBridge(InputTouchControllerBridge& bridge);

    const InputDevice* _touchControls;
    float _touchControlsDeadZone;
};

} // namespace Korvo3D
