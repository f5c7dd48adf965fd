/*
 * Turns numbers, nouns and path steps into message text, and tells well-formed UTF-8 from bad
 * bytes. Validation and escaping both step through the text with one sequence decoder, so they
 * agree on which bytes are bad. A path is joined from its stored steps on request, with keys
 * escaped as in a single pointer step.
 */
#include "definitions/ContentText.h"

#include <charconv>
#include <cstdint>
#include <system_error>

namespace Korvo3D::ContentText {

namespace {

template <class T> std::string Shortest(T value) {
    // The shortest form of a double needs at most 24 characters, so the buffer has room to spare.
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return result.ec == std::errc{} ? std::string(buffer, result.ptr) : std::string("nan");
}

} // namespace

std::string ShortestFloat(float value) {
    return Shortest(value);
}
std::string ShortestDouble(double value) {
    return Shortest(value);
}

std::string WithArticle(std::string_view noun) {
    const bool vowel = !noun.empty() && std::string_view("AEIOUaeiou").find(noun[0]) != std::string_view::npos;
    return std::string(vowel ? "an " : "a ").append(noun);
}

std::string PointerStep(std::string_view token) {
    std::string step = "/";
    step.reserve(token.size() + 1);
    // Each character is escaped once, so the "~" of an escape is never escaped again: "a/b~c"
    // gives "/a~1b~0c".
    for (const char c : token) {
        if (c == '~') {
            step += "~0";
        } else if (c == '/') {
            step += "~1";
        } else {
            step += c;
        }
    }
    return step;
}

namespace {

// The length of the well-formed UTF-8 sequence at text[i], or 0.
std::size_t SequenceLength(std::string_view text, std::size_t i) {
    const auto lead = static_cast<std::uint8_t>(text[i]);
    std::size_t length = 0;
    std::uint32_t minimum = 0;
    std::uint32_t code = 0;
    if (lead < 0x80) {
        return 1;
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2, minimum = 0x80, code = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, minimum = 0x800, code = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, minimum = 0x10000, code = lead & 0x07;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the text is malformed; this check also keeps the loop below
    // in bounds.
    if (i + length > text.size()) {
        return 0;
    }
    for (std::size_t k = 1; k < length; ++k) {
        const auto next = static_cast<std::uint8_t>(text[i + k]);
        if ((next & 0xC0) != 0x80) {
            return 0;
        }
        // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
        code = (code << 6) | (next & 0x3F);
    }
    // The minimum rejects overlong forms, such as C0 80 for zero; surrogates and codes past
    // 0x10FFFF are rejected too.
    const bool valid = code >= minimum && code <= 0x10FFFF && (code < 0xD800 || code > 0xDFFF);
    return valid ? length : 0;
}

} // namespace

bool IsValidUtf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t length = SequenceLength(text, i);
        if (length == 0) {
            return false;
        }
        i += length;
    }
    return true;
}

std::string EscapeInvalidUtf8(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t length = SequenceLength(text, i);
        if (length == 0) {
            const auto byte = static_cast<std::uint8_t>(text[i]);
            out += "\\x";
            out += kHex[byte >> 4];
            out += kHex[byte & 0xF];
            // Moving on by one byte keeps valid text after a broken sequence: E2 82 41 becomes
            // "\xE2\x82A".
            ++i;
        } else {
            out.append(text.substr(i, length));
            i += length;
        }
    }
    return out;
}

std::string JsonPath::Text() const {
    std::string text;
    for (const Token& step : steps_) {
        // The index field marks a key, so an empty key still yields "/" and is not mistaken for
        // the root.
        if (step.indexPlusOne == 0) {
            text += PointerStep(step.key);
        } else {
            text.append("/").append(std::to_string(step.indexPlusOne - 1));
        }
    }
    return text.empty() ? kRoot : text;
}

} // namespace Korvo3D::ContentText
