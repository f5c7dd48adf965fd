/*
 * Checks how a settings store kept in SQLite opens and behaves when its file is sound, damaged, of
 * another shape, read-only or impossible to create. A test puts the file into some state through
 * raw bytes, raw SQL or permissions, opens it, and compares status, message and log with what the
 * preferences return. Reopening the file, or reading it over a separate connection, tells what
 * reached the disk from what the session merely remembers. The store is closed before its bytes
 * are changed by hand, and a LogCapture must exist before the call whose messages it is to hold.
 */
#include "host/sqlite/SqlitePreferences.h"
#include "host/LogCapture.h"
#include "support/TempDirectory.h"

#include <sqlite3.h>
#include <sys/fsuid.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <optional>

namespace Korvo3D {

namespace {

class SqlitePreferencesTest : public ::testing::Test {
protected:
    // Uses the store's own file name, so whatever a test plants here is what Open() finds.
    std::filesystem::path File() const { return directory.Path() / SqlitePreferences::FileName; }
    // The name expected for a file moved aside: the settings path with a counter, so Aside(2) ends
    // in ".corrupt-2".
    std::filesystem::path Aside(int n) const { return File().string() + ".corrupt-" + std::to_string(n); }

    void WriteFile(const std::filesystem::path& path, std::string_view bytes) const {
        // Opening truncates an existing file, and the temporary stream closes at the end of the
        // statement, so the bytes are in place before the caller goes on.
        std::ofstream(path, std::ios::binary) << bytes;
    }

    // Runs SQL on the file directly, as another program (or a damaged disk) would.
    void ExecuteRaw(const char* sql) const {
        sqlite3* db = nullptr;
        // sqlite3_open creates a missing file, which lets a test build a database from nothing but
        // its schema. A failed ASSERT leaves this helper only; the calling test carries on.
        ASSERT_EQ(sqlite3_open(File().c_str(), &db), SQLITE_OK);
        // EXPECT instead of ASSERT, so that the connection is still closed when the SQL fails.
        EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
        sqlite3_close(db);
    }

    // The value stored under the key as text, read from the file directly; nothing when absent.
    static std::optional<std::string> Stored(const std::filesystem::path& file, const char* key) {
        sqlite3* db = nullptr;
        std::optional<std::string> value;
        // Stays null when opening or preparing fails; sqlite3_finalize accepts null, so the
        // cleanup below needs no branches.
        sqlite3_stmt* select = nullptr;
        // Read-only, so looking at the file can neither create nor change it. A failure to open or
        // a missing table gives nothing, the same as an absent key.
        if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
            sqlite3_prepare_v2(db, "SELECT value FROM preferences WHERE key = ?1", -1, &select, nullptr) == SQLITE_OK) {
            sqlite3_bind_text(select, 1, key, -1, SQLITE_STATIC);
            if (sqlite3_step(select) == SQLITE_ROW) {
                // SQLite converts the column to text, so a stored integer 250 comes back as "250".
                // The pointer dies with the statement, hence the copy into a string before
                // finalizing.
                value = reinterpret_cast<const char*>(sqlite3_column_text(select, 0));
            }
        }
        // The statement goes first: sqlite3_close refuses to close a connection that still has
        // one. The connection needs closing even after a failed open.
        sqlite3_finalize(select);
        sqlite3_close(db);
        return value;
    }

    SqlitePreferences::OpenResult Open() const { return SqlitePreferences::Open(directory.Path()); }

    // Enough settings to span several pages, then garbage past the header page, as a failing
    // disk would leave them.
    void DamagePages() const {
        auto opened = Open();
        // 60 values of 300 bytes are 18000 bytes, more than four pages of 4096, so the range
        // overwritten below lies inside the file.
        for (int n = 0; n < 60; ++n) {
            opened.preferences->SetString("key" + std::to_string(n), std::string(300, 'v'));
        }
        // Closes the connection before the file is changed behind its back.
        opened.preferences.reset();
        // Opened for both reading and writing, which keeps the existing bytes; a plain output
        // stream would empty the file.
        std::fstream file(File(), std::ios::binary | std::ios::in | std::ios::out);
        // Bytes 4096 to 12287, the second and third pages, are overwritten. The first page keeps
        // its header, so the file still looks like a database and the damage shows up only further
        // in.
        file.seekp(4096);
        file << std::string(8192, '\x7f');
    }

