/*
 * Reduces two steps of one player's input events to the current axes and a set of press edges.
 * Scan folds one step into a Held record; Read scans both steps and marks an edge where something
 * is held now and was not before. Nothing is remembered between calls, so the caller must supply
 * both steps.
 */
#include "screens/MenuInput.h"

#include "definitions/GlobalInfo.h"
#include "definitions/InputOptions.h"
#include "engine/core/Korvo.h"

namespace Korvo3D {

namespace {

struct Held {
    FPLibrary::Fix64 horizontalAxis;
    FPLibrary::Fix64 verticalAxis;
    bool horizontal = false;
    bool vertical = false;
    bool confirm = false;
    bool cancel = false;
    bool start = false;
};

Held Scan(const InputEventsMap& inputs) {
    // Korvo::config and its inputOptions must be set, as both are dereferenced without a test.
    const InputOptions& options = *Korvo::config->inputOptions;
    Held held;
    for (const auto& [reference, value] : inputs) {
        if (reference == nullptr) {
            continue;
        }
        if (reference->inputType == InputType::HorizontalAxis) {
            held.horizontalAxis = value.axisRaw;
            held.horizontal = value.button;
        } else if (reference->inputType == InputType::VerticalAxis) {
            held.verticalAxis = value.axisRaw;
            held.vertical = value.button;
        } else {
            // The or keeps a held button from being cleared by a later reference that is up. The
            // axes above are overwritten instead, so the last reference of an axis type wins.
            held.confirm = held.confirm || (reference->engineRelatedButton == options.confirmButton && value.button);
            held.cancel = held.cancel || (reference->engineRelatedButton == options.cancelButton && value.button);
            // Start is a fixed button, not a configured one, so one press can count as both Start
            // and confirm if confirm is set to it.
            held.start = held.start || (reference->inputType == InputType::Button &&
                                        reference->engineRelatedButton == ButtonPress::Start && value.button);
        }
    }
    return held;
}

} // namespace

MenuInput MenuInput::Read(const InputEventsMap& previous, const InputEventsMap& current) {
    const Held before = Scan(previous);
    const Held now = Scan(current);
    MenuInput input;
    input.horizontalAxis = now.horizontalAxis;
    input.verticalAxis = now.verticalAxis;
    input.horizontalAxisDown = now.horizontal && !before.horizontal;
    input.verticalAxisDown = now.vertical && !before.vertical;
    input.confirmButtonDown = now.confirm && !before.confirm;
    input.cancelButtonDown = now.cancel && !before.cancel;
    input.startButtonDown = now.start && !before.start;
    return input;
}

} // namespace Korvo3D
