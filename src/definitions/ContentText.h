#pragma once

// Small text helpers shared by the content reader and writer.

#include <string>
#include <string_view>

namespace Korvo3D::ContentText {

// The shortest decimal text that reads back as exactly this float ("0.37", "99").
std::string ShortestFloat(float value);
// The same for a double.
std::string ShortestDouble(double value);
// One JSON pointer step for a key or index: "/" + the token with "~" and "/" escaped.
std::string PointerStep(std::string_view token);
// Whether the bytes are well-formed UTF-8.
bool IsValidUtf8(std::string_view text);
// The text with each byte that is not part of well-formed UTF-8 written as "\xNN".
std::string EscapeInvalidUtf8(std::string_view text);

} // namespace Korvo3D::ContentText
