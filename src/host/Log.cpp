/*
 * Routes each message to the calling thread's sink, or to stderr when that thread has none.
 */
#include "host/Log.h"

#include <cstdio>
#include <utility>

namespace Korvo3D {

namespace {

thread_local LogSink currentSink;

void WriteToStderr(LogLevel level, std::string_view message) {
    const std::string_view level_name = Log::LevelName(level);
    // The precision bounds the read, since a string_view need not end in a null character.
    std::fprintf(stderr, "%.*s: %.*s\n", static_cast<int>(level_name.size()), level_name.data(),
                 static_cast<int>(message.size()), message.data());
}

} // namespace

void Log::Write(LogLevel level, std::string_view message) {
    if (currentSink) {
        currentSink(level, message);
    } else {
        WriteToStderr(level, message);
    }
}

LogSink Log::SetSink(LogSink sink) {
    // Handing back the old sink lets a caller install it again later.
    return std::exchange(currentSink, std::move(sink));
}

std::string_view Log::LevelName(LogLevel level) {
    switch (level) {
    case LogLevel::Information:
        return "information";
    case LogLevel::Warning:
        return "warning";
    case LogLevel::Error:
        return "error";
    }
    // Reached only by a value cast from outside the three levels.
    return "unknown";
}

} // namespace Korvo3D
