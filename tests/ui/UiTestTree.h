#pragma once

// Small trees for the toolkit's tests: selectables placed at canvas pixels (top-left anchors and
// pivot), laid out on a 1000 x 1000 canvas without scaling.

#include "ui/UiCanvas.h"
#include "ui/UiNode.h"
#include "ui/UiTree.h"

#include <string>

namespace Korvo3D::testing {

inline UiNode& PlaceAt(UiNode& parent, const std::string& name, float x, float y, float width = 100,
                       float height = 40) {
    UiNode& node = parent.AddChild(name);
    node.rectTransform.anchorMin = {0, 0};
    node.rectTransform.anchorMax = {0, 0};
    node.rectTransform.pivot = {0, 0};
    node.rectTransform.anchoredPosition = {x, y};
    node.rectTransform.sizeDelta = {width, height};
    return node;
}

inline UiNode& ButtonAt(UiNode& parent, const std::string& name, float x, float y,
                        UiNavigationMode mode = UiNavigationMode::Automatic) {
    UiNode& node = PlaceAt(parent, name, x, y);
    node.selectable.emplace().navigation.mode = mode;
    node.button.emplace().onClick = {name};
    return node;
}

// A full-canvas root.
inline void Stretch(UiNode& node) {
    node.rectTransform.anchorMin = {0, 0};
    node.rectTransform.anchorMax = {1, 1};
    node.rectTransform.sizeDelta = {0, 0};
}

// A canvas made current for the test's life, showing one tree.
struct CanvasWithTree {
    UiCanvas canvas;
    UiTree tree;
    UiCanvas* previous = nullptr;

    CanvasWithTree() {
        previous = UiCanvas::SetCurrent(&canvas);
        Stretch(tree.root());
        canvas.Add(tree);
    }
    ~CanvasWithTree() { UiCanvas::SetCurrent(previous); }
    CanvasWithTree(const CanvasWithTree&) = delete;
    CanvasWithTree& operator=(const CanvasWithTree&) = delete;

    UiNode& root() { return tree.root(); }
    void Layout() { canvas.Layout(1000, 1000); }
    std::vector<UiNode*> Selectables() const {
        std::vector<UiNode*> all;
        canvas.CollectSelectables(all);
        return all;
    }
};

} // namespace Korvo3D::testing
