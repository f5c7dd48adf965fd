#pragma once

#include <optional>

namespace Korvo3D {

// When on-screen battle controls appear and disappear: shown with the battle HUD, hidden while
// the game is paused. Remembers the last HUD and pause flags so that only changes act.
class TouchControlsVisibility {
public:
    struct Change {
        bool visible;
        bool animate;
    };

    // The change to apply for this step's flags, if any.
    std::optional<Change> Update(bool battleGUIShown, bool gamePaused);
    void Reset() { *this = TouchControlsVisibility(); }

    bool prevBattleGUI = false;
    bool prevGamePaused = false;
};

} // namespace Korvo3D
