#include "host/headless/FixedTextMeasure.h"

namespace Korvo3D {

float FixedTextMeasure::Width(std::string_view utf8, float size) const {
    float codePoints = 0;
    for (const char c : utf8) {
        // Continuation bytes belong to the code point before them.
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) {
            codePoints += 1;
        }
    }
    return codePoints * kAdvance * size;
}

} // namespace Korvo3D
