/*
 * Answers axis queries by summing, and button queries by testing, what the state holds for a name
 * and what the map binds to it. Both read the bound physical inputs through Read.
 */
#include "host/MappedInputDevice.h"

#include <algorithm>

namespace Korvo3D {

float MappedInputDevice::GetAxisRaw(std::string_view name) const {
    float value = _state.Axis(name);
    if (!InputMap::StickOf(name).empty()) {
        value += Read(name);
    }
    if (const InputBinding* binding = _map.Find(name)) {
        for (const std::string& source : binding->positive) {
            value += Read(source);
        }
        for (const std::string& source : binding->negative) {
            value -= Read(source);
        }
    }
    // Sources can add up past the range: an axis set to 1 plus a held positive button sums to 2
    // and reads 1.
    return std::clamp(value, -1.0f, 1.0f);
}

bool MappedInputDevice::GetButton(std::string_view name) const {
    if (_state.IsPressed(name)) {
        return true;
    }
    const InputBinding* binding = _map.Find(name);
    if (binding == nullptr) {
        return false;
    }
    // The sign makes a stick count only when pushed toward its side: a negative source reading
    // -0.5 gives -0.5 * -1 = 0.5, which is a press.
    const auto anyPushed = [this](const std::vector<std::string>& sources, float sign) {
        return std::any_of(sources.begin(), sources.end(),
                           [&](const std::string& source) { return Read(source) * sign > 0; });
    };
    return anyPushed(binding->positive, 1) || anyPushed(binding->negative, -1);
}

float MappedInputDevice::Read(std::string_view physicalName) const {
    const std::string_view stick = InputMap::StickOf(physicalName);
    if (stick.empty()) {
        return _state.IsPressed(physicalName) ? 1.0f : 0.0f;
    }
    const Vector2 value = _map.deadZone.Apply(_state.Stick(stick));
    return physicalName.back() == 'x' ? value.x : value.y;
}

} // namespace Korvo3D
