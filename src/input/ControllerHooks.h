#pragma once

#include <functional>

namespace Korvo3D {

// What the input controllers ask of the match hub. The hub sets these when it creates its
// controllers; an unset question answers false (no game, not paused, no battle HUD), which
// routes every input to the human player.
struct ControllerHooks {
    std::function<bool()> gameRunning;
    std::function<bool()> isPaused;
    // A battle HUD is shown.
    std::function<bool()> battleGUIShown;

    bool GameRunning() const { return gameRunning && gameRunning(); }
    bool IsPaused() const { return isPaused && isPaused(); }
    bool BattleGUIShown() const { return battleGUIShown && battleGUIShown(); }
};

} // namespace Korvo3D
