/*
 * Stores the tuning values for combos, juggles and bounces as plain data. Several settings come as
 * a pair: a float and, under the same name with a leading underscore, a second value for the same
 * setting. Nothing in these structs derives one from the other, so whoever changes a float has to
 * write its twin too. Each struct is followed by a block that repeats its members, and a new
 * member belongs in both.
 */
#pragma once

// Combo scaling and juggles, and bounces off the floor and the walls.

#include "definitions/CombatEnums.h"
#include "definitions/GameEnums.h"
#include "fixedmath/Fix64.h"
#include "host/ResourceRef.h"
#include "util/FieldList.h"

namespace Korvo3D {

// Combo deterioration, juggles and air recovery. Several fixed-point twins are not set by
// construction (0): an authored configuration writes them.
struct ComboOptions {
    ComboDisplayMode comboDisplayMode = ComboDisplayMode::ShowDuringComboExecution;
    Sizes hitStunDeterioration = Sizes::None;
    Sizes damageDeterioration = Sizes::None;
    Sizes airJuggleDeterioration = Sizes::None;
    float minHitStun = 1;
    // Frames, not a twin of minHitStun's seconds.
    int _minHitStun = 0;
    float minDamage = 5;
    // A freshly constructed record holds 5 in minDamage but 0 here, so code that reads this twin
    // sees a minimum of 0 until a configuration is loaded.
    FPLibrary::Fix64 _minDamage = 0;
    float minPushForce = 5;
    FPLibrary::Fix64 _minPushForce = 0;
    int maxConsecutiveCrumple = 1;
    AirJuggleDeteriorationType airJuggleDeteriorationType = AirJuggleDeteriorationType::ComboHits;
    bool neverAirRecover = false;
    AirRecoveryType airRecoveryType = AirRecoveryType::CantMove;
    bool resetFallingForceOnHit = true;
    int maxCombo = 99;
    float knockBackMinForce = 0;
    // Float and twin both start at 0, so this pair agrees from construction, unlike minPushForce
    // (5 and 0) or juggleWeight (200 and 0).
    FPLibrary::Fix64 _knockBackMinForce = 0;
    bool neverCornerPush = false;
    bool fixJuggleWeight = true;
    float juggleWeight = 200;
    FPLibrary::Fix64 _juggleWeight = 0;
};

KORVO_RECORD_TYPE(ComboOptions);
KORVO_FIELDS(ComboOptions) {
    KORVO_FIELD(comboDisplayMode);
    KORVO_FIELD(hitStunDeterioration);
    KORVO_FIELD(damageDeterioration);
    KORVO_FIELD(airJuggleDeterioration);
    KORVO_FIELD(minHitStun);
    KORVO_FIELD(_minHitStun);
    KORVO_FIELD(minDamage);
    KORVO_FIELD(_minDamage);
    KORVO_FIELD(minPushForce);
    KORVO_FIELD(_minPushForce);
    KORVO_FIELD(maxConsecutiveCrumple);
    KORVO_FIELD(airJuggleDeteriorationType);
    KORVO_FIELD(neverAirRecover);
    KORVO_FIELD(airRecoveryType);
    KORVO_FIELD(resetFallingForceOnHit);
    KORVO_FIELD(maxCombo);
    KORVO_FIELD(knockBackMinForce);
    KORVO_FIELD(_knockBackMinForce);
    KORVO_FIELD(neverCornerPush);
    KORVO_FIELD(fixJuggleWeight);
    KORVO_FIELD(juggleWeight);
    KORVO_FIELD(_juggleWeight);
}

// Bounces off the floor or the walls (one instance each).
struct BounceOptions {
    Sizes bounceForce = Sizes::None;
    ResourceRef bounceTemplate;
    float bounceKillTime = 2;
    // Starts at 2 like its float, while the other twins of this struct start at 0.
    FPLibrary::Fix64 _bounceKillTime = 2;
    float minimumBounceForce = 30;
    FPLibrary::Fix64 _minimumBounceForce = 0;
    // A count kept as a float, so it and its twin can also hold a fraction such as 2.5.
    float maximumBounces = 2;
    FPLibrary::Fix64 _maximumBounces = 0;
    bool sticky = false;
    bool bounceHitBoxes = true;
    bool shakeCamOnBounce = true;
    float shakeDensity = 0.6f;
    FPLibrary::Fix64 _shakeDensity = 0;
    ResourceRef bounceSound;
};

KORVO_RECORD_TYPE(BounceOptions);
KORVO_FIELDS(BounceOptions) {
    KORVO_FIELD(bounceForce);
    KORVO_FIELD(bounceTemplate);
    KORVO_FIELD(bounceKillTime);
    KORVO_FIELD(_bounceKillTime);
    KORVO_FIELD(minimumBounceForce);
    KORVO_FIELD(_minimumBounceForce);
    KORVO_FIELD(maximumBounces);
    KORVO_FIELD(_maximumBounces);
    KORVO_FIELD(sticky);
    KORVO_FIELD(bounceHitBoxes);
    KORVO_FIELD(shakeCamOnBounce);
    KORVO_FIELD(shakeDensity);
    KORVO_FIELD(_shakeDensity);
    KORVO_FIELD(bounceSound);
}

} // namespace Korvo3D
