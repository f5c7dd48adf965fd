#pragma once

#include <cstdint>

namespace Korvo3D {

class FluxGameHistory;
struct CharacterState;
struct FluxStates;

// Takes the state of the running match at the start of a frame and writes one back: the hub's
// simulated statics (delayed synchronized actions, spawned objects, round, locks, time scale,
// the simulation's random generator), the battle camera and both fighters.
//
// Saving writes into a state the caller keeps (in the frame history, a state saved before), so
// that once its lists have grown to the match's needs a save allocates nothing.
class FluxStateTracker {
public:
    static void SaveGameState(FluxStates& into, std::int64_t frame);
    // Makes the state's frame the current one. Spawned objects that the state does not know
    // (spawned after it) are destroyed and those it knows take back their place and visibility;
    // local delayed actions are left as they are, synchronized ones become the state's.
    static void LoadGameState(const FluxStates& state);
    // Loads the history's state of the frame; a frame the history does not hold throws
    // ArgumentOutOfRangeException on "frame" and changes nothing.
    static FluxGameHistory& LoadGameState(FluxGameHistory& history, std::int64_t frame);

    // Player 1 or 2; a player without a fighter gives a state without one (controlsScript false).
    static void SaveCharacterState(CharacterState& into, int player);
    // Nothing for a player without a fighter; a state without one is logged and not applied.
    static void LoadCharacterState(const CharacterState& state, int player);

    static constexpr const char* MissingPlayerStateMessage = "We don't have the player state for this frame.";
};

} // namespace Korvo3D