    test_support::TempDirectory directory;
};

// While it lives, the calling thread reaches files as an ordinary user does, so that a missing
// write permission is refused for real (root's file access ignores permissions). The
// file-system user is the thread's own: the rest of the process is untouched.
class AsOrdinaryUser {
public:
    static constexpr uid_t Nobody = 65534;

    AsOrdinaryUser() : _root(geteuid() == 0) {
        // A process that is not root is already bound by permissions and could not switch users,
        // so nothing is changed and nothing needs restoring.
        if (_root) {
            setfsgid(Nobody);
            // On Linux, moving the file-system user away from 0 also takes away the thread's
            // capabilities to bypass file permissions; the return to 0 in the destructor brings
            // them back.
            setfsuid(Nobody);
        }
    }
    ~AsOrdinaryUser() {
        if (_root) {
            setfsuid(0);
            setfsgid(0);
        }
    }
    // A copy's destructor would turn the thread back into root while the first object was still
    // meant to hold it down.
    AsOrdinaryUser(const AsOrdinaryUser&) = delete;
    AsOrdinaryUser& operator=(const AsOrdinaryUser&) = delete;

    // Whether a directory without write permission refuses a new file here.
    static bool PermissionsBind(const std::filesystem::path& scratch) {
        const std::filesystem::path locked = scratch / "locked";
        std::filesystem::create_directory(locked);
        chmod(locked.c_str(), 0555);
        bool refused = false;
        {
            // Limited to this block so that the directory is removed with the original rights.
            AsOrdinaryUser user;
            // The stream tests false when the file could not be created. If creation succeeds,
            // permissions mean nothing here and the callers skip their tests.
            refused = !std::ofstream(locked / "file");
        }
        std::filesystem::remove_all(locked);
        return refused;
    }

private:
    bool _root;
};

} // namespace

TEST_F(SqlitePreferencesTest, ValuesSurviveReopeningAndTheDirectoryIsCreated) {
    // Neither "data" nor "korvo" exists yet, so opening has to create two levels.
    const std::filesystem::path nested = directory.Path() / "data" / "korvo";
    {
        auto opened = SqlitePreferences::Open(nested);
        // ASSERT, because the lines below dereference the preferences.
        ASSERT_EQ(opened.status, PreferencesStatus::Opened);
        EXPECT_TRUE(opened.message.empty());
        opened.preferences->SetInt("Coins", 250);
        opened.preferences->SetFloat("MusicVolume", 0.3f);
        opened.preferences->SetString("UCSM", "Kai");
        // No flush and no orderly close: each write is already on disk.
        EXPECT_EQ(opened.preferences->file(), nested / SqlitePreferences::FileName);
        EXPECT_TRUE(opened.preferences->SavesChanges());
    }
    auto reopened = SqlitePreferences::Open(nested);
    ASSERT_EQ(reopened.status, PreferencesStatus::Opened);
    // The fallbacks differ from what was stored (0 against 250, 1 against 0.3, empty against
    // "Kai"), so a lost setting cannot pass for a kept one.
    EXPECT_EQ(reopened.preferences->GetInt("Coins", 0), 250);
    EXPECT_EQ(reopened.preferences->GetFloat("MusicVolume", 1), 0.3f);
    EXPECT_EQ(reopened.preferences->GetString("UCSM", ""), "Kai");
}

TEST_F(SqlitePreferencesTest, AGarbageFileIsMovedAsideAndReplacedByDefaults) {
    const std::string garbage(4096, '\x5a');
    // A run of one repeated byte lacks the signature that starts a SQLite file, so this is not a
    // database at all, unlike the damaged ones in later tests.
    WriteFile(File(), garbage);
    LogCapture capture;
    auto opened = Open();

    ASSERT_EQ(opened.status, PreferencesStatus::Replaced);
    EXPECT_EQ(opened.movedTo, Aside(1));
    EXPECT_NE(opened.message.find("was unusable"), std::string::npos) << opened.message;
    EXPECT_NE(opened.message.find(Aside(1).string()), std::string::npos) << opened.message;
    EXPECT_TRUE(capture.Contains(LogLevel::Error, opened.message));
    // The bad bytes are kept, untouched, for whoever wants them.
    std::ifstream moved(Aside(1), std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(moved), {}), garbage);

    EXPECT_EQ(opened.preferences->GetFloat("MusicVolume", 1.0f, 0, 1), 1.0f);
    opened.preferences->SetInt("MusicEnabled", 0);
    // Closes the replacement so that the next open reads the setting from disk.
    opened.preferences.reset();
    auto reopened = Open();
    EXPECT_EQ(reopened.status, PreferencesStatus::Opened) << "the fresh file is a good one";
    EXPECT_EQ(reopened.preferences->GetInt("MusicEnabled", 1), 0);
}

