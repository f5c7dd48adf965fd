#pragma once

#include <functional>
#include <string_view>

namespace Korvo3D {

enum class LogLevel { Information = 0, Warning = 1, Error = 2 };

// Receives every message written to the log of the calling thread.
using LogSink = std::function<void(LogLevel level, std::string_view message)>;

// The host log with three levels. The sink is per thread, so two engines running on two
// threads each see only their own messages; a thread that never sets one writes to stderr.
class Log {
public:
    static void Information(std::string_view message) { Write(LogLevel::Information, message); }
    static void Warning(std::string_view message) { Write(LogLevel::Warning, message); }
    static void Error(std::string_view message) { Write(LogLevel::Error, message); }
    static void Write(LogLevel level, std::string_view message);

    // Installs a sink for the calling thread and returns the one it replaces. An empty sink
    // restores the default (stderr).
    static LogSink SetSink(LogSink sink);

    static std::string_view LevelName(LogLevel level);
};

} // namespace Korvo3D
