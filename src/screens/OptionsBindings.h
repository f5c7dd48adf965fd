#pragma once

// The players' key and gamepad bindings as the options screen edits them: one slot per button
// and per direction of an axis, for both players, each with a key and a gamepad button. Changes
// are stored in the preferences at once (InputBindingPreferences), over the pack's defaults.

#include "host/InputMap.h"

#include <array>
#include <cstddef>
#include <string>
#include <vector>

namespace Korvo3D {

class Preferences;
struct GlobalInfo;

enum class BindingDevice : int { Keyboard = 0, Gamepad = 1 };

struct BindingSlot {
    int player = 1;
    std::string binding;   // the authored input's name ("P1 Button1")
    bool negative = false; // the left or down half of an axis
    bool axis = false;
    std::string label; // "Left", "Button 1", "Start"
};

class OptionsBindings {
public:
    OptionsBindings(const GlobalInfo& config, Preferences& preferences);

    const std::vector<BindingSlot>& slots() const { return _slots; }
    // The key or the gamepad button the slot has now; empty when it has none.
    std::string Bound(std::size_t slot, BindingDevice device) const;
    // The physical input that device may bind: a key for the keyboard, "joystick button N" for a
    // gamepad.
    static bool Fits(BindingDevice device, const std::string& physical);
    // Puts the physical input in the slot's place for the device (replacing what was there) and
    // stores the binding. False when the input does not fit the device.
    bool Bind(std::size_t slot, BindingDevice device, const std::string& physical);
    // The other slots using the slot's input for the device: keys are shared by both players,
    // each player has a gamepad of their own.
    std::vector<std::size_t> Conflicts(std::size_t slot, BindingDevice device) const;
    // Every stored binding removed: the pack's defaults again.
    void ResetToDefaults();
    // The player's bindings now (defaults with the stored ones over them).
    const InputMap& map(int player) const { return _maps[static_cast<std::size_t>(player - 1)]; }

private:
    void Reload();
    const InputBinding* Binding(const BindingSlot& slot) const;

    const GlobalInfo& _config;
    Preferences& _preferences;
    std::vector<BindingSlot> _slots;
    std::array<InputMap, 2> _maps;
};

} // namespace Korvo3D
