/*
 * Holds the round settings as plain values with defaults and registers each member in a field
 * list, from which the record's run-time description is built. Each float is followed by a
 * fixed-point twin of the same name with a leading underscore, and their defaults agree.
 * RecordType::Finish pairs them by that name, so renaming only one of the two breaks the pairing.
 */
#pragma once

// Rounds, the round clock and what happens between rounds.

#include "fixedmath/Fix64.h"
#include "host/ResourceRef.h"
#include "util/FieldList.h"

namespace Korvo3D {

// Rounds and timer; times in seconds, speeds in percent.
struct RoundOptions {
    int totalRounds = 3;
    bool hasTimer = true;
    float timer = 99;
    FPLibrary::Fix64 _timer = 99;
    float timerSpeed = 100;
    FPLibrary::Fix64 _timerSpeed = 100;
    float p1XPosition = -5;
    FPLibrary::Fix64 _p1XPosition = -5;
    float p2XPosition = 5;
    FPLibrary::Fix64 _p2XPosition = 5;
    float endGameDelay = 4;
    FPLibrary::Fix64 _endGameDelay = 4;
    float newRoundDelay = 1;
    FPLibrary::Fix64 _newRoundDelay = 1;
    float slowMoTimer = 3;
    FPLibrary::Fix64 _slowMoTimer = 3;
    float slowMoSpeed = 0.2f;
    // Built from the double 0.2, since 0.2f widened to a double is about 0.200000003 and could
    // give another raw value.
    FPLibrary::Fix64 _slowMoSpeed = FPLibrary::Fix64::FromDouble(0.2);
    ResourceRef victoryMusic;
    bool resetLifePoints = true;
    bool resetPositions = true;
    bool allowMovementStart = true;
    bool allowMovementEnd = true;
    bool inhibitGaugeGain = true;
    bool rotateBodyKO = true;
    bool slowMotionKO = true;
    bool cameraZoomKO = true;
    bool freezeCamAfterOutro = true;
};

KORVO_RECORD_TYPE(RoundOptions);
// A twin pair is found only when both of its members are listed here.
KORVO_FIELDS(RoundOptions) {
    KORVO_FIELD(totalRounds);
    KORVO_FIELD(hasTimer);
    KORVO_FIELD(timer);
    KORVO_FIELD(_timer);
    KORVO_FIELD(timerSpeed);
    KORVO_FIELD(_timerSpeed);
    KORVO_FIELD(p1XPosition);
    KORVO_FIELD(_p1XPosition);
    KORVO_FIELD(p2XPosition);
    KORVO_FIELD(_p2XPosition);
    KORVO_FIELD(endGameDelay);
    KORVO_FIELD(_endGameDelay);
    KORVO_FIELD(newRoundDelay);
    KORVO_FIELD(_newRoundDelay);
    KORVO_FIELD(slowMoTimer);
    KORVO_FIELD(_slowMoTimer);
    KORVO_FIELD(slowMoSpeed);
    KORVO_FIELD(_slowMoSpeed);
    KORVO_FIELD(victoryMusic);
    KORVO_FIELD(resetLifePoints);
    KORVO_FIELD(resetPositions);
    KORVO_FIELD(allowMovementStart);
    KORVO_FIELD(allowMovementEnd);
    KORVO_FIELD(inhibitGaugeGain);
    KORVO_FIELD(rotateBodyKO);
    KORVO_FIELD(slowMotionKO);
    KORVO_FIELD(cameraZoomKO);
    KORVO_FIELD(freezeCamAfterOutro);
}

} // namespace Korvo3D
