#pragma once

#include "definitions/CharacterEnums.h"
#include "fixedmath/FPVector.h"
#include "fixedmath/Fix64.h"
#include "fixedmath/Vector3.h"
#include "util/FieldList.h"

#include <memory>
#include <string>
#include <vector>

namespace Korvo3D {

struct MoveInfo;

// The move forced on opponents whose characterName matches.
struct CharacterSpecificMoves {
    MoveInfo* move = nullptr;
    std::string characterName;
};
KORVO_RECORD_TYPE(CharacterSpecificMoves);
KORVO_FIELDS(CharacterSpecificMoves) {
    KORVO_FIELD(move);
    KORVO_FIELD(characterName);
}

// Takes control of the opponent (throws): pulls it to a point, may stun it and forces a move.
struct OpponentOverride {
    Vector3 position; // relative to the fighter, x mirrored by side
    FPLibrary::FPVector _position;
    int castingFrame = 0;
    int blendSpeed = 80;
    bool stun = false;
    float stunTime = 0; // frames
    FPLibrary::Fix64 _stunTime;
    bool overrideHitAnimations = false;
    bool resetAppliedForces = false;
    StandUpOptions standUpOptions = StandUpOptions::None;
    bool characterSpecific = false;
    MoveInfo* move = nullptr;
    std::vector<std::shared_ptr<CharacterSpecificMoves>> characterSpecificMoves;
    bool animationPreview = false;
    bool movesToggle = false;

    OpponentOverride Clone() const;
};
KORVO_RECORD_TYPE(OpponentOverride);
KORVO_FIELDS(OpponentOverride) {
    KORVO_FIELD(position);
    KORVO_FIELD(_position);
    KORVO_FIELD(castingFrame);
    KORVO_FIELD(blendSpeed);
    KORVO_FIELD(stun);
    KORVO_FIELD(stunTime);
    KORVO_FIELD(_stunTime);
    KORVO_FIELD(overrideHitAnimations);
    KORVO_FIELD(resetAppliedForces);
    KORVO_FIELD(standUpOptions);
    KORVO_FIELD(characterSpecific);
    KORVO_FIELD(move);
    KORVO_FIELD(characterSpecificMoves);
    KORVO_FIELD(animationPreview);
    KORVO_FIELD(movesToggle);
}
KORVO_CLONEABLE(OpponentOverride)

} // namespace Korvo3D
