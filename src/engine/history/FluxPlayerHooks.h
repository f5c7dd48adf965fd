#pragma once

#include <functional>

namespace Korvo3D {

class AbstractInputController;

// What the input history asks of the match hub. The hub sets these when it creates the player
// manager. Unset: no controller (nothing is read), no remote player, digital input (the
// configured default).
struct FluxPlayerHooks {
    // The controller routed to the player (1 or 2) now; null when there is none.
    std::function<AbstractInputController*(int player)> getController;
    // The player whose inputs come from the network peer; any other value when there is none.
    std::function<int()> getRemotePlayer;
    // Axis values reduced to -1, 0 or 1 before they are stored (inputOptions.forceDigitalInput).
    std::function<bool()> forceDigitalInput;

    AbstractInputController* GetController(int player) const { return getController ? getController(player) : nullptr; }
    int GetRemotePlayer() const { return getRemotePlayer ? getRemotePlayer() : -1; }
    bool ForceDigitalInput() const { return !forceDigitalInput || forceDigitalInput(); }
};

} // namespace Korvo3D
