#pragma once

// What the screens show over the 3D scene in one rendered frame, as plain data: the user-interface
// toolkit fills it from its node tree, a renderer draws it after the scene (the headless backend
// keeps it for tests). Pixel coordinates with the origin at the top left of the window, y down.
// Floats throughout; nothing here feeds back into the simulation.

#include "fixedmath/Color.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Korvo3D {

struct UiRect {
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;
};

// A filled rectangle: a plain colour, or a picture of the pack (its resource path) tinted by the
// colour. `source` is the part of the picture shown, in 0..1 picture coordinates (a fill amount
// below 1 shows part of the picture in part of the rectangle).
struct UiQuad {
    UiRect rect;
    Color colour{1, 1, 1, 1};
    std::string picture; // empty: a plain colour
    UiRect source{0, 0, 1, 1};
};

enum class UiTextAlign : int { Left = 0, Centre = 1, Right = 2 };

// One line of UTF-8 text in the pack's font at a pixel size, placed on its baseline box: `rect`
// is the box the toolkit laid it out in, `align` places it horizontally inside, vertically it is
// centred.
struct UiText {
    UiRect rect;
    std::string text;
    float size = 24;
    Color colour{1, 1, 1, 1};
    UiTextAlign align = UiTextAlign::Left;
};

// Quads and texts interleave in drawing order, back to front: each item names which list and
// which entry, so a renderer can batch runs of the same kind.
struct UiDrawItem {
    enum class Kind : std::uint8_t { Quad = 0, Text = 1 } kind = Kind::Quad;
    std::uint32_t index = 0;
};

struct UiDrawList {
    float width = 0;  // the canvas in pixels
    float height = 0;
    std::vector<UiQuad> quads;
    std::vector<UiText> texts;
    std::vector<UiDrawItem> order;

    void Add(const UiQuad& quad) {
        order.push_back({UiDrawItem::Kind::Quad, static_cast<std::uint32_t>(quads.size())});
        quads.push_back(quad);
    }
    void Add(const UiText& text) {
        order.push_back({UiDrawItem::Kind::Text, static_cast<std::uint32_t>(texts.size())});
        texts.push_back(text);
    }
    void Clear() {
        quads.clear();
        texts.clear();
        order.clear();
    }
    bool Empty() const { return order.empty(); }
};

} // namespace Korvo3D
