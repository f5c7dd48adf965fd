/*
 * Keeps preferences in a map from key to a value of one of three kinds: integer, float or text.
 * The typed setters go through Set and the typed getters through Get, which falls back to the
 * default when the key is missing or holds another kind.
 */
#pragma once

#include "host/Preferences.h"

#include <map>
#include <string>
#include <variant>

namespace Korvo3D {

// Preferences that live only as long as the object: tests, and headless runs that must not
// touch the player's settings.
class MemoryPreferences final : public Preferences {
public:
    using Preferences::GetFloat;

    int GetInt(std::string_view key, int defaultValue) override { return Get(key, defaultValue, "an integer"); }
    void SetInt(std::string_view key, int value) override { Set(key, value); }
    float GetFloat(std::string_view key, float defaultValue) override { return Get(key, defaultValue, "a float"); }
    void SetFloat(std::string_view key, float value) override { Set(key, value); }
    std::string GetString(std::string_view key, std::string_view defaultValue) override {
        return Get(key, std::string(defaultValue), "a text");
    }
    void SetString(std::string_view key, std::string_view value) override { Set(key, std::string(value)); }
    bool HasKey(std::string_view key) override { return _values.find(key) != _values.end(); }
    void DeleteKey(std::string_view key) override;

private:
    using Value = std::variant<int, float, std::string>;

    template <class T> T Get(std::string_view key, T defaultValue, std::string_view kind) const {
        const auto found = _values.find(key);
        if (found == _values.end()) {
            return defaultValue;
        }
        // Kinds are not converted: after SetInt("volume", 3), GetFloat on that key warns and
        // returns its default, not 3.0.
        if (const T* value = std::get_if<T>(&found->second)) {
            return *value;
        }
        WarnWrongKind(key, kind);
        return defaultValue;
    }

    // Replaces an older value even when it was of another kind.
    void Set(std::string_view key, Value value) { _values.insert_or_assign(std::string(key), std::move(value)); }

    // std::less<> lets find take a string_view without building a string.
    std::map<std::string, Value, std::less<>> _values;
};

} // namespace Korvo3D
