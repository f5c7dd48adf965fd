/*
 * Checks that a LogCapture takes over the log sink while it lives and hands it back to the sink
 * set before it.
 */
#include "host/Log.h"
#include "host/LogCapture.h"

#include <gtest/gtest.h>

namespace Korvo3D {

TEST(LogTest, CaptureReceivesEveryLevelAndRestoresThePreviousSink) {
    std::vector<std::string> outer;
    Log::SetSink([&](LogLevel, std::string_view message) { outer.emplace_back(message); });
    {
        LogCapture capture;
        Log::Information("one");
        Log::Warning("two");
        Log::Error("three");
        const std::vector<LogCapture::Message> expected{
            {LogLevel::Information, "one"}, {LogLevel::Warning, "two"}, {LogLevel::Error, "three"}};
        EXPECT_EQ(capture.messages(), expected);
        EXPECT_TRUE(capture.Contains(LogLevel::Warning, "tw"));
        EXPECT_FALSE(capture.Contains(LogLevel::Error, "two"));
    }
    // The capture is gone by now, so this message alone reaches the outer sink; the three earlier
    // ones must not appear there.
    Log::Error("after");
    Log::SetSink({});
    EXPECT_EQ(outer, std::vector<std::string>{"after"});
}

} // namespace Korvo3D
