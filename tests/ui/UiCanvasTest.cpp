/*
 * Checks the UI from the bottom up: rectangles and canvas scale first, then the draw list that
 * rendering a whole tree gives, then the trees, widgets, animator, text field and event system
 * behind it. The drawing tests build nodes under a canvas, render once and compare the list with
 * positions worked out by hand from a fixed text measure. The tests of trees and selection turn on
 * lifetime: what a copy shares with its original, and what the canvas still refers to once a tree
 * is gone.
 */
#include "ui/UiCanvas.h"
#include "UiTestTree.h"
#include "host/Scene.h"
#include "host/SceneTemplate.h"
#include "host/headless/FixedTextMeasure.h"

#include <gtest/gtest.h>

#include <cmath>

namespace Korvo3D::testing {
namespace {

// Compares all four members even after a mismatch, so that one run shows the whole wrong rectangle
// under its case name.
void ExpectRect(const UiRect& actual, const UiRect& expected, const std::string& what) {
    EXPECT_FLOAT_EQ(actual.x, expected.x) << what;
    EXPECT_FLOAT_EQ(actual.y, expected.y) << what;
    EXPECT_FLOAT_EQ(actual.width, expected.width) << what;
    EXPECT_FLOAT_EQ(actual.height, expected.height) << what;
}

TEST(UiLayout, AnchorsPivotAndOffsets) {
    const UiRect parent{100, 50, 400, 200};
    struct Case {
        const char* what;
        Vector2 anchorMin, anchorMax, pivot, position, size;
        float scale;
        UiRect expected;
    };
    // The parent spans x 100 to 500 and y 50 to 250. For the bottom-right case the anchor is (500,
    // 250), the position moves the pivot to (490, 240), and a 50 x 50 box whose pivot is its far
    // corner starts at (440, 190). Between spread anchors the size is added to the anchored span,
    // so -20 turns 400 x 200 into 380 x 180. Scale multiplies position and size but not the
    // parent: 100 + 10 * 2 = 120.
    const Case cases[] = {
        {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 40}, 1, {250, 130, 100, 40}},
        {"top-left corner, pivot there", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 40}, 1, {110, 70, 100, 40}},
        {"bottom-right, pivot bottom-right", {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {50, 50}, 1, {440, 190, 50, 50}},
        {"stretched with a margin", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -20}, 1, {110, 60, 380, 180}},
        {"stretched across the top", {0, 0}, {1, 0}, {0.5f, 0}, {0, 5}, {0, 30}, 1, {100, 55, 400, 30}},
        {"offsets scale", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 40}, 2, {120, 90, 200, 80}},
        {"never negative", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {-30, -30}, 1, {300, 150, 0, 0}},
    };
    for (const auto& c : cases) {
        RectTransform rect{c.anchorMin, c.anchorMax, c.pivot, c.position, c.size, {}};
        rect.Layout(parent, c.scale);
        ExpectRect(rect.rect, c.expected, c.what);
    }
}

TEST(UiLayout, ScalerModes) {
    struct Case {
        const char* what;
        int mode, match;
        float matchWidthOrHeight;
        float width, height;
        float expected;
    };
    // The expected values rest on the scaler's default reference of 1920 x 1080. A 960 x 1080
    // window gives ratios of 0.5 and 1, from which the match modes choose; halfway between them is
    // sqrt(0.5 * 1), not the average 0.75. In the first case the window size plays no part and the
    // scale factor of 1.5 is the answer.
    const Case cases[] = {
        {"constant pixel size", 0, 0, 0, 1280, 720, 1.5f},
        {"width only", 1, 0, 0, 960, 1080, 0.5f},
        {"height only", 1, 0, 1, 960, 1080, 1},
        {"halfway: the geometric mean", 1, 0, 0.5f, 960, 1080, std::sqrt(0.5f)},
        {"same aspect", 1, 0, 0.3f, 1280, 720, 1280.0f / 1920},
        {"expand: the smaller", 1, 1, 0, 960, 1080, 0.5f},
        {"shrink: the larger", 1, 2, 0, 960, 1080, 1},
        {"an empty window keeps 1", 1, 0, 0.5f, 0, 0, 1},
    };
    for (const auto& c : cases) {
        UiScaler scaler;
        scaler.enabled = true;
        scaler.settings.scaleFactor = 1.5f;
        scaler.settings.scaleMode = c.mode;
        scaler.settings.screenMatchMode = c.match;
        scaler.settings.matchWidthOrHeight = c.matchWidthOrHeight;
        EXPECT_NEAR(scaler.ScaleFor(c.width, c.height), c.expected, 1e-5f) << c.what;
    }
    // The record carries a scale factor whether or not its scaler is used, and only the flag makes
    // it count.
    GameGUI gui;
    gui.canvasScaler->scaleFactor = 2;
    EXPECT_EQ(UiScaler::FromGameGUI(gui).ScaleFor(640, 480), 1) << "the record's scaler off";
    gui.useCanvasScaler = true;
    EXPECT_EQ(UiScaler::FromGameGUI(gui).ScaleFor(640, 480), 2);
    UiScaler off;
    off.settings.scaleFactor = 3;
    EXPECT_EQ(off.ScaleFor(640, 480), 1) << "a disabled scaler";
    // A factor of 0 would collapse every offset and size, so it falls back to 1 even though the
    // scaler is enabled.
    UiScaler zero;
    zero.enabled = true;
    zero.settings.scaleFactor = 0;
    EXPECT_EQ(zero.ScaleFor(640, 480), 1) << "never 0";
}

