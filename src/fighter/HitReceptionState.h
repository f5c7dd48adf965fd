#pragma once

#include "definitions/CharacterEnums.h"
#include "definitions/CombatEnums.h"
#include "fixedmath/Fix64.h"

namespace Korvo3D {

struct Hit;

// What a fighter's hit reception keeps between frames: plain values and pointers to
// definitions, so a rollback snapshot copies it as bytes. Life and gauge are the fighter's
// CharacterRunTime (currentLifePoints, currentGaugePoints).
struct HitReceptionState {
    const Hit* currentHit = nullptr; // the hit that stunned the fighter
    FPLibrary::Fix64 stunTime;       // seconds of hit, block or parry stun left
    bool blockStunned = false;
    bool isBlocking = false;
    bool potentialBlock = false;
    FPLibrary::Fix64 potentialParry; // seconds of parry window left
    int comboHits = 0;
    FPLibrary::Fix64 comboDamage;
    FPLibrary::Fix64 comboHitDamage;
    int airJuggleHits = 0;
    int consecutiveCrumple = 0;
    AirRecoveryType airRecoveryType = AirRecoveryType::AllowMoves;
    FPLibrary::Fix64 hitAnimationSpeed;
    FPLibrary::Fix64 hitStunDeceleration;
    bool firstHit = false;
    bool isDead = false;
    bool shakeCamera = false;
    bool shakeCharacter = false;
    FPLibrary::Fix64 shakeDensity;
    FPLibrary::Fix64 shakeCameraDensity;
    StandUpOptions standUpOverride = StandUpOptions::None;
};

} // namespace Korvo3D
