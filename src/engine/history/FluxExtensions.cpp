/*
 * Translates between a player's map of input values and the packed FrameInput, in both directions
 * and without state of its own. Reading a frame looks up each reference's axis or button bit and
 * refills the map; packing walks the map and gathers the axes and bits again. Both directions take
 * a button's bit from the same conversion, so they agree on it.
 */
#include "engine/history/FluxExtensions.h"

#include "engine/history/NetworkButtonPressExtensions.h"

using FPLibrary::Fix64;

namespace Korvo3D {

namespace {

InputEvents EventsOf(const InputReferences& reference, const FrameInput& frameInput) {
    switch (reference.inputType) {
    case InputType::HorizontalAxis:
        return InputEvents(frameInput.horizontalAxisRaw());
    case InputType::VerticalAxis:
        return InputEvents(frameInput.verticalAxisRaw());
    case InputType::Button:
        break;
    }
    const NetworkButtonPress flag = NetworkButtonPressExtensions::ToNetworkButtonPress(reference.engineRelatedButton);
    // A button without a bit always reads as released.
    return InputEvents(flag != NetworkButtonPress::None && HasFlag(frameInput.buttons(), flag));
}

// Keeps only the direction: -0.3 becomes -1, and 0 stays 0.
Fix64 Digital(Fix64 axis) {
    return Fix64(Fix64::Sign(axis));
}

// Whether the map holds exactly these references, in this order: then refilling it rewrites
// each value in place.
bool HoldsInOrder(const InputEventsMap& events, std::span<const std::shared_ptr<InputReferences>> references) {
    // Map and references are walked side by side; a null reference is passed over without
    // advancing the map.
    auto entry = events.begin();
    for (const std::shared_ptr<InputReferences>& reference : references) {
        if (!reference) {
            continue;
        }
        if (entry == events.end() || entry->first != reference.get()) {
            return false;
        }
        ++entry;
    }
    // Entries left over belong to references no longer in the list, so the map does not match.
    return entry == events.end();
}

} // namespace

std::optional<int8_t> FluxExtensions::GetInputEvents(std::span<const std::shared_ptr<InputReferences>> references,
                                                     const FrameInput& frameInput, InputEventsMap& events) {
    // Cleared only on a mismatch, as otherwise every entry is about to be overwritten anyway.
    if (!HoldsInOrder(events, references)) {
        events.clear();
    }
    for (const std::shared_ptr<InputReferences>& reference : references) {
        if (reference) {
            events.Set(reference.get(), EventsOf(*reference, frameInput));
        }
    }
    if (frameInput.selectedOption() == FrameInput::NullSelectedOption) {
        return std::nullopt;
    }
    return frameInput.selectedOption();
}

std::pair<InputEventsMap, std::optional<int8_t>>
FluxExtensions::GetInputEvents(std::span<const std::shared_ptr<InputReferences>> references,
                               const FrameInput& frameInput) {
    std::pair<InputEventsMap, std::optional<int8_t>> result;
    result.second = GetInputEvents(references, frameInput, result.first);
    return result;
}

FrameInput FluxExtensions::ToFrameInput(const InputEventsMap& inputs, std::optional<int8_t> selectedOption,
                                        bool forceDigitalInput) {
    Fix64 horizontal;
    Fix64 vertical;
    NetworkButtonPress buttons = NetworkButtonPress::None;
    for (const auto& [reference, events] : inputs) {
        switch (reference->inputType) {
        case InputType::HorizontalAxis:
            horizontal = events.axisRaw;
            break;
        case InputType::VerticalAxis:
            vertical = events.axisRaw;
            break;
        case InputType::Button:
            if (events.button) {
                // Bits add up over all held buttons, while an axis met twice keeps its later
                // value.
                buttons |= NetworkButtonPressExtensions::ToNetworkButtonPress(reference->engineRelatedButton);
            }
            break;
        }
    }
    if (forceDigitalInput) {
        horizontal = Digital(horizontal);
        vertical = Digital(vertical);
    }
    // A missing option is stored as NullSelectedOption, which GetInputEvents turns back into no
    // option.
    return FrameInput(horizontal, vertical, buttons, selectedOption.value_or(FrameInput::NullSelectedOption));
}

} // namespace Korvo3D
