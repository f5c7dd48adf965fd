/*
 * Exercises the menu navigation helpers on a small tree of buttons, sliders, toggles and text
 * fields, without a window. MenuWorld installs its own configuration and canvas as the current
 * ones, and turns names such as "down" into the previous and current input maps that the
 * navigation compares. The navigation then moves the canvas's selection, clicks nodes or changes
 * their values, and the tests read the result from the selected name, the counters and the nodes.
 * Positions matter, because neighbours are found from the layout, where a larger second coordinate
 * is further down.
 */
#include "screens/KorvoScreenExtensions.h"
#include "../ui/UiTestTree.h"
#include "definitions/GlobalInfo.h"
#include "definitions/InputOptions.h"
#include "engine/core/Korvo.h"
#include "host/Scene.h"
#include "host/SceneTemplate.h"
#include "ui/UiScreenFile.h"

#include <gtest/gtest.h>

namespace Korvo3D::testing {
namespace {

namespace Ext = KorvoScreenExtensions;
using FPLibrary::Fix64;

// A screen on a scene object beside its tree, on the current canvas, with one player's menu
// inputs: the axes and the confirm and cancel buttons of the configuration.
class MenuWorld {
public:
    // The globals are swapped for members of this object and the old values kept, so tests can run
    // one after another and worlds can even be nested. The buttons are set to match the references
    // below: Button1 confirms and Button2 cancels.
    MenuWorld() : _previousConfig(std::exchange(Korvo::config, &_config)) {
        _config.inputOptions->confirmButton = ButtonPress::Button1;
        _config.inputOptions->cancelButton = ButtonPress::Button2;
        _horizontal.inputType = InputType::HorizontalAxis;
        _vertical.inputType = InputType::VerticalAxis;
        _confirm.inputType = InputType::Button;
        _confirm.engineRelatedButton = ButtonPress::Button1;
        _cancel.inputType = InputType::Button;
        _cancel.engineRelatedButton = ButtonPress::Button2;
        _previousCanvas = UiCanvas::SetCurrent(&canvas);
        SceneObject& object = _scene.Create("menu");
        screen = &object.AddComponent<KorvoScreen>();
        tree = &object.AddComponent<UiTree>();
        Stretch(tree->root());
        canvas.Add(*tree);
        tree->Bind("Cancel", [this](UiNode&) { ++cancels; });
    }
    // Puts the globals back before the members they point to are destroyed. The scene, declared
    // last, is destroyed first, so the canvas outlives the tree that was added to it.
    ~MenuWorld() {
        Korvo::config = _previousConfig;
        UiCanvas::SetCurrent(_previousCanvas);
    }
    // Copying is ruled out because the globals, the input maps and the bound action hold addresses
    // inside this object.
    MenuWorld(const MenuWorld&) = delete;
    MenuWorld& operator=(const MenuWorld&) = delete;

    UiNode& root() { return tree->root(); }
    UiNode* selected() { return canvas.eventSystem.selected(); }
    std::string SelectedName() { return selected() != nullptr ? selected()->name() : "(none)"; }

    // The inputs held this step: "left", "right", "up", "down", "confirm", "cancel".
    InputEventsMap Inputs(std::initializer_list<std::string_view> held) {
        // The maps are keyed by the addresses of this world's references, so a previous and a
        // current map from the same world line up. Opposite directions add up to zero, and a name
        // that is not known changes nothing.
        InputEventsMap map;
        Fix64 horizontal, vertical;
        bool confirm = false, cancel = false;
        for (const auto name : held) {
            horizontal += name == "right" ? Fix64(1) : name == "left" ? Fix64(-1) : Fix64();
            vertical += name == "up" ? Fix64(1) : name == "down" ? Fix64(-1) : Fix64();
            confirm = confirm || name == "confirm";
            cancel = cancel || name == "cancel";
        }
        map.Set(&_horizontal, InputEvents(horizontal));
        map.Set(&_vertical, InputEvents(vertical));
        map.Set(&_confirm, InputEvents(confirm));
        map.Set(&_cancel, InputEvents(cancel));
        return map;
    }
    // One press: the inputs held for a step after a step of none.
    bool Press(std::initializer_list<std::string_view> held) {
        // Laid out first, since nodes may have been added since the last press and the search for
        // a neighbour needs their positions. The empty previous map makes each name held a new
        // edge, and the result tells whether the navigation did something.
        canvas.Layout(1000, 1000);
        return Ext::DefaultNavigationSystem(*screen, Inputs({}), Inputs(held), {}, {}, {}, [this] { ++cancels; });
    }

