/*
 * Swaps in a log sink that appends each message to a list and puts the replaced sink back on
 * destruction, so nested captures have to end in reverse order.
 */
#include "host/LogCapture.h"

#include <algorithm>

namespace Korvo3D {

LogCapture::LogCapture() {
    _previous = Log::SetSink([this](LogLevel level, std::string_view message) {
        _messages.push_back({level, std::string(message)});
    });
}

LogCapture::~LogCapture() {
    Log::SetSink(std::move(_previous));
}

bool LogCapture::Contains(LogLevel level, std::string_view fragment) const {
    return std::any_of(_messages.begin(), _messages.end(), [&](const Message& message) {
        return message.level == level && message.text.find(fragment) != std::string::npos;
    });
}

} // namespace Korvo3D
