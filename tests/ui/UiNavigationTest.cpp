/*
 * Checks where the selection goes when the player presses a direction. Small fixtures lay out
 * named buttons, hand the search a start node, a direction, a wrap flag and the selectable nodes,
 * and compare the name of the node it returns. Two outcomes are kept apart throughout: the start
 * node itself when there is nowhere to go, and null when the start cannot be used or a named
 * neighbour is not available. The last tests cover the edge point of a rectangle and the choice of
 * the first selection.
 */
#include "ui/UiNavigation.h"
#include "UiTestTree.h"

#include <gtest/gtest.h>

namespace Korvo3D::testing {
namespace {

// Directions have y pointing up while layout y grows downwards, so kUp leads from a button at y
// 200 to one at y 100.
constexpr Vector2 kUp{0, 1}, kDown{0, -1}, kLeft{-1, 0}, kRight{1, 0}, kStill{0, 0};

// A null result gets a printable name, so an empty outcome can be compared and reported like any
// other.
std::string NameOf(const UiNode* node) {
    return node != nullptr ? node->name() : "(none)";
}

// A column of three buttons, top to bottom.
struct Column : CanvasWithTree {
    explicit Column(UiNavigationMode mode = UiNavigationMode::Automatic) {
        ButtonAt(root(), "top", 100, 100, mode);
        ButtonAt(root(), "middle", 100, 200, mode);
        ButtonAt(root(), "bottom", 100, 300, mode);
        // The search works on laid-out rectangles, so the layout has to follow the placing of the
        // buttons.
        Layout();
    }
    std::string Move(const std::string& from, Vector2 direction, bool wrap, const std::vector<UiNode*>& white = {}) {
        return NameOf(FindSelectable(root().Find(from), direction, wrap, Selectables(), white));
    }
};

TEST(UiNavigation, AutomaticColumnWrapsOnlyWhenAsked) {
    struct Case {
        const char* from;
        Vector2 direction;
        bool wrap;
        const char* expected;
    };
    // Without wrap the end of the column returns its own button, as does a direction with nothing
    // on that side. The slanted (0.2, -1) still finds the button below, so the input need not be
    // exactly vertical.
    const Case cases[] = {
        {"top", kUp, true, "bottom"},       {"top", kUp, false, "top"},         {"bottom", kDown, true, "top"},
        {"bottom", kDown, false, "bottom"}, {"middle", kUp, true, "top"},       {"middle", kDown, false, "bottom"},
        {"middle", kLeft, false, "middle"}, {"middle", kStill, true, "middle"}, {"top", {0.2f, -1}, false, "middle"},
    };
    Column column;
    for (const auto& c : cases) {
        EXPECT_EQ(column.Move(c.from, c.direction, c.wrap), c.expected)
            << c.from << " (" << c.direction.x << ", " << c.direction.y << ") wrap " << c.wrap;
    }
}

TEST(UiNavigation, DisabledInactiveAndLockedSelectablesAreSkipped) {
    for (const char* how : {"not interactable", "inactive", "locked group", "inactive parent"}) {
        Column column;
        UiNode& middle = *column.root().Find("middle");
        if (std::string(how) == "not interactable") {
            middle.selectable->interactable = false;
        } else if (std::string(how) == "inactive") {
            middle.SetActive(false);
        } else if (std::string(how) == "locked group") {
            middle.group.emplace().interactable = false;
        } else {
            // Moves the middle button under a hidden panel at the same place.
            UiNode& panel = PlaceAt(column.root(), "panel", 0, 0, 1000, 1000);
            // The new button sits where middle was but is hidden only through its parent, while
            // middle is switched off itself. Both must be passed over, which a check of the node's
            // own flag alone would not do.
            panel.SetActive(false);
            ButtonAt(panel, "hidden", 100, 200);
            middle.SetActive(false);
            column.Layout();
        }
        EXPECT_EQ(column.Move("top", kDown, false), "bottom") << how;
        EXPECT_EQ(column.Move("top", kUp, true), "bottom") << how << ": wraps to the far end";
        EXPECT_EQ(column.Move("bottom", kUp, false), "top") << how;
        // An unusable node is refused as a start as well as a target, even with usable buttons
        // around it.
        EXPECT_EQ(FindSelectable(&middle, kDown, false, column.Selectables()), nullptr) << how << ": from it";
    }
}

TEST(UiNavigation, WhiteListRestrictsTheCandidates) {
    Column column;
    // The start need not be on the list: top is not, and the move still begins there and passes
    // over the nearer middle.
    std::vector<UiNode*> white = {column.root().Find("bottom")};
    EXPECT_EQ(column.Move("top", kDown, false, white), "bottom");
    // Nothing allowed lies below middle, so wrapping picks the only listed node, which is above
    // it.
    white = {column.root().Find("top")};
    EXPECT_EQ(column.Move("middle", kDown, true, white), "top") << "wraps within the white list";
}

TEST(UiNavigation, ExplicitTakesTheNamedNeighbourOnly) {
    Column column(UiNavigationMode::Explicit);
    UiNode& top = *column.root().Find("top");
    // In this mode positions do not count: right leads to middle although that button lies
    // straight below.
    top.selectable->navigation.down = "bottom";
    top.selectable->navigation.right = "middle";
    top.selectable->navigation.up = "nowhere";
    EXPECT_EQ(column.Move("top", kDown, true), "bottom");
    // Both axes of this direction have a neighbour, and right is taken before down.
    EXPECT_EQ(column.Move("top", {1, -1}, true), "middle") << "horizontal first";
    EXPECT_EQ(column.Move("top", kLeft, true), "(none)") << "not configured";
    EXPECT_EQ(column.Move("top", kUp, true), "(none)") << "names no node";
    EXPECT_EQ(column.Move("top", kStill, true), "top");
    // A disabled neighbour gives null; the search does not go on to another button or stay on the
    // start.
    column.root().Find("bottom")->selectable->interactable = false;
    EXPECT_EQ(column.Move("top", kDown, true), "(none)") << "a neighbour the cursor may not stand on";
}

TEST(UiNavigation, NoneStaysAndAnUnselectableStartFindsNothing) {
    Column column(UiNavigationMode::None);
    EXPECT_EQ(column.Move("top", kDown, true), "top");
    EXPECT_EQ(FindSelectable(nullptr, kDown, true, column.Selectables()), nullptr);
    // The start is checked before its mode, so a hidden one gives null even where the mode would
    // keep the selection in place.
    column.root().Find("top")->SetActive(false);
    EXPECT_EQ(column.Move("top", kDown, true), "(none)");
}

// Four buttons: a and b share an x (b higher on screen), c right of them, d far right.
struct Grid : CanvasWithTree {
    explicit Grid(UiNavigationMode mode) {
        ButtonAt(root(), "a", 100, 300, mode);
        ButtonAt(root(), "b", 100, 100, mode);
        ButtonAt(root(), "c", 300, 100, mode);
        ButtonAt(root(), "d", 500, 300, mode);
        Layout();
    }
    // Each result is the next start, and the one-letter names join into a string that shows the
    // whole route; a step that stays put repeats its letter.
    std::string Walk(const std::string& from, Vector2 direction, bool wrap, int steps) {
        UiNode* at = root().Find(from);
        std::string path;
        for (int i = 0; i < steps; ++i) {
            at = FindSelectable(at, direction, wrap, Selectables());
            path += NameOf(at);
        }
        return path;
    }
};

TEST(UiNavigation, ListsOrderByPositionWithTies) {
    // Horizontal: x ascending, ties top first: b a c d. Vertical: top first, ties left first: b c a d.
    struct Case {
        UiNavigationMode mode;
        const char* from;
        Vector2 direction;
        bool wrap;
        const char* path;
    };
    // From b to the right with wrap the order b a c d gives a, c, d and then b again. A direction
    // across the list's axis stays on the start even with wrap on, hence "cc" and "aa".
    const Case cases[] = {
        {UiNavigationMode::Horizontal, "b", kRight, true, "acdb"},
        {UiNavigationMode::Horizontal, "b", kLeft, true, "dcab"},
        {UiNavigationMode::Horizontal, "d", kRight, false, "dd"},
        {UiNavigationMode::Horizontal, "c", kUp, true, "cc"},
        {UiNavigationMode::Vertical, "b", kDown, true, "cadb"},
        {UiNavigationMode::Vertical, "b", kUp, true, "dacb"},
        {UiNavigationMode::Vertical, "b", kUp, false, "bb"},
        {UiNavigationMode::Vertical, "a", kRight, true, "aa"},
    };
    for (const auto& c : cases) {
        Grid grid(c.mode);
        // The length of the expected path sets the number of steps.
        EXPECT_EQ(grid.Walk(c.from, c.direction, c.wrap, static_cast<int>(std::string(c.path).size())), c.path)
            << "mode " << static_cast<int>(c.mode) << " from " << c.from;
    }
    Grid grid(UiNavigationMode::Horizontal);
    grid.root().Find("c")->selectable->interactable = false;
    EXPECT_EQ(grid.Walk("a", kRight, false, 1), "d") << "a disabled one is skipped";
}

TEST(UiNavigation, PointOnRectEdge) {
    const UiRect rect{100, 100, 200, 100}; // centre (200, 150)
    struct Case {
        Vector2 direction;
        Vector2 expected;
    };
    // The direction is scaled until its larger part reaches 1, then multiplied by the half size
    // (100, 50) with y turned over. (-0.5, -1) gives 200 - 50 = 150 and 150 + 50 = 200, and (1, 1)
    // lands on the corner. No direction gives the centre, without dividing by 0.
    const Case cases[] = {
        {kRight, {300, 150}}, {kUp, {200, 100}}, {{1, 1}, {300, 100}}, {{-0.5f, -1}, {150, 200}}, {kStill, {200, 150}}};
    for (const auto& c : cases) {
        EXPECT_EQ(GetPointOnRectEdge(rect, c.direction), c.expected) << c.direction.x << ", " << c.direction.y;
    }
}

TEST(UiNavigation, FirstSelectablePrefersTheAuthoredOne) {
    Column column;
    EXPECT_EQ(NameOf(FindFirstSelectable(column.tree)), "top");
    column.tree.firstSelected = "middle";
    EXPECT_EQ(NameOf(FindFirstSelectable(column.tree)), "middle");
    // With the authored node hidden and top disabled, the fallback has to test each candidate and
    // not just take the first in the tree.
    column.root().Find("middle")->SetActive(false);
    column.root().Find("top")->selectable->interactable = false;
    EXPECT_EQ(NameOf(FindFirstSelectable(column.tree)), "bottom") << "the authored one hidden, the first enabled";
    EXPECT_TRUE(HasSelectable(column.tree, column.root().Find("bottom")));
    EXPECT_FALSE(HasSelectable(column.tree, column.root().Find("top")));
    // This node is selectable in itself but belongs to no part of the tree, which is enough to be
    // refused.
    UiNode stranger("stranger");
    stranger.selectable.emplace();
    EXPECT_FALSE(HasSelectable(column.tree, &stranger));
}

} // namespace
} // namespace Korvo3D::testing
