#pragma once

#include "host/Preferences.h"

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace Korvo3D {

// How opening the preferences went.
enum class PreferencesStatus {
    Opened = 0,   // the stored settings are in use
    Replaced = 1, // the file was unusable: it was moved aside and a fresh one with defaults is in use
    NotSaved = 2, // no file could be used: defaults in memory, nothing is kept after the session
    ReadOnly = 3, // the file can be read but not written: its settings in memory, changes last the session
};

// Preferences in one SQLite database file. Each value keeps its kind (integer, float, text).
// Keys and values only ever reach SQL as bound parameters.
class SqlitePreferences final : public Preferences {
public:
    struct OpenResult {
        std::unique_ptr<SqlitePreferences> preferences; // never null
        PreferencesStatus status = PreferencesStatus::Opened;
        // Empty when opened; otherwise what went wrong and what is used instead (also logged as
        // an error), for the game to tell the player.
        std::string message;
        std::filesystem::path movedTo; // where an unusable file went (Replaced)
    };

    static constexpr std::string_view FileName = "preferences.db";

    // Opens (or creates) FileName in the directory, creating the directory when needed. The
    // game always gets preferences it can use: see PreferencesStatus.
    static OpenResult Open(const std::filesystem::path& dataDirectory);
    // A database that lives only as long as the object.
    static std::unique_ptr<SqlitePreferences> OpenInMemory();

    ~SqlitePreferences() override;
    SqlitePreferences(const SqlitePreferences&) = delete;
    SqlitePreferences& operator=(const SqlitePreferences&) = delete;

    using Preferences::GetFloat;
    int GetInt(std::string_view key, int defaultValue) override;
    void SetInt(std::string_view key, int value) override;
    float GetFloat(std::string_view key, float defaultValue) override;
    void SetFloat(std::string_view key, float value) override;
    std::string GetString(std::string_view key, std::string_view defaultValue) override;
    void SetString(std::string_view key, std::string_view value) override;
    bool HasKey(std::string_view key) override;
    void DeleteKey(std::string_view key) override;

    // The database file; empty for one in memory.
    const std::filesystem::path& file() const { return _file; }
    // Whether changes still reach the file: false for a database in memory, and once the file
    // has refused a change and the settings are kept in memory for the rest of the session.
    bool SavesChanges() const;

private:
    struct Connection;

    SqlitePreferences(std::unique_ptr<Connection> connection, std::filesystem::path file);

    std::unique_ptr<Connection> _connection;
    std::filesystem::path _file;
};

} // namespace Korvo3D
