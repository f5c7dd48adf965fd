/*
 * Checks that key bindings and the dead zone stored in the preferences are merged over a list of
 * defaults when an InputMap is loaded. Each table case writes strings into a MemoryPreferences,
 * calls Load and inspects the resulting bindings, the warnings logged and the stored strings,
 * which must stay as they were. A second test writes bindings through Store and reads them back
 * through Load, which ties the two formats together.
 */
#include "host/InputBindingPreferences.h"

#include "host/LogCapture.h"
#include "host/headless/MemoryPreferences.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Korvo3D {
namespace {

const std::vector<InputBinding> kDefaults = {
    {"P1 Horizontal", {"d", "left stick x"}, {"a"}},
    {"P1 Button1", {"j", "joystick button 0"}, {}},
};

TEST(InputBindingPreferencesTest, StoredBindingsReplaceTheDefaultsAndBadOnesFallBackWithAMessage) {
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, std::string>> stored;
        InputBinding horizontal;
        const char* warning; // empty: none
    };
    // A key without a suffix holds the positive side and .Negative the other, as comma-separated
    // names with surrounding spaces ignored. A missing key keeps the default for that side, but an
    // empty string means no binding at all. One bad name discards both sides: a stored "l" is
    // dropped when the negative side says "left stick z".
    const std::vector<Case> cases = {
        {"nothing stored", {}, kDefaults[0], ""},
        {"both sides rebound",
         {{"Input.P1 Horizontal", "l, right"}, {"Input.P1 Horizontal.Negative", " h ,left "}},
         {"P1 Horizontal", {"l", "right"}, {"h", "left"}},
         ""},
        {"one side rebound, the other kept",
         {{"Input.P1 Horizontal.Negative", "left"}},
         {"P1 Horizontal", {"d", "left stick x"}, {"left"}},
         ""},
        {"unbound on purpose", {{"Input.P1 Horizontal", ""}}, {"P1 Horizontal", {}, {"a"}}, ""},
        {"an unknown key",
         {{"Input.P1 Horizontal", "l, hyperkey"}},
         kDefaults[0],
         "The preference \"Input.P1 Horizontal\" = \"l, hyperkey\" names \"hyperkey\""},
        {"a bad negative side takes the good positive side back too",
         {{"Input.P1 Horizontal", "l"}, {"Input.P1 Horizontal.Negative", "left stick z"}},
         kDefaults[0],
         "names \"left stick z\", which is no known key, button or stick axis"},
        {"an empty name between commas", {{"Input.P1 Horizontal", "l,,right"}}, kDefaults[0], "names \"\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MemoryPreferences preferences;
        for (const auto& [key, value] : c.stored) {
            preferences.SetString(key, value);
        }
        // Created before Load runs, so that the messages Load writes are captured.
        LogCapture log;
        const InputMap map = InputBindingPreferences::Load(preferences, kDefaults);
        const InputBinding* horizontal = map.Find("P1 Horizontal");
        ASSERT_NE(horizontal, nullptr);
        EXPECT_EQ(horizontal->positive, c.horizontal.positive);
        EXPECT_EQ(horizontal->negative, c.horizontal.negative);
        ASSERT_NE(map.Find("P1 Button1"), nullptr);
        // No case stores anything for the button, so a bad horizontal binding must leave it at its
        // default.
        EXPECT_EQ(map.Find("P1 Button1")->positive, kDefaults[1].positive);
        // An empty expectation means that nothing at all may be logged, not merely no matching
        // warning.
        if (*c.warning == '\0') {
            EXPECT_TRUE(log.messages().empty()) << log.messages().front().text;
        } else {
            EXPECT_TRUE(log.Contains(LogLevel::Warning, c.warning));
            EXPECT_TRUE(log.Contains(LogLevel::Warning, "P1 Horizontal keeps its default binding: d, left stick x"));
        }
        for (const auto& [key, value] : c.stored) {
            EXPECT_EQ(preferences.GetString(key, "absent"), value) << "the stored value is kept";
        }
    }
}

TEST(InputBindingPreferencesTest, AStoredBindingAndDeadZoneComeBackOnTheNextLoad) {
    MemoryPreferences preferences;
    InputBindingPreferences::Store(preferences, {"P1 Horizontal", {"right", "right stick x"}, {"left"}});
    InputBindingPreferences::Store(preferences, {"P1 Button1", {"space"}, {}});
    preferences.SetFloat(InputBindingPreferences::DeadZoneKey, 0.35f);
    const InputMap map = InputBindingPreferences::Load(preferences, kDefaults);
    EXPECT_EQ(map.Find("P1 Horizontal")->positive, (std::vector<std::string>{"right", "right stick x"}));
    EXPECT_EQ(map.Find("P1 Horizontal")->negative, std::vector<std::string>{"left"});
    EXPECT_EQ(map.Find("P1 Button1")->positive, std::vector<std::string>{"space"});
    EXPECT_FLOAT_EQ(map.deadZone.size, 0.35f);

    // A dead zone outside 0..1 is the default's.
    preferences.SetFloat(InputBindingPreferences::DeadZoneKey, 4.0f);
    LogCapture log;
    // Compared with a default-constructed DeadZone, so the test still holds if that default
    // changes.
    EXPECT_FLOAT_EQ(InputBindingPreferences::Load(preferences, kDefaults).deadZone.size, DeadZone{}.size);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Input.DeadZone"));
}

} // namespace
} // namespace Korvo3D
