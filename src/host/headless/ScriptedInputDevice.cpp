/*
 * Plays a script into the input state one step at a time: each call clears the state and then
 * writes that step's input, so nothing carries over between steps.
 */
#include "host/headless/ScriptedInputDevice.h"

namespace Korvo3D {

void ScriptedInputDevice::ApplyStep(std::size_t step) {
    InputState& current = state();
    current.Clear();
    if (step >= _script.size()) {
        return;
    }
    const InputStep& input = _script[step];
    for (const std::string& name : input.pressed) {
        current.Press(name);
    }
    for (const auto& [name, value] : input.axes) {
        current.SetAxis(name, value);
    }
    for (const auto& [name, value] : input.sticks) {
        current.SetStick(name, value);
    }
}

} // namespace Korvo3D