// A panel with a title, a life bar filled by half, an empty bar, a zero-size image, a hidden
// child and a faded group; drawn without scaling on a 1000 x 1000 canvas.
TEST(UiDraw, OrderPlacementAndFills) {
    CanvasWithTree world;
    UiNode& panel = PlaceAt(world.root(), "panel", 100, 100, 400, 200);
    panel.image.emplace().colour = {0, 0, 1, 1};
    UiNode& title = PlaceAt(panel, "title", 0, 0, 400, 40);
    title.text.emplace() = {"Korvo", 20, {1, 1, 1, 1}, UiTextAlign::Centre};
    // Child positions are relative to the parent: (0, 50) in a panel at (100, 100) comes out at
    // (100, 150).
    UiNode& bar = PlaceAt(panel, "bar", 0, 50, 200, 20);
    bar.image.emplace().picture = "Pictures/bar";
    bar.image->filled = true;
    bar.image->SetFillAmount(0.5f);
    UiNode& rightBar = PlaceAt(panel, "rightBar", 200, 50, 200, 20);
    rightBar.image.emplace().filled = true;
    rightBar.image->fillFromRight = true;
    rightBar.image->SetFillAmount(0.25f);
    UiNode& empty = PlaceAt(panel, "empty", 0, 80, 200, 20);
    empty.image.emplace().filled = true;
    empty.image->SetFillAmount(0);
    UiNode& dot = PlaceAt(panel, "dot", 0, 110, 0, 0);
    dot.image.emplace().filled = true;
    // Not-a-number compares false with both ends of a range, so a plain clamp would let it
    // through.
    dot.image->SetFillAmount(std::nanf(""));
    PlaceAt(panel, "hidden", 0, 0).image.emplace();
    // The hidden node was added last, so it is still the back of the children here.
    panel.children().back()->SetActive(false);
    UiNode& faded = PlaceAt(panel, "faded", 0, 150, 400, 40);
    faded.group.emplace().alpha = 0.5f;
    UiNode& note = PlaceAt(faded, "note", 0, 0, 400, 40);
    note.text.emplace() = {"two\nlines", 10, {1, 0, 0, 0.8f}, UiTextAlign::Right};
    world.canvas.fadeColour = {0, 0, 0, 0.25f};

    UiDrawList list;
    FixedTextMeasure measure;
    world.canvas.Render(1000, 1000, measure, list);

    using Kind = UiDrawItem::Kind;
    // Each pair is a kind and an index into that kind's own list, because quads and texts are
    // stored apart and only this order interleaves them. Parents come before children and siblings
    // in the order they were added: panel, title, bar, rightBar, then the note's two lines as
    // separate texts, then the fade. The empty bar, the dot and the hidden node add no item at
    // all.
    const std::vector<std::pair<Kind, std::uint32_t>> order = {{Kind::Quad, 0}, {Kind::Text, 0}, {Kind::Quad, 1},
                                                               {Kind::Quad, 2}, {Kind::Text, 1}, {Kind::Text, 2},
                                                               {Kind::Quad, 3}};
    ASSERT_EQ(list.order.size(), order.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        EXPECT_EQ(list.order[i].kind, order[i].first) << i;
        EXPECT_EQ(list.order[i].index, order[i].second) << i;
    }
    EXPECT_EQ(list.width, 1000);
    ExpectRect(list.quads[0].rect, {100, 100, 400, 200}, "panel");
    // "Korvo": 5 code points of 10 pixels, centred in 400; 24-pixel lines centred in 40.
    ExpectRect(list.texts[0].rect, {275, 108, 50, 24}, "title");
    // The fill cuts the rectangle and the picture's source by the same share, so the picture is
    // cropped and not squeezed: half of 200 is 100 pixels, and the source ends at 0.5.
    ExpectRect(list.quads[1].rect, {100, 150, 100, 20}, "half a bar");
    ExpectRect(list.quads[1].source, {0, 0, 0.5f, 1}, "half the picture");
    EXPECT_EQ(list.quads[1].picture, "Pictures/bar");
    // This bar spans x 300 to 500. A quarter of it is 50 pixels, and filling from the right keeps
    // the right edge, so it starts at 450 and its source at 0.75.
    ExpectRect(list.quads[2].rect, {450, 150, 50, 20}, "a quarter from the right");
    ExpectRect(list.quads[2].source, {0.75f, 0, 0.25f, 1}, "the picture's right quarter");
    // Two 12-pixel lines centred in 40, right-aligned; the group halves the alpha.
    ExpectRect(list.texts[1].rect, {485, 258, 15, 12}, "first line");
    // Size 10 makes each code point 5 pixels wide, so "lines" takes 25 and starts at 500 - 25 =
    // 475, one line height below the first.
    ExpectRect(list.texts[2].rect, {475, 270, 25, 12}, "second line");
    EXPECT_FLOAT_EQ(list.texts[1].colour.a, 0.4f);
    ExpectRect(list.quads[3].rect, {0, 0, 1000, 1000}, "the fade on top");
    // The dot has no area, so its absence from the list does not show how its amount was handled;
    // the stored value is read as well.
    EXPECT_EQ(dot.image->fillAmount(), 0) << "not-a-number fills nothing";
}

