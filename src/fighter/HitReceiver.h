#pragma once

#include "definitions/CharacterEnums.h"
#include "fixedmath/FPVector.h"
#include "fixedmath/Fix64.h"

#include <string>
#include <string_view>

namespace Korvo3D {

struct CharacterInfo;
struct CharacterRunTime;
struct HitReceptionState;
struct HitTypeOptions;
struct PlayerConditions;
struct PlayingMove;
struct ResourceRef;

// What hit reception reads and asks of its fighter controller beyond the physics and the move
// set: the fighter's identity and state, its move, its hit boxes, hit pause and presentation.
// The controller implements it over its own fields.
class HitReceiver {
public:
    virtual ~HitReceiver() = default;

    // The fighter's private character copy, the run-time values of it (life and gauge) and its
    // player number (1 or 2).
    virtual CharacterInfo& MyInfo() = 0;
    virtual CharacterRunTime& MyRunTime() = 0;
    virtual int PlayerNumber() const = 0;
    // The opponent (the attacker): its character and its own hit reception state.
    virtual CharacterInfo* OpInfo() = 0;
    virtual HitReceptionState& OpHitState() = 0;
    // -1 or 1, for this fighter and for the opponent.
    virtual int Mirror() const = 0;
    virtual int OpMirror() const = 0;

    virtual PossibleStates CurrentState() const = 0;
    virtual void ChangeState(PossibleStates state) = 0;
    virtual SubStates CurrentSubState() const = 0;
    virtual void ChangeSubState(SubStates subState) = 0;
    // Turns the fighter to face the opponent (the fighter controller's facing test).
    virtual void testCharacterRotation(FPLibrary::Fix64 rotationSpeed, bool forceMirror) = 0;
    // The controller's currentHitAnimation, read by the physics; empty for none.
    virtual const std::string& CurrentHitAnimation() const = 0;
    virtual void SetCurrentHitAnimation(std::string_view name) = 0;

    // The execution being played (null for none): its frame, phase, armour count and links are
    // values of this execution, never of the authored move. The fighter controller overrides it;
    // the default is a receiver that plays no moves.
    virtual PlayingMove* CurrentPlayingMove() { return nullptr; }
    virtual void KillCurrentMove() = 0;
    // Drops the buffered move.
    virtual void ClearStoredMove() = 0;
    // The controller's inhibitGainWhileDraining, set while a gauge drain forbids gains. The
    // fighter controller overrides it; the default is a receiver that never drains.
    virtual bool InhibitGainWhileDraining() const { return false; }
    // One last hit test of the fighter's own move, so a simultaneous hit still trades.
    virtual void CheckHitsOfCurrentMove() = 0;
    // The hit's opponent conditions (basic move and stance) against this fighter.
    virtual bool MatchesConditions(const PlayerConditions& conditions) = 0;
    // The move set forgets the buttons pressed so far.
    virtual void ClearLastButtonSequence() = 0;

    // The hit boxes' isHit flag, and its reset.
    virtual void SetHit(bool isHit) = 0;
    virtual void ResetHit() = 0;
    virtual void HideHitBoxes() = 0;

    // Freezes the physics and slows the animation to speed; and the way back.
    virtual void HitPause(FPLibrary::Fix64 speed) = 0;
    virtual void HitUnpause() = 0;

    // Presentation: the effect record's particle at a world position, and a sound.
    virtual void SpawnHitEffect(const HitTypeOptions& effects, const FPLibrary::FPVector& position) = 0;
    virtual void PlaySound(const ResourceRef& sound) = 0;
};

} // namespace Korvo3D
