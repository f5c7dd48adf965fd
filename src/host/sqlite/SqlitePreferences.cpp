#include "host/sqlite/SqlitePreferences.h"

#include "host/Log.h"

#include <sqlite3.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <optional>
#include <system_error>
#include <utility>

namespace Korvo3D {

namespace {

// Long enough to ride over another copy of the game writing a setting; short enough not to
// freeze a screen.
constexpr int BusyTimeoutMilliseconds = 2000;

const char* const CreateTableSql = "CREATE TABLE IF NOT EXISTS preferences (key TEXT PRIMARY KEY NOT NULL, value)";
const char* const SelectSql = "SELECT value FROM preferences WHERE key = ?1";
const char* const UpsertSql = "INSERT OR REPLACE INTO preferences (key, value) VALUES (?1, ?2)";
const char* const DeleteSql = "DELETE FROM preferences WHERE key = ?1";

struct OpenFailure {
    std::string message;
    // The file itself is unusable (not a database, damaged, not ours, unreadable), as opposed
    // to a passing condition such as a lock held by another process.
    bool fileIsBad = false;
};

bool IsBadFileCode(int code) {
    switch (code & 0xff) {
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
        return true;
    default:
        return false;
    }
}

// Binds text without ever binding SQL NULL: an empty view may have no data pointer.
int BindText(sqlite3_stmt* statement, int index, std::string_view text) {
    return sqlite3_bind_text(statement, index, text.empty() ? "" : text.data(), static_cast<int>(text.size()),
                             SQLITE_STATIC);
}

// One use of a prepared statement: resets it and drops its bindings afterwards, so bound
// views never outlive the call.
class StatementUse {
public:
    explicit StatementUse(sqlite3_stmt* statement) : _statement(statement) {}
    ~StatementUse() {
        sqlite3_reset(_statement);
        sqlite3_clear_bindings(_statement);
    }
    StatementUse(const StatementUse&) = delete;
    StatementUse& operator=(const StatementUse&) = delete;

private:
    sqlite3_stmt* _statement;
};

} // namespace

struct SqlitePreferences::Connection {
    sqlite3* db = nullptr;
    sqlite3_stmt* select = nullptr;
    sqlite3_stmt* upsert = nullptr;
    sqlite3_stmt* remove = nullptr;

    Connection() = default;
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    ~Connection() {
        sqlite3_finalize(select);
        sqlite3_finalize(upsert);
        sqlite3_finalize(remove);
        sqlite3_close(db);
    }

    std::string ErrorMessage() const { return db != nullptr ? sqlite3_errmsg(db) : "out of memory"; }

    // Null with the reason when the database cannot be used.
    static std::unique_ptr<Connection> Open(const std::string& location, OpenFailure& failure);

    // The stored value, or the default when it is absent, of another kind (extract gives
    // nothing) or cannot be read.
    template <class T, class Extract>
    T Read(std::string_view key, T defaultValue, std::string_view kind, Extract extract) {
        StatementUse use(select);
        BindText(select, 1, key);
        const int code = sqlite3_step(select);
        if (code == SQLITE_DONE) {
            return defaultValue;
        }
        if (code != SQLITE_ROW) {
            Log::Error("Cannot read preference \"" + std::string(key) + "\": " + ErrorMessage() + ".");
            return defaultValue;
        }
        if (std::optional<T> value = extract(select)) {
            return *std::move(value);
        }
        WarnWrongKind(key, kind);
        return defaultValue;
    }