TEST(UiDraw, TextScalesWithTheCanvas) {
    CanvasWithTree world;
    world.canvas.scaler.enabled = true;
    world.canvas.scaler.settings.scaleMode = 1;
    // Both axes give 1000 / 500 = 2, so the result does not depend on how width and height are
    // weighed.
    world.canvas.scaler.settings.referenceResolution = {500, 500};
    UiNode& label = PlaceAt(world.root(), "label", 10, 10, 100, 50);
    label.text.emplace().text = "ab";
    label.text->size = 10;
    UiDrawList list;
    world.canvas.Render(1000, 1000, FixedTextMeasure(), list);
    ASSERT_EQ(list.texts.size(), 1u);
    EXPECT_FLOAT_EQ(list.texts[0].size, 20);
    // The label's box becomes (20, 20, 200, 100). Two code points at size 20 are 20 wide, and the
    // 24-pixel line is centred in the height: 20 + (100 - 24) / 2 = 58.
    ExpectRect(list.texts[0].rect, {20, 58, 20, 24}, "doubled");
}

TEST(UiTree, CopiesAreIndependentAndBindPerInstance) {
    UiTree original;
    UiNode& panel = original.root().AddChild("panel");
    UiNode& start = ButtonAt(panel, "start", 0, 0);
    start.button->onClick = {"StartGame"};
    UiNode& volume = panel.AddChild("volume");
    volume.slider.emplace().onValueChanged = {"SetVolume"};
    int originalClicks = 0;
    original.Bind("StartGame", [&](UiNode&) { ++originalClicks; });

    // The copy is made after the binding, so the checks below show that handlers are left behind
    // while nodes and the handler names on them are copied.
    UiTree copy(original);
    UiNode* copiedStart = copy.root().FindPath("panel/start");
    ASSERT_NE(copiedStart, nullptr);
    EXPECT_NE(copiedStart, &start);
    EXPECT_EQ(copiedStart->tree(), &copy);
    EXPECT_EQ(&copiedStart->root(), &copy.root());
    EXPECT_FALSE(copy.IsBound("StartGame")) << "bindings stay with their instance";
    // The click is accepted although nothing is bound to its name in this tree, and the original's
    // handler must not run in its place.
    EXPECT_TRUE(copiedStart->Click());
    EXPECT_EQ(originalClicks, 0);

    std::vector<float> volumes;
    copy.Bind("SetVolume", [&](UiNode& caller) { volumes.push_back(caller.slider->value()); });
    copy.root().FindPath("panel/volume")->SetSliderValue(0.5f);
    // From here the copy is renamed and hidden; the original's name, active state, slider value
    // and handler are then checked to be as they were.
    copiedStart->SetName("renamed");
    copy.root().FindPath("panel")->SetActive(false);
    EXPECT_EQ(volumes, std::vector<float>{0.5f});
    EXPECT_EQ(volume.slider->value(), 0);
    EXPECT_EQ(start.name(), "start");
    EXPECT_TRUE(panel.activeSelf());
    EXPECT_TRUE(start.Click());
    EXPECT_EQ(originalClicks, 1);
}

