#include "host/sqlite/SqlitePreferences.h"
#include "host/LogCapture.h"
#include "host/TestDirectory.h"

#include <sqlite3.h>

#include <gtest/gtest.h>

#include <fstream>
#include <functional>

namespace Korvo3D {

namespace {

class SqlitePreferencesTest : public ::testing::Test {
protected:
    std::filesystem::path File() const { return directory.path() / SqlitePreferences::FileName; }
    std::filesystem::path Aside(int n) const { return File().string() + ".corrupt-" + std::to_string(n); }

    void WriteFile(const std::filesystem::path& path, std::string_view bytes) const {
        std::ofstream(path, std::ios::binary) << bytes;
    }

    // Runs SQL on the file directly, as another program (or a damaged disk) would.
    void ExecuteRaw(const char* sql) const {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(File().c_str(), &db), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
        sqlite3_close(db);
    }

    SqlitePreferences::OpenResult Open() const { return SqlitePreferences::Open(directory.path()); }

    TestDirectory directory;
};

} // namespace

TEST_F(SqlitePreferencesTest, ValuesSurviveReopeningAndTheDirectoryIsCreated) {
    const std::filesystem::path nested = directory.path() / "data" / "korvo";
    {
        auto opened = SqlitePreferences::Open(nested);
        ASSERT_EQ(opened.status, PreferencesStatus::Opened);
        EXPECT_TRUE(opened.message.empty());
        opened.preferences->SetInt("Coins", 250);
        opened.preferences->SetFloat("MusicVolume", 0.3f);
        opened.preferences->SetString("UCSM", "Kai");
        // No flush and no orderly close: each write is already on disk.
        EXPECT_EQ(opened.preferences->file(), nested / SqlitePreferences::FileName);
    }
    auto reopened = SqlitePreferences::Open(nested);
    ASSERT_EQ(reopened.status, PreferencesStatus::Opened);
    EXPECT_EQ(reopened.preferences->GetInt("Coins", 0), 250);
    EXPECT_EQ(reopened.preferences->GetFloat("MusicVolume", 1), 0.3f);
    EXPECT_EQ(reopened.preferences->GetString("UCSM", ""), "Kai");
}

TEST_F(SqlitePreferencesTest, AGarbageFileIsMovedAsideAndReplacedByDefaults) {
    const std::string garbage(4096, '\x5a');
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
    opened.preferences.reset();
    auto reopened = Open();
    EXPECT_EQ(reopened.status, PreferencesStatus::Opened) << "the fresh file is a good one";
    EXPECT_EQ(reopened.preferences->GetInt("MusicEnabled", 1), 0);
}

TEST_F(SqlitePreferencesTest, EachBadFileGetsItsOwnName) {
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
    const std::function<void()> damages[] = {
        [&] { ExecuteRaw("CREATE TABLE preferences (name TEXT, amount INTEGER)"); },
        [&] {
            auto opened = Open();
            for (int n = 0; n < 60; ++n) {
                opened.preferences->SetString("key" + std::to_string(n), std::string(300, 'v'));
            }
            opened.preferences.reset();
            // Past the header page, as a failing disk would leave it.
            std::fstream file(File(), std::ios::binary | std::ios::in | std::ios::out);
            file.seekp(4096);
            file << std::string(8192, '\x7f');
        },
    };
    for (const auto& damage : damages) {
        damage();
        LogCapture capture;
        const auto opened = Open();
        EXPECT_EQ(opened.status, PreferencesStatus::Replaced) << opened.message;
        EXPECT_FALSE(opened.preferences->HasKey("key1"));
        std::filesystem::remove(opened.movedTo);
    }
}

TEST_F(SqlitePreferencesTest, StoredValuesBeyondTheirTypeReadAsDefaults) {
    Open(); // creates the table
    ExecuteRaw("INSERT INTO preferences VALUES ('Coins', 9000000000), ('MusicVolume', 1e300),"
               " ('Blob', x'00ff')");
    LogCapture capture;
    const auto opened = Open();
    EXPECT_EQ(opened.preferences->GetInt("Coins", 5), 5);
    EXPECT_EQ(opened.preferences->GetFloat("MusicVolume", 0.5f), 0.5f);
    EXPECT_EQ(opened.preferences->GetString("Blob", "d"), "d");
    EXPECT_EQ(capture.messages().size(), 3u);
}

TEST_F(SqlitePreferencesTest, WithoutAUsableDirectoryTheGameStillGetsPreferences) {
    WriteFile(directory.path() / "file", "a file where a directory should be");
    for (const std::filesystem::path& where : {std::filesystem::path(), directory.path() / "file" / "korvo"}) {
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
