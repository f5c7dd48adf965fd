/*
 * Merges the player's stored bindings into an InputMap and writes changed ones back. Load starts
 * from each default, lets ReadSide replace the positive and negative side separately, then hands
 * the result to TryBind. Split and Join are the two directions of the comma-separated text, so
 * known names written by Store read back as the same list.
 */
#include "host/InputBindingPreferences.h"

#include "host/Log.h"
#include "host/Preferences.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace Korvo3D {

namespace {

std::string Join(const std::vector<std::string>& names) {
    std::string text;
    for (const std::string& name : names) {
        text += (text.empty() ? "" : ", ") + name;
    }
    return text;
}

// Strips spaces only, so a tab stays part of the name; inner spaces, as in "left shift", survive.
std::string_view Trim(std::string_view text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// An empty piece before or between commas is kept as an empty name, which ReadSide refuses, while
// one trailing comma is harmless: "a,,b" gives three names, "a," gives one.
std::vector<std::string> Split(std::string_view text) {
    std::vector<std::string> names;
    while (!Trim(text).empty()) {
        const auto comma = text.find(',');
        names.emplace_back(Trim(text.substr(0, comma)));
        text = comma == std::string_view::npos ? std::string_view{} : text.substr(comma + 1);
    }
    return names;
}

// One side of a binding as stored; none when the preference is absent. A name that is no
// physical input is refused with a warning.
std::optional<std::vector<std::string>> ReadSide(Preferences& preferences, const std::string& key, bool& refused) {
    // Absent and empty differ: none keeps the default side, while an empty value gives an empty
    // list that unbinds it.
    if (!preferences.HasKey(key)) {
        return std::nullopt;
    }
    const std::string value = preferences.GetString(key, "");
    std::vector<std::string> names = Split(value);
    const auto unknown = std::find_if(names.begin(), names.end(), [](const std::string& name) {
        return name.empty() || !InputMap::IsPhysicalInput(name);
    });
    if (unknown != names.end()) {
        Log::Warning("The preference \"" + key + "\" = \"" + value + "\" names \"" + *unknown +
                     "\", which is no known key, button or stick axis.");
        refused = true;
    }
    return names;
}

} // namespace

std::string InputBindingPreferences::Key(std::string_view bindingName) {
    return "Input." + std::string(bindingName);
}

std::string InputBindingPreferences::NegativeKey(std::string_view bindingName) {
    return Key(bindingName) + ".Negative";
}

InputMap InputBindingPreferences::Load(Preferences& preferences, std::span<const InputBinding> defaults,
                                       DeadZone deadZone) {
    InputMap map;
    map.deadZone = deadZone;
    map.deadZone.size = preferences.GetFloat(DeadZoneKey, deadZone.size, 0.0f, 1.0f);
    for (const InputBinding& fallback : defaults) {
        InputBinding binding = fallback;
        bool refused = false;
        if (auto positive = ReadSide(preferences, Key(fallback.name), refused)) {
            binding.positive = std::move(*positive);
        }
        if (auto negative = ReadSide(preferences, NegativeKey(fallback.name), refused)) {
            binding.negative = std::move(*negative);
        }
        std::string error;
        // One bad name on either side drops both stored sides, even a good one.
        if (refused) {
            binding = fallback;
            Log::Warning(fallback.name + " keeps its default binding: " + Join(fallback.positive) +
                         (fallback.negative.empty() ? "" : " (negative: " + Join(fallback.negative) + ")") + ".");
        }
        // Stored names have been checked by now, so this fails only for a default with an empty
        // name or an unknown source; that binding is then left out of the map.
        if (!map.TryBind(binding, error)) {
            Log::Warning(error);
        }
    }
    return map;
}

// An empty side is stored too, as empty text; leaving its key out would bring the default back on
// the next Load.
void InputBindingPreferences::Store(Preferences& preferences, const InputBinding& binding) {
    preferences.SetString(Key(binding.name), Join(binding.positive));
    preferences.SetString(NegativeKey(binding.name), Join(binding.negative));
    preferences.Flush();
}

} // namespace Korvo3D
