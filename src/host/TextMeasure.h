#pragma once

// How wide a line of text is in the pack's font: the user-interface toolkit lays text out with it.
// The window measures with the font it draws with; the headless backend with fixed metrics, so
// layouts repeat on every machine.

#include <string_view>

namespace Korvo3D {

class TextMeasure {
public:
    virtual ~TextMeasure() = default;
    // The advance of the UTF-8 line at a pixel size, in pixels.
    virtual float Width(std::string_view utf8, float size) const = 0;
    // The distance between two baselines at a pixel size.
    virtual float LineHeight(float size) const = 0;
};

} // namespace Korvo3D
