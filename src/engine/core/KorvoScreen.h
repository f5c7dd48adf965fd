#pragma once

#include "host/Component.h"
#include "host/SceneObject.h"
#include "input/InputEventsMap.h"

#include <functional>

namespace Korvo3D {

// The base of every screen and of the battle HUD: shown and hidden by the hub, stepped once per
// frame by the frame loop with both players' inputs, and told the menu options chosen in sync.
// The hub knows screens only through this base; the screens themselves live in screens/.
class KorvoScreen : public Component {
public:
    // Only the screen editor's preview reads it.
    bool canvasPreview = true;
    // Opening the screen fades in from the fade colour.
    bool hasFadeIn = true;
    // Leaving the screen first fades out to the fade colour.
    bool hasFadeOut = true;
    // Directional menu navigation wraps around at the edges.
    bool wrapInput = true;

    virtual void DoFixedUpdate(const InputEventsMap& /*player1PreviousInputs*/,
                               const InputEventsMap& /*player1CurrentInputs*/,
                               const InputEventsMap& /*player2PreviousInputs*/,
                               const InputEventsMap& /*player2CurrentInputs*/) {}
    // Whether the screen's object is active in the scene.
    virtual bool IsVisible() const { return sceneObject().activeInHierarchy(); }
    virtual void OnHide() {}
    virtual void OnShow() {}
    virtual void SelectOption(int /*option*/, int /*player*/) {}
    // What a screen that leads on by itself (a story scene) runs when it is done; the hub hands
    // it over when showing the screen. Other screens have no use for it.
    virtual void SetNextScreenAction(std::function<void()> /*nextScreenAction*/) {}
};

} // namespace Korvo3D
