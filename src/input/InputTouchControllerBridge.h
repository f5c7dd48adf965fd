#pragma once

#include "host/Component.h"
#include "input/TouchControlsVisibility.h"

#include <string_view>

namespace Korvo3D {

// Base of a scene component that serves on-screen touch controls to the touch controller:
// named axis and button queries, and a switch that shows or hides the controls.
//
// The hub calls OnEnable when the component is enabled (and then routes its OnGameEnds event to
// OnGameEnds until the component is disabled), and the frame loop's HUD update calls
// DoFixedUpdate with whether a battle HUD is shown and whether the game is paused.
class InputTouchControllerBridge : public Component {
public:
    virtual void Init() {}
    virtual float GetAxis(std::string_view name) = 0;
    virtual float GetAxisRaw(std::string_view name) = 0;
    virtual bool GetButton(std::string_view name) = 0;
    virtual void ShowBattleControls(bool visible, bool animate) = 0;

    void OnEnable();
    void OnGameEnds() { ShowBattleControls(false, false); }
    // Shows the controls with the battle HUD and hides them while paused.
    void DoFixedUpdate(bool battleGUIShown, bool gamePaused);

    const TouchControlsVisibility& visibility() const { return _visibility; }

private:
    TouchControlsVisibility _visibility;
};

} // namespace Korvo3D
