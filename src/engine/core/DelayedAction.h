#pragma once

#include "engine/core/Delegate.h"

#include <vector>

namespace Korvo3D {

// A parameterless callback, compared by target and function.
using Action = Delegate<void()>;

// A callback waiting a number of simulation steps. A plain value: the synchronized list is
// saved and restored with the game state.
struct DelayedAction {
    Action action;
    int steps = 0;

    DelayedAction() = default;
    DelayedAction(Action action, int steps) : action(action), steps(steps) {}
    friend bool operator==(const DelayedAction&, const DelayedAction&) = default;
};

// One countdown of a list, walked from its last entry to its first: each entry loses a step,
// and one left with fewer than 1 step is removed and then run. Entries that a running action
// appends lie above the walk and are first counted at the next countdown. An action that
// removes entries below it makes the walk go on from the new top of the list.
void CountDownDelayedActions(std::vector<DelayedAction>& actions);

} // namespace Korvo3D