TEST_F(SqlitePreferencesTest, EachBadFileGetsItsOwnName) {
    // Takes the first name in advance: the new file must go to number 2 and leave the earlier
    // one's contents alone.
    WriteFile(Aside(1), "an earlier casualty");
    WriteFile(File(), "not a database, but long enough to have a header of one.................");
    LogCapture capture;
    const auto opened = Open();
    EXPECT_EQ(opened.status, PreferencesStatus::Replaced);
    EXPECT_EQ(opened.movedTo, Aside(2));
    std::ifstream first(Aside(1));
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(first), {}), "an earlier casualty");
}

TEST_F(SqlitePreferencesTest, DamagedOrForeignDatabasesAreMovedAside) {
    // Two kinds of trouble: a valid database whose table has the right name but other columns, and
    // a real store with overwritten pages.
    const std::function<void()> damages[] = {
        [&] { ExecuteRaw("CREATE TABLE preferences (name TEXT, amount INTEGER)"); },
        [&] { DamagePages(); },
    };
    for (const auto& damage : damages) {
        // In the second round the replacement made in the first is still there, and DamagePages
        // fills that one with keys before spoiling it.
        damage();
        LogCapture capture;
        const auto opened = Open();
        EXPECT_EQ(opened.status, PreferencesStatus::Replaced) << opened.message;
        // DamagePages stores key0 to key59, so finding key1 would mean the damaged contents were
        // carried over.
        EXPECT_FALSE(opened.preferences->HasKey("key1"));
        std::filesystem::remove(opened.movedTo);
    }
}

TEST_F(SqlitePreferencesTest, AFailedIntegrityCheckIsOneLineForThePlayerWithTheDetailsInTheLog) {
    DamagePages();
    LogCapture capture;
    const auto opened = Open();
    ASSERT_EQ(opened.status, PreferencesStatus::Replaced);
    EXPECT_NE(opened.message.find("integrity check failed"), std::string::npos) << opened.message;
    EXPECT_EQ(opened.message.find('\n'), std::string::npos) << opened.message;
    const auto& messages = capture.messages();
    // Looks for a log entry other than the player's message that names the settings file; that is
    // the detailed report.
    const auto details = std::find_if(messages.begin(), messages.end(), [&](const LogCapture::Message& message) {
        return message.text != opened.message && message.text.find(File().string()) != std::string::npos;
    });
    ASSERT_NE(details, messages.end()) << "the integrity check's own report is logged";
    // More than one line break means a report of at least three lines, which is why it must stay
    // out of the player's message.
    EXPECT_GT(std::count(details->text.begin(), details->text.end(), '\n'), 1) << details->text;
}

