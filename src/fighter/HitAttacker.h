#pragma once

#include "fixedmath/Fix64.h"

#include <vector>

namespace Korvo3D {

struct CharacterInfo;
struct ControlsState;
struct HitReceptionState;
class HitBoxesScript;
class HitReception;
class MovePlayback;
class PhysicsScript;
class ProjectileHits;
class ProjectileMoveScript;

// A fighter as the combat steps of a move see it: hit detection, and the opponent overrides,
// cinematics, invincibility and block areas of move playback. They act on both fighters, so
// the opponent is reached through the same view. The controller implements it over its own
// records and components; every reference stays valid for as long as the fighter lives.
class HitAttacker {
public:
    virtual ~HitAttacker() = default;

    // The opponent's view; null while there is none.
    virtual HitAttacker* OpponentAttacker() = 0;
    // The match's private character copy.
    virtual CharacterInfo& MyInfo() = 0;
    // The controller's own values: facing, states, the pull-in, collision mass, gauge drain.
    virtual ControlsState& Controls() = 0;
    virtual HitReceptionState& ReceptionState() = 0;
    virtual HitReception& Reception() = 0;
    virtual HitBoxesScript& HitBoxes() = 0;
    virtual PhysicsScript& Physics() = 0;
    // The move slots; moves are started and killed through it.
    virtual MovePlayback& Playback() = 0;
    // Pauses the animation at speed (a cinematic) or resumes it at the move's own speed.
    virtual void PausePlayAnimation(bool pause, FPLibrary::Fix64 speed) = 0;
    // The projectiles the fighter has in flight, in firing order, and the hits they strike with
    // (kept for the whole match). A fighter without them (null) fires no projectiles.
    virtual std::vector<ProjectileMoveScript*>* Projectiles() { return nullptr; }
    virtual ProjectileHits* KeptProjectileHits() { return nullptr; }
};

} // namespace Korvo3D
