// Laying out and drawing one screen's frame: a menu of 44 nodes (panels, labels, buttons
// with text, sliders with filled bars) into a draw list, as the window does every rendered frame.
// The list is reused across frames, as the renderer reuses it.

#include "host/headless/FixedTextMeasure.h"
#include "ui/UiCanvas.h"
#include "ui/UiTree.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

using namespace Korvo3D;

// Builds a menu tree once, hands it to a canvas and times rendering that unchanged tree into one
// reused draw list. Nodes are placed through a helper that puts both anchors on the same point of
// the parent, so a node's size comes from its size delta alone and its position is an offset from
// that point. The tree is complete before the canvas gets it, and the timed loop only renders.
UiNode& Child(UiNode& parent, std::string name, Vector2 anchor, Vector2 position, Vector2 size) {
    UiNode& node = parent.AddChild(std::move(name));
    node.rectTransform.anchorMin = anchor;
    node.rectTransform.anchorMax = anchor;
    node.rectTransform.anchoredPosition = position;
    node.rectTransform.sizeDelta = size;
    return node;
}

// 1 root + 1 title + 3 panels, each with a heading and 3 rows of (row, label, slider, bar): 44.
void BuildMenu(UiNode& root) {
    // Anchors on opposite corners with no size delta make the root fill whatever area it is given.
    root.rectTransform.anchorMin = {0, 0};
    root.rectTransform.anchorMax = {1, 1};
    root.rectTransform.sizeDelta = {0, 0};
    root.image.emplace().colour = {0, 0, 0, 0.6f};
    Child(root, "title", {0.5f, 0}, {0, 80}, {800, 80}).text.emplace() = {
        "Options", 64, {1, 1, 1, 1}, UiTextAlign::Centre};
    for (int p = 0; p < 3; ++p) {
        // The panels' anchors fall at 0.25, 0.5 and 0.75 of the root's width, for p = 0, 1 and 2.
        UiNode& panel =
            Child(root, "panel" + std::to_string(p), {0.25f + 0.25f * static_cast<float>(p), 0.5f}, {0, 0}, {420, 600});
        panel.image.emplace().colour = {0.1f, 0.1f, 0.2f, 0.9f};
        panel.group.emplace().alpha = 0.95f;
        Child(panel, "heading", {0.5f, 0}, {0, 40}, {400, 50}).text.emplace() = {
            "Réglages", 36, {1, 1, 0, 1}, UiTextAlign::Centre};
        // Rows sit at 120, 230 and 340: a pitch of 110 for a height of 90 leaves 20 between them.
        for (int r = 0; r < 3; ++r) {
            UiNode& row =
                Child(panel, "row" + std::to_string(r), {0.5f, 0}, {0, 120 + 110 * static_cast<float>(r)}, {400, 90});
            row.image.emplace().colour = {0.2f, 0.2f, 0.3f, 1};
            Child(row, "label", {0, 0.5f}, {100, 0}, {180, 40}).text.emplace() = {
                "Music volume", 24, {1, 1, 1, 1}, UiTextAlign::Left};
            UiNode& widget = Child(row, "slider", {1, 0.5f}, {-100, 0}, {180, 30});
            widget.selectable.emplace();
            widget.slider.emplace().SetValue(0.6f);
            widget.image.emplace().colour = {0.4f, 0.4f, 0.4f, 1};
            // The offset of 90 is half the bar's width of 180, so about a centred pivot the bar
            // covers the slider from its left edge to its right.
            UiNode& bar = Child(widget, "fill", {0, 0.5f}, {90, 0}, {180, 30});
            bar.image.emplace().picture = "Pictures/bar";
            bar.image->filled = true;
            // Set by hand to the same 0.6 as the slider's value, since nothing here ties the bar
            // to the slider.
            bar.image->SetFillAmount(0.6f);
        }
    }
}

void BM_UiScreenFrame(benchmark::State& state) {
    UiCanvas canvas;
    canvas.scaler.enabled = true;
    canvas.scaler.settings.scaleMode = 1;
    canvas.scaler.settings.matchWidthOrHeight = 0.5f;
    UiTree tree;
    BuildMenu(tree.root());
    canvas.Add(tree);
    // Half opaque, so a fade is in force in every measured frame.
    canvas.fadeColour = {0, 0, 0, 0.5f};
    FixedTextMeasure measure;
    UiDrawList list;
    std::size_t nodes = 0;
    // Counted from the tree itself, outside the timing, so the reported figure follows any change
    // to the menu: each panel gives 1 + 1 + 3 * 4 = 14 nodes, and 3 * 14 plus root and title is
    // 44.
    tree.root().ForEach([&](UiNode&) { ++nodes; });
    for (auto _ : state) {
        canvas.Render(1280, 720, measure, list);
        benchmark::DoNotOptimize(list.order.data());
    }
    state.counters["nodes"] = static_cast<double>(nodes);
    state.counters["items"] = static_cast<double>(list.order.size());
}
BENCHMARK(BM_UiScreenFrame);

} // namespace