TEST_F(SqlitePreferencesTest, APreferencesTableOfAnotherShapeIsMovedAside) {
    // Each schema is one SQLite accepts but the store cannot rely on. A primary key over key and
    // value lets "Coins" hold 1 and 2 at once; a required note column rejects rows that bring just
    // key and value; a view has no rows of its own to write; the trigger empties the table after
    // an insert. The last plants an index entry pointing at page 99, which this small file does
    // not have.
    const char* const schemas[] = {
        // Without its primary key every save would add a row beside the old one.
        "CREATE TABLE preferences (key TEXT, value)",
        "CREATE TABLE preferences (key TEXT, value, PRIMARY KEY (key, value))",
        "CREATE TABLE preferences (key TEXT PRIMARY KEY, value, note TEXT NOT NULL)",
        // A typed value converts what is saved: a float would come back as text.
        "CREATE TABLE preferences (key TEXT PRIMARY KEY NOT NULL, value TEXT)",
        "CREATE VIEW preferences AS SELECT 'Coins' AS key, 1 AS value",
        "CREATE TABLE preferences (key TEXT PRIMARY KEY NOT NULL, value);"
        " CREATE TRIGGER forget AFTER INSERT ON preferences BEGIN DELETE FROM preferences; END",
        // A save that matched another key's value would delete that key.
        "CREATE TABLE preferences (key TEXT PRIMARY KEY NOT NULL, value);"
        " CREATE UNIQUE INDEX one_of_each ON preferences (value)",
        // An index whose name holds a line break: SQLite's own message quotes it.
        "CREATE TABLE preferences (key TEXT PRIMARY KEY NOT NULL, value); PRAGMA writable_schema = ON;"
        " INSERT INTO sqlite_master VALUES ('index', 'broken' || char(10) || 'name', 'preferences', 99, NULL)",
    };
    for (const char* schema : schemas) {
        // The end of the previous round removed the file, so the schema is created in a new
        // database.
        ExecuteRaw(schema);
        LogCapture capture;
        auto opened = Open();
        EXPECT_EQ(opened.status, PreferencesStatus::Replaced) << schema;
        EXPECT_NE(opened.message.find("preferences"), std::string::npos) << opened.message;
        // Matters most for the index with a line break in its name, since quoting SQLite's error
        // unchanged would split the message.
        EXPECT_EQ(opened.message.find('\n'), std::string::npos) << opened.message;
        // Saving one key twice shows that the replacement table overwrites: after reopening, the
        // value must be 2.
        opened.preferences->SetInt("Coins", 1);
        opened.preferences->SetInt("Coins", 2);
        opened.preferences->SetFloat("MusicVolume", 0.5f);
        opened.preferences.reset();
        auto reopened = Open();
        EXPECT_EQ(reopened.status, PreferencesStatus::Opened) << schema;
        EXPECT_EQ(reopened.preferences->GetInt("Coins", 0), 2) << schema;
        EXPECT_EQ(reopened.preferences->GetFloat("MusicVolume", 1), 0.5f) << schema;
        // Closed before the files are deleted, so the next schema starts with neither an open
        // connection nor a leftover file at this path.
        reopened.preferences.reset();
        std::filesystem::remove(File());
        std::filesystem::remove(opened.movedTo);
    }
}

TEST_F(SqlitePreferencesTest, ADamagedIndexIsFoundOnOpening) {
    {
        auto opened = Open();
        opened.preferences->SetInt("Coins", 250);
    }
    // The key as the index holds it, changed: the table's row is intact and every page well
    // formed, but a lookup by key through the index no longer finds the row.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(File().c_str(), &db), SQLITE_OK);
    sqlite3_stmt* root = nullptr;
    // The text primary key makes SQLite build an index of its own, the one index in this file.
    sqlite3_prepare_v2(db, "SELECT rootpage FROM sqlite_master WHERE type = 'index'", -1, &root, nullptr);
    ASSERT_EQ(sqlite3_step(root), SQLITE_ROW);
    const int page = sqlite3_column_int(root, 0);
    sqlite3_finalize(root);
    sqlite3_close(db);
    std::fstream file(File(), std::ios::binary | std::ios::in | std::ios::out);
    std::string bytes(4096, '\0');
    // SQLite numbers pages from 1, so page 3 starts at byte 8192.
    file.seekg((page - 1) * 4096);
    file.read(bytes.data(), 4096);
    const std::size_t key = bytes.find("Coins");
    ASSERT_NE(key, std::string::npos);
    // Four past the start of "Coins" is its last letter, which becomes "Coinz". With the key at
    // offset 4080 of page 3, the byte changed is 8192 + 4080 + 4 = 12276.
    file.seekp((page - 1) * 4096 + static_cast<std::streamoff>(key) + 4);
    file.put('z');
    // Pushes the changed byte out to the file before the store opens it.
    file.close();

    LogCapture capture;
    const auto opened = Open();
    // Both pages are still well formed, so this can be noticed only by comparing index entries
    // with table rows, not by checking page structure alone.
    EXPECT_EQ(opened.status, PreferencesStatus::Replaced) << opened.message;
    EXPECT_NE(opened.message.find("integrity check failed"), std::string::npos) << opened.message;
}

