/*
 * Keeps a root node that is never null and a table of operations looked up by name. All
 * constructors go through SetRoot, which also points the root back at its tree. Widgets refer to
 * operations by string, resolved only when Invoke runs, so nodes can exist before anything is
 * bound.
 */
#include "ui/UiTree.h"

#include "ui/UiCanvas.h"

#include <algorithm>

namespace Korvo3D {

UiTree::UiTree() : UiTree(std::make_unique<UiNode>("root")) {}

UiTree::UiTree(std::unique_ptr<UiNode> root) {
    SetRoot(std::move(root));
}

UiTree::UiTree(const UiTree& other) : Component(other), firstSelected(other.firstSelected) {
    SetRoot(std::make_unique<UiNode>(*other._root));
}

UiTree::~UiTree() {
    // Runs before the members are destroyed, so the canvas lets go while the nodes still exist.
    if (_canvas != nullptr) {
        _canvas->Remove(*this);
    }
}

void UiTree::OnAttached() {
    // A tree already on a canvas stays where it is and is not added twice.
    if (UiCanvas* canvas = UiCanvas::Current(); canvas != nullptr && _canvas == nullptr) {
        canvas->Add(*this);
    }
}

void UiTree::SetRoot(std::unique_ptr<UiNode> root) {
    if (!root) {
        root = std::make_unique<UiNode>("root");
    }
    // Must come before the assignment below, which frees the old nodes the event system may still
    // refer to.
    if (_root && _canvas != nullptr) {
        _canvas->eventSystem.Forget(*_root);
    }
    _root = std::move(root);
    _root->_tree = this;
}

void UiTree::Bind(std::string name, Operation operation) {
    _operations[std::move(name)] = std::move(operation);
}

void UiTree::Unbind(std::string_view name) {
    if (auto found = _operations.find(name); found != _operations.end()) {
        _operations.erase(found);
    }
}

bool UiTree::IsBound(std::string_view name) const {
    return _operations.find(name) != _operations.end();
}

bool UiTree::Invoke(std::string_view name, UiNode& caller) const {
    const auto found = _operations.find(name);
    // An empty function counts as bound for IsBound, yet Invoke returns false for it.
    if (found == _operations.end() || !found->second) {
        return false;
    }
    // Copied: the operation may rebind its own name.
    const Operation operation = found->second;
    operation(caller);
    return true;
}

std::vector<std::string> UiTree::UnboundOperations() const {
    std::vector<std::string> unbound;
    const auto check = [&](const std::vector<std::string>& names) {
        for (const auto& name : names) {
            // With "b" bound, the names "a", "b", "a" give just "a".
            if (!IsBound(name) && std::find(unbound.begin(), unbound.end(), name) == unbound.end()) {
                unbound.push_back(name);
            }
        }
    };
    _root->ForEach([&](UiNode& node) {
        if (node.button) {
            check(node.button->onClick);
        }
        if (node.toggle) {
            check(node.toggle->onValueChanged);
        }
        if (node.slider) {
            check(node.slider->onValueChanged);
        }
        if (node.textField) {
            check(node.textField->onEndEdit);
        }
    });
    return unbound;
}

} // namespace Korvo3D
