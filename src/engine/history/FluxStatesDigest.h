#pragma once

#include <cstdint>
#include <string>

namespace Korvo3D {

struct FluxStates;

// A 64-bit FNV-1a digest of every simulated value of the state, field by field in a fixed
// order and byte order, so that two processes (two builds, two machines) that hold the same
// state compute the same digest. Definitions and host objects count by what identifies them
// across processes (a move's name, a hit box's body part, a clip's name, a delayed action's
// kind and player), never by address; references without such a key (a tracker, a projectile,
// the animator's controller) count by presence only. The host's presentation floats take no
// part.
std::uint64_t FluxStatesDigest(const FluxStates& state);

// The path of the first field in which the two states differ, such as
// "player1.fighter.physics.verticalForce" or "global.delayedActions[2].steps"; a list of
// another length is named itself ("global.delayedActions"), and two different delayed actions
// are named for what they are ("global.delayedActions[0].action (HitUnpause of player 1
// against ResetHit of player 2)"). Empty when they are equal. Every field counts here,
// presentation floats included, and references to definitions compare by identity; objects the
// host spawned (and their trackers and behaviours) count as the digest counts them, since a
// rollback that spawns again makes new ones.
std::string FirstDifference(const FluxStates& a, const FluxStates& b);

} // namespace Korvo3D
