#pragma once

#include "definitions/CharacterEnums.h"
#include "definitions/MoveEvents.h"
#include "fixedmath/Fix64.h"
#include "input/InputEnums.h"

namespace Korvo3D {

struct CharacterInfo;
struct PlayingMove;

// What the move set and move playback read and write on their fighter controller. The
// controller implements it over its own fields (the accessors are named after them), so neither
// depends on the controller's full shape.
class MoveSetFighter {
public:
    virtual ~MoveSetFighter() = default;

    // The match's private copy of the character; never null while the fighter lives.
    virtual CharacterInfo& Info() = 0;
    virtual const CharacterInfo& Info() const = 0;
    // The opponent's controller; null while there is none.
    virtual const MoveSetFighter* Opponent() const = 0;
    virtual bool OpponentAlive() const = 0;

    virtual PossibleStates& CurrentState() = 0;
    virtual PossibleStates CurrentState() const = 0;
    virtual SubStates& CurrentSubState() = 0;
    virtual SubStates CurrentSubState() const = 0;
    virtual BasicMoveReference& CurrentBasicMove() = 0;
    virtual BasicMoveReference CurrentBasicMove() const = 0;
    // -1 on the left side facing right, 1 on the right side facing left.
    virtual int Mirror() const = 0;
    virtual bool IsAirRecovering() const = 0;
    virtual bool IsTakingOff() const = 0;
    virtual bool IsBlocking() const = 0;
    virtual bool BlockStunned() const = 0;
    // Distance to the opponent over the largest fighter distance, 0 to 1.
    virtual FPLibrary::Fix64 NormalizedDistance() const = 0;
    virtual FPLibrary::Fix64 NormalizedJumpArc() const = 0;
    // Seconds the button has been held; 0 when it is up.
    virtual FPLibrary::Fix64 InputHeldDown(ButtonPress button) const = 0;
    // The buffered move; null for none.
    virtual const PlayingMove* StoredMove() const = 0;
    virtual bool PhysicsFrozen() const = 0;
    // The current animation speed, which scales a move's clock during a hit pause.
    virtual FPLibrary::Fix64 AnimationSpeed() const = 0;
    virtual bool& IntroPlayed() = 0;
    virtual void CastNewRound() = 0;

    // The effects of a playing move's timed events; move playback decides when each fires.
    virtual void ApplyForce(const AppliedForce& force) = 0;
    virtual void PlaySounds(const SoundEffect& sound) = 0;
    virtual void SpawnParticles(const MoveParticleEffect& effect) = 0;
    virtual void ChangeBodyPartVisibility(const BodyPartVisibilityChange& change) = 0;
    virtual void StartSlowMotion(const SlowMoEffect& effect) = 0;
};

} // namespace Korvo3D
