#pragma once

// Hit effects: the effects of each hit strength, of blocks and parries and of counter hits.

#include "definitions/CombatEnums.h"
#include "fixedmath/Fix64.h"
#include "host/ResourceRef.h"
#include "util/FieldList.h"

#include <memory>

namespace Korvo3D {

// The effects of one hit strength; also used for blocked hits, parries and per-hit overrides.
struct HitTypeOptions {
    ResourceRef hitParticle;
    float killTime = 0;
    FPLibrary::Fix64 _killTime = 0;
    ResourceRef hitSound;
    HitEffectSpawnPoint spawnPoint = HitEffectSpawnPoint::StrokeHitBox;
    float freezingTime = 0;
    FPLibrary::Fix64 _freezingTime = 0;
    // In percent of normal speed: the default 0.1 plays at 0.001.
    float animationSpeed = 0.1f;
    FPLibrary::Fix64 _animationSpeed = FPLibrary::Fix64::FromDouble(0.1);
    bool autoHitStop = true;
    float hitStop = 0.1f;
    FPLibrary::Fix64 _hitStop = FPLibrary::Fix64::FromDouble(0.1);
    bool mirrorOn2PSide = false;
    bool shakeCharacterOnHit = true;
    bool shakeCameraOnHit = true;
    float shakeDensity = 0.8f;
    FPLibrary::Fix64 _shakeDensity = FPLibrary::Fix64::FromDouble(0.8);
    // No float twin.
    FPLibrary::Fix64 _shakeCameraDensity = FPLibrary::Fix64::FromDouble(0.8);
    bool editorToggle = false;
};

KORVO_RECORD_TYPE(HitTypeOptions);
KORVO_FIELDS(HitTypeOptions) {
    KORVO_FIELD(hitParticle);
    KORVO_FIELD(killTime);
    KORVO_FIELD(_killTime);
    KORVO_FIELD(hitSound);
    KORVO_FIELD(spawnPoint);
    KORVO_FIELD(freezingTime);
    KORVO_FIELD(_freezingTime);
    KORVO_FIELD(animationSpeed);
    KORVO_FIELD(_animationSpeed);
    KORVO_FIELD(autoHitStop);
    KORVO_FIELD(hitStop);
    KORVO_FIELD(_hitStop);
    KORVO_FIELD(mirrorOn2PSide);
    KORVO_FIELD(shakeCharacterOnHit);
    KORVO_FIELD(shakeCameraOnHit);
    KORVO_FIELD(shakeDensity);
    KORVO_FIELD(_shakeDensity);
    KORVO_FIELD(_shakeCameraDensity);
    KORVO_FIELD(editorToggle);
}

// Hit effects per hit strength (HitStrengh); all null until authored.
struct HitOptions {
    bool resetAnimationOnHit = true;
    std::shared_ptr<HitTypeOptions> weakHit;
    std::shared_ptr<HitTypeOptions> mediumHit;
    std::shared_ptr<HitTypeOptions> heavyHit;
    std::shared_ptr<HitTypeOptions> crumpleHit;
    std::shared_ptr<HitTypeOptions> customHit1;
    std::shared_ptr<HitTypeOptions> customHit2;
    std::shared_ptr<HitTypeOptions> customHit3;
};

KORVO_RECORD_TYPE(HitOptions);
KORVO_FIELDS(HitOptions) {
    KORVO_FIELD(resetAnimationOnHit);
    KORVO_FIELD(weakHit);
    KORVO_FIELD(mediumHit);
    KORVO_FIELD(heavyHit);
    KORVO_FIELD(crumpleHit);
    KORVO_FIELD(customHit1);
    KORVO_FIELD(customHit2);
    KORVO_FIELD(customHit3);
}

// Counter hits: when they happen and how much more they hurt (percentages).
struct CounterHitOptions {
    bool startUpFrames = true;
    bool activeFrames = false;
    bool recoveryFrames = false;
    float damageIncrease = 10;
    FPLibrary::Fix64 _damageIncrease = 10;
    float hitStunIncrease = 50;
    FPLibrary::Fix64 _hitStunIncrease = 50;
    ResourceRef sound;
};

KORVO_RECORD_TYPE(CounterHitOptions);
KORVO_FIELDS(CounterHitOptions) {
    KORVO_FIELD(startUpFrames);
    KORVO_FIELD(activeFrames);
    KORVO_FIELD(recoveryFrames);
    KORVO_FIELD(damageIncrease);
    KORVO_FIELD(_damageIncrease);
    KORVO_FIELD(hitStunIncrease);
    KORVO_FIELD(_hitStunIncrease);
    KORVO_FIELD(sound);
}

} // namespace Korvo3D
