/*
 * Lays out the shown trees for a window size and turns their active nodes into a flat list of
 * quads and texts. Render runs Layout first, which settles the scale and the rectangles from root
 * to leaf, then walks the trees in the order they were added, so later ones cover earlier ones,
 * and adds the fade last. The canvas does not own its trees: each side points to the other, and
 * Add, Remove and the destructor keep the two in step. DrawUiNode uses the same walk for one
 * subtree but does no layout.
 */
#include "ui/UiCanvas.h"

#include "ui/UiNode.h"
#include "ui/UiTree.h"

#include <algorithm>
#include <cmath>

namespace Korvo3D {

namespace {

// The settings hold these modes as plain integers that are cast to the enums, so the numbers must
// not change.
enum class ScaleMode : int { ConstantPixelSize = 0, ScaleWithScreenSize = 1, ConstantPhysicalSize = 2 };
enum class MatchMode : int { MatchWidthOrHeight = 0, Expand = 1, Shrink = 2 };

// Inches per physical unit: centimetres, millimetres, inches, points, picas.
float InchesPerUnit(int unit) {
    // Unit 3, points, has no case and shares the default with unknown values. At 96 DPI a point
    // comes to 96 / 72, about 1.33 pixels.
    switch (unit) {
    case 0:
        return 1 / 2.54f;
    case 1:
        return 1 / 25.4f;
    case 2:
        return 1;
    case 4:
        return 1 / 6.0f;
    default:
        return 1 / 72.0f;
    }
}

Color Faded(Color colour, float alpha) {
    colour.a *= alpha;
    return colour;
}

// Splits text at '\n' into its lines.
std::vector<std::string_view> Lines(std::string_view text) {
    // The lines are views into the given text, which must outlive them. There is at least one:
    // empty text gives one empty line, and "a\n" gives "a" and an empty one.
    std::vector<std::string_view> lines;
    for (;;) {
        const auto end = text.find('\n');
        lines.push_back(text.substr(0, end));
        if (end == std::string_view::npos) {
            return lines;
        }
        text.remove_prefix(end + 1);
    }
}

void DrawImage(const UiNode& node, float alpha, UiDrawList& into) {
    const UiImage& image = *node.image;
    UiQuad quad;
    quad.rect = node.rectTransform.rect;
    quad.colour = Faded(image.colour, alpha);
    quad.picture = image.picture;
    if (image.filled) {
        // The fill is a share of the rectangle and of the picture alike: nothing divides by the
        // size, so an empty rectangle stays empty.
        const float fill = image.fillAmount();
        const float shown = quad.rect.width * fill;
        // With x 10, width 200 and a fill of 0.25 from the right, 50 pixels remain, x moves to 160
        // and the source starts at 0.75. The shift needs the full width, so the width is
        // overwritten only afterwards.
        if (image.fillFromRight) {
            quad.rect.x += quad.rect.width - shown;
            quad.source = {1 - fill, 0, fill, 1};
        } else {
            quad.source = {0, 0, fill, 1};
        }
        quad.rect.width = shown;
    }
    if (quad.rect.width <= 0 || quad.rect.height <= 0 || quad.colour.a <= 0) {
        return;
    }
    into.Add(quad);
}

void DrawText(const UiNode& node, float alpha, float scale, const TextMeasure& measure, UiDrawList& into) {
    const UiTextWidget& widget = *node.text;
    if (widget.text.empty() || widget.colour.a * alpha <= 0) {
        return;
    }
    const UiRect& box = node.rectTransform.rect;
    const float size = widget.size * scale;
    const float lineHeight = measure.LineHeight(size);
    const auto lines = Lines(widget.text);
    // Centres the block of lines: three lines of 20 in a box 100 high start 20 below its top. A
    // block taller than the box gets a negative offset and sticks out equally above and below.
    float y = box.y + (box.height - lineHeight * static_cast<float>(lines.size())) / 2;
    for (const auto line : lines) {
        UiText text;
        text.text = std::string(line);
        text.size = size;
        text.colour = Faded(widget.colour, alpha);
        text.align = widget.align;
        // Each line is measured and aligned by itself, so lines of different length share a centre
        // or a right edge.
        const float width = measure.Width(line, size);
        float x = box.x;
        if (widget.align == UiTextAlign::Centre) {
            x += (box.width - width) / 2;
        } else if (widget.align == UiTextAlign::Right) {
            x += box.width - width;
        }
        text.rect = {x, y, width, lineHeight};
        // An empty line adds no text but still moves y down, which keeps blank lines visible as
        // gaps.
        if (!line.empty()) {
            into.Add(text);
        }
        y += lineHeight;
    }
}

void DrawTree(UiNode& node, float alpha, float scale, const TextMeasure& measure, UiDrawList& into) {
    if (!node.activeSelf()) {
        return;
    }
    if (node.group) {
        alpha *= node.group->alpha;
    }
    if (alpha <= 0) {
        return;
    }
    if (node.image) {
        DrawImage(node, alpha, into);
    }
    if (node.text) {
        DrawText(node, alpha, scale, measure, into);
    }
    for (const auto& child : node.children()) {
        DrawTree(*child, alpha, scale, measure, into);
    }
}

// The node comes before its children because they are laid out inside the rectangle it has just
// been given. Inactive nodes are laid out too.
void LayoutTree(UiNode& node, const UiRect& parent, float scale) {
    node.rectTransform.Layout(parent, scale);
    for (const auto& child : node.children()) {
        LayoutTree(*child, node.rectTransform.rect, scale);
    }
}

} // namespace

float UiScaler::ScaleFor(float width, float height) const {
    float scale = 1;
    if (enabled) {
        switch (static_cast<ScaleMode>(settings.scaleMode)) {
        case ScaleMode::ConstantPixelSize:
            scale = settings.scaleFactor;
            break;
        case ScaleMode::ScaleWithScreenSize: {
            const Vector2 reference = settings.referenceResolution;
            // A ratio from an empty window or reference would be useless to the logarithms below,
            // so the scale stays 1.
            if (reference.x <= 0 || reference.y <= 0 || width <= 0 || height <= 0) {
                break;
            }
            const float byWidth = width / reference.x;
            const float byHeight = height / reference.y;
            switch (static_cast<MatchMode>(settings.screenMatchMode)) {
            case MatchMode::Expand:
                scale = std::min(byWidth, byHeight);
                break;
            case MatchMode::Shrink:
                scale = std::max(byWidth, byHeight);
                break;
            default: {
                const float match = std::clamp(settings.matchWidthOrHeight, 0.0f, 1.0f);
                // Blending logarithms gives a weighted geometric mean. With ratios 2 and 1 and a
                // match of 0.5, the logarithms 1 and 0 blend to 0.5, and the scale is about 1.41
                // rather than 1.5.
                const float blend = std::log2(byWidth) * (1 - match) + std::log2(byHeight) * match;
                scale = std::exp2(blend);
            }
            }
            break;
        }
        case ScaleMode::ConstantPhysicalSize:
            scale = settings.fallbackScreenDPI * InchesPerUnit(settings.physicalUnit);
            break;
        }
    }
    // Catches what the settings can still produce, such as a scale factor of 0 or a negative DPI,
    // and falls back to 1.
    return std::isfinite(scale) && scale > 0 ? scale : 1.0f;
}

UiScaler UiScaler::FromGameGUI(const GameGUI& gui) {
    UiScaler scaler;
    scaler.enabled = gui.useCanvasScaler && gui.canvasScaler != nullptr;
    // The settings are copied even when the scaler is off, so enabling it later uses them; later
    // changes to the record do not reach this copy.
    if (gui.canvasScaler != nullptr) {
        scaler.settings = *gui.canvasScaler;
    }
    return scaler;
}

// Only clears the trees' pointers back to this canvas; the trees themselves live on.
UiCanvas::~UiCanvas() {
    for (auto* tree : _trees) {
        tree->_canvas = nullptr;
    }
}

void UiCanvas::Add(UiTree& tree) {
    // Also applies to a tree already on this canvas: it is taken out and added again at the end,
    // which brings it to the front without listing it twice.
    if (tree._canvas != nullptr) {
        tree._canvas->Remove(tree);
    }
    tree._canvas = this;
    _trees.push_back(&tree);
}

void UiCanvas::Remove(UiTree& tree) {
    // Leaves a tree that belongs to another canvas, or to none, untouched.
    if (tree._canvas != this) {
        return;
    }
    eventSystem.Forget(tree.root());
    tree._canvas = nullptr;
    _trees.erase(std::remove(_trees.begin(), _trees.end(), &tree), _trees.end());
}

void UiCanvas::Layout(float width, float height) {
    _width = width;
    _height = height;
    _scale = scaler.ScaleFor(width, height);
    const UiRect full{0, 0, width, height};
    for (auto* tree : _trees) {
        LayoutTree(tree->root(), full, _scale);
    }
}

void UiCanvas::Render(float width, float height, const TextMeasure& measure, UiDrawList& into) {
    // Drawing reads the rectangles and the scale set here, so the layout has to come first.
    Layout(width, height);
    into.Clear();
    into.width = width;
    into.height = height;
    for (auto* tree : _trees) {
        DrawTree(tree->root(), 1, _scale, measure, into);
    }
    if (fadeColour.a > 0) {
        into.Add(UiQuad{{0, 0, width, height}, fadeColour, {}, {0, 0, 1, 1}});
    }
}

// Appends without clearing the list. The whole chain of parents is tested, since a node can be
// active itself under an inactive parent; transparency plays no part.
void UiCanvas::CollectSelectables(std::vector<UiNode*>& into) const {
    for (auto* tree : _trees) {
        tree->root().ForEach([&](UiNode& node) {
            if (node.selectable && node.activeInHierarchy()) {
                into.push_back(&node);
            }
        });
    }
}

void DrawUiNode(UiNode& node, float scale, const TextMeasure& measure, UiDrawList& into) {
    float alpha = 1;
    // Starts at the parent because DrawTree applies the node's own group; starting at the node
    // would count a group of 0.5 twice and draw at 0.25. Only the alpha of the nodes above is
    // taken into account, not whether they are active.
    for (const UiNode* above = node.parent(); above != nullptr; above = above->parent()) {
        if (above->group) {
            alpha *= above->group->alpha;
        }
    }
    DrawTree(node, alpha, scale, measure, into);
}

} // namespace Korvo3D
