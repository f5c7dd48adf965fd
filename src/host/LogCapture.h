#pragma once

#include "host/Log.h"

#include <string>
#include <string_view>
#include <vector>

namespace Korvo3D {

// Collects the calling thread's log messages for as long as it lives, then puts the previous
// sink back. Tests check messages with it; an in-game log viewer can keep one too.
class LogCapture {
public:
    struct Message {
        LogLevel level;
        std::string text;
        friend bool operator==(const Message&, const Message&) = default;
    };

    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<Message>& messages() const { return _messages; }
    // True when a message of that level contains the fragment.
    bool Contains(LogLevel level, std::string_view fragment) const;
    void Clear() { _messages.clear(); }

private:
    std::vector<Message> _messages;
    LogSink _previous;
};

} // namespace Korvo3D
