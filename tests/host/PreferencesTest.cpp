/*
 * Holds the in-memory and the SQLite preferences to one contract: typed values come back exactly,
 * and an absent, mistyped or out-of-range value gives the caller's default. Each test goes through
 * the Preferences interface and runs once per entry in the instantiation below. LogCapture is used
 * where a refused read must also leave a warning.
 */
#include "host/Preferences.h"
#include "host/LogCapture.h"
#include "host/headless/MemoryPreferences.h"
#include "host/sqlite/SqlitePreferences.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>

namespace Korvo3D {

namespace {

// Every implementation must behave the same; each test runs on all of them.
struct Implementation {
    const char* name;
    // A factory rather than an instance, so that tests cannot see each other's keys.
    std::function<std::unique_ptr<Preferences>()> create;
    // GoogleTest finds this by argument lookup and prints the name instead of the raw bytes of the
    // struct.
    friend void PrintTo(const Implementation& implementation, std::ostream* out) { *out << implementation.name; }
};

class PreferencesTest : public ::testing::TestWithParam<Implementation> {
protected:
    // GoogleTest builds a new fixture object for each test, so this store starts empty every time.
    std::unique_ptr<Preferences> preferences = GetParam().create();
};

// The last argument turns the entry's name into the test name suffix, so names must be unique and
// hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(All, PreferencesTest,
                         ::testing::Values(Implementation{"Memory",
                                                          [] { return std::make_unique<MemoryPreferences>(); }},
                                           Implementation{"Sqlite", [] { return SqlitePreferences::OpenInMemory(); }}),
                         [](const auto& test) { return std::string(test.param.name); });

} // namespace

TEST_P(PreferencesTest, ValuesOfEachKindRoundTripAndAbsentKeysGiveTheDefault) {
    EXPECT_EQ(preferences->GetInt("MusicEnabled", 1), 1);
    EXPECT_EQ(preferences->GetFloat("MusicVolume", 0.5f), 0.5f);
    EXPECT_EQ(preferences->GetString("UCSM", "none"), "none");
    EXPECT_FALSE(preferences->HasKey("MusicEnabled"));

    preferences->SetInt("MusicEnabled", 0);
    preferences->SetInt("Coins", std::numeric_limits<int>::min());
    preferences->SetFloat("MusicVolume", 0.1f);
    preferences->SetString("UCSM", "A\nB");
    preferences->SetString("Empty", "");
    preferences->Flush();
    // The defaults passed from here on differ from the stored values, so a lost write cannot pass
    // as a correct read.
    EXPECT_EQ(preferences->GetInt("MusicEnabled", 1), 0);
    EXPECT_EQ(preferences->GetInt("Coins", 0), std::numeric_limits<int>::min());
    EXPECT_EQ(preferences->GetFloat("MusicVolume", 1), 0.1f) << "a float comes back bit for bit";
    EXPECT_EQ(preferences->GetString("UCSM", ""), "A\nB");
    EXPECT_EQ(preferences->GetString("Empty", "x"), "");
    EXPECT_TRUE(preferences->HasKey("Empty"));

    preferences->SetInt("MusicEnabled", 1);
    EXPECT_EQ(preferences->GetInt("MusicEnabled", 0), 1) << "a write replaces";
    preferences->DeleteKey("MusicEnabled");
    preferences->DeleteKey("NeverThere");
    EXPECT_FALSE(preferences->HasKey("MusicEnabled"));
    EXPECT_EQ(preferences->GetInt("MusicEnabled", 7), 7);
}

TEST_P(PreferencesTest, KeysAndValuesAreDataNeverCode) {
    // The explicit length 8 keeps the zero byte inside the key; without it the string would end
    // after "nul". The empty string is a valid key as well.
    const std::string hostile[] = {"'; DROP TABLE preferences; --", "\"quoted\"", "",
                                   std::string("nul\0byte", 8),     "?1",         "ключ"};
    for (const std::string& key : hostile) {
        preferences->SetString(key, key + "!");
    }
    // Reading starts only after all the writes, so two keys that fell together would show as a
    // wrong value.
    for (const std::string& key : hostile) {
        EXPECT_EQ(preferences->GetString(key, "missing"), key + "!");
    }
    EXPECT_FALSE(preferences->HasKey("nul"));
}

TEST_P(PreferencesTest, AValueOfAnotherKindReadsAsTheDefault) {
    preferences->SetString("MusicVolume", "loud");
    preferences->SetFloat("SoundsEnabled", 1.0f);
    preferences->SetInt("UCVM", 3);
    // Capturing starts after the writes, so the count below covers the three mistyped reads alone.
    LogCapture capture;
    EXPECT_EQ(preferences->GetFloat("MusicVolume", 1.0f), 1.0f);
    // The stored 1.0f equals the default 1, so here it is the warning count that shows the read
    // was refused.
    EXPECT_EQ(preferences->GetInt("SoundsEnabled", 1), 1);
    EXPECT_EQ(preferences->GetString("UCVM", ""), "");
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "Preference \"MusicVolume\" does not hold a float"));
    EXPECT_EQ(capture.messages().size(), 3u);
    EXPECT_EQ(preferences->GetString("MusicVolume", ""), "loud") << "the stored value is kept";
}

TEST_P(PreferencesTest, RangeCheckedReadsRejectValuesOutsideTheRange) {
    struct Case {
        float stored;
        float expected;
        bool warned;
    };
    const float infinity = std::numeric_limits<float>::infinity();
    // Both ends of the range are allowed. A value outside is replaced by the default, not clamped:
    // 1.5 gives 0.8, not 1.
    const Case cases[] = {{0.0f, 0.0f, false},  {1.0f, 1.0f, false},    {0.25f, 0.25f, false},  {1.5f, 0.8f, true},
                          {-0.01f, 0.8f, true}, {infinity, 0.8f, true}, {-infinity, 0.8f, true}};
    for (const Case& c : cases) {
        preferences->SetFloat("SoundsVolume", c.stored);
        // A new capture per case keeps one case's warning from satisfying the next.
        LogCapture capture;
        EXPECT_EQ(preferences->GetFloat("SoundsVolume", 0.8f, 0, 1), c.expected) << c.stored;
        EXPECT_EQ(capture.Contains(LogLevel::Warning, "Preference \"SoundsVolume\" holds"), c.warned) << c.stored;
    }
    preferences->DeleteKey("SoundsVolume");
    EXPECT_EQ(preferences->GetFloat("SoundsVolume", 0.8f, 0, 1), 0.8f);
}

TEST_P(PreferencesTest, ANotANumberReadsAsTheDefaultInARange) {
    // SQLite stores a NaN as no value at all; either way the volume falls back.
    preferences->SetFloat("MusicVolume", std::numeric_limits<float>::quiet_NaN());
    LogCapture capture;
    // NaN compares false with both bounds, so a plain "below minimum or above maximum" test would
    // let it through.
    EXPECT_EQ(preferences->GetFloat("MusicVolume", 1.0f, 0, 1), 1.0f);
    EXPECT_FALSE(capture.messages().empty());
}

} // namespace Korvo3D