// How a file can refuse writes while its settings can still be read.
struct ReadOnlyCase {
    const char* name;
    // Counts as much as the file's own mode: SQLite creates its journal beside the database, so a
    // writable file in a 0555 directory still cannot be changed.
    mode_t directoryMode;
    mode_t fileMode;
    bool newerFormat; // written by a later SQLite, which this one may read but not write
};

TEST_F(SqlitePreferencesTest, AFileThatCannotBeWrittenIsReadAndTheSessionsChangesAreKeptInMemory) {
    if (!AsOrdinaryUser::PermissionsBind(directory.Path())) {
        GTEST_SKIP() << "file permissions do not bind this process";
    }
    // The third case leaves the directory writable, where the file could be renamed; it must still
    // be read in place and not moved aside as if it were damaged.
    const ReadOnlyCase cases[] = {
        {"a read-only file in a read-only directory", 0555, 0444, false},
        {"a writable file in a read-only directory", 0555, 0666, false},
        {"a read-only file in a writable directory", 0777, 0444, false},
        {"a file of a newer format", 0777, 0666, true},
    };
    // The ordinary user has to pass through the temporary directory to reach "data".
    chmod(directory.Path().c_str(), 0755);
    for (const ReadOnlyCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::filesystem::path data = directory.Path() / "data";
        const std::filesystem::path file = data / SqlitePreferences::FileName;
        {
            // Written before the modes are tightened, and closed at the end of the block.
            auto stored = SqlitePreferences::Open(data);
            stored.preferences->SetInt("Coins", 250);
            stored.preferences->SetString("UCSM", "Ada");
        }
        if (c.newerFormat) {
            std::fstream bytes(file, std::ios::binary | std::ios::in | std::ios::out);
            bytes.seekp(18); // the header's write version
            // SQLite only reads a file whose write version is above 2, provided the read version
            // in the next byte is one it knows; that byte is left alone.
            bytes.put('\x03');
        }
        chmod(file.c_str(), c.fileMode);
        chmod(data.c_str(), c.directoryMode);
        // The counter covers the whole process, so it is taken while no connection is open and
        // compared once the block below has closed its own.
        const sqlite3_int64 memoryBefore = sqlite3_memory_used();
        {
            // Declared first and so destroyed last: the preferences are closed while the thread is
            // still the ordinary user.
            AsOrdinaryUser user;
            LogCapture capture;
            auto opened = SqlitePreferences::Open(data);
            EXPECT_EQ(opened.status, PreferencesStatus::ReadOnly) << opened.message;
            EXPECT_NE(opened.message.find(file.string()), std::string::npos) << opened.message;
            EXPECT_NE(opened.message.find("will not be saved"), std::string::npos) << opened.message;
            Preferences& preferences = *opened.preferences;
            EXPECT_EQ(preferences.GetInt("Coins", 0), 250) << "the stored settings are in use";
            // One change of each kind: a stored key overwritten, a new key added and a stored key
            // deleted. The checks after the block expect none of them in the file.
            preferences.SetInt("Coins", 300);
            preferences.SetString("UCVM", "Mika");
            preferences.DeleteKey("UCSM");
            EXPECT_EQ(preferences.GetInt("Coins", 0), 300) << "reads see the session's writes";
            EXPECT_EQ(preferences.GetString("UCVM", ""), "Mika");
            EXPECT_FALSE(preferences.HasKey("UCSM"));
            EXPECT_FALSE(opened.preferences->SavesChanges());
            // Compares the entire log, so the three changes above must add nothing to the message
            // from opening.
            EXPECT_EQ(capture.messages(), (std::vector<LogCapture::Message>{{LogLevel::Error, opened.message}}))
                << "said once";
        }
        EXPECT_EQ(sqlite3_memory_used(), memoryBefore) << "closing gives back every statement and connection";
        EXPECT_EQ(Stored(file, "Coins"), "250") << "the file is left as it was";
        EXPECT_EQ(Stored(file, "UCSM"), "Ada");
        EXPECT_EQ(Stored(file, "UCVM"), std::nullopt);
        // Deleting a file needs write permission on its directory, which a process other than root
        // lacks until this is restored.
        chmod(data.c_str(), 0755);
        std::filesystem::remove_all(data);
    }
}

