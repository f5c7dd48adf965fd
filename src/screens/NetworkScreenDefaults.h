#pragma once

// What the default network screens share: their sounds and music (the music and the on-load
// sound a delay after the screen opens, counted in the steps the screen is driven), their
// operations bound by name in their tree, the cursor on the first selectable, and the default
// navigation with its sounds each step.

#include "engine/core/KorvoScreen.h"
#include "host/ResourceRef.h"
#include "input/InputEventsMap.h"

#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

namespace Korvo3D {

class KorvoScreen;

struct NetworkScreenAudio {
    ResourceRef onLoadSound;
    ResourceRef music;
    ResourceRef selectSound;
    ResourceRef cancelSound;
    ResourceRef moveCursorSound;
    float delayBeforePlayingMusic = 0.1f;

    // Reads the fields from a screen file's reader (Sound and Seconds by key).
    template <class Fields> void Read(Fields& fields) {
        fields.Sound("onLoadSound", onLoadSound);
        fields.Sound("music", music);
        fields.Sound("selectSound", selectSound);
        fields.Sound("cancelSound", cancelSound);
        fields.Sound("moveCursorSound", moveCursorSound);
        fields.Seconds("delayBeforePlayingMusic", delayBeforePlayingMusic);
    }
    // The screen opens: the music and the on-load sound come due after the delay.
    void Open();
    // One step: plays what has come due.
    void Step();

private:
    int _stepsLeft = -1;
};

using NetworkScreenOperation = std::function<void()>;

// Binds each operation name in the screen's tree (nothing without a tree).
void BindNetworkScreenOperations(KorvoScreen& screen,
                                 std::initializer_list<std::pair<const char*, NetworkScreenOperation>> operations);

// The default opening: the audio started and the cursor on the first selectable.
void OpenNetworkScreen(KorvoScreen& screen, NetworkScreenAudio& audio);

// One step of a default network screen: its audio, then both players' default navigation with
// its sounds and the screen's cancel action.
void StepNetworkScreen(KorvoScreen& screen, NetworkScreenAudio& audio, const InputEventsMap& player1PreviousInputs,
                       const InputEventsMap& player1CurrentInputs, const InputEventsMap& player2PreviousInputs,
                       const InputEventsMap& player2CurrentInputs, const std::function<void()>& cancel);

// A network screen with the default behaviour: opened and stepped as above, cancel doing what
// the screen says.
template <class Screen> class DefaultNetworkScreenOf : public Screen {
public:
    NetworkScreenAudio audio;

    void OnShow() override {
        Screen::OnShow();
        OpenNetworkScreen(*this, audio);
    }
    void DoFixedUpdate(const InputEventsMap& player1PreviousInputs, const InputEventsMap& player1CurrentInputs,
                       const InputEventsMap& player2PreviousInputs,
                       const InputEventsMap& player2CurrentInputs) override {
        StepNetworkScreen(*this, audio, player1PreviousInputs, player1CurrentInputs, player2PreviousInputs,
                          player2CurrentInputs, [this] { Cancel(); });
    }

protected:
    virtual void Cancel() = 0;
};

// Writes the text of a text widget of the screen's tree (a node path or name); nothing when the
// reference is empty or names no text.
void SetNetworkScreenText(KorvoScreen& screen, std::string_view node, const std::string& text);
// The text of a text widget or a text field of the screen's tree; empty when there is none.
std::string NetworkScreenText(KorvoScreen& screen, std::string_view node);

} // namespace Korvo3D
