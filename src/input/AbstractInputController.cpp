/*
 * Keeps a player's input values current. Initialize builds the reference list, and DoUpdate then
 * asks the subclass's ReadInput about each entry and stores the answer where GetInput looks it up.
 * Before Initialize has run, DoUpdate does nothing.
 */
#include "input/AbstractInputController.h"

#include <algorithm>

namespace Korvo3D {

void AbstractInputController::Initialize(std::span<const std::shared_ptr<InputReferences>> references) {
    // A copy first: the span may view this controller's own list, which is rebuilt below.
    const References given(references.begin(), references.end());
    SetInputs(InputEventsMap());
    _inputReferences.clear();
    _buttons.clear();
    _horizontalAxis = nullptr;
    _verticalAxis = nullptr;
    for (const std::shared_ptr<InputReferences>& reference : given) {
        if (!reference) {
            continue;
        }
        inputs().Set(reference.get(), InputEvents::Default);
        _inputReferences.push_back(reference);
        if (reference->inputType == InputType::HorizontalAxis) {
            // The shared pointer just added to _inputReferences keeps this raw pointer valid until
            // the next Initialize. Given two horizontal axes, the second wins here, yet both are
            // still sampled.
            _horizontalAxis = reference.get();
        } else if (reference->inputType == InputType::VerticalAxis) {
            _verticalAxis = reference.get();
        } else {
            _buttons.push_back(reference);
        }
    }
    // Set even for an empty list; DoUpdate then loops over nothing.
    _hasReferences = true;
}

void AbstractInputController::DoUpdate() {
    if (!_hasReferences) {
        return;
    }
    for (const std::shared_ptr<InputReferences>& reference : _inputReferences) {
        inputs().Set(reference.get(), ReadInput(reference.get()));
    }
}

const InputEvents* AbstractInputController::GetInput(const InputReferences* reference) const {
    return reference ? inputs().Find(reference) : nullptr;
}

const InputReferences* AbstractInputController::GetInputReference(ButtonPress button) const {
    // Dereferencing needs no null check because Initialize skips empty references.
    const auto found = std::find_if(_inputReferences.begin(), _inputReferences.end(), [button](const auto& reference) {
        return reference->engineRelatedButton == button;
    });
    return found != _inputReferences.end() ? found->get() : nullptr;
}

} // namespace Korvo3D