    // A selectable node with a "back" button below it, selected and laid out.
    UiNode& SelectedAboveBack(const std::string& name) {
        // The node is only selectable at first. Callers add a slider or a toggle to it afterwards,
        // with "back" 100 units below as the place where a move down must end.
        UiNode& node = PlaceAt(root(), name, 100, 100);
        node.selectable.emplace();
        ButtonAt(root(), "back", 100, 200);
        Ext::HighlightOption(*screen, &node);
        canvas.Layout(1000, 1000);
        return node;
    }

    UiCanvas canvas;
    KorvoScreen* screen = nullptr;
    UiTree* tree = nullptr;
    int cancels = 0;

private:
    GlobalInfo _config;
    GlobalInfo* _previousConfig;
    UiCanvas* _previousCanvas = nullptr;
    InputReferences _horizontal, _vertical, _confirm, _cancel;
    Scene _scene;
};

// The bound actions keep a pointer to this object, so it has to live as long as the tree can still
// be clicked. A name that was never clicked counts as 0.
struct Clicks {
    std::map<std::string, int> count;
    void Watch(UiTree& tree, std::initializer_list<std::string> names) {
        for (const auto& name : names) {
            tree.Bind(name, [this, name](UiNode&) { ++count[name]; });
        }
    }
};

// With no selection, one confirm both selects the first button and clicks it, so no second press
// is needed. A cancel calls its action and leaves the selection alone.
TEST(KorvoScreenExtensions, ConfirmWithNothingSelectedSelectsTheFirstAndConfirmsIt) {
    MenuWorld world;
    ButtonAt(world.root(), "start", 100, 100);
    ButtonAt(world.root(), "options", 100, 200);
    Clicks clicks;
    clicks.Watch(*world.tree, {"start", "options"});
    EXPECT_TRUE(world.Press({"confirm"}));
    EXPECT_EQ(world.SelectedName(), "start");
    EXPECT_EQ(clicks.count["start"], 1);
    EXPECT_TRUE(world.Press({"down"}));
    EXPECT_TRUE(world.Press({"confirm"}));
    EXPECT_EQ(clicks.count["options"], 1);
    EXPECT_TRUE(world.Press({"cancel"}));
    EXPECT_EQ(world.cancels, 1);
    EXPECT_EQ(world.SelectedName(), "options") << "cancel leaves the cursor";
}

TEST(KorvoScreenExtensions, EdgesOnlyAndNoNavigationWhileTypingOrDisabled) {
    MenuWorld world;
    ButtonAt(world.root(), "a", 100, 100);
    ButtonAt(world.root(), "b", 100, 200);
    world.Press({"down"});
    EXPECT_EQ(world.SelectedName(), "a") << "the first press places the cursor";
    // The same map is passed as previous and current, which is how a button kept down looks, so no
    // edge is found and the cursor stays on "a".
    const auto held = world.Inputs({"down"});
    EXPECT_FALSE(Ext::DefaultNavigationSystem(*world.screen, held, held, {}, {}, {}, {})) << "held is no edge";
    EXPECT_EQ(world.SelectedName(), "a");
    // Switching off the event system stops navigation completely: the press is reported as
    // unhandled.
    world.canvas.eventSystem.enabled = false;
    EXPECT_FALSE(world.Press({"down"}));
    world.canvas.eventSystem.enabled = true;
    UiNode& field = PlaceAt(world.root(), "field", 100, 300);
    field.selectable.emplace();
    field.textField.emplace();
    // Selecting a text field also activates it. While it is active, "up" does not move to "b"
    // above it, so the keys used for typing cannot leave the field.
    Ext::HighlightOption(*world.screen, &field);
    EXPECT_TRUE(field.textField->active);
    EXPECT_FALSE(world.Press({"up"}));
    EXPECT_EQ(world.SelectedName(), "field");
}

TEST(KorvoScreenExtensions, WrapFollowsTheScreenAndExplicitFallsBackToTheFirst) {
    for (const bool wrap : {true, false}) {
        MenuWorld world;
        world.screen->wrapInput = wrap;
        ButtonAt(world.root(), "top", 100, 100);
        ButtonAt(world.root(), "middle", 100, 200);
        ButtonAt(world.root(), "bottom", 100, 300);
        // The first press only places the cursor on "top". The second goes up from there, so it
        // either wraps to "bottom" or stays.
        world.Press({"up"});
        world.Press({"up"});
        EXPECT_EQ(world.SelectedName(), wrap ? "bottom" : "top") << "wrap " << wrap;
    }
    MenuWorld world;
    ButtonAt(world.root(), "first", 100, 100);
    // An explicit node uses only the neighbours it names, here just the one to the right. A move
    // down has none, so the cursor goes to the first selectable instead of staying.
    UiNode& second = ButtonAt(world.root(), "second", 100, 200, UiNavigationMode::Explicit);
    second.selectable->navigation.right = "first";
    Ext::HighlightOption(*world.screen, &second);
    world.Press({"down"});
    EXPECT_EQ(world.SelectedName(), "first") << "no neighbour below: the first selectable";
}

// A press along the slider's axis moves it by a tenth of its range, or by 1 for whole numbers: 50
// in a range of 0 to 50 becomes 45. Reversed directions turn the sign, so "right" takes 5 to 4.
// From 0.95 the first press stops at 1 and the second changes nothing, so only one change is
// reported.
TEST(KorvoScreenExtensions, SlidersStepAlongTheirAxis) {
    struct Case {
        const char* what;
        UiSliderDirection direction;
        bool wholeNumbers;
        float min, max, start;
        std::vector<std::string_view> presses;
        float expected;
        int changes;
    };
    using D = UiSliderDirection;
    const Case cases[] = {
        {"normalised, by a tenth", D::LeftToRight, false, 0, 1, 0, {"right", "right", "right"}, 0.3f, 3},
        {"a tenth of the range", D::LeftToRight, false, 0, 50, 50, {"left"}, 45, 1},
        {"whole numbers at the limit", D::LeftToRight, true, 0, 10, 10, {"right", "right"}, 10, 0},
        {"whole numbers by one", D::LeftToRight, true, 0, 10, 10, {"left", "left"}, 8, 2},
        {"right to left", D::RightToLeft, true, 0, 10, 5, {"right"}, 4, 1},
        {"bottom to top", D::BottomToTop, true, 0, 10, 5, {"up"}, 6, 1},
        {"top to bottom", D::TopToBottom, true, 0, 10, 5, {"up"}, 4, 1},
        {"normalised up to the end", D::LeftToRight, false, 0, 1, 0.95f, {"right", "right"}, 1, 1},
    };
    for (const auto& c : cases) {
        MenuWorld world;
        UiNode& slider = PlaceAt(world.root(), "slider", 100, 100);
        slider.selectable.emplace();
        slider.slider.emplace().direction = c.direction;
        slider.slider->wholeNumbers = c.wholeNumbers;
        slider.slider->SetRange(c.min, c.max);
        slider.slider->SetValue(c.start);
        slider.slider->onValueChanged = {"Changed"};
        int changes = 0;
        // Bound after the start value has been set, so the count holds only the changes made by
        // presses. A press at the limit must not raise it.
        world.tree->Bind("Changed", [&](UiNode&) { ++changes; });
        Ext::HighlightOption(*world.screen, &slider);
        for (const auto press : c.presses) {
            world.Press({press});
        }
        EXPECT_NEAR(slider.slider->value(), c.expected, 1e-5f) << c.what;
        EXPECT_EQ(changes, c.changes) << c.what;
        EXPECT_EQ(world.SelectedName(), "slider") << c.what;
    }
}

// The slider has its default horizontal direction, so "down" is not an adjustment: the cursor
// moves to "back" and the value stays at 0.
TEST(KorvoScreenExtensions, AnEdgeAcrossASliderMovesTheCursor) {
    MenuWorld world;
    UiNode& volume = world.SelectedAboveBack("volume");
    volume.slider.emplace();
    world.Press({"down"});
    EXPECT_EQ(world.SelectedName(), "back");
    EXPECT_EQ(volume.slider->value(), 0);
}

TEST(KorvoScreenExtensions, ConfirmInvertsAToggleAndPlayerTwoNavigatesWhenPlayerOneIdles) {
    MenuWorld world;
    UiNode& mute = world.SelectedAboveBack("mute");
    mute.toggle.emplace();
    // This form takes the previous and current inputs of player 1, then those of player 2. Player
    // 1 is idle throughout, so what happens comes from player 2's edges, and with both idle the
    // call returns false.
    const auto none = world.Inputs({});
    EXPECT_TRUE(
        Ext::DefaultNavigationSystem(*world.screen, none, none, none, world.Inputs({"confirm"}), {}, {}, {}, {}));
    EXPECT_TRUE(mute.toggle->isOn);
    EXPECT_TRUE(Ext::DefaultNavigationSystem(*world.screen, none, none, none, world.Inputs({"down"}), {}, {}, {}, {}));
    EXPECT_EQ(world.SelectedName(), "back");
    EXPECT_FALSE(Ext::DefaultNavigationSystem(*world.screen, none, none, none, none, {}, {}, {}, {}));
}

// The callbacks receive the axis values together with flags for what is new in this step. "up" is
// held in both maps, so its value 1 is passed but its flag is 0, while "left" and "confirm" are
// new. This gives 1010 in the order horizontal, vertical, confirm, cancel.
TEST(KorvoScreenExtensions, SpecialNavigationHandsTheEdgesToTheCallbacks) {
    MenuWorld world;
    std::vector<std::string> calls;
    const Ext::MoveCursorCallback move{[&](KorvoScreen&, Fix64 h, Fix64 v, bool hDown, bool vDown, bool confirmDown,
                                           bool cancelDown, const ResourceRef&) {
                                           calls.push_back("move " + std::to_string(h.AsFloat()) + " " +
                                                           std::to_string(v.AsFloat()) + " " + std::to_string(hDown) +
                                                           std::to_string(vDown) + std::to_string(confirmDown) +
                                                           std::to_string(cancelDown));
                                       },
                                       {}};
    const Ext::ActionCallback confirm{[&](const ResourceRef&) { calls.push_back("confirm"); }, {}};
    const Ext::ActionCallback cancel{[&](const ResourceRef&) { calls.push_back("cancel"); }, {}};
    EXPECT_TRUE(Ext::SpecialNavigationSystem(*world.screen, world.Inputs({"up"}),
                                             world.Inputs({"up", "left", "confirm"}), move, confirm, cancel));
    // The move callback comes before the confirm callback, and cancel is not called because it has
    // no edge.
    EXPECT_EQ(calls, (std::vector<std::string>{"move -1.000000 1.000000 1010", "confirm"}));
}

} // namespace
} // namespace Korvo3D::testing

