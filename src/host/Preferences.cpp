/*
 * Adds a range check on top of the virtual GetFloat and words the warnings for stored values that
 * cannot be used.
 */
#include "host/Preferences.h"

#include "host/Log.h"

#include <cassert>
#include <cmath>
#include <cstdio>

namespace Korvo3D {

namespace {

std::string Format(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
    return text;
}

} // namespace

float Preferences::GetFloat(std::string_view key, float defaultValue, float min, float max) {
    // The default is returned without a further check, so it has to lie in the range itself.
    assert(defaultValue >= min && defaultValue <= max);
    const float value = GetFloat(key, defaultValue);
    // Both bounds are inclusive: with 0 .. 1 a stored 1 is returned, while 1.5 or a NaN gives the
    // default.
    if (std::isfinite(value) && value >= min && value <= max) {
        return value;
    }
    Log::Warning("Preference \"" + std::string(key) + "\" holds " + Format(value) + ", outside " + Format(min) +
                 " .. " + Format(max) + "; using " + Format(defaultValue) + " instead.");
    return defaultValue;
}

void Preferences::WarnWrongKind(std::string_view key, std::string_view kind) {
    Log::Warning("Preference \"" + std::string(key) + "\" does not hold " + std::string(kind) + "; using the default.");
}

} // namespace Korvo3D