// A screen is shown by instantiating its template: its tree joins the current canvas over the
// trees already shown, and leaves it when the screen's object is destroyed.
TEST(UiTree, AScreensTreeJoinsTheCurrentCanvasAsItIsMadeAndLeavesWithIt) {
    Scene scene;
    Scene::SetCurrent(&scene);
    UiCanvas canvas;
    // The canvas has to be current before the first Instantiate, since a tree joins it while being
    // made.
    UiCanvas::SetCurrent(&canvas);
    SceneTemplate screen;
    screen.name = "Menu";
    screen.AddComponent(UiTree());
    SceneObject& first = scene.Instantiate(screen);
    SceneObject& second = scene.Instantiate(screen);
    UiTree* firstTree = first.GetComponent<UiTree>();
    UiTree* secondTree = second.GetComponent<UiTree>();
    // The template holds a tree too, but only the two instances appear, in the order they were
    // made.
    EXPECT_EQ(canvas.trees(), (std::vector<UiTree*>{firstTree, secondTree}));
    EXPECT_EQ(firstTree->canvas(), &canvas);
    scene.Destroy(&first);
    // The canvas is checked after the collection, by which time the destroyed screen's tree must
    // be off the list.
    scene.CollectDestroyed();
    EXPECT_EQ(canvas.trees(), std::vector<UiTree*>{secondTree});
    UiTree loose;
    EXPECT_EQ(loose.canvas(), nullptr) << "a tree on no scene object is on no canvas";
    Scene::SetCurrent(nullptr);
}

TEST(UiNode, FindsByNameAndPath) {
    UiNode root("root");
    UiNode& panel = root.AddChild("panel");
    UiNode& start = panel.AddChild("start");
    UiNode& other = root.AddChild("other");
    UiNode& deep = other.AddChild("start");
    // Two nodes are called "start"; the one under panel wins because panel was added before other.
    EXPECT_EQ(root.Find("start"), &start) << "depth first, in child order";
    EXPECT_EQ(root.FindPath("other/start"), &deep);
    EXPECT_EQ(root.FindPath("panel/missing"), nullptr);
    EXPECT_EQ(root.FindPath(""), &root);
    EXPECT_EQ(root.Resolve("other/start"), &deep);
    EXPECT_EQ(root.Resolve("start"), &start);
    // Nodes named "panel" and "other" both exist, but other is not a child of panel. Text with a
    // slash is followed step by step and gets no search by name when that fails.
    EXPECT_EQ(root.Resolve("panel/other"), nullptr) << "a path is not searched by name";
    // Hiding a parent changes what its descendants report for the hierarchy but not their own
    // flag, so showing it again restores them as they were.
    other.SetActive(false);
    EXPECT_FALSE(deep.activeInHierarchy());
    EXPECT_TRUE(deep.activeSelf());
}

TEST(UiWidgets, SliderAndToggleValues) {
    UiSlider slider;
    slider.SetRange(10, 0);
    EXPECT_EQ(slider.minValue(), 0) << "ends given the wrong way round";
    // The return value tells whether the stored value changed, not whether the request was in
    // range: -5 becomes 0, which it already was.
    EXPECT_FALSE(slider.SetValue(-5)) << "clamped to 0, unchanged";
    EXPECT_TRUE(slider.SetValue(25));
    EXPECT_EQ(slider.value(), 10);
    EXPECT_EQ(slider.normalizedValue(), 1);
    slider.wholeNumbers = true;
    slider.SetValue(3.6f);
    EXPECT_EQ(slider.value(), 4);
    // Rounding alone could leave the range: 0 clamps to 0.5, and the result has to be a whole
    // number between 0.5 and 2.5, so it is 1.
    slider.SetRange(0.5f, 2.5f);
    slider.SetValue(0);
    EXPECT_EQ(slider.value(), 1) << "the smallest whole number in range";
    UiSlider flat;
    flat.SetRange(3, 3);
    EXPECT_EQ(flat.normalizedValue(), 0) << "an empty range divides nothing";

    UiTree tree;
    UiNode& toggle = tree.root().AddChild("toggle");
    toggle.toggle.emplace().onValueChanged = {"Changed"};
    int changes = 0;
    tree.Bind("Changed", [&](UiNode&) { ++changes; });
    toggle.SetToggle(true);
    toggle.SetToggle(true);
    EXPECT_EQ(changes, 1) << "only a change runs the handlers";
}

