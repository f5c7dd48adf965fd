#pragma once

// What the menu screens share: their sounds and music (played a delay after the screen opens,
// counted in the steps the screen is driven, so a headless run hears them on the same step as a
// window), their operations bound by name in their tree, and the opening every menu does.

#include "host/ResourceRef.h"
#include "input/InputEventsMap.h"
#include "screens/KorvoScreenExtensions.h"

#include <functional>
#include <initializer_list>
#include <string>
#include <utility>

namespace Korvo3D {

class KorvoScreen;
class ScreenFields;
class UiTree;

// Steps in a delay of seconds: floor(seconds x fps); 1 while the step length is not positive.
int MenuDelaySteps(float seconds);

struct MenuAudio {
    ResourceRef onLoadSound;
    ResourceRef music;
    ResourceRef selectSound;
    ResourceRef cancelSound;
    ResourceRef moveCursorSound;
    bool stopPreviousSoundEffectsOnLoad = false;
    float delayBeforePlayingMusic = 0.1f;

    // The opening's fields; `navigation` adds the three navigation sounds, `delayKey` names the
    // delay (the loading screen calls it delayBeforeMusic).
    void Read(ScreenFields& fields, bool navigation = true, const char* delayKey = "delayBeforePlayingMusic");
    // The screen opens: sound effects stopped when asked, the music and the on-load sound due
    // after the delay.
    void Open();
    // One step of the screen: plays what has come due.
    void Step();

private:
    int _stepsLeft = -1;
};

using MenuOperation = std::function<void()>;

// Binds each name to its operation in the tree.
void BindMenuOperations(UiTree& tree, std::initializer_list<std::pair<const char*, MenuOperation>> operations);

// The standard opening: the tree on the canvas, the audio started, and (with `highlight`) the
// first selectable made the cursor. The tree, or null when the screen has none.
UiTree* OpenMenuScreen(KorvoScreen& screen, MenuAudio& audio, bool highlight);

// Shows the widgets' state in their nodes: a node with an "IsSelected" animator parameter has it
// set while it is the cursor, a slider's child "fill" (an image) is filled to the slider's share
// of its range, and a toggle's child "check" is active while the toggle is on. Each menu screen
// calls it once a step, after its input.
void ShowMenuWidgets(KorvoScreen& screen);

// A menu screen of the plain kind on its role's base class: the opening block, its operations
// bound by name when it opens, and the standard navigation with the screen's cancel.
template <class Role> class StandardMenuScreen : public Role {
public:
    MenuAudio audio;

    void ReadFields(ScreenFields& fields) { audio.Read(fields); }

    void DoFixedUpdate(const InputEventsMap& player1PreviousInputs, const InputEventsMap& player1CurrentInputs,
                       const InputEventsMap& player2PreviousInputs,
                       const InputEventsMap& player2CurrentInputs) override {
        audio.Step();
        // Last step's cursor and values: this step's input may already have closed the screen.
        ShowMenuWidgets(*this);
        KorvoScreenExtensions::DefaultNavigationSystem(
            *this, player1PreviousInputs, player1CurrentInputs, player2PreviousInputs, player2CurrentInputs,
            audio.moveCursorSound, audio.selectSound, audio.cancelSound, [this] { Cancel(); });
    }

protected:
    // What cancel does besides its sound.
    virtual void Cancel() {}

    // The standard opening (OpenMenuScreen) with the operations bound.
    void Open(bool highlight, std::initializer_list<std::pair<const char*, MenuOperation>> operations) {
        if (UiTree* tree = OpenMenuScreen(*this, audio, highlight)) {
            BindMenuOperations(*tree, operations);
        }
    }
};

} // namespace Korvo3D
