/*
 * Checks how the data directory is chosen from two environment values: an absolute XDG_DATA_HOME
 * wins, a null, empty or relative one falls back to .local/share under home, and with neither
 * usable the path is empty.
 */
#include "host/DataDirectory.h"

#include <gtest/gtest.h>

namespace Korvo3D {

TEST(DataDirectoryTest, FollowsTheXdgRules) {
    struct Case {
        const char* xdgDataHome;
        const char* home;
        const char* expected;
    };
    const Case cases[] = {
        {"/data", "/home/p", "/data/korvo"},
        {nullptr, "/home/p", "/home/p/.local/share/korvo"},
        {"", "/home/p", "/home/p/.local/share/korvo"},
        {"relative", "/home/p", "/home/p/.local/share/korvo"},
        {nullptr, nullptr, ""},
        {nullptr, "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DataDirectory::Resolve(c.xdgDataHome, c.home), std::filesystem::path(c.expected)) << c.expected;
    }
}

} // namespace Korvo3D