TEST(UiAnimator, StatesFollowTheParameters) {
    UiNode node("option");
    node.image.emplace().colour = {1, 1, 1, 1};
    // Each state names a parameter and the value it applies to, then an optional active flag,
    // colour and alpha. An absent one leaves that property alone, so hiding and selecting do not
    // overwrite each other.
    node.animator.emplace().states = {{"IsHidden", true, false, std::nullopt, 0.0f},
                                      {"IsHidden", false, true, std::nullopt, 1.0f},
                                      {"IsSelected", true, std::nullopt, Color{1, 1, 0, 1}, std::nullopt},
                                      {"IsSelected", false, std::nullopt, Color{1, 1, 1, 1}, std::nullopt}};
    node.SetAnimatorBool("IsHidden", true);
    EXPECT_FALSE(node.activeSelf());
    // The node was given no group; applying a state with an alpha supplies one.
    EXPECT_EQ(node.group->alpha, 0);
    // The parameter is set while the node is inactive, and must still take effect or the option
    // could never be shown again.
    node.SetAnimatorBool("IsHidden", false);
    node.SetAnimatorBool("IsSelected", true);
    EXPECT_TRUE(node.activeSelf());
    EXPECT_EQ(node.image->colour, (Color{1, 1, 0, 1}));
    EXPECT_TRUE(node.animator->GetBool("IsSelected"));
    node.SetAnimatorBool("IsSelected", false);
    EXPECT_EQ(node.image->colour, (Color{1, 1, 1, 1}));
}

TEST(UiTextField, TypingKeepsTheCaretOnCodePoints) {
    UiTextField field;
    field.text = "Jäger";
    // The caret counts bytes. "J" is byte 0 and "ä" takes bytes 1 and 2, so 2 would split it; the
    // insertion goes back to 1 and leaves the caret after "x".
    field.caret = 2; // inside "ä"
    field.Insert("x");
    EXPECT_EQ(field.text, "Jxäger");
    // One move steps over both bytes of "ä", from 2 to 4, and one backspace removes both.
    field.MoveCaret(1);
    field.Backspace();
    EXPECT_EQ(field.text, "Jxger");
    // Moves stop at the ends of the text, and a backspace at 0 has nothing to remove.
    field.MoveCaret(-10);
    field.Backspace();
    EXPECT_EQ(field.caret, 0u);
    field.MoveCaret(10);
    field.Insert("ö");
    field.MoveCaret(-1);
    EXPECT_EQ(field.caret, std::string("Jxger").size());
    field.MoveCaret(1);
    field.Backspace();
    EXPECT_EQ(field.text, "Jxger");
}

TEST(UiEventSystem, TextFieldsStartTypingAtTheEndAndDeadNodesAreForgotten) {
    CanvasWithTree world;
    UiNode& field = world.root().AddChild("name");
    field.selectable.emplace();
    field.textField.emplace().text = "Jäger";
    UiNode& other = world.root().AddChild("other");
    UiEventSystem& events = world.canvas.eventSystem;
    events.SetSelected(&field);
    EXPECT_TRUE(field.textField->active);
    // The caret goes to the end in bytes, which is 6 here, though the text has 5 code points.
    EXPECT_EQ(field.textField->caret, field.textField->text.size());
    EXPECT_EQ(Utf8CodePoints(field.textField->text), 5u);
    events.SetSelected(&other);
    EXPECT_FALSE(field.textField->active);
    {
        // The inner scope destroys the tree while one of its nodes is selected; afterwards the
        // canvas must list only the fixture's own tree.
        UiTree doomed;
        world.canvas.Add(doomed);
        events.SetSelected(&doomed.root().AddChild("gone"));
    }
    EXPECT_EQ(events.selected(), nullptr) << "a destroyed tree leaves no dangling cursor";
    EXPECT_EQ(world.canvas.trees().size(), 1u);
}

} // namespace
} // namespace Korvo3D::testing
