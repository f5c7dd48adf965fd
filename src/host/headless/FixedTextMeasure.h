#pragma once

// Text metrics without a font: every code point is half the size wide and lines are 1.2 sizes
// apart, so headless layouts come out the same on every machine.

#include "host/TextMeasure.h"

namespace Korvo3D {

class FixedTextMeasure : public TextMeasure {
public:
    static constexpr float kAdvance = 0.5f;
    static constexpr float kLineHeight = 1.2f;

    float Width(std::string_view utf8, float size) const override;
    float LineHeight(float size) const override { return kLineHeight * size; }
};

} // namespace Korvo3D
