#include "engine/core/DelayedAction.h"

#include <algorithm>

namespace Korvo3D {

void CountDownDelayedActions(std::vector<DelayedAction>& actions) {
    for (auto i = static_cast<std::ptrdiff_t>(actions.size()) - 1; i >= 0; --i) {
        if (i >= static_cast<std::ptrdiff_t>(actions.size())) {
            // An earlier action removed entries below it; the walk resumes at the new top.
            i = static_cast<std::ptrdiff_t>(actions.size());
            continue;
        }
        DelayedAction& entry = actions[static_cast<std::size_t>(i)];
        if (--entry.steps >= 1) {
            continue;
        }
        // Removed before it runs, so whatever the action does to the list, this entry is gone
        // and nothing else is removed in its place.
        const Action action = entry.action;
        actions.erase(actions.begin() + i);
        if (action) {
            action();
        }
    }
}

} // namespace Korvo3D
