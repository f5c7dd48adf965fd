#pragma once

#include "fixedmath/Vector2.h"
#include "host/MappedInputDevice.h"

#include <string>
#include <utility>
#include <vector>

namespace Korvo3D {

// What is held during one step of a script: pressed names (physical or authored), axis values
// set directly by name, and sticks before their dead zone.
struct InputStep {
    std::vector<std::string> pressed;
    std::vector<std::pair<std::string, float>> axes;
    std::vector<std::pair<std::string, Vector2>> sticks;
};

// The headless backend's input: a script of steps played through the same map and dead zone
// as real devices.
class ScriptedInputDevice final : public MappedInputDevice {
public:
    using MappedInputDevice::MappedInputDevice;

    void SetScript(std::vector<InputStep> script) { _script = std::move(script); }
    // The state becomes exactly the step's input; past the end of the script nothing is held.
    void ApplyStep(std::size_t step);

private:
    std::vector<InputStep> _script;
};

} // namespace Korvo3D
