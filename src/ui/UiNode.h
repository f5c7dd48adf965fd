#pragma once

// The retained node tree the screens are made of: named nodes with a rectangle layout and the
// widget pieces a node carries (text, image, canvas group, selectables). Presentation only:
// floats throughout, nothing here feeds the simulation.
//
// Layout is in canvas pixels with the origin at the top left and y down, like the draw list:
// anchor (0, 0) is the parent's top-left corner, (1, 1) its bottom-right one, and a positive
// anchoredPosition.y moves a node down. Navigation directions are given the other way round
// (a positive vertical axis is up); the navigation code converts.
//
// Handlers are bound by the name of an operation: a button lists the names it calls, and the
// tree holder (UiTree) maps names to code for one instance. Copying a tree copies the names,
// never the bindings, so a template instantiated twice gives two trees whose screens each bind
// their own operations.

#include "fixedmath/Color.h"
#include "fixedmath/Vector2.h"
#include "host/UiDrawList.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Korvo3D {

class UiTree;

// A node's placement inside its parent's rectangle. The computed rect is written by layout
// (UiCanvas::Layout) in window pixels, the canvas scale applied.
struct RectTransform {
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 anchoredPosition;
    Vector2 sizeDelta{100, 100};
    UiRect rect; // computed

    // Lays this rectangle out inside the parent's, with the canvas scale for offsets and sizes.
    void Layout(const UiRect& parent, float scale);
    Vector2 Centre() const { return {rect.x + rect.width / 2, rect.y + rect.height / 2}; }
};

// One or more lines of UTF-8 text ('\n' separates lines), centred vertically in the node.
struct UiTextWidget {
    std::string text;
    float size = 24;
    Color colour{1, 1, 1, 1};
    UiTextAlign align = UiTextAlign::Left;
};

// A plain or pictured rectangle. A filled image shows only `fillAmount` of itself, from the left
// (or the right) edge; the amount is kept within 0..1.
struct UiImage {
    Color colour{1, 1, 1, 1};
    std::string picture; // resource path; empty: a plain colour
    bool filled = false;
    bool fillFromRight = false;

    float fillAmount() const { return _fillAmount; }
    // Clamped to 0..1; not-a-number counts as 0.
    void SetFillAmount(float amount);

private:
    float _fillAmount = 1;
};

// Fades and locks a whole subtree: alphas multiply down the tree, and a group that is not
// interactable makes every selectable under it not interactable.
struct UiCanvasGroup {
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
};

enum class UiNavigationMode : int { None = 0, Horizontal = 1, Vertical = 2, Automatic = 3, Explicit = 4 };

// How the menu cursor leaves a selectable; explicit neighbours are node names in the same tree.
struct UiNavigation {
    UiNavigationMode mode = UiNavigationMode::Automatic;
    std::string up, down, left, right;
};

// What makes a node a place the menu cursor can be.
struct UiSelectable {
    bool interactable = true;
    UiNavigation navigation;
};

struct UiButton {
    std::vector<std::string> onClick; // operation names
};

struct UiToggle {
    bool isOn = false;
    std::vector<std::string> onValueChanged;
};

enum class UiSliderDirection : int { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };

// A value between min and max (whole numbers only, when set); every change is clamped.
struct UiSlider {
    UiSliderDirection direction = UiSliderDirection::LeftToRight;
    bool wholeNumbers = false;
    std::vector<std::string> onValueChanged;

    float minValue() const { return _min; }
    float maxValue() const { return _max; }
    float value() const { return _value; }
    // Swaps the ends when given the wrong way round, and clamps the value into them.
    void SetRange(float min, float max);
    // Clamped into the range, rounded to a whole number for whole-number sliders; false when the
    // value did not change.
    bool SetValue(float value);
    // 0 at min, 1 at max; 0 for an empty range.
    float normalizedValue() const;
    bool SetNormalizedValue(float normalized);

private:
    float _min = 0, _max = 1, _value = 0;
};

// A single line of typed text; the caret is a byte offset into the text at a code-point start.
struct UiTextField {
    std::string text;
    std::size_t caret = 0;
    bool active = false; // being typed into
    std::vector<std::string> onEndEdit;

