#pragma once

// The simple timed events of a move. Each fires once, at the first frame whose number reaches
// its castingFrame; which have fired is the playing move's own (PlayingMove), never the
// event's.

#include "definitions/CharacterEnums.h"
#include "definitions/ParticleInfo.h"
#include "fixedmath/FPVector.h"
#include "fixedmath/Fix64.h"
#include "fixedmath/Vector2.h"
#include "host/ResourceRef.h"
#include "util/FieldList.h"

#include <memory>
#include <string>
#include <vector>

namespace Korvo3D {

struct MoveParticleEffect {
    int castingFrame = 0;
    std::shared_ptr<ParticleInfo> particleEffect;

    MoveParticleEffect Clone() const;
};
KORVO_RECORD_TYPE(MoveParticleEffect);
KORVO_FIELDS(MoveParticleEffect) {
    KORVO_FIELD(castingFrame);
    KORVO_FIELD(particleEffect);
}
KORVO_CLONEABLE(MoveParticleEffect)

// Slows the host time scale to percentage of the game speed for duration seconds.
struct SlowMoEffect {
    int castingFrame = 0;
    float duration = 0;
    FPLibrary::Fix64 _duration;
    float percentage = 0;
    FPLibrary::Fix64 _percentage;

    SlowMoEffect Clone() const;
};
KORVO_RECORD_TYPE(SlowMoEffect);
KORVO_FIELDS(SlowMoEffect) {
    KORVO_FIELD(castingFrame);
    KORVO_FIELD(duration);
    KORVO_FIELD(_duration);
    KORVO_FIELD(percentage);
    KORVO_FIELD(_percentage);
}
KORVO_CLONEABLE(SlowMoEffect)

// Plays one of the sounds.
struct SoundEffect {
    int castingFrame = 0;
    std::vector<ResourceRef> sounds;
    bool soundEffectsToggle = false;

    SoundEffect Clone() const;
};
KORVO_RECORD_TYPE(SoundEffect);
KORVO_FIELDS(SoundEffect) {
    KORVO_FIELD(castingFrame);
    KORVO_FIELD(sounds);
    KORVO_FIELD(soundEffectsToggle);
}
KORVO_CLONEABLE(SoundEffect)

// A text shown by the HUD.
struct InGameAlert {
    int castingFrame = 0;
    std::string alert;

    InGameAlert Clone() const;
};
KORVO_RECORD_TYPE(InGameAlert);
KORVO_FIELDS(InGameAlert) {
    KORVO_FIELD(castingFrame);
    KORVO_FIELD(alert);
}
KORVO_CLONEABLE(InGameAlert)

struct StanceChange {
    int castingFrame = 0;
    CombatStances newStance = CombatStances::Stance1;

    StanceChange Clone() const;
};
KORVO_RECORD_TYPE(StanceChange);
KORVO_FIELDS(StanceChange) {
    KORVO_FIELD(castingFrame);
    KORVO_FIELD(newStance);
}
KORVO_CLONEABLE(StanceChange)

// A push on the fighter itself, (force.x, force.y, 0) in the direction it faces.
struct AppliedForce {
    int castingFrame = 0;
    bool resetPreviousVertical = false;
    bool resetPreviousHorizontal = false;
    Vector2 force;
    FPLibrary::FPVector _force;

    AppliedForce Clone() const;
};
KORVO_RECORD_TYPE(AppliedForce);
KORVO_FIELDS(AppliedForce) {
    KORVO_FIELD(castingFrame);
    KORVO_FIELD(resetPreviousVertical);
    KORVO_FIELD(resetPreviousHorizontal);
    KORVO_FIELD(force);
    KORVO_FIELD(_force);
}
KORVO_CLONEABLE(AppliedForce)

// Shows or hides a body part, for the fighter on the named side(s).
struct BodyPartVisibilityChange {
    int castingFrame = 0;
    BodyPart bodyPart = BodyPart::none;
    bool visible = false;
    bool left = false;
    bool right = false;

    BodyPartVisibilityChange Clone() const;
};
KORVO_RECORD_TYPE(BodyPartVisibilityChange);
KORVO_FIELDS(BodyPartVisibilityChange) {
    KORVO_FIELD(castingFrame);
    KORVO_FIELD(bodyPart);
    KORVO_FIELD(visible);
    KORVO_FIELD(left);
    KORVO_FIELD(right);
}
KORVO_CLONEABLE(BodyPartVisibilityChange)

} // namespace Korvo3D
