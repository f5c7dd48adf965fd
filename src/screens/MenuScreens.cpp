/*
 * Holds what the menu screens share: timing their audio, binding operations, opening a screen and
 * mirroring widget state into nodes. OpenMenuScreen shows the tree, starts the audio, places the
 * cursor and only then refreshes the widgets, so the first cursor shows at once. After that
 * MenuAudio::Step has to run once per screen step, because the delay is counted in steps and not
 * by a clock.
 */
#include "screens/MenuScreens.h"

#include "engine/core/Korvo.h"
#include "screens/KorvoScreenExtensions.h"
#include "screens/ScreenTemplates.h"
#include "ui/UiCanvas.h"
#include "ui/UiTree.h"

#include <algorithm>
#include <cmath>

namespace Korvo3D {

int MenuDelaySteps(float seconds) {
    if (Korvo::fixedDeltaTime() <= FPLibrary::Fix64(0)) {
        return 1;
    }
    // With the default delay of 0.1 seconds at 60 fps the product is just over 6, which floors to
    // 6 steps.
    return static_cast<int>(std::floor(static_cast<double>(seconds) * Korvo::fps));
}

void MenuAudio::Read(ScreenFields& fields, bool navigation, const char* delayKey) {
    fields.Sound("onLoadSound", onLoadSound);
    fields.Sound("music", music);
    if (navigation) {
        fields.Sound("selectSound", selectSound);
        fields.Sound("cancelSound", cancelSound);
        fields.Sound("moveCursorSound", moveCursorSound);
    }
    fields.Bool("stopPreviousSoundEffectsOnLoad", stopPreviousSoundEffectsOnLoad);
    fields.Seconds(delayKey, delayBeforePlayingMusic);
}

void MenuAudio::Open() {
    if (stopPreviousSoundEffectsOnLoad) {
        Korvo::StopSounds();
    }
    // -1 means nothing is pending. The Step call below already uses up one count: a delay of 6
    // drops to 5 here and the sound plays on the sixth later step, while a delay of 0 plays within
    // Open.
    _stepsLeft = music.empty() && onLoadSound.empty() ? -1 : MenuDelaySteps(delayBeforePlayingMusic);
    Step();
}

void MenuAudio::Step() {
    if (_stepsLeft < 0) {
        return;
    }
    if (_stepsLeft > 0) {
        --_stepsLeft;
        return;
    }
    // Cleared before playing, so later steps return at the first test and each opening plays its
    // sounds once.
    _stepsLeft = -1;
    if (!music.empty()) {
        // Music that already plays this clip goes on.
        Korvo::PlayMusic(music);
    }
    if (!onLoadSound.empty()) {
        Korvo::PlaySound(onLoadSound);
    }
}

void BindMenuOperations(UiTree& tree, std::initializer_list<std::pair<const char*, MenuOperation>> operations) {
    for (const auto& entry : operations) {
        // The handler owns a copy of the operation, since the initializer list does not outlive
        // this call.
        tree.Bind(entry.first, [operation = entry.second](UiNode&) { operation(); });
    }
}

UiTree* OpenMenuScreen(KorvoScreen& screen, MenuAudio& audio, bool highlight) {
    UiTree* tree = ShowScreenTree(screen);
    audio.Open();
    if (highlight) {
        KorvoScreenExtensions::HighlightOption(screen, KorvoScreenExtensions::FindFirstSelectable(screen));
    }
    ShowMenuWidgets(screen);
    return tree;
}

void ShowMenuWidgets(KorvoScreen& screen) {
    UiTree* tree = KorvoScreenExtensions::GetTree(screen);
    if (tree == nullptr) {
        return;
    }
    const UiEventSystem* events = KorvoScreenExtensions::GetEventSystem();
    const UiNode* selected = events != nullptr ? events->selected() : nullptr;
    tree->root().ForEach([&](UiNode& node) {
        if (node.animator) {
            const auto& parameters = node.animator->parameters;
            const bool cursor = &node == selected;
            const auto& states = node.animator->states;
            // The parameter counts as known if the animator lists it or one of its states is
            // driven by it; other animators are left alone.
            const bool known = std::any_of(parameters.begin(), parameters.end(),
                                           [](const auto& parameter) { return parameter.first == "IsSelected"; }) ||
                               std::any_of(states.begin(), states.end(), [](const UiAnimatorState& state) {
                                   return state.parameter == "IsSelected";
                               });
            // Set only on a change, as this runs every step.
            if (known && node.animator->GetBool("IsSelected") != cursor) {
                node.SetAnimatorBool("IsSelected", cursor);
            }
        }
        if (node.slider) {
            if (UiNode* fill = node.Find("fill"); fill != nullptr && fill->image) {
                fill->image->SetFillAmount(node.slider->normalizedValue());
            }
        }
        if (node.toggle) {
            // The check has to be a node other than the toggle itself, or turning the toggle off
            // would deactivate the whole widget.
            if (UiNode* check = node.Find("check"); check != nullptr && check != &node) {
                check->SetActive(node.toggle->isOn);
            }
        }
    });
}

} // namespace Korvo3D
