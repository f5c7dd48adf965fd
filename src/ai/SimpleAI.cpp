#include "ai/SimpleAI.h"

#include "ai/SimpleAIBehaviour.h"

#include <algorithm>

namespace Korvo3D {

InputEventsMap& SimpleAI::inputs() {
    return _inputBuffer.size() > 1 ? _inputBuffer[1] : AbstractInputController::inputs();
}

const InputEventsMap& SimpleAI::inputs() const {
    return _inputBuffer.size() > 1 ? _inputBuffer[1] : AbstractInputController::inputs();
}

void SimpleAI::Initialize(std::span<const std::shared_ptr<InputReferences>> references) {
    // The base first, with the queue empty, so that it fills the base's own (neutral) map.
    _inputBuffer.clear();
    AbstractInputController::Initialize(references);
    const InputEventsMap neutral = NeutralMap();
    _inputBuffer.assign(2, neutral);
}

void SimpleAI::DoFixedUpdate() {
    if (!hasReferences()) {
        return;
    }
    const std::optional<FightersView> view = _fighters ? _fighters(player()) : std::nullopt;
    if (!view) {
        return;
    }
    if (_inputBuffer.empty()) {
        _inputBuffer.push_back(NeutralMap());
    } else if (_inputBuffer.size() > 1) {
        _inputBuffer.pop_front();
    }
    if (_inputBuffer.size() > 1) {
        return;
    }
    if (CanStartScript(*view)) {
        QueueScript(view->Facing());
    } else {
        _inputBuffer.push_back(NeutralMap());
    }
}

InputEvents SimpleAI::ReadInput(const InputReferences* reference) {
    if (behaviour == nullptr || !hasReferences() || _inputBuffer.size() <= 1 || reference == nullptr) {
        return InputEvents::Default;
    }
    const InputEvents* value = inputs().Find(reference);
    return value ? *value : InputEvents::Default;
}

bool SimpleAI::CanStartScript(const FightersView& view) const {
    const bool hasSteps = behaviour != nullptr && std::any_of(behaviour->steps.begin(), behaviour->steps.end(),
                                                              [](const auto& step) { return step != nullptr; });
    const bool free = !view.selfHasMove && (view.selfBasicMove == BasicMoveReference::Idle ||
                                            view.selfBasicMove == BasicMoveReference::Crouching);
    return hasSteps && free;
}

void SimpleAI::QueueScript(int facing) {
    for (const std::shared_ptr<SimpleAIStep>& step : behaviour->steps) {
        if (!step || step->frames <= 0) {
            continue;
        }
        const InputEventsMap map = StepMap(*step, facing);
        _inputBuffer.insert(_inputBuffer.end(), static_cast<std::size_t>(step->frames), map);
    }
    if (_inputBuffer.size() < 2) {
        // Every step was empty: hold nothing rather than leave the queue without a current map.
        _inputBuffer.push_back(NeutralMap());
    }
}

InputEventsMap SimpleAI::NeutralMap() const {
    InputEventsMap map;
    for (const std::shared_ptr<InputReferences>& reference : inputReferences()) {
        map.Set(reference.get(), InputEvents::Default);
    }
    return map;
}

InputEventsMap SimpleAI::StepMap(const SimpleAIStep& step, int facing) const {
    const auto holds = [&step](ButtonPress button) {
        return std::find(step.buttons.begin(), step.buttons.end(), button) != step.buttons.end();
    };
    InputEventsMap map = NeutralMap();
    for (const std::shared_ptr<InputReferences>& reference : inputReferences()) {
        const InputReferences* key = reference.get();
        if (key->inputType == InputType::HorizontalAxis) {
            // Each press sets the value, so with both held the later one in the list wins.
            for (ButtonPress button : step.buttons) {
                if (button == ButtonPress::Forward || button == ButtonPress::Back) {
                    map.Set(key, InputEvents(FPLibrary::Fix64(button == ButtonPress::Forward ? facing : -facing)));
                }
            }
        } else if (key->inputType == InputType::VerticalAxis) {
            for (ButtonPress button : step.buttons) {
                if (button == ButtonPress::Up || button == ButtonPress::Down) {
                    map.Set(key, InputEvents(FPLibrary::Fix64(button == ButtonPress::Up ? 1 : -1)));
                }
            }
        } else if (holds(key->engineRelatedButton)) {
            map.Set(key, InputEvents(true));
        }
    }
    return map;
}

} // namespace Korvo3D
