#pragma once

// The menu cursor: which node is selected, and whether input reaches the widgets at all (the
// screen fades turn it off).

#include <cstddef>

namespace Korvo3D {

class UiNode;

class UiEventSystem {
public:
    bool enabled = true;

    UiNode* selected() const { return _selected; }
    // Selects a node (null clears). Leaving a text field ends its typing; selecting one starts
    // it with the caret at the end of its text.
    void SetSelected(UiNode* node);
    // Drops the node (and anything under it) from the selection: called when nodes die.
    void Forget(const UiNode& node);

private:
    UiNode* _selected = nullptr;
};

} // namespace Korvo3D
