#pragma once

// The canvas the screens are drawn on: the trees it shows, in drawing order (back to front), the
// scale that fits them to the window, the event system (the menu cursor) and the full-screen
// fade overlay. One canvas is current per thread, like the hub, so that nodes and screens reach
// it without being handed it.

#include "definitions/GameGUI.h"
#include "host/CurrentInstance.h"
#include "host/TextMeasure.h"
#include "host/UiDrawList.h"
#include "ui/UiEventSystem.h"

#include <vector>

namespace Korvo3D {

class UiNode;
class UiTree;

// How authored sizes map to window pixels: the scaler settings of the game's GUI record.
struct UiScaler {
    bool enabled = false; // off: one authored pixel is one window pixel
    CanvasScalerInformation settings;

    // The factor from authored pixels to window pixels for a window size. Constant pixel size
    // uses the scale factor; scale with screen size blends the width and height ratios to the
    // reference resolution logarithmically by matchWidthOrHeight (or takes the smaller, expand,
    // or the larger, shrink); constant physical size assumes the fallback DPI. Never 0 or less.
    float ScaleFor(float width, float height) const;

    // The scaler the game's GUI record asks for (useCanvasScaler and canvasScaler).
    static UiScaler FromGameGUI(const GameGUI& gui);
};

class UiCanvas : public CurrentInstance<UiCanvas> {
public:
    UiCanvas() = default;
    UiCanvas(const UiCanvas&) = delete;
    UiCanvas& operator=(const UiCanvas&) = delete;
    ~UiCanvas();

    UiScaler scaler;
    UiEventSystem eventSystem;
    // Drawn over everything; fully transparent draws nothing.
    Color fadeColour{0, 0, 0, 0};

    // Shows a tree over the ones already shown; a tree is on one canvas at most.
    void Add(UiTree& tree);
    void Remove(UiTree& tree);
    const std::vector<UiTree*>& trees() const { return _trees; }

    float width() const { return _width; }
    float height() const { return _height; }
    float scale() const { return _scale; }

    // Lays every tree out for a window size.
    void Layout(float width, float height);
    // Lays out and draws the active nodes back to front, then the fade overlay, into the list
    // (cleared first). Texts are placed with the measure.
    void Render(float width, float height, const TextMeasure& measure, UiDrawList& into);

    // Every active selectable node of every tree shown, in drawing order.
    void CollectSelectables(std::vector<UiNode*>& into) const;

private:
    std::vector<UiTree*> _trees;
    float _width = 0, _height = 0, _scale = 1;
};

// Draws one subtree (already laid out) into a list, as the canvas does.
void DrawUiNode(UiNode& node, float scale, const TextMeasure& measure, UiDrawList& into);

} // namespace Korvo3D