    // Runs the statement with the key bound to ?1 and bindValue binding the rest, as one
    // committed transaction; true when it gave a row. action names the use in the message.
    template <class Bind>
    bool Run(sqlite3_stmt* statement, std::string_view key, std::string_view action, Bind bindValue) {
        StatementUse use(statement);
        BindText(statement, 1, key);
        bindValue(statement);
        const int code = sqlite3_step(statement);
        if (code != SQLITE_DONE && code != SQLITE_ROW) {
            Log::Error("Cannot " + std::string(action) + " preference \"" + std::string(key) + "\": " + ErrorMessage() +
                       ".");
            return false;
        }
        return code == SQLITE_ROW;
    }

private:
    bool Fail(int code, OpenFailure& failure) const {
        failure.message = ErrorMessage();
        failure.fileIsBad = IsBadFileCode(code);
        return false;
    }
    bool CheckIntegrity(OpenFailure& failure) const;
    bool PrepareStatements(OpenFailure& failure);
};

std::unique_ptr<SqlitePreferences::Connection> SqlitePreferences::Connection::Open(const std::string& location,
                                                                                   OpenFailure& failure) {
    auto connection = std::make_unique<Connection>();
    const int code =
        sqlite3_open_v2(location.c_str(), &connection->db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (code != SQLITE_OK) {
        connection->Fail(code, failure);
        return nullptr;
    }
    sqlite3_busy_timeout(connection->db, BusyTimeoutMilliseconds);
    if (!connection->CheckIntegrity(failure) || !connection->PrepareStatements(failure)) {
        return nullptr;
    }
    return connection;
}

bool SqlitePreferences::Connection::CheckIntegrity(OpenFailure& failure) const {
    sqlite3_stmt* check = nullptr;
    int code = sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &check, nullptr);
    if (code != SQLITE_OK) {
        return Fail(code, failure);
    }
    code = sqlite3_step(check);
    const auto* text = code == SQLITE_ROW ? reinterpret_cast<const char*>(sqlite3_column_text(check, 0)) : nullptr;
    const std::string verdict = text != nullptr ? text : "";
    sqlite3_finalize(check);
    if (code != SQLITE_ROW) {
        return Fail(code, failure);
    }
    if (verdict != "ok") {
        failure.message = "integrity check failed: " + verdict;
        failure.fileIsBad = true;
        return false;
    }
    return true;
}

bool SqlitePreferences::Connection::PrepareStatements(OpenFailure& failure) {
    const int code = sqlite3_exec(db, CreateTableSql, nullptr, nullptr, nullptr);
    if (code != SQLITE_OK) {
        return Fail(code, failure);
    }
    if (sqlite3_prepare_v2(db, SelectSql, -1, &select, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v2(db, UpsertSql, -1, &upsert, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v2(db, DeleteSql, -1, &remove, nullptr) != SQLITE_OK) {
        // A database, but with a preferences table of another shape: not ours to use.
        failure.message = "unexpected contents: " + ErrorMessage();
        failure.fileIsBad = true;
        return false;
    }
    return true;
}

namespace {

// Moves the file to the first free "<file>.corrupt-<n>". A journal beside it needs no care:
// SQLite has already played back or dropped it while trying to open the file.
std::filesystem::path MoveAside(const std::filesystem::path& file, std::error_code& error) {
    std::filesystem::path aside;
    for (int n = 1;; ++n) {
        aside = file;
        aside += ".corrupt-" + std::to_string(n);
        if (!std::filesystem::exists(aside, error) && !error) {
            break;
        }
        if (error) {
            return {};
        }
    }
    std::filesystem::rename(file, aside, error);
    if (error) {
        return {};
    }
    return aside;
}

SqlitePreferences::OpenResult Report(SqlitePreferences::OpenResult result) {
    Log::Error(result.message);
    return result;
}

} // namespace

SqlitePreferences::SqlitePreferences(std::unique_ptr<Connection> connection, std::filesystem::path file)
    : _connection(std::move(connection)), _file(std::move(file)) {}

SqlitePreferences::~SqlitePreferences() = default;

std::unique_ptr<SqlitePreferences> SqlitePreferences::OpenInMemory() {
    OpenFailure failure;
    auto connection = Connection::Open(":memory:", failure);
    if (connection == nullptr) {
        // Only when memory runs out; the preferences then hold nothing and say so on use.
        Log::Error("Preferences cannot be kept even in memory: " + failure.message);
    }
    return std::unique_ptr<SqlitePreferences>(new SqlitePreferences(std::move(connection), {}));
}

SqlitePreferences::OpenResult SqlitePreferences::Open(const std::filesystem::path& dataDirectory) {
    const auto notSaved = [](std::string message) {
        return Report(
            {OpenInMemory(), PreferencesStatus::NotSaved, std::move(message) + " Settings will not be saved.", {}});
    };
    if (dataDirectory.empty()) {
        return notSaved("No data directory for the preferences (neither XDG_DATA_HOME nor HOME is set).");
    }
    std::error_code error;
    std::filesystem::create_directories(dataDirectory, error);
    if (error) {
        return notSaved("Cannot create the data directory \"" + dataDirectory.string() + "\": " + error.message() +
                        ".");
    }
    const std::filesystem::path file = dataDirectory / FileName;
    const std::string quoted = "Preferences file \"" + file.string() + "\"";
    OpenFailure failure;
    if (auto connection = Connection::Open(file.string(), failure)) {
        return {std::unique_ptr<SqlitePreferences>(new SqlitePreferences(std::move(connection), file)),
                PreferencesStatus::Opened,
                {},
                {}};
    }
    if (!failure.fileIsBad || !std::filesystem::exists(file, error)) {
        // Left untouched: the settings in it may well be fine.
        return notSaved(quoted + " cannot be opened (" + failure.message + ").");
    }
    const std::filesystem::path aside = MoveAside(file, error);
    if (error) {
        return notSaved(quoted + " is unusable (" + failure.message + ") and cannot be moved aside (" +
                        error.message() + ").");
    }
    const std::string whatHappened =
        quoted + " was unusable (" + failure.message + "); it was moved to \"" + aside.string() + "\"";
    auto connection = Connection::Open(file.string(), failure);
    if (connection == nullptr) {
        auto result = notSaved(whatHappened + " but a new one cannot be created (" + failure.message + ").");
        result.movedTo = aside;
        return result;
    }
    return Report({std::unique_ptr<SqlitePreferences>(new SqlitePreferences(std::move(connection), file)),
                   PreferencesStatus::Replaced, whatHappened + " and default settings are used.", aside});
}

int SqlitePreferences::GetInt(std::string_view key, int defaultValue) {
    if (_connection == nullptr) {
        return defaultValue;
    }
    return _connection->Read(key, defaultValue, "an integer", [](sqlite3_stmt* row) -> std::optional<int> {
        const sqlite3_int64 value = sqlite3_column_int64(row, 0);
        if (sqlite3_column_type(row, 0) != SQLITE_INTEGER || value < INT_MIN || value > INT_MAX) {
            return std::nullopt;
        }
        return static_cast<int>(value);
    });
}

float SqlitePreferences::GetFloat(std::string_view key, float defaultValue) {
    if (_connection == nullptr) {
        return defaultValue;
    }
    return _connection->Read(key, defaultValue, "a float", [](sqlite3_stmt* row) -> std::optional<float> {
        const double value = sqlite3_column_double(row, 0);
        // Beyond the float range the conversion itself would be undefined.
        if (sqlite3_column_type(row, 0) != SQLITE_FLOAT || (std::isfinite(value) && std::fabs(value) > FLT_MAX)) {
            return std::nullopt;
        }
        return static_cast<float>(value);
    });
}

std::string SqlitePreferences::GetString(std::string_view key, std::string_view defaultValue) {
    if (_connection == nullptr) {
        return std::string(defaultValue);
    }
    return _connection->Read(key, std::string(defaultValue), "a text",
                             [](sqlite3_stmt* row) -> std::optional<std::string> {
                                 if (sqlite3_column_type(row, 0) != SQLITE_TEXT) {
                                     return std::nullopt;
                                 }
                                 const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, 0));
                                 return std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(row, 0)));
                             });
}

void SqlitePreferences::SetInt(std::string_view key, int value) {
    if (_connection != nullptr) {
        _connection->Run(_connection->upsert, key, "save",
                         [value](sqlite3_stmt* s) { sqlite3_bind_int64(s, 2, value); });
    }
}

void SqlitePreferences::SetFloat(std::string_view key, float value) {
    if (_connection != nullptr) {
        _connection->Run(_connection->upsert, key, "save",
                         [value](sqlite3_stmt* s) { sqlite3_bind_double(s, 2, value); });
    }
}

void SqlitePreferences::SetString(std::string_view key, std::string_view value) {
    if (_connection != nullptr) {
        _connection->Run(_connection->upsert, key, "save", [value](sqlite3_stmt* s) { BindText(s, 2, value); });
    }
}

bool SqlitePreferences::HasKey(std::string_view key) {
    return _connection != nullptr && _connection->Run(_connection->select, key, "read", [](sqlite3_stmt*) {});
}

void SqlitePreferences::DeleteKey(std::string_view key) {
    if (_connection != nullptr) {
        _connection->Run(_connection->remove, key, "delete", [](sqlite3_stmt*) {});
    }
}

} // namespace Korvo3D
