#pragma once

#include "host/InputDevice.h"
#include "host/InputMap.h"
#include "host/InputState.h"

namespace Korvo3D {

// An input device that answers from the physical state a backend keeps up to date, through the
// map: a bound name reads its physical inputs (sticks after the dead zone); any name also
// reads what was set for it directly in the state. Axes are clamped to -1 .. 1.
class MappedInputDevice : public InputDevice {
public:
    explicit MappedInputDevice(InputMap map = {}) : _map(std::move(map)) {}

    InputMap& map() { return _map; }
    const InputMap& map() const { return _map; }
    InputState& state() { return _state; }
    const InputState& state() const { return _state; }

    float GetAxisRaw(std::string_view name) const override;
    bool GetButton(std::string_view name) const override;

private:
    // A held button gives 1, a stick axis its value after the dead zone.
    float Read(std::string_view physicalName) const;

    InputMap _map;
    InputState _state;
};

} // namespace Korvo3D
