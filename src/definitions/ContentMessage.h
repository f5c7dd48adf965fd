#pragma once

// Messages about authored content: an error or a warning naming the file, the JSON path inside
// it and what is wrong, printed as "<file>: <json pointer>: <what>".

#include "definitions/ContentText.h"

#include <string>
#include <utility>
#include <vector>

namespace Korvo3D {

struct ContentMessage {
    std::string file; // the pack directory's name followed by the path inside it
    std::string path; // JSON pointer; "(root)" for the whole file, "line L, column C" for bad JSON
    std::string what;

    std::string ToString() const { return file + ": " + path + ": " + what; }
    // A message printed as ToString() back into its three parts; text of another shape becomes
    // the file with an empty path and reason, so nothing of it is lost.
    static ContentMessage FromText(const std::string& text) {
        const auto first = text.find(": ");
        const auto second = first == std::string::npos ? std::string::npos : text.find(": ", first + 2);
        if (second == std::string::npos) {
            return {text, ContentText::kRoot, ""};
        }
        return {text.substr(0, first), text.substr(first + 2, second - first - 2), text.substr(second + 2)};
    }
    friend bool operator==(const ContentMessage&, const ContentMessage&) = default;
};

// Errors and warnings of one operation on content, in the order they were found.
struct ContentReport {
    std::vector<ContentMessage> errors;
    std::vector<ContentMessage> warnings;

    bool Ok() const { return errors.empty(); }
    void Error(std::string file, std::string path, std::string what) {
        errors.push_back({std::move(file), std::move(path), std::move(what)});
    }
    void Warning(std::string file, std::string path, std::string what) {
        warnings.push_back({std::move(file), std::move(path), std::move(what)});
    }
    void Append(const ContentReport& other) {
        errors.insert(errors.end(), other.errors.begin(), other.errors.end());
        warnings.insert(warnings.end(), other.warnings.begin(), other.warnings.end());
    }
};

} // namespace Korvo3D
