/*
 * Turns the held inputs of two consecutive steps into press edges and routes them to cursor,
 * slider, confirm and cancel handling. The two-player overloads run a one-player pass per player
 * through BothPlayers; the default pass wraps the default actions as callbacks and hands them to
 * the special pass, which finds the edges and runs move, confirm and cancel in that order. Nothing
 * is remembered here between calls: the cursor lives in the event system of the current canvas, so
 * the caller must supply the previous step's inputs along with the current ones.
 */
#include "screens/KorvoScreenExtensions.h"

#include "definitions/GlobalInfo.h"
#include "definitions/InputOptions.h"
#include "engine/core/Korvo.h"
#include "host/SceneObject.h"
#include "ui/UiCanvas.h"
#include "ui/UiNavigation.h"
#include "ui/UiTree.h"

namespace Korvo3D::KorvoScreenExtensions {

using FPLibrary::Fix64;

namespace {

// An empty sound or a missing configuration makes this a silent no-op, so callers test for
// neither.
void Play(const ResourceRef& sound) {
    if (!sound.empty() && Korvo::config != nullptr) {
        Korvo::PlaySound(sound);
    }
}

// One step's menu inputs of one player.
struct MenuInputs {
    Fix64 horizontal;
    Fix64 vertical;
    bool horizontalHeld = false;
    bool verticalHeld = false;
    bool confirmHeld = false;
    bool cancelHeld = false;
};

// Folds one step's events into one record. If several references share an axis type, the last one
// iterated sets both the value and the held flag. Without input options the axes are still read,
// while confirm and cancel stay false.
MenuInputs Read(const InputEventsMap& inputs) {
    MenuInputs read;
    const InputOptions* options = Korvo::config != nullptr ? Korvo::config->inputOptions.get() : nullptr;
    for (const auto& [reference, events] : inputs) {
        if (reference == nullptr) {
            continue;
        }
        if (reference->inputType == InputType::HorizontalAxis) {
            read.horizontal = events.axisRaw;
            read.horizontalHeld = events.button;
        } else if (reference->inputType == InputType::VerticalAxis) {
            read.vertical = events.axisRaw;
            read.verticalHeld = events.button;
        } else if (options != nullptr) {
            // Two separate tests and no else: when confirm and cancel are configured to the same
            // button, one press sets both.
            if (reference->engineRelatedButton == options->confirmButton) {
                read.confirmHeld = read.confirmHeld || events.button;
            }
            if (reference->engineRelatedButton == options->cancelButton) {
                read.cancelHeld = read.cancelHeld || events.button;
            }
        }
    }
    return read;
}

// While a screen fades out the hub locks the menus' input as well.
bool EventSystemReady() {
    const UiEventSystem* events = GetEventSystem();
    return events != nullptr && events->enabled && Korvo::eventSystemEnabled;
}

// Reduces the axis to 1, 0 or -1, so a slider moves one full step however far the axis is pushed.
float Sign(Fix64 value) {
    return value > Fix64() ? 1.0f : value < Fix64() ? -1.0f : 0.0f;
}

// Steps a selected slider along its own axis; false when the edge is across it.
bool StepSlider(UiNode& node, Fix64 horizontal, Fix64 vertical, bool horizontalDown, bool verticalDown) {
    // Dereferenced without a test, so the node must have a slider; DefaultMoveCursorAction checks
    // that before calling.
    UiSlider& slider = *node.slider;
    const bool horizontalSlider =
        slider.direction == UiSliderDirection::LeftToRight || slider.direction == UiSliderDirection::RightToLeft;
    // If both axes have an edge in the same step, the slider takes its own and the cursor stays
    // put, because the caller stops on true.
    if (!(horizontalSlider ? horizontalDown : verticalDown)) {
        return false;
    }
    const bool reversed =
        slider.direction == UiSliderDirection::RightToLeft || slider.direction == UiSliderDirection::TopToBottom;
    // The sign flips for sliders that grow leftward or downward: a horizontal axis of -1 on a
    // RightToLeft slider gives -1 * -1 = 1, which raises the value.
    const float steps = Sign(horizontalSlider ? horizontal : vertical) * (reversed ? -1.0f : 1.0f);
    if (slider.wholeNumbers) {
        node.SetSliderValue(slider.value() + steps);
    } else {
        // The step is taken on the share of the range and then mapped back: from 0 to 50 at value
        // 20 the share is 0.4, one step makes it 0.5 and the value becomes 25. Nothing is limited
        // here, so near an end the value handed to SetSliderValue can lie past the range.
        const float normalized = slider.normalizedValue() + steps * NormalizedSliderSpeed;
        node.SetSliderValue(slider.minValue() + (slider.maxValue() - slider.minValue()) * normalized);
    }
    return true;
}

// The or short-circuits: once player 1's pass returns true, player 2's is not run for that step. A
// press player 2 makes in that same step and keeps held is no edge in the next one either, so it
// goes unanswered until pressed again.
template <class OnePlayer>
bool BothPlayers(OnePlayer&& onePlayer, const InputEventsMap& p1Previous, const InputEventsMap& p1Current,
                 const InputEventsMap& p2Previous, const InputEventsMap& p2Current) {
    return onePlayer(p1Previous, p1Current) || onePlayer(p2Previous, p2Current);
}

} // namespace

UiTree* GetTree(KorvoScreen& screen) {
    return screen.sceneObject().GetComponent<UiTree>();
}

UiEventSystem* GetEventSystem() {
    UiCanvas* canvas = UiCanvas::Current();
    return canvas != nullptr ? &canvas->eventSystem : nullptr;
}

bool SpecialNavigationSystem(KorvoScreen& screen, const InputEventsMap& previousInputs,
                             const InputEventsMap& currentInputs, const MoveCursorCallback& moveCursor,
                             const ActionCallback& confirm, const ActionCallback& cancel) {
    if (!EventSystemReady()) {
        return false;
    }
    const MenuInputs now = Read(currentInputs);
    const MenuInputs before = Read(previousInputs);
    // An edge is held now and not held before, so a button kept down acts once and does not
    // repeat.
    const bool horizontalDown = now.horizontalHeld && !before.horizontalHeld;
    const bool verticalDown = now.verticalHeld && !before.verticalHeld;
    const bool confirmDown = now.confirmHeld && !before.confirmHeld;
    const bool cancelDown = now.cancelHeld && !before.cancelHeld;
    // Runs on each step that gets this far, with or without an edge, so a custom move callback
    // receives the raw axes continually and has to test the Down flags itself.
    if (moveCursor.action) {
        moveCursor.action(screen, now.horizontal, now.vertical, horizontalDown, verticalDown, confirmDown, cancelDown,
                          moveCursor.sound);
    }
    if (confirmDown && confirm.action) {
        confirm.action(confirm.sound);
    }
    // Independent of confirm: when both are pressed in one step, both callbacks run, confirm
    // first.
    if (cancelDown && cancel.action) {
        cancel.action(cancel.sound);
    }
    // Reports the edges, not whether a callback was set or did anything. The two-player overload
    // relies on this to decide whether player 2 is read.
    return horizontalDown || verticalDown || confirmDown || cancelDown;
}

bool SpecialNavigationSystem(KorvoScreen& screen, const InputEventsMap& player1PreviousInputs,
                             const InputEventsMap& player1CurrentInputs, const InputEventsMap& player2PreviousInputs,
                             const InputEventsMap& player2CurrentInputs, const MoveCursorCallback& moveCursor,
                             const ActionCallback& confirm, const ActionCallback& cancel) {
    return BothPlayers(
        [&](const InputEventsMap& previous, const InputEventsMap& current) {
            return SpecialNavigationSystem(screen, previous, current, moveCursor, confirm, cancel);
        },
        player1PreviousInputs, player1CurrentInputs, player2PreviousInputs, player2CurrentInputs);
}

bool DefaultNavigationSystem(KorvoScreen& screen, const InputEventsMap& previousInputs,
                             const InputEventsMap& currentInputs, const ResourceRef& moveCursorSound,
                             const ResourceRef& confirmSound, const ResourceRef& cancelSound,
                             const std::function<void()>& cancelAction) {
    // May be null at this point; it is dereferenced only after EventSystemReady has ruled that
    // out.
    UiEventSystem* events = GetEventSystem();
    if (!EventSystemReady()) {
        return false;
    }
    if (events->selected() != nullptr && events->selected()->textField) {
        return false;
    }
    // Confirm reads the cursor when it fires, after the move callback may have placed it.
    const MoveCursorCallback move{DefaultMoveCursorAction, moveCursorSound};
    const ActionCallback confirm{
        [events](const ResourceRef& sound) { DefaultConfirmAction(events->selected(), sound); }, confirmSound};
    // Capturing cancelAction by reference holds because the callback is run only within this call
    // and is not kept.
    const ActionCallback cancel{[&cancelAction](const ResourceRef& sound) { DefaultCancelAction(cancelAction, sound); },
                                cancelSound};
    return SpecialNavigationSystem(screen, previousInputs, currentInputs, move, confirm, cancel);
}

bool DefaultNavigationSystem(KorvoScreen& screen, const InputEventsMap& player1PreviousInputs,
                             const InputEventsMap& player1CurrentInputs, const InputEventsMap& player2PreviousInputs,
                             const InputEventsMap& player2CurrentInputs, const ResourceRef& moveCursorSound,
                             const ResourceRef& confirmSound, const ResourceRef& cancelSound,
                             const std::function<void()>& cancelAction) {
    return BothPlayers(
        [&](const InputEventsMap& previous, const InputEventsMap& current) {
            return DefaultNavigationSystem(screen, previous, current, moveCursorSound, confirmSound, cancelSound,
                                           cancelAction);
        },
        player1PreviousInputs, player1CurrentInputs, player2PreviousInputs, player2CurrentInputs);
}

void DefaultMoveCursorAction(KorvoScreen& screen, Fix64 horizontalAxis, Fix64 verticalAxis, bool horizontalAxisDown,
                             bool verticalAxisDown, bool confirmButtonDown, bool cancelButtonDown,
                             const ResourceRef& sound) {
    UiEventSystem* events = GetEventSystem();
    if (events == nullptr) {
        return;
    }
    const bool directionDown = horizontalAxisDown || verticalAxisDown;
    if (events->selected() == nullptr && (directionDown || confirmButtonDown || cancelButtonDown)) {
        // Silent, unlike a real move: HighlightOption plays no sound, MoveCursor does.
        HighlightOption(screen, FindFirstSelectable(screen));
        // The first press only places the cursor.
        return;
    }
    // Still null when nothing is selected and no edge happened, hence the test before the slider
    // is touched.
    UiNode* selected = events->selected();
    if (selected != nullptr && selected->slider &&
        StepSlider(*selected, horizontalAxis, verticalAxis, horizontalAxisDown, verticalAxisDown)) {
        return;
    }
    // Reached when the selection has no slider or the edge lies across the slider's axis. Both raw
    // axes are passed on, so an axis held since an earlier step still shapes the direction.
    if (directionDown) {
        MoveCursor(screen, {horizontalAxis.AsFloat(), verticalAxis.AsFloat()}, sound);
    }
}

void DefaultConfirmAction(UiNode* target, const ResourceRef& sound) {
    if (target == nullptr) {
        return;
    }
    // A node with both a button and a toggle is treated as a button only.
    if (target->button) {
        Play(sound);
        target->Click();
    } else if (target->toggle) {
        Play(sound);
        target->SetToggle(!target->toggle->isOn);
    }
}

// An empty action still plays the sound, so a cancel that leads nowhere is heard all the same.
void DefaultCancelAction(const std::function<void()>& action, const ResourceRef& sound) {
    Play(sound);
    if (action) {
        action();
    }
}

void MoveCursor(KorvoScreen& screen, Vector2 direction, const ResourceRef& sound) {
    UiEventSystem* events = GetEventSystem();
    if (events == nullptr) {
        return;
    }
    UiNode* current = events->selected();
    UiNode* target = FindSelectable(screen, direction);
    // Keeps the cursor where it is when the search yields nothing. Without this, null would differ
    // from the current node and be highlighted in its place.
    if (target == nullptr) {
        target = current;
    }
    if (target != current) {
        Play(sound);
        HighlightOption(screen, target);
    }
}

void HighlightOption(KorvoScreen& /*screen*/, UiNode* option) {
    if (UiEventSystem* events = GetEventSystem()) {
        events->SetSelected(option);
    }
}

UiNode* FindFirstSelectable(KorvoScreen& screen) {
    UiTree* tree = GetTree(screen);
    // The qualifier picks the function of the same name that works on a bare tree, not the
    // overload taking a screen.
    return tree != nullptr ? Korvo3D::FindFirstSelectable(*tree) : nullptr;
}

UiNode* FindSelectable(KorvoScreen& /*screen*/, UiNode* current, Vector2 direction, bool wrapInput,
                       const std::vector<UiNode*>& whiteList) {
    std::vector<UiNode*> all;
    if (UiCanvas* canvas = UiCanvas::Current()) {
        canvas->CollectSelectables(all);
    }
    return Korvo3D::FindSelectable(current, direction, wrapInput, all, whiteList);
}

UiNode* FindSelectable(KorvoScreen& screen, Vector2 direction) {
    UiEventSystem* events = GetEventSystem();
    UiNode* current = events != nullptr ? events->selected() : nullptr;
    if (current == nullptr) {
        return FindFirstSelectable(screen);
    }
    if (UiNode* found = FindSelectable(screen, current, direction, screen.wrapInput)) {
        return found;
    }
    // The search above spans the whole canvas, but this fallback looks only in the screen's own
    // tree. A move that finds no neighbour therefore jumps to the screen's first selectable
    // instead of staying put.
    return FindFirstSelectable(screen);
}

bool HasSelectable(KorvoScreen& screen, const UiNode* node) {
    UiTree* tree = GetTree(screen);
    return tree != nullptr && Korvo3D::HasSelectable(*tree, node);
}

} // namespace Korvo3D::KorvoScreenExtensions
