#pragma once

// What a computer opponent sees of the two fighters. The opponents never reach the fighters
// themselves: whoever builds the match answers these questions (the fighters are host-side
// objects here, and the values are presentation-side floats, never simulated state).

#include "definitions/CharacterEnums.h"

#include <functional>
#include <optional>

namespace Korvo3D {

// The player's own fighter ("self") and its opponent, as read at one moment.
struct FightersView {
    // The fighters' distance as a fraction of the largest one (0 .. 1; values outside are clamped).
    float normalizedDistance = 0;
    // Host-side positions along the stage.
    float selfX = 0;
    float opponentX = 0;
    PossibleStates opponentState = PossibleStates::Stand;
    // The own fighter is playing a move.
    bool selfHasMove = false;
    BasicMoveReference selfBasicMove = BasicMoveReference::Idle;

    // +1 when the opponent stands to the right (or level), -1 when to the left.
    int Facing() const { return opponentX >= selfX ? 1 : -1; }
};

// The view for a player (1 or 2); none while that player's fighter or its opponent is missing.
using FightersViewSource = std::function<std::optional<FightersView>(int player)>;

} // namespace Korvo3D
