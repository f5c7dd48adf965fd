#pragma once

// Small text helpers shared by the content reader and writer.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace Korvo3D::ContentText {

// The path of a message about a whole file (or a whole pack), in place of a JSON pointer.
inline constexpr const char* kRoot = "(root)";

// The shortest decimal text that reads back as exactly this float ("0.37", "99").
std::string ShortestFloat(float value);
// The same for a double.
std::string ShortestDouble(double value);
// One JSON pointer step for a key or index: "/" + the token with "~" and "/" escaped.
std::string PointerStep(std::string_view token);
// The noun with its indefinite article: "a MoveInfo", "an AIInfo".
std::string WithArticle(std::string_view noun);
// Whether the bytes are well-formed UTF-8.
bool IsValidUtf8(std::string_view text);
// The text with each byte that is not part of well-formed UTF-8 written as "\xNN".
std::string EscapeInvalidUtf8(std::string_view text);

// The JSON pointer of the value being read or written, kept as steps and turned into text only
// for a message. Keys are viewed, not copied: they must outlive their step.
class JsonPath {
public:
    // One step while it lives.
    class Step {
    public:
        Step(JsonPath& path, std::string_view key) : path_(path) { path_.steps_.push_back({key, 0}); }
        Step(JsonPath& path, std::size_t index) : path_(path) { path_.steps_.push_back({{}, index + 1}); }
        ~Step() { path_.steps_.pop_back(); }
        Step(const Step&) = delete;
        Step& operator=(const Step&) = delete;

    private:
        JsonPath& path_;
    };

    // kRoot for the whole document.
    std::string Text() const;
    std::size_t Depth() const { return steps_.size(); }

private:
    struct Token {
        std::string_view key;
        std::size_t indexPlusOne; // 0 for a key
    };
    std::vector<Token> steps_;
};

} // namespace Korvo3D::ContentText
