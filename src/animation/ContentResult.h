#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Korvo3D {

// The outcome of reading or baking content: a value, or the messages that explain why there is
// none. Each message reads "<file>: <json pointer>: <what is wrong>" so an author can go
// straight to the spot. A value is only present when there are no errors.
template <class T> struct ContentResult {
    std::optional<T> value;
    std::vector<std::string> errors;

    bool ok() const { return value.has_value(); }

    static ContentResult Success(T v) { return ContentResult{std::move(v), {}}; }
    static ContentResult Failure(std::vector<std::string> messages) {
        return ContentResult{std::nullopt, std::move(messages)};
    }
};

} // namespace Korvo3D
