#pragma once

#include "definitions/AIEnums.h"
#include "definitions/CharacterEnums.h"
#include "definitions/CustomControls.h"
#include "definitions/GameEnums.h"
#include "definitions/HeadLook.h"
#include "definitions/MoveSetData.h"
#include "definitions/PhysicsData.h"
#include "fixedmath/Color.h"
#include "fixedmath/FPQuaternion.h"
#include "fixedmath/FPVector.h"
#include "fixedmath/Fix64.h"
#include "host/ResourceRef.h"
#include "util/FieldList.h"

#include <memory>
#include <string>
#include <vector>

namespace Korvo3D {

struct AIInfo; // a fuzzy opponent's personality, an asset of its own

// Another look of a character.
struct AltCostume {
    std::string name;
    StorageMode characterTemplateStorage = StorageMode::Legacy;
    ResourceRef template_;
    std::string templateResourcePath;
    bool enableColorMask = false;
    Color colorMask;
};
KORVO_RECORD_TYPE(AltCostume);
KORVO_FIELDS(AltCostume) {
    KORVO_FIELD(name);
    KORVO_FIELD(characterTemplateStorage);
    KORVO_FIELD_AS("template", template_);
    KORVO_FIELD(templateResourcePath);
    KORVO_FIELD(enableColorMask);
    KORVO_FIELD(colorMask);
}

// An opponent personality of a character, tagged with the behaviour it stands for.
struct AIInstructionsSet {
    AIInfo* aiInfo = nullptr;
    AIBehavior behavior = AIBehavior::Any;

    AIInstructionsSet Clone() const;
};
KORVO_RECORD_TYPE(AIInstructionsSet);
KORVO_FIELDS(AIInstructionsSet) {
    KORVO_FIELD(aiInfo);
    KORVO_FIELD(behavior);
}
KORVO_CLONEABLE(AIInstructionsSet)

// A fighter: profile, life and gauge, physics, head look, controls and one move set per combat
// stance. Each match works on its own copy, on which it notes who plays it and how; what
// changes during play (life left, gauge held, the stance fought in) is the fighter's own.
struct CharacterInfo {
    KORVO_ASSET;

    float version = 0;
    ResourceRef profilePictureSmall;
    ResourceRef profilePictureBig;
    std::string characterName; // also matched by CharacterSpecificMoves
    Gender gender = Gender::Unknown;
    std::string characterDescription;
    ResourceRef selectionAnimation;
    ResourceRef selectionSound;
    ResourceRef deathSound;
    float height = 0;
    int age = 0;
    std::string bloodType;
    int lifePoints = 1000;
    int maxGaugePoints = 0;
    StorageMode characterTemplateStorage = StorageMode::Legacy;
    ResourceRef characterTemplate;
    std::string templateResourcePath;
    std::vector<std::shared_ptr<AltCostume>> alternativeCostumes;
    FPLibrary::FPVector initialPosition;     // kept with the record; no rule reads it
    FPLibrary::FPQuaternion initialRotation; // of the model inside the fighter object
    std::shared_ptr<PhysicsData> physics;
    std::shared_ptr<HeadLook> headLook;
    std::shared_ptr<CustomControls> customControls;
    float executionTiming = 0.3f; // seconds between two inputs of a button sequence
    FPLibrary::Fix64 _executionTiming = FPLibrary::Fix64::FromDouble(0.3);
    int possibleAirMoves = 1;  // attack moves per jump
    float blendingTime = 0.1f; // default animation cross-fade
    FPLibrary::Fix64 _blendingTime = FPLibrary::Fix64::FromDouble(0.1);
    AnimationType animationType = AnimationType::Legacy;
    ResourceRef avatar; // skeleton description, for the Animator type
    bool applyRootMotion = false;
    AnimationFlow animationFlow = AnimationFlow::KorvoEngine;
    bool useAnimationMaps = false;               // hit boxes follow baked maps instead of live bones
    std::vector<std::string> stanceResourcePath; // stance assets loaded in place of moves
    std::vector<std::shared_ptr<MoveSetData>> moves;
    std::vector<std::shared_ptr<AIInstructionsSet>> aiInstructionsSet;

    // Run time (not authored): set on the match's copy when the match is built, never during play.
    int playerNum = 0; // 1 or 2
    bool isAlt = false;
    int selectedCostume = 0;                               // index into alternativeCostumes
    std::vector<std::shared_ptr<MoveSetData>> loadedMoves; // from moves, or loaded by path
};
KORVO_RECORD_TYPE(CharacterInfo);
KORVO_FIELDS(CharacterInfo) {
    KORVO_FIELD(version);
    KORVO_FIELD(profilePictureSmall);
    KORVO_FIELD(profilePictureBig);
    KORVO_FIELD(characterName);
    KORVO_FIELD(gender);
    KORVO_FIELD(characterDescription);
    KORVO_FIELD(selectionAnimation);
    KORVO_FIELD(selectionSound);
    KORVO_FIELD(deathSound);
    KORVO_FIELD(height);
    KORVO_FIELD(age);
    KORVO_FIELD(bloodType);
    KORVO_FIELD(lifePoints);
    KORVO_FIELD(maxGaugePoints);
    KORVO_FIELD(characterTemplateStorage);
    KORVO_FIELD(characterTemplate);
    KORVO_FIELD(templateResourcePath);
    KORVO_FIELD(alternativeCostumes);
    KORVO_FIELD(initialPosition);
    KORVO_FIELD(initialRotation);
    KORVO_FIELD(physics);
    KORVO_FIELD(headLook);
    KORVO_FIELD(customControls);
    KORVO_FIELD(executionTiming);
    KORVO_FIELD(_executionTiming);
    KORVO_FIELD(possibleAirMoves);
    KORVO_FIELD(blendingTime);
    KORVO_FIELD(_blendingTime);
    KORVO_FIELD(animationType);
    KORVO_FIELD(avatar);
    KORVO_FIELD(applyRootMotion);
    KORVO_FIELD(animationFlow);
    KORVO_FIELD(useAnimationMaps);
    KORVO_FIELD(stanceResourcePath);
    KORVO_FIELD(moves);
    KORVO_FIELD(aiInstructionsSet);
}

// How messages name the character's file: the file it was loaded from, or, for a character made
// in code, its name.
inline std::string ContentFileOf(const CharacterInfo& character) {
    if (!character.contentFile.empty()) {
        return character.contentFile;
    }
    return character.characterName.empty() ? "character" : "character \"" + character.characterName + "\"";
}

} // namespace Korvo3D
