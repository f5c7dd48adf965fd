#pragma once

#include "definitions/CharacterEnums.h"
#include "definitions/CombatEnums.h"
#include "definitions/InputEnums.h"
#include "definitions/MoveEvents.h"
#include "fixedmath/Fix64.h"

namespace Korvo3D {

class HitAttacker;
struct CameraMovement;
struct CharacterInfo;
struct CharacterRunTime;
struct ParticleInfo;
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
    // The run-time values of it (gauge, stance), the fighter's own.
    virtual CharacterRunTime& RunTime() = 0;
    virtual const CharacterRunTime& RunTime() const = 0;
    // The opponent's controller; null while there is none.
    virtual const MoveSetFighter* Opponent() const = 0;
    virtual bool OpponentAlive() const = 0;

    virtual PossibleStates CurrentState() const = 0;
    virtual void ChangeState(PossibleStates state) = 0;
    virtual SubStates CurrentSubState() const = 0;
    virtual void ChangeSubState(SubStates subState) = 0;
    virtual BasicMoveReference CurrentBasicMove() const = 0;
    virtual void SetCurrentBasicMove(BasicMoveReference basicMove) = 0;
    // -1 on the left side facing right, 1 on the right side facing left.
    virtual int Mirror() const = 0;
    virtual bool IsAirRecovering() const = 0;
    // The air recovery rule of the juggle the fighter is in (the controller's airRecoveryType).
    virtual AirRecoveryType AirRecovery() const = 0;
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
    // The fighter's intro has been played out this match.
    virtual void MarkIntroPlayed() = 0;
    virtual void CastNewRound() = 0;
    // Whether the animation's root movement moves the fighter; each basic move sets it.
    virtual void SetApplyRootMotion(bool apply) = 0;

    // The effects of a playing move's timed events; move playback decides when each fires.
    virtual void ApplyForce(const AppliedForce& force) = 0;
    virtual void PlaySounds(const SoundEffect& sound) = 0;
    virtual void SpawnParticles(const MoveParticleEffect& effect) = 0;
    virtual void ChangeBodyPartVisibility(const BodyPartVisibilityChange& change) = 0;
    virtual void StartSlowMotion(const SlowMoEffect& effect) = 0;
    // A basic move's particle effect, at its body part for its duration.
    virtual void SpawnParticle(const ParticleInfo& particle) = 0;

    // The fighter's combat side (its hit reception, hit boxes, physics and opponent), through
    // which a move's combat steps run. The fighter controller overrides it; a fighter without
    // one (move-set tools) plays moves without opponent overrides, cinematics, invincibility,
    // block areas or gauge effects.
    virtual HitAttacker* Attacker() { return nullptr; }
    // One frame of the playing move's hits against the opponent.
    virtual void CheckHits() = 0;
    // Facing: a move may turn the model round or mirror it for its duration.
    virtual void InvertRotation() = 0;
    virtual void ForceMirror(bool toggle) = 0;
    virtual void testCharacterRotation(FPLibrary::Fix64 rotationSpeed, bool forceMirror) = 0;

    // Presentation hooks; a fighter without head look or camera leaves them as they are.
    // The head look bends the neck towards the opponent unless a move turns it off.
    virtual void ToggleHeadLook(bool /*on*/) {}
    // A move's cinematic: playback has already paused the animations and frozen the physics.
    // The camera is taken for this fighter (it becomes the camera's owner) whatever the
    // cinematic type, so that the end of the move gives it back.
    virtual void StartCameraMovement(const CameraMovement& /*movement*/) {}
    // Whether the battle camera's last owner is this fighter.
    virtual bool OwnsCamera() const { return false; }
    // Gives the camera back: the battle camera follows the fighters again. Playback resumes the
    // animations and unfreezes the physics.
    virtual void ReleaseCam() {}
};

} // namespace Korvo3D
