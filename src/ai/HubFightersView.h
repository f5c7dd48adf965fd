#pragma once

#include "ai/FightersView.h"

#include <optional>

namespace Korvo3D {

// The fighters of the hub's running match as a computer opponent sees them: the answer a
// match gives the opponents it builds (StandardOpponentProvider's view source).
struct HubFightersView {
    // None while the player's fighter or its opponent has not started.
    static std::optional<FightersView> Of(int player);
};

} // namespace Korvo3D
