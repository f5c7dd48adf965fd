#pragma once

// The holder of a node tree: a host component, so that a screen template can put a screen and
// its tree on one scene object, and the screen reaches its tree through its object.

#include "host/Component.h"
#include "ui/UiNode.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Korvo3D {

class UiCanvas;

class UiTree : public Component {
public:
    using Operation = std::function<void(UiNode& caller)>;

    UiTree();
    explicit UiTree(std::unique_ptr<UiNode> root);
    // Copies the nodes (independent of the original) and the first-selected name; the bindings
    // of operations and the canvas stay with the original.
    UiTree(const UiTree& other);
    UiTree& operator=(const UiTree&) = delete;
    ~UiTree() override;

    UiNode& root() const { return *_root; }
    void SetRoot(std::unique_ptr<UiNode> root);

    // The node the cursor starts on when the screen opens (a path or a name); empty: the first
    // selectable found under the root.
    std::string firstSelected;

    // Binds an operation name for this instance (replacing an earlier binding).
    void Bind(std::string name, Operation operation);
    void Unbind(std::string_view name);
    bool IsBound(std::string_view name) const;
    // Runs a bound operation; false when the name is not bound.
    bool Invoke(std::string_view name, UiNode& caller) const;

    // The operation names the tree's widgets call that are not bound, each once, in tree order:
    // what a screen checks after binding its operations.
    std::vector<std::string> UnboundOperations() const;

    // A tree made on a scene object (a screen being shown) goes on the current canvas, over the
    // trees already there; it leaves the canvas when it dies.
    void OnAttached() override;

    // The canvas showing this tree, or null; set by UiCanvas::Add and Remove.
    UiCanvas* canvas() const { return _canvas; }

private:
    friend class UiCanvas;
    std::unique_ptr<UiNode> _root;
    std::map<std::string, Operation, std::less<>> _operations;
    UiCanvas* _canvas = nullptr;
};

} // namespace Korvo3D