namespace Korvo3D::testing {
namespace {

// Screens made from one template must not share nodes or bound actions, or a click in one menu
// would also act in the other.
TEST(KorvoScreenExtensions, AScreenTemplateInstantiatedTwiceGivesTwoTrees) {
    ContentReport report;
    const UiScreenFile file =
        LoadScreenFile(std::string(KORVO_SOURCE_DIR) + "/tests/ui/data/menu.json", "test/menu.json", report);
    ASSERT_TRUE(report.Ok());
    SceneTemplate screenTemplate;
    screenTemplate.name = "menu";
    screenTemplate.AddComponent(KorvoScreen{}).AddComponent(file.MakeTree());
    Scene scene;
    KorvoScreen* first = scene.Instantiate(screenTemplate).GetComponent<KorvoScreen>();
    KorvoScreen* second = scene.Instantiate(screenTemplate).GetComponent<KorvoScreen>();
    // The tree is found from the screen beside it on the same scene object, so each instance has
    // to lead to its own tree.
    UiTree* firstTree = KorvoScreenExtensions::GetTree(*first);
    UiTree* secondTree = KorvoScreenExtensions::GetTree(*second);
    ASSERT_NE(firstTree, nullptr);
    ASSERT_NE(secondTree, nullptr);
    int firstClicks = 0;
    // Only the first tree gets the action. Clicking the same path in the second must leave the
    // count at 0, and clicking it in the first raises it to 1.
    firstTree->Bind("GoToVersusModeScreen", [&](UiNode&) { ++firstClicks; });
    secondTree->root().FindPath("panel/start")->Click();
    EXPECT_EQ(firstClicks, 0);
    firstTree->root().FindPath("panel/start")->Click();
    EXPECT_EQ(firstClicks, 1);
    EXPECT_EQ(KorvoScreenExtensions::FindFirstSelectable(*second), secondTree->root().FindPath("panel/start"));
}

} // namespace
} // namespace Korvo3D::testing
