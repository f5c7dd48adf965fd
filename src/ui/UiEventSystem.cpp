/*
 * Moves the menu selection between nodes and hands the typing state over from one text field to
 * the next.
 */
#include "ui/UiEventSystem.h"

#include "ui/UiNode.h"

namespace Korvo3D {

void UiEventSystem::SetSelected(UiNode* node) {
    // Selecting the same node again returns early, so a caret moved while typing is not sent back
    // to the end.
    if (_selected == node) {
        return;
    }
    if (_selected != nullptr && _selected->textField) {
        _selected->textField->active = false;
    }
    _selected = node;
    if (node != nullptr && node->textField) {
        node->textField->active = true;
        node->textField->caret = node->textField->text.size();
    }
}

void UiEventSystem::Forget(const UiNode& node) {
    for (const UiNode* at = _selected; at != nullptr; at = at->parent()) {
        if (at == &node) {
            _selected = nullptr;
            return;
        }
    }
}

} // namespace Korvo3D
