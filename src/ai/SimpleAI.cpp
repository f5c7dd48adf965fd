/*
 * Plays a list of button steps as controller input, one queue entry per fixed update.
 * DoFixedUpdate advances _head through _queue, refills the queue once no more than one entry is
 * left, and finally rebuilds _current, which inputs() and ReadInput hand out until the next
 * update. Initialize comes first: it puts in place the two entries that the first update moves
 * across.
 */
#include "ai/SimpleAI.h"

#include "definitions/SimpleAIBehaviour.h"

#include <algorithm>

namespace Korvo3D {

InputEventsMap& SimpleAI::inputs() {
    return Queued() > 1 ? _current : AbstractInputController::inputs();
}

const InputEventsMap& SimpleAI::inputs() const {
    return Queued() > 1 ? _current : AbstractInputController::inputs();
}

void SimpleAI::Initialize(std::span<const std::shared_ptr<InputReferences>> references) {
    // The base first, with the queue empty, so that it fills the base's own (neutral) map.
    _queue.clear();
    _head = 0;
    AbstractInputController::Initialize(references);
    _queue.assign(2, QueuedStep{});
    BuildCurrent();
}

void SimpleAI::DoFixedUpdate() {
    if (!hasReferences()) {
        return;
    }
    // Without a view nothing moves: the queue and _current stay as the last update or Initialize
    // left them.
    const std::optional<FightersView> view = _fighters ? _fighters(player()) : std::nullopt;
    if (!view) {
        return;
    }
    // Only possible before Initialize, since the head never passes the last entry. The neutral
    // entry stands in as the previous frame.
    if (Queued() == 0) {
        Push({});
    } else if (Queued() > 1) {
        ++_head;
    }
    if (Queued() <= 1) {
        // The one entry left becomes index 0 and stays as the previous frame. With a single step
        // of 3 frames the queue is then 4 long, the step is current for exactly 3 updates, and the
        // third advance leaves one entry again.
        Compact();
        if (CanStartScript(*view)) {
            QueueScript(view->Facing());
        } else {
            Push({});
        }
    }
    BuildCurrent();
}

void SimpleAI::Compact() {
    _queue.erase(_queue.begin(), _queue.begin() + static_cast<std::ptrdiff_t>(std::min(_head, _queue.size())));
    _head = 0;
}

InputEvents SimpleAI::ReadInput(const InputReferences* reference) {
    if (behaviour == nullptr || !hasReferences() || Queued() <= 1 || reference == nullptr) {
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
        // Entries point at steps the behaviour owns, so those steps must live at least until their
        // frames are played. Facing is fixed here: a script keeps its direction even if the
        // fighters swap sides midway.
        _queue.insert(_queue.end(), static_cast<std::size_t>(step->frames), QueuedStep{step.get(), facing});
    }
    if (Queued() < 2) {
        // Every step was empty: hold nothing rather than leave the queue without a current entry.
        Push({});
    }
}

void SimpleAI::BuildCurrent() {
    _current.clear();
    const QueuedStep entry = Queued() > 1 ? _queue[_head + 1] : QueuedStep{};
    const auto holds = [&entry](ButtonPress button) {
        return entry.step != nullptr &&
               std::find(entry.step->buttons.begin(), entry.step->buttons.end(), button) != entry.step->buttons.end();
    };
    for (const std::shared_ptr<InputReferences>& reference : inputReferences()) {
        const InputReferences* key = reference.get();
        InputEvents value = InputEvents::Default;
        if (entry.step != nullptr && key->inputType == InputType::HorizontalAxis) {
            // Each press sets the value, so with both held the later one in the list wins.
            for (ButtonPress button : entry.step->buttons) {
                if (button == ButtonPress::Forward || button == ButtonPress::Back) {
                    // With facing -1, Forward gives -1 and Back gives 1.
                    value =
                        InputEvents(FPLibrary::Fix64(button == ButtonPress::Forward ? entry.facing : -entry.facing));
                }
            }
        } else if (entry.step != nullptr && key->inputType == InputType::VerticalAxis) {
            for (ButtonPress button : entry.step->buttons) {
                if (button == ButtonPress::Up || button == ButtonPress::Down) {
                    value = InputEvents(FPLibrary::Fix64(button == ButtonPress::Up ? 1 : -1));
                }
            }
        } else if (key->inputType == InputType::Button && holds(key->engineRelatedButton)) {
            value = InputEvents(true);
        }
        // Each reference gets an entry, neutral ones included, so a lookup by a known reference
        // finds a value.
        _current.Set(key, value);
    }
}

} // namespace Korvo3D
