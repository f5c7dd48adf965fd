/*
 * Plain settings records without logic: each struct gives its members construction defaults and
 * repeats them in a KORVO_FIELDS list. The content writer sees a record only through that list, so
 * a new member needs an entry there to reach a file. The defaults are part of the file format too,
 * because content files leave out fields that still hold them.
 */
#pragma once

// Debugging displays and logs, and the training room.

#include "definitions/GameEnums.h"
#include "fixedmath/Fix64.h"
#include "util/FieldList.h"

#include <memory>

namespace Korvo3D {

// The lines of one fighter's debug text. Copy construction copies all twelve flags.
struct CharacterDebugInfo {
    bool toggle = false;
    bool currentMove = true;
    bool position = true;
    bool lifePoints = true;
    bool currentState = false;
    bool currentSubState = false;
    bool stunTime = true;
    bool comboHits = true;
    bool comboDamage = true;
    bool inputs = true;
    bool buttonSequence = false;
    bool aiWeightList = false;
};

KORVO_RECORD_TYPE(CharacterDebugInfo);
// The order of the entries is the order of the keys in a written file.
KORVO_FIELDS(CharacterDebugInfo) {
    KORVO_FIELD(toggle);
    KORVO_FIELD(currentMove);
    KORVO_FIELD(position);
    KORVO_FIELD(lifePoints);
    KORVO_FIELD(currentState);
    KORVO_FIELD(currentSubState);
    KORVO_FIELD(stunTime);
    KORVO_FIELD(comboHits);
    KORVO_FIELD(comboDamage);
    KORVO_FIELD(inputs);
    KORVO_FIELD(buttonSequence);
    KORVO_FIELD(aiWeightList);
}

// Debugging displays, logs and shortcuts.
struct DebugOptions {
    bool startGameImmediately = false;
    bool skipLoadingScreen = false;
    // Written by its name, such as "Training", not by its number.
    MatchType matchType = MatchType::Regular;
    bool debugMode = false;
    bool emulateNetwork = false;
    bool trainingModeDebugger = false;
    bool preloadedObjects = false;
    bool networkToggle = false;
    bool connectionLog = true;
    bool ping = true;
    bool frameDelay = true;
    bool currentLocalFrame = true;
    bool currentNetworkFrame = true;
    bool desyncErrorLog = false;
    bool stateTrackerTest = false;
    // Null until someone sets it, so test it before use. Copies of DebugOptions share the
    // pointed-to object. One that holds only defaults is written as {}, while an unset one is left
    // out.
    std::shared_ptr<CharacterDebugInfo> p1DebugInfo;
    std::shared_ptr<CharacterDebugInfo> p2DebugInfo;
};

KORVO_RECORD_TYPE(DebugOptions);
KORVO_FIELDS(DebugOptions) {
    KORVO_FIELD(startGameImmediately);
    KORVO_FIELD(skipLoadingScreen);
    KORVO_FIELD(matchType);
    KORVO_FIELD(debugMode);
    KORVO_FIELD(emulateNetwork);
    KORVO_FIELD(trainingModeDebugger);
    KORVO_FIELD(preloadedObjects);
    KORVO_FIELD(networkToggle);
    KORVO_FIELD(connectionLog);
    KORVO_FIELD(ping);
    KORVO_FIELD(frameDelay);
    KORVO_FIELD(currentLocalFrame);
    KORVO_FIELD(currentNetworkFrame);
    KORVO_FIELD(desyncErrorLog);
    KORVO_FIELD(stateTrackerTest);
    KORVO_FIELD(p1DebugInfo);
    KORVO_FIELD(p2DebugInfo);
}

// The training room: starting life and gauge (percent) and how they refill.
struct TrainingModeOptions {
    bool inputInfo = false;
    bool freezeTime = false;
    // Each percentage exists twice, as a float and as a Fix64 with an underscore. They are
    // independent fields: assigning one leaves the other as it was, and they agree at first only
    // because both defaults are 100.
    float p1StartingLife = 100;
    FPLibrary::Fix64 _p1StartingLife = 100;
    float p2StartingLife = 100;
    FPLibrary::Fix64 _p2StartingLife = 100;
    float p1StartingGauge = 0;
    FPLibrary::Fix64 _p1StartingGauge = 0;
    float p2StartingGauge = 0;
    FPLibrary::Fix64 _p2StartingGauge = 0;
    LifeBarTrainingMode p1Life = LifeBarTrainingMode::Refill;
    LifeBarTrainingMode p1Gauge = LifeBarTrainingMode::Refill;
    LifeBarTrainingMode p2Life = LifeBarTrainingMode::Refill;
    LifeBarTrainingMode p2Gauge = LifeBarTrainingMode::Refill;
    // A pair like the percentages above, with 3 in both forms.
    float refillTime = 3;
    FPLibrary::Fix64 _refillTime = 3;
};

KORVO_RECORD_TYPE(TrainingModeOptions);
// Both halves of a pair have their own key. In a file the float appears as a decimal such as 75.0,
// the Fix64 as its raw integer.
KORVO_FIELDS(TrainingModeOptions) {
    KORVO_FIELD(inputInfo);
    KORVO_FIELD(freezeTime);
    KORVO_FIELD(p1StartingLife);
    KORVO_FIELD(_p1StartingLife);
    KORVO_FIELD(p2StartingLife);
    KORVO_FIELD(_p2StartingLife);
    KORVO_FIELD(p1StartingGauge);
    KORVO_FIELD(_p1StartingGauge);
    KORVO_FIELD(p2StartingGauge);
    KORVO_FIELD(_p2StartingGauge);
    KORVO_FIELD(p1Life);
    KORVO_FIELD(p1Gauge);
    KORVO_FIELD(p2Life);
    KORVO_FIELD(p2Gauge);
    KORVO_FIELD(refillTime);
    KORVO_FIELD(_refillTime);
}

} // namespace Korvo3D
