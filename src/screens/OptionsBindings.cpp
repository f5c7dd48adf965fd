/*
 * Turns the configured inputs of both players into a flat list of editable slots and keeps one
 * merged input map per player. The slots are built once in the constructor and later calls name
 * them by index, while the maps are rebuilt by Reload after each change. An edit therefore goes to
 * the preferences first and comes back through Reload, so what Bound reports is what was stored.
 */
#include "screens/OptionsBindings.h"

#include "definitions/GlobalInfo.h"
#include "definitions/InputReferences.h"
#include "host/InputBindingPreferences.h"
#include "host/Preferences.h"
#include "input/AuthoredBindings.h"

#include <algorithm>

namespace Korvo3D {

namespace {

bool IsPadButton(const std::string& physical) {
    return physical.starts_with("joystick button ");
}

const std::vector<std::shared_ptr<InputReferences>>& InputsOf(const GlobalInfo& config, int player) {
    return player == 1 ? config.player1_Inputs : config.player2_Inputs;
}

// Start is tested by name, before the range check. Button1 gives 1 and so "Button 1"; a number
// outside 1 to 12 gives an empty label, for which the constructor shows the binding's own name.
std::string ButtonLabel(ButtonPress button) {
    const int first = static_cast<int>(ButtonPress::Button1);
    const int number = static_cast<int>(button) - first + 1;
    if (button == ButtonPress::Start) {
        return "Start";
    }
    return number >= 1 && number <= 12 ? "Button " + std::to_string(number) : std::string();
}

} // namespace

OptionsBindings::OptionsBindings(const GlobalInfo& config, Preferences& preferences)
    : _config(config), _preferences(preferences) {
    for (int player = 1; player <= 2; ++player) {
        for (const auto& reference : InputsOf(config, player)) {
            if (reference == nullptr || reference->inputButtonName.empty()) {
                continue;
            }
            const std::string& name = reference->inputButtonName;
            // An axis makes two slots with the same binding name, told apart by the negative flag.
            // Left and down are the negative halves, so the flag is set on the first slot here and
            // on the second one for a vertical axis.
            if (reference->inputType == InputType::HorizontalAxis) {
                _slots.push_back({player, name, true, true, "Left"});
                _slots.push_back({player, name, false, true, "Right"});
            } else if (reference->inputType == InputType::VerticalAxis) {
                _slots.push_back({player, name, false, true, "Up"});
                _slots.push_back({player, name, true, true, "Down"});
            } else {
                std::string label = ButtonLabel(reference->engineRelatedButton);
                _slots.push_back({player, name, false, false, label.empty() ? name : label});
            }
        }
    }
    Reload();
}

// Replaces both maps, so a pointer that Binding returned earlier must not be used afterwards.
// Player 1 is at index 0, which is why map subtracts one.
void OptionsBindings::Reload() {
    _maps[0] = InputBindingPreferences::Load(_preferences, AuthoredBindings(_config.player1_Inputs));
    _maps[1] = InputBindingPreferences::Load(_preferences, AuthoredBindings(_config.player2_Inputs));
}

const InputBinding* OptionsBindings::Binding(const BindingSlot& slot) const {
    return map(slot.player).Find(slot.binding);
}

bool OptionsBindings::Fits(BindingDevice device, const std::string& physical) {
    if (!InputMap::IsPhysicalButton(physical)) {
        return false;
    }
    // The equality accepts pad names for the gamepad alone and the other names for the keyboard
    // alone; touch inputs are physical buttons too but fit neither device.
    return (device == BindingDevice::Gamepad) == IsPadButton(physical) && !physical.starts_with("touch ");
}

std::string OptionsBindings::Bound(std::size_t slot, BindingDevice device) const {
    const BindingSlot& s = _slots.at(slot);
    const InputBinding* binding = Binding(s);
    if (binding == nullptr) {
        return {};
    }
    const auto& side = s.negative ? binding->negative : binding->positive;
    // One side can list keys and pad buttons together, so the first entry that fits the device is
    // the one shown.
    const auto found =
        std::find_if(side.begin(), side.end(), [&](const std::string& physical) { return Fits(device, physical); });
    return found != side.end() ? *found : std::string();
}

bool OptionsBindings::Bind(std::size_t slot, BindingDevice device, const std::string& physical) {
    const BindingSlot& s = _slots.at(slot);
    const InputBinding* current = Binding(s);
    if (current == nullptr || !Fits(device, physical)) {
        return false;
    }
    // The edit is made on a copy, because the map stays as it is until Reload and the other half
    // of an axis must be stored unchanged.
    InputBinding changed = *current;
    auto& side = s.negative ? changed.negative : changed.positive;
    // This is the same search as in Bound, so the entry replaced is the one the slot shows. With a
    // key and a pad button listed, binding a new key leaves the pad button alone.
    const auto place =
        std::find_if(side.begin(), side.end(), [&](const std::string& name) { return Fits(device, name); });
    if (place != side.end()) {
        *place = physical;
    } else {
        side.insert(side.begin(), physical);
    }
    InputBindingPreferences::Store(_preferences, changed);
    _preferences.Flush();
    Reload();
    return true;
}

std::vector<std::size_t> OptionsBindings::Conflicts(std::size_t slot, BindingDevice device) const {
    std::vector<std::size_t> others;
    const std::string physical = Bound(slot, device);
    if (physical.empty()) {
        return others;
    }
    for (std::size_t other = 0; other < _slots.size(); ++other) {
        // A key used by player 1 clashes with the same key of player 2, while "joystick button 0"
        // on both players is no conflict.
        const bool samePad = device == BindingDevice::Keyboard || _slots[other].player == _slots[slot].player;
        if (other != slot && samePad && Bound(other, device) == physical) {
            others.push_back(other);
        }
    }
    return others;
}

void OptionsBindings::ResetToDefaults() {
    // Both keys are deleted for plain buttons as well, so no stored half of a binding can outlive
    // the reset.
    for (const BindingSlot& slot : _slots) {
        _preferences.DeleteKey(InputBindingPreferences::Key(slot.binding));
        _preferences.DeleteKey(InputBindingPreferences::NegativeKey(slot.binding));
    }
    _preferences.Flush();
    Reload();
}

} // namespace Korvo3D