TEST_F(SqlitePreferencesTest, AFileThatStopsTakingWritesKeepsTheSessionsChangesAndSaysSoOnce) {
    if (!AsOrdinaryUser::PermissionsBind(directory.Path())) {
        GTEST_SKIP() << "file permissions do not bind this process";
    }
    chmod(directory.Path().c_str(), 0755);
    const std::filesystem::path data = directory.Path() / "data";
    std::filesystem::create_directory(data);
    // Lets the ordinary user create the settings file here, which makes that user its owner.
    chmod(data.c_str(), 0777);
    // Outlives both blocks: the directory loses its write permission while this connection stays
    // open.
    SqlitePreferences::OpenResult opened;
    {
        AsOrdinaryUser user;
        opened = SqlitePreferences::Open(data);
        ASSERT_EQ(opened.status, PreferencesStatus::Opened) << opened.message;
        opened.preferences->SetInt("Coins", 250);
    }
    chmod(data.c_str(), 0555); // no journal can be made beside the file any more
    {
        AsOrdinaryUser user;
        // Starts after the successful open, so it holds just what the failing writes report.
        LogCapture capture;
        Preferences& preferences = *opened.preferences;
        preferences.SetInt("Coins", 300);
        preferences.SetString("UCSM", "Ada");
        EXPECT_EQ(preferences.GetInt("Coins", 0), 300);
        EXPECT_EQ(preferences.GetString("UCSM", ""), "Ada");
        // Two writes fail and one message is expected. ASSERT guards the indexing below.
        ASSERT_EQ(capture.messages().size(), 1u) << "said once";
        EXPECT_EQ(capture.messages()[0].level, LogLevel::Error);
        EXPECT_NE(capture.messages()[0].text.find("will not be saved"), std::string::npos)
            << capture.messages()[0].text;
        EXPECT_FALSE(opened.preferences->SavesChanges());
    }
    opened.preferences.reset();
    // 250 was saved while the directory still took a journal; 300 stayed in memory and is gone
    // with the session.
    EXPECT_EQ(Stored(data / SqlitePreferences::FileName, "Coins"), "250");
    chmod(data.c_str(), 0755);
}

TEST_F(SqlitePreferencesTest, StoredValuesBeyondTheirTypeReadAsDefaults) {
    Open(); // creates the table
    // 9000000000 is above 2147483647, the largest 32-bit int, and would turn into 410065408 if
    // merely cut to 32 bits. 1e300 is beyond a float's range of about 3.4e38, and a blob is not
    // text.
    ExecuteRaw("INSERT INTO preferences VALUES ('Coins', 9000000000), ('MusicVolume', 1e300),"
               " ('Blob', x'00ff')");
    LogCapture capture;
    const auto opened = Open();
    EXPECT_EQ(opened.preferences->GetInt("Coins", 5), 5);
    EXPECT_EQ(opened.preferences->GetFloat("MusicVolume", 0.5f), 0.5f);
    EXPECT_EQ(opened.preferences->GetString("Blob", "d"), "d");
    // One entry for each of the three unusable values read above.
    EXPECT_EQ(capture.messages().size(), 3u);
}

TEST_F(SqlitePreferencesTest, WithoutAUsableDirectoryTheGameStillGetsPreferences) {
    WriteFile(directory.Path() / "file", "a file where a directory should be");
    // An empty path names no directory, and "file/korvo" cannot be created because "file" is a
    // regular file.
    for (const std::filesystem::path& where : {std::filesystem::path(), directory.Path() / "file" / "korvo"}) {
        LogCapture capture;
        auto opened = SqlitePreferences::Open(where);
        EXPECT_EQ(opened.status, PreferencesStatus::NotSaved) << where;
        EXPECT_NE(opened.message.find("Settings will not be saved."), std::string::npos) << opened.message;
        EXPECT_TRUE(capture.Contains(LogLevel::Error, opened.message));
        opened.preferences->SetInt("Coins", 3);
        EXPECT_EQ(opened.preferences->GetInt("Coins", 0), 3) << "kept for the session";
    }
}

} // namespace Korvo3D
