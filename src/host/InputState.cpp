/*
 * Stores the latest device readings by name, bounding analog values on the way in so that lookups
 * can return them as they are; a name never set reads as centred or not pressed.
 */
#include "host/InputState.h"

#include <algorithm>
#include <cmath>

namespace Korvo3D {

namespace {

float Sanitize(float value) {
    // Finiteness is tested first because clamp would let NaN through; infinity becomes 0, not 1.
    return std::isfinite(value) ? std::clamp(value, -1.0f, 1.0f) : 0.0f;
}

template <class Map> auto ValueOr(const Map& map, std::string_view name, typename Map::mapped_type fallback) {
    const auto found = map.find(name);
    return found != map.end() ? found->second : fallback;
}

} // namespace

void InputState::Release(std::string_view name) {
    // Releasing a name that is not held does nothing.
    if (const auto found = _pressed.find(name); found != _pressed.end()) {
        _pressed.erase(found);
    }
}

void InputState::SetAxis(std::string name, float value) {
    _axes.insert_or_assign(std::move(name), Sanitize(value));
}

float InputState::Axis(std::string_view name) const {
    return ValueOr(_axes, name, 0.0f);
}

void InputState::SetStick(std::string name, Vector2 value) {
    _sticks.insert_or_assign(std::move(name), Vector2{Sanitize(value.x), Sanitize(value.y)});
}

Vector2 InputState::Stick(std::string_view name) const {
    return ValueOr(_sticks, name, Vector2{});
}

void InputState::Clear() {
    _pressed.clear();
    _axes.clear();
    _sticks.clear();
}

} // namespace Korvo3D