    // Typing at the caret, which stays on code-point boundaries (a caret inside a code point is
    // first moved back to its start).
    void Insert(std::string_view utf8);
    // Removes the code point before the caret; nothing at the start.
    void Backspace();
    // Moves the caret by whole code points, stopping at either end.
    void MoveCaret(int codePoints);
};

// Named bool parameters that the node's authored states turn into its activation, colour and
// alpha. A state applies while its parameter has its value; later states win.
struct UiAnimatorState {
    std::string parameter;
    bool value = true;
    std::optional<bool> active;
    std::optional<Color> colour; // of the image and the text
    std::optional<float> alpha;  // of the canvas group
};

struct UiAnimator {
    std::vector<std::pair<std::string, bool>> parameters;
    std::vector<UiAnimatorState> states;

    bool GetBool(std::string_view name) const;
};

// A node of the tree: owns its children; a child knows its parent.
class UiNode {
public:
    explicit UiNode(std::string name = {}) : _name(std::move(name)) {}
    // A deep copy: the copy has no parent and no holder.
    UiNode(const UiNode& other);
    UiNode& operator=(const UiNode&) = delete;
    ~UiNode();

    RectTransform rectTransform;
    std::optional<UiTextWidget> text;
    std::optional<UiImage> image;
    std::optional<UiCanvasGroup> group;
    std::optional<UiSelectable> selectable;
    std::optional<UiButton> button;
    std::optional<UiToggle> toggle;
    std::optional<UiSlider> slider;
    std::optional<UiTextField> textField;
    std::optional<UiAnimator> animator;

    const std::string& name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }

    bool activeSelf() const { return _active; }
    void SetActive(bool active) { _active = active; }
    // Active itself and every ancestor.
    bool activeInHierarchy() const;

    UiNode* parent() const { return _parent; }
    UiNode& root();
    const UiNode& root() const { return const_cast<UiNode*>(this)->root(); }
    const std::vector<std::unique_ptr<UiNode>>& children() const { return _children; }
    UiNode& AddChild(std::unique_ptr<UiNode> child);
    UiNode& AddChild(std::string name) { return AddChild(std::make_unique<UiNode>(std::move(name))); }

    // The first descendant (this node included) with the name, depth first in child order.
    UiNode* Find(std::string_view name);
    // The descendant at a path of child names separated by '/' ("panel/start"); "" is this node.
    UiNode* FindPath(std::string_view path);
    // A path first, then a name anywhere below: how authored references to nodes are resolved.
    UiNode* Resolve(std::string_view reference);

    // A selectable the cursor may stand on: selectable, interactable and in no locked group.
    bool IsInteractable() const;
    // Alpha of the canvas groups from the root down to this node.
    float GroupAlpha() const;

    // The holder of the tree this node belongs to (set on the root by UiTree), or null.
    UiTree* tree() const;

    // Runs the operations bound to the names in the holder of the tree; unbound names are
    // skipped. Buttons, toggles, sliders and text fields call this with their handler lists.
    void Invoke(const std::vector<std::string>& operations);
    // The button's click handlers; false without a button.
    bool Click();
    // Sets the toggle (running its handlers when it changes); false without a toggle.
    bool SetToggle(bool isOn);
    // Sets the slider's value (running its handlers when it changes); false without a slider or
    // when the value stays the same.
    bool SetSliderValue(float value);
    // Sets an animator parameter and applies the states.
    void SetAnimatorBool(std::string_view name, bool value);

    // Visits this node and its descendants, parents first.
    template <class F> void ForEach(F&& visit) {
        visit(*this);
        for (auto& child : _children) {
            child->ForEach(visit);
        }
    }

private:
    friend class UiTree;
    void ApplyAnimator();

    std::string _name;
    bool _active = true;
    UiNode* _parent = nullptr;
    UiTree* _tree = nullptr; // on the root only
    std::vector<std::unique_ptr<UiNode>> _children;
};

// The number of code points of a UTF-8 text (continuation bytes are not counted).
std::size_t Utf8CodePoints(std::string_view text);

} // namespace Korvo3D
