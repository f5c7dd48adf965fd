/*
 * Implements the layout arithmetic, widget rules and tree operations of the screen nodes. Parents
 * own their children while children point back with a plain pointer, and questions such as whether
 * a node is active or interactable are answered by climbing those links, not from cached state.
 * Click, SetToggle and SetSliderValue go on to Invoke, which finds the UiTree at the root and runs
 * the named operations there; setting a widget's fields directly runs no handlers.
 */
#include "ui/UiNode.h"

#include "ui/UiCanvas.h"
#include "ui/UiTree.h"

#include <algorithm>
#include <cmath>

namespace Korvo3D {

// Size is the span between the anchors plus sizeDelta, so equal anchors give a fixed size and
// spread ones stretch. In a parent 800 wide at x 0, anchors 0 and 1, pivot 0.5, sizeDelta.x -20
// and scale 1 give width 780 and x = 400 - 390 = 10. The parent's rect must be computed first.
void RectTransform::Layout(const UiRect& parent, float scale) {
    const float left = parent.x + parent.width * anchorMin.x;
    const float right = parent.x + parent.width * anchorMax.x;
    const float top = parent.y + parent.height * anchorMin.y;
    const float bottom = parent.y + parent.height * anchorMax.y;
    rect.width = std::max(0.0f, right - left + sizeDelta.x * scale);
    rect.height = std::max(0.0f, bottom - top + sizeDelta.y * scale);
    // The pivot sits at the anchored position, measured from the anchors' pivot-weighted point.
    const float anchorX = left + (right - left) * pivot.x;
    const float anchorY = top + (bottom - top) * pivot.y;
    rect.x = anchorX + anchoredPosition.x * scale - rect.width * pivot.x;
    rect.y = anchorY + anchoredPosition.y * scale - rect.height * pivot.y;
}

void UiImage::SetFillAmount(float amount) {
    // clamp would pass not-a-number through, because its comparisons fail, so that case is caught
    // first.
    _fillAmount = std::isnan(amount) ? 0.0f : std::clamp(amount, 0.0f, 1.0f);
}

void UiSlider::SetRange(float min, float max) {
    if (std::isnan(min)) {
        min = 0;
    }
    if (std::isnan(max)) {
        max = min;
    }
    _min = std::min(min, max);
    _max = std::max(min, max);
    // The old value may lie outside the new range; storing it again clamps it.
    SetValue(_value);
}

bool UiSlider::SetValue(float value) {
    if (std::isnan(value)) {
        value = _min;
    }
    if (wholeNumbers) {
        value = std::round(value);
    }
    // Whole-number sliders clamp to the whole numbers inside the range: with 0.5 to 3.5, an input
    // of 9 becomes 3, where the raw maximum would give 3.5.
    value = std::clamp(value, wholeNumbers ? std::ceil(_min) : _min, wholeNumbers ? std::floor(_max) : _max);
    const bool changed = value != _value;
    _value = value;
    return changed;
}

float UiSlider::normalizedValue() const {
    return _max > _min ? (_value - _min) / (_max - _min) : 0.0f;
}

bool UiSlider::SetNormalizedValue(float normalized) {
    return SetValue(_min + (_max - _min) * normalized);
}

namespace {

bool IsContinuation(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

std::size_t CodePointStart(const std::string& text, std::size_t at) {
    // The end of the text counts as a boundary. In "é", stored as two bytes, offset 1 goes back to
    // 0 and offset 2 stays.
    at = std::min(at, text.size());
    while (at > 0 && at < text.size() && IsContinuation(text[at])) {
        --at;
    }
    return at;
}

} // namespace

void UiTextField::Insert(std::string_view utf8) {
    caret = CodePointStart(text, caret);
    text.insert(caret, utf8);
    caret += utf8.size();
}

void UiTextField::Backspace() {
    caret = CodePointStart(text, caret);
    if (caret == 0) {
        return;
    }
    // With "aé" and the caret at 3, the search starts at byte 2, a continuation byte, and stops at
    // 1, so both bytes of é are erased.
    const std::size_t start = CodePointStart(text, caret - 1);
    text.erase(start, caret - start);
    caret = start;
}

void UiTextField::MoveCaret(int codePoints) {
    caret = CodePointStart(text, caret);
    for (; codePoints < 0 && caret > 0; ++codePoints) {
        caret = CodePointStart(text, caret - 1);
    }
    for (; codePoints > 0 && caret < text.size(); --codePoints) {
        ++caret;
        while (caret < text.size() && IsContinuation(text[caret])) {
            ++caret;
        }
    }
}

bool UiAnimator::GetBool(std::string_view name) const {
    for (const auto& [parameter, value] : parameters) {
        if (parameter == name) {
            return value;
        }
    }
    // An unset parameter reads as false, so states waiting for false can apply before it is set.
    return false;
}

UiNode::UiNode(const UiNode& other)
    : rectTransform(other.rectTransform), text(other.text), image(other.image), group(other.group),
      selectable(other.selectable), button(other.button), toggle(other.toggle), slider(other.slider),
      textField(other.textField), animator(other.animator), _name(other._name), _active(other._active) {
    // AddChild links each copied child to this node, and the recursion runs through the same
    // constructor. _parent and _tree keep their null defaults.
    _children.reserve(other._children.size());
    for (const auto& child : other._children) {
        AddChild(std::make_unique<UiNode>(*child));
    }
}

UiNode::~UiNode() {
    // The body runs before _children is destroyed, so the parent links that Forget climbs from the
    // selection are still intact.
    if (auto* canvas = UiCanvas::Current()) {
        canvas->eventSystem.Forget(*this);
    }
}

bool UiNode::activeInHierarchy() const {
    for (const UiNode* node = this; node != nullptr; node = node->_parent) {
        if (!node->_active) {
            return false;
        }
    }
    return true;
}

UiNode& UiNode::root() {
    UiNode* node = this;
    while (node->_parent != nullptr) {
        node = node->_parent;
    }
    return *node;
}

UiNode& UiNode::AddChild(std::unique_ptr<UiNode> child) {
    child->_parent = this;
    // Only a root carries the holder, and the child is not one from here on. Nodes live behind
    // unique_ptr, so their addresses stay valid when the vector grows.
    child->_tree = nullptr;
    _children.push_back(std::move(child));
    return *_children.back();
}

UiNode* UiNode::Find(std::string_view name) {
    if (_name == name) {
        return this;
    }
    for (auto& child : _children) {
        if (auto* found = child->Find(name)) {
            return found;
        }
    }
    return nullptr;
}

UiNode* UiNode::FindPath(std::string_view path) {
    UiNode* node = this;
    while (!path.empty() && node != nullptr) {
        const auto slash = path.find('/');
        // Without a slash, substr takes the rest of the path. "panel/start" looks for panel among
        // this node's children, then start among panel's; this node's own name is not part of the
        // path.
        const std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        UiNode* next = nullptr;
        for (auto& child : node->_children) {
            if (child->_name == part) {
                next = child.get();
                break;
            }
        }
        node = next;
    }
    return node;
}

UiNode* UiNode::Resolve(std::string_view reference) {
    // FindPath would answer an empty reference with this node, but an unset reference must mean no
    // node.
    if (reference.empty()) {
        return nullptr;
    }
    if (auto* found = FindPath(reference)) {
        return found;
    }
    return reference.find('/') == std::string_view::npos ? Find(reference) : nullptr;
}

bool UiNode::IsInteractable() const {
    if (!selectable || !selectable->interactable) {
        return false;
    }
    for (const UiNode* node = this; node != nullptr; node = node->_parent) {
        if (node->group && !node->group->interactable) {
            return false;
        }
    }
    return true;
}

float UiNode::GroupAlpha() const {
    float alpha = 1;
    for (const UiNode* node = this; node != nullptr; node = node->_parent) {
        if (node->group) {
            alpha *= node->group->alpha;
        }
    }
    return alpha;
}

UiTree* UiNode::tree() const {
    const UiNode* node = this;
    while (node->_parent != nullptr) {
        node = node->_parent;
    }
    return node->_tree;
}

void UiNode::Invoke(const std::vector<std::string>& operations) {
    // A handler may rebind or hide things; the list itself is copied so that it may too.
    const std::vector<std::string> names = operations;
    // The holder is looked up afresh for each name. This node must outlive its handlers, since it
    // is used again for the next name.
    for (const auto& name : names) {
        if (auto* holder = tree()) {
            holder->Invoke(name, *this);
        }
    }
}

bool UiNode::Click() {
    if (!button) {
        return false;
    }
    Invoke(button->onClick);
    return true;
}

bool UiNode::SetToggle(bool isOn) {
    if (!toggle) {
        return false;
    }
    if (toggle->isOn != isOn) {
        toggle->isOn = isOn;
        Invoke(toggle->onValueChanged);
    }
    return true;
}

bool UiNode::SetSliderValue(float value) {
    if (!slider || !slider->SetValue(value)) {
        return false;
    }
    Invoke(slider->onValueChanged);
    return true;
}

void UiNode::SetAnimatorBool(std::string_view name, bool value) {
    if (!animator) {
        animator.emplace();
    }
    auto found = std::find_if(animator->parameters.begin(), animator->parameters.end(),
                              [&](const auto& parameter) { return parameter.first == name; });
    if (found == animator->parameters.end()) {
        animator->parameters.emplace_back(std::string(name), value);
    } else {
        found->second = value;
    }
    ApplyAnimator();
}

void UiNode::ApplyAnimator() {
    for (const auto& state : animator->states) {
        // A state that does not match is skipped, not undone: whatever it set earlier stays until
        // something overwrites it, so a reversible effect needs a state for both values.
        if (animator->GetBool(state.parameter) != state.value) {
            continue;
        }
        if (state.active) {
            _active = *state.active;
        }
        if (state.colour) {
            if (image) {
                image->colour = *state.colour;
            }
            if (text) {
                text->colour = *state.colour;
            }
        }
        if (state.alpha) {
            if (!group) {
                group.emplace();
            }
            group->alpha = std::clamp(*state.alpha, 0.0f, 1.0f);
        }
    }
}

std::size_t Utf8CodePoints(std::string_view text) {
    return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) { return !IsContinuation(c); }));
}

} // namespace Korvo3D
