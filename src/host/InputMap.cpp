/*
 * Holds the bindings by authored name and decides which physical names they may use. TryBind
 * checks each source through IsPhysicalInput, which accepts a name from the fixed button set or a
 * stick name followed by an axis letter. Find then serves the stored bindings; the dead zone is
 * only kept here, not applied.
 */
#include "host/InputMap.h"

#include <algorithm>
#include <array>
#include <set>

namespace Korvo3D {

namespace {

constexpr std::array<std::string_view, 3> Sticks{"left stick", "right stick", "touch stick"};

// Lookups compare exactly, so a binding must use these spellings, lower case and single spaces
// included.
std::set<std::string, std::less<>> BuildPhysicalButtons() {
    std::set<std::string, std::less<>> names{"space",       "return",    "escape",     "tab",      "backspace",
                                             "left",        "right",     "up",         "down",     "left shift",
                                             "right shift", "left ctrl", "right ctrl", "left alt", "right alt"};
    for (char c = 'a'; c <= 'z'; ++c) {
        names.insert(std::string(1, c));
    }
    for (char c = '0'; c <= '9'; ++c) {
        names.insert(std::string(1, c));
        names.insert("keypad " + std::string(1, c));
    }
    for (const char* key : {"keypad enter", "keypad +", "keypad -", "keypad *", "keypad /", "keypad ."}) {
        names.insert(key);
    }
    for (int n = 1; n <= 12; ++n) {
        names.insert("f" + std::to_string(n));
        names.insert("touch button " + std::to_string(n));
    }
    // Numbered from 0, unlike the function keys and touch buttons above, which run from 1 to 12.
    for (int n = 0; n < 20; ++n) {
        names.insert("joystick button " + std::to_string(n));
    }
    return names;
}

} // namespace

bool InputMap::TryBind(InputBinding binding, std::string& error) {
    if (binding.name.empty()) {
        error = "An input binding has no name.";
        return false;
    }
    // Both sides are checked before the map is touched, so a refused binding leaves an earlier one
    // of that name in place.
    for (const auto* sources : {&binding.positive, &binding.negative}) {
        const auto unknown = std::find_if_not(sources->begin(), sources->end(), IsPhysicalInput);
        if (unknown != sources->end()) {
            error = "Input \"" + binding.name + "\" is bound to \"" + *unknown +
                    "\", which is no known key, button or stick axis.";
            return false;
        }
    }
    // Copied first, because the call below moves the binding and its name along with it.
    std::string name = binding.name;
    _bindings.insert_or_assign(std::move(name), std::move(binding));
    return true;
}

// Later TryBind calls leave the pointer valid, but replacing this name changes the binding it
// points to.
const InputBinding* InputMap::Find(std::string_view name) const {
    const auto found = _bindings.find(name);
    return found != _bindings.end() ? &found->second : nullptr;
}

const std::set<std::string, std::less<>>& InputMap::PhysicalButtons() {
    static const std::set<std::string, std::less<>> names = BuildPhysicalButtons();
    return names;
}

bool InputMap::IsPhysicalButton(std::string_view name) {
    const auto& names = PhysicalButtons();
    return names.find(name) != names.end();
}

bool InputMap::IsPhysicalInput(std::string_view name) {
    return IsPhysicalButton(name) || !StickOf(name).empty();
}

// "left stick x" gives "left stick". The result points into axisName, so it must not outlive the
// caller's text.
std::string_view InputMap::StickOf(std::string_view axisName) {
    if (axisName.size() < 2 || (!axisName.ends_with(" x") && !axisName.ends_with(" y"))) {
        return {};
    }
    const std::string_view stick = axisName.substr(0, axisName.size() - 2);
    return std::find(Sticks.begin(), Sticks.end(), stick) != Sticks.end() ? stick : std::string_view{};
}

} // namespace Korvo3D
