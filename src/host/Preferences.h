#pragma once

#include <string>
#include <string_view>

namespace Korvo3D {

// The player's persistent key-value settings and progress. Absent keys, and keys holding a
// value of another kind, read as the given default. Every write is committed on its own, so a
// crash right after it loses nothing; Flush exists for callers that follow each write by one
// and costs nothing.
class Preferences {
public:
    virtual ~Preferences() = default;

    virtual int GetInt(std::string_view key, int defaultValue) = 0;
    virtual void SetInt(std::string_view key, int value) = 0;
    virtual float GetFloat(std::string_view key, float defaultValue) = 0;
    virtual void SetFloat(std::string_view key, float value) = 0;
    virtual std::string GetString(std::string_view key, std::string_view defaultValue) = 0;
    virtual void SetString(std::string_view key, std::string_view value) = 0;
    virtual bool HasKey(std::string_view key) = 0;
    virtual void DeleteKey(std::string_view key) = 0;
    virtual void Flush() {}

    // A value with a known range (a volume, 0..1): a stored value outside it, or not finite,
    // reads as the default, with a warning. The stored value is left as it is.
    float GetFloat(std::string_view key, float defaultValue, float min, float max);

protected:
    // The warning of a read that found a value of another kind than asked (kind: "an integer").
    static void WarnWrongKind(std::string_view key, std::string_view kind);
};

} // namespace Korvo3D
