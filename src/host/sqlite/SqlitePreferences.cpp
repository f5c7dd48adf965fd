#include "host/sqlite/SqlitePreferences.h"

#include "host/Log.h"

#include <sqlite3.h>

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <optional>
#include <system_error>
#include <utility>
#include <vector>

namespace Korvo3D {

namespace {

// Long enough to ride over another copy of the game writing a setting; short enough not to
// freeze a screen.
constexpr int BusyTimeoutMilliseconds = 2000;

const char* const TableDeclaration = "preferences (key TEXT PRIMARY KEY NOT NULL, value)";
const std::string CreateTableSql = std::string("CREATE TABLE IF NOT EXISTS ") + TableDeclaration;
// The declaration as SQLite keeps it once CreateTableSql has made the table.
const std::string StoredTableSql = std::string("CREATE TABLE ") + TableDeclaration;
const char* const SelectSql = "SELECT value FROM preferences WHERE key = ?1";
const char* const UpsertSql = "INSERT OR REPLACE INTO preferences (key, value) VALUES (?1, ?2)";
const char* const DeleteSql = "DELETE FROM preferences WHERE key = ?1";

struct OpenFailure {
    std::string message; // one line
    // The file itself is unusable (not a database, damaged, not ours, unreadable), as opposed
    // to a passing condition such as a lock held by another process.
    bool fileIsBad = false;
    std::string details; // the integrity check's report, one problem a line, when it failed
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

// Another copy of the game holding the file: the next write may well go through.
bool IsPassing(int code) {
    return (code & 0xff) == SQLITE_BUSY || (code & 0xff) == SQLITE_LOCKED;
}

// A write the file itself refuses, now and probably for the rest of the session: a read-only
// file or directory, a full disk, a failing one.
bool IsRefusedByTheFile(int code) {
    switch (code & 0xff) {
    case SQLITE_READONLY:
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
    case SQLITE_IOERR:
    case SQLITE_FULL:
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        return true;
    default:
        return false;
    }
}

// The text with every byte that is not printable ASCII (line breaks, control characters, bytes
// of a damaged name) as '?'.
std::string Printable(std::string text) {
    for (char& c : text) {
        if (c < ' ' || c > '~') {
            c = '?';
        }
    }
    return text;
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
    std::string file; // the database file; empty for a database in memory
    // Why the file takes no writes, when the settings were moved to memory on opening it.
    std::string unwritable;

    Connection() = default;
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    ~Connection() { Close(); }

    // SQLite's message about the last failure, on one line: it may quote names from a damaged
    // file, with any bytes in them.
    std::string ErrorMessage() const { return Printable(db != nullptr ? sqlite3_errmsg(db) : "out of memory"); }

    // Null with the reason when the database cannot be used. A file that can be read but not
    // written gives a connection to a copy of it in memory, with the reason in unwritable.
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
    // committed transaction; SQLite's result code.
    template <class Bind> int Run(sqlite3_stmt* statement, std::string_view key, Bind bindValue) {
        StatementUse use(statement);
        BindText(statement, 1, key);
        bindValue(statement);
        return sqlite3_step(statement);
    }

    // Runs a statement that changes the settings. When the file refuses the change, the
    // settings move to memory, which takes this change and the later ones: the session keeps
    // them, and the player is told once that they will not be saved. action names the change
    // in messages.
    template <class Bind>
    void Change(sqlite3_stmt* Connection::*statement, std::string_view key, std::string_view action, Bind bindValue) {
        int code = Run(this->*statement, key, bindValue);
        if (code == SQLITE_DONE) {
            return;
        }
        std::string reason = ErrorMessage();
        if (IsRefusedByTheFile(code) && !file.empty()) {
            const std::string quoted = "Preferences file \"" + file + "\"";
            std::string error;
            if (MoveToMemory(error)) {
                Log::Error(quoted + " can no longer be written (" + reason +
                           "); changes are kept for this session but will not be saved.");
                code = Run(this->*statement, key, bindValue);
                reason = ErrorMessage();
            } else {
                reason += "; keeping the settings in memory failed too: " + error;
            }
        }
        if (code != SQLITE_DONE) {
            Log::Error("Cannot " + std::string(action) + " preference \"" + std::string(key) + "\": " + reason + ".");
        }
    }

private:
    void Close() {
        for (sqlite3_stmt** statement : {&select, &upsert, &remove}) {
            sqlite3_finalize(*statement);
            *statement = nullptr;
        }
        sqlite3_close(db);
        db = nullptr;
    }
    bool Fail(int code, OpenFailure& failure) const {
        failure.message = ErrorMessage();
        failure.fileIsBad = IsBadFileCode(code);
        return false;
    }
    // The first column of the query's first row as text, empty when it gives no row; SQLITE_OK
    // or the error.
    int QueryText(const char* sql, std::string& text) const;
    bool CheckIntegrity(OpenFailure& failure) const;
    bool CheckShape(OpenFailure& failure) const;
    // SQLITE_OK when the file takes writes; otherwise the error, with its message in reason.
    int TryWrite(std::string& reason) const;
    bool PrepareStatements(OpenFailure& failure);
    // Replaces the file by a copy of its settings in memory; false, changing nothing, with the
    // reason when no copy can be made.
    bool MoveToMemory(std::string& error);
    // Copies the stored settings into the preferences table of another database.
    int CopyInto(sqlite3* to, std::string& error) const;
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
    if (location != ":memory:") {
        connection->file = location;
    }
    sqlite3_busy_timeout(connection->db, BusyTimeoutMilliseconds);
    if (!connection->CheckIntegrity(failure) || !connection->CheckShape(failure)) {
        return nullptr;
    }
    std::string reason;
    if (const int refused = connection->TryWrite(reason); refused != SQLITE_OK) {
        if ((refused & 0xff) == SQLITE_CORRUPT || (refused & 0xff) == SQLITE_NOTADB) {
            failure = {reason, true, {}};
            return nullptr;
        }
        std::string error;
        if (!connection->MoveToMemory(error)) {
            failure = {reason + "; keeping its settings in memory failed too: " + error, false, {}};
            return nullptr;
        }
        connection->unwritable = reason;
    }
    if (const int created = sqlite3_exec(connection->db, CreateTableSql.c_str(), nullptr, nullptr, nullptr);
        created != SQLITE_OK) {
        connection->Fail(created, failure);
        return nullptr;
    }
    if (!connection->PrepareStatements(failure)) {
        return nullptr;
    }
    return connection;
}

int SqlitePreferences::Connection::QueryText(const char* sql, std::string& text) const {
    sqlite3_stmt* query = nullptr;
    int code = sqlite3_prepare_v2(db, sql, -1, &query, nullptr);
    if (code == SQLITE_OK) {
        code = sqlite3_step(query);
        const auto* column =
            code == SQLITE_ROW ? reinterpret_cast<const char*>(sqlite3_column_text(query, 0)) : nullptr;
        text = column != nullptr ? column : "";
        code = code == SQLITE_ROW || code == SQLITE_DONE ? SQLITE_OK : code;
    }
    sqlite3_finalize(query);
    return code;
}

bool SqlitePreferences::Connection::CheckIntegrity(OpenFailure& failure) const {
    sqlite3_stmt* check = nullptr;
    // The whole check, not the quick one: that one passes a damaged index, through which reads
    // then miss saved values and saves add rows beside them. A preferences file is small.
    int code = sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &check, nullptr);
    if (code != SQLITE_OK) {
        return Fail(code, failure);
    }
    // "ok" alone, or the problems, a row each, some of them several lines long.
    std::vector<std::string> problems;
    while ((code = sqlite3_step(check)) == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
        std::string_view rest = text != nullptr ? text : "";
        while (!rest.empty()) {
            const std::size_t end = std::min(rest.find('\n'), rest.size());
            const std::string_view line = rest.substr(0, end);
            if (!line.empty() && line != "ok" && !line.starts_with("*** in database")) {
                problems.push_back(Printable(std::string(line)));
            }
            rest.remove_prefix(std::min(end + 1, rest.size()));
        }
    }
    sqlite3_finalize(check);
    if (code != SQLITE_DONE && problems.empty()) {
        return Fail(code, failure);
    }
    if (!problems.empty()) {
        failure.message = "integrity check failed: " + problems.front();
        if (problems.size() > 1) {
            failure.message += ", and " + std::to_string(problems.size() - 1) + " more problems";
        }
        for (const std::string& problem : problems) {
            failure.details += (failure.details.empty() ? "" : "\n") + problem;
        }
        failure.fileIsBad = true;
        return false;
    }
    return true;
}

bool SqlitePreferences::Connection::CheckShape(OpenFailure& failure) const {
    // Only the table as this game makes it will do: the key as its whole primary key (or a
    // save would add a row beside the old value), the value without a type (or SQLite would
    // convert what is saved), and nothing else on it (an index or trigger of another program
    // could drop or change rows).
    sqlite3_stmt* schema = nullptr;
    int code =
        sqlite3_prepare_v2(db,
                           "SELECT type, name, sql FROM sqlite_master WHERE tbl_name = 'preferences' COLLATE NOCASE"
                           " ORDER BY type = 'table' DESC",
                           -1, &schema, nullptr);
    std::string fault;
    bool found = false;
    while (code == SQLITE_OK && fault.empty() && (code = sqlite3_step(schema)) == SQLITE_ROW) {
        const auto text = [schema](int column) {
            const auto* value = reinterpret_cast<const char*>(sqlite3_column_text(schema, column));
            return value != nullptr ? std::string(value) : std::string();
        };
        const std::string type = text(0);
        const bool autoIndex = type == "index" && sqlite3_column_type(schema, 2) == SQLITE_NULL;
        if (!found && type != "table") {
            fault = "\"preferences\" is a " + Printable(type) + ", not a table";
        } else if (!found && text(2) != StoredTableSql) {
            fault = "the preferences table is declared otherwise: " + Printable(text(2).substr(0, 120));
        } else if (found && !autoIndex) {
            fault =
                "the preferences table has " + Printable(type) + " \"" + Printable(text(1)) + "\" of another program";
        }
        found = true;
        code = SQLITE_OK;
    }
    sqlite3_finalize(schema);
    if (code != SQLITE_OK && code != SQLITE_DONE) {
        return Fail(code, failure);
    }
    if (!fault.empty()) {
        failure = {"unexpected contents: " + fault, true, {}};
        return false;
    }
    return true;
}

int SqlitePreferences::Connection::TryWrite(std::string& reason) const {
    // A change of the header, rolled back: it needs the file and a journal beside it to be
    // writable, and leaves no trace.
    std::string version;
    int code = QueryText("PRAGMA user_version", version);
    const std::string touch = "PRAGMA user_version = " + (version.empty() ? "0" : version);
    for (const char* sql : {"BEGIN IMMEDIATE", touch.c_str(), "ROLLBACK"}) {
        if (code != SQLITE_OK) {
            break;
        }
        code = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    }
    reason = ErrorMessage();
    if (sqlite3_get_autocommit(db) == 0) {
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    // Another copy of the game writing: this one may when it is done.
    return IsPassing(code) ? SQLITE_OK : code;
}

bool SqlitePreferences::Connection::PrepareStatements(OpenFailure& failure) {
    if (select != nullptr) {
        return true; // prepared with the copy when the settings moved to memory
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

int SqlitePreferences::Connection::CopyInto(sqlite3* to, std::string& error) const {
    std::string found;
    int code = QueryText("SELECT count(*) FROM sqlite_master WHERE name = 'preferences' COLLATE NOCASE", found);
    sqlite3* failing = db;
    sqlite3_stmt* read = nullptr;
    sqlite3_stmt* write = nullptr;
    if (code == SQLITE_OK && found != "0") {
        code = sqlite3_prepare_v2(db, "SELECT key, value FROM preferences", -1, &read, nullptr);
        if (code == SQLITE_OK) {
            failing = to;
            code = sqlite3_prepare_v2(to, UpsertSql, -1, &write, nullptr);
        }
        while (code == SQLITE_OK) {
            failing = db;
            if ((code = sqlite3_step(read)) != SQLITE_ROW) {
                break;
            }
            failing = to;
            sqlite3_bind_value(write, 1, sqlite3_column_value(read, 0));
            sqlite3_bind_value(write, 2, sqlite3_column_value(read, 1));
            code = sqlite3_step(write) == SQLITE_DONE ? SQLITE_OK : sqlite3_errcode(to);
            if (code == SQLITE_OK) {
                sqlite3_reset(write);
            }
        }
        code = code == SQLITE_DONE ? SQLITE_OK : code;
    }
    if (code != SQLITE_OK) {
        error = sqlite3_errmsg(failing);
    }
    sqlite3_finalize(read);
    sqlite3_finalize(write);
    return code;
}

bool SqlitePreferences::Connection::MoveToMemory(std::string& error) {
    Connection copy;
    int code = sqlite3_open_v2(":memory:", &copy.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (code == SQLITE_OK) {
        code = sqlite3_exec(copy.db, CreateTableSql.c_str(), nullptr, nullptr, nullptr);
    }
    if (code != SQLITE_OK) {
        error = copy.ErrorMessage();
    } else {
        // Row by row: a copy of the pages would keep what makes the file refuse writes (the
        // header of a newer format, say).
        code = CopyInto(copy.db, error);
    }
    OpenFailure failure;
    if (code != SQLITE_OK || !copy.PrepareStatements(failure)) {
        error = code != SQLITE_OK ? error : failure.message;
        return false;
    }
    std::swap(db, copy.db);
    std::swap(select, copy.select);
    std::swap(upsert, copy.upsert);
    std::swap(remove, copy.remove);
    file.clear();
    return true; // the file's connection closes with the copy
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
    const auto use = [&file](std::unique_ptr<Connection> connection) {
        return std::unique_ptr<SqlitePreferences>(new SqlitePreferences(std::move(connection), file));
    };
    const auto notWritten = [](const Connection& connection) {
        return " cannot be written (" + connection.unwritable +
               "); its settings are used, but changes will not be saved.";
    };
    OpenFailure failure;
    if (auto connection = Connection::Open(file.string(), failure)) {
        if (!connection->unwritable.empty()) {
            std::string message = quoted + notWritten(*connection);
            return Report({use(std::move(connection)), PreferencesStatus::ReadOnly, std::move(message), {}});
        }
        return {use(std::move(connection)), PreferencesStatus::Opened, {}, {}};
    }
    if (!failure.details.empty()) {
        Log::Warning(quoted + " failed its integrity check:\n" + failure.details);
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
    if (!connection->unwritable.empty()) {
        std::string message = whatHappened + "; the new one" + notWritten(*connection);
        return Report({use(std::move(connection)), PreferencesStatus::ReadOnly, std::move(message), aside});
    }
    return Report({use(std::move(connection)), PreferencesStatus::Replaced,
                   whatHappened + " and default settings are used.", aside});
}

bool SqlitePreferences::SavesChanges() const {
    return _connection != nullptr && !_connection->file.empty();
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
        if (sqlite3_column_type(row, 0) != SQLITE_FLOAT ||
            (std::isfinite(value) && std::fabs(value) > static_cast<double>(FLT_MAX))) {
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
        _connection->Change(&Connection::upsert, key, "save",
                            [value](sqlite3_stmt* s) { sqlite3_bind_int64(s, 2, value); });
    }
}

void SqlitePreferences::SetFloat(std::string_view key, float value) {
    if (_connection != nullptr) {
        _connection->Change(&Connection::upsert, key, "save",
                            [value](sqlite3_stmt* s) { sqlite3_bind_double(s, 2, static_cast<double>(value)); });
    }
}

void SqlitePreferences::SetString(std::string_view key, std::string_view value) {
    if (_connection != nullptr) {
        _connection->Change(&Connection::upsert, key, "save", [value](sqlite3_stmt* s) { BindText(s, 2, value); });
    }
}

bool SqlitePreferences::HasKey(std::string_view key) {
    if (_connection == nullptr) {
        return false;
    }
    const int code = _connection->Run(_connection->select, key, [](sqlite3_stmt*) {});
    if (code != SQLITE_ROW && code != SQLITE_DONE) {
        Log::Error("Cannot read preference \"" + std::string(key) + "\": " + _connection->ErrorMessage() + ".");
    }
    return code == SQLITE_ROW;
}

void SqlitePreferences::DeleteKey(std::string_view key) {
    if (_connection != nullptr) {
        _connection->Change(&Connection::remove, key, "delete", [](sqlite3_stmt*) {});
    }
}

} // namespace Korvo3D
