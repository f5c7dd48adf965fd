/*
 * Describes one projectile of a move: when and where it appears, how it flies, what it hits, and
 * which damage, stun, push and follow-up moves result. Authored settings and run-time state share
 * the struct, but only the authored part is in the field list, so that part alone reaches the dump
 * and the serialised copy. Several settings exist twice, as a float or float vector and as a
 * fixed-point member with a leading underscore. The two are independent, so code that changes one
 * has to change the other as well.
 */
#pragma once

#include "definitions/CharacterEnums.h"
#include "definitions/GameEnums.h"
#include "definitions/HitBox.h"
#include "definitions/HitOptions.h"
#include "definitions/MoveEnums.h"
#include "fixedmath/FPVector.h"
#include "fixedmath/Fix64.h"
#include "fixedmath/Vector2.h"
#include "fixedmath/Vector3.h"
#include "host/ResourceRef.h"
#include "util/FieldList.h"

#include <memory>

namespace Korvo3D {

// A forward declaration is enough because the struct holds only pointers to moves; code that
// follows a link needs the full definition.
struct MoveInfo;

// A projectile fired by a move at castingFrame, with its own geometry and hit properties.
struct Projectile {
    int castingFrame = 1;
    ResourceRef projectileTemplate;
    ResourceRef impactTemplate;
    BodyPart bodyPart = BodyPart::none;
    Vector3 castingOffSet;
    FPLibrary::FPVector _castingOffSet;
    // At constant speed the defaults cover 20 * 5 = 100 units before the duration runs out. With
    // directionAngle 30 the same speed splits into about 17.3 units per second forward and 10
    // upward.
    int speed = 20;         // units per second
    int directionAngle = 0; // degrees above straight ahead
    float duration = 5;     // seconds the object lives
    FPLibrary::Fix64 _duration = 5;
    float impactDuration = 1;
    FPLibrary::Fix64 _impactDuration = 1;
    bool fixedZAxis = false;
    bool projectileCollision = false;
    bool unblockable = false;
    bool mirrorOn2PSide = false;
    // These three pointers start null, unlike the plain members around them, so check them before
    // use in a projectile that has not been filled in.
    std::shared_ptr<HitBox> hitBox;
    std::shared_ptr<HurtBox> hurtBox;
    std::shared_ptr<BlockArea> blockableArea;
    Sizes spaceBetweenHits = Sizes::None;
    int totalHits = 1;
    bool resetPreviousHitStun = true;
    int hitStunOnHit = 0;
    int hitStunOnBlock = 0;
    bool overrideHitEffects = false;
    // Null by default and independent of the flag above: setting overrideHitEffects does not
    // create the options, so supply both together.
    std::shared_ptr<HitTypeOptions> hitEffects;
    bool armorBreaker = false;
    bool groundHit = false;
    bool airHit = false;
    bool downHit = false;
    DamageType damageType = DamageType::Percentage;
    float damageOnHit = 0;
    FPLibrary::Fix64 _damageOnHit;
    float damageOnBlock = 0;
    FPLibrary::Fix64 _damageOnBlock;
    bool damageScaling = false;
    bool obeyDirectionalHit = true;
    bool hitEffectsOnHit = true;
    Vector2 pushForce;
    FPLibrary::FPVector _pushForce;
    bool resetPreviousHorizontalPush = false;
    bool resetPreviousVerticalPush = false;
    bool applyDifferentAirForce = false;
    bool applyDifferentBlockForce = false;
    // The air and block pushes exist in fixed point only, with no float twin like pushForce. Each
    // has its own flag above, and both flags start false.
    FPLibrary::FPVector _pushForceAir;
    FPLibrary::FPVector _pushForceBlock;
    HitStrengh hitStrength = HitStrengh::Weak;
    HitType hitType = HitType::Mid;
    // Plain pointers that do not own the moves, so the moves must outlive this record. Null means
    // no link. CopyBySerialization refuses references to authored assets and throws when it meets
    // one.
    MoveInfo* moveLinkOnStrike = nullptr;
    MoveInfo* moveLinkOnBlock = nullptr;
    MoveInfo* moveLinkOnParry = nullptr;
    bool forceGrounded = false;
    bool moveLinksToggle = false;
    bool damageOptionsToggle = false;
    bool hitStunOptionsToggle = false;
    bool preview = false;

    // Run time (not authored): fired; the firing move's gauge gains, copied when fired. The
    // projectile's spawned object belongs to its flight controller.
    bool casted = false;
    // Like casted, these five gains are left out of the field list, so a serialised copy starts
    // unfired with default gains and has to receive them again when it is fired.
    FPLibrary::Fix64 gaugeGainOnHit;
    FPLibrary::Fix64 gaugeGainOnBlock;
    FPLibrary::Fix64 opGaugeGainOnHit;
    FPLibrary::Fix64 opGaugeGainOnBlock;
    FPLibrary::Fix64 opGaugeGainOnParry;

    Projectile Clone() const;
};
KORVO_RECORD_TYPE(Projectile);
// Both halves of a float and fixed-point pair are listed, since each is stored on its own;
// dropping one would let the two disagree after a serialised copy.
KORVO_FIELDS(Projectile) {
    KORVO_FIELD(castingFrame);
    KORVO_FIELD(projectileTemplate);
    KORVO_FIELD(impactTemplate);
    KORVO_FIELD(bodyPart);
    KORVO_FIELD(castingOffSet);
    KORVO_FIELD(_castingOffSet);
    KORVO_FIELD(speed);
    KORVO_FIELD(directionAngle);
    KORVO_FIELD(duration);
    KORVO_FIELD(_duration);
    KORVO_FIELD(impactDuration);
    KORVO_FIELD(_impactDuration);
    KORVO_FIELD(fixedZAxis);
    KORVO_FIELD(projectileCollision);
    KORVO_FIELD(unblockable);
    KORVO_FIELD(mirrorOn2PSide);
    KORVO_FIELD(hitBox);
    KORVO_FIELD(hurtBox);
    KORVO_FIELD(blockableArea);
    KORVO_FIELD(spaceBetweenHits);
    KORVO_FIELD(totalHits);
    KORVO_FIELD(resetPreviousHitStun);
    KORVO_FIELD(hitStunOnHit);
    KORVO_FIELD(hitStunOnBlock);
    KORVO_FIELD(overrideHitEffects);
    KORVO_FIELD(hitEffects);
    KORVO_FIELD(armorBreaker);
    KORVO_FIELD(groundHit);
    KORVO_FIELD(airHit);
    KORVO_FIELD(downHit);
    KORVO_FIELD(damageType);
    KORVO_FIELD(damageOnHit);
    KORVO_FIELD(_damageOnHit);
    KORVO_FIELD(damageOnBlock);
    KORVO_FIELD(_damageOnBlock);
    KORVO_FIELD(damageScaling);
    KORVO_FIELD(obeyDirectionalHit);
    KORVO_FIELD(hitEffectsOnHit);
    KORVO_FIELD(pushForce);
    KORVO_FIELD(_pushForce);
    KORVO_FIELD(resetPreviousHorizontalPush);
    KORVO_FIELD(resetPreviousVerticalPush);
    KORVO_FIELD(applyDifferentAirForce);
    KORVO_FIELD(applyDifferentBlockForce);
    KORVO_FIELD(_pushForceAir);
    KORVO_FIELD(_pushForceBlock);
    KORVO_FIELD(hitStrength);
    KORVO_FIELD(hitType);
    KORVO_FIELD(moveLinkOnStrike);
    KORVO_FIELD(moveLinkOnBlock);
    KORVO_FIELD(moveLinkOnParry);
    KORVO_FIELD(forceGrounded);
    KORVO_FIELD(moveLinksToggle);
    KORVO_FIELD(damageOptionsToggle);
    KORVO_FIELD(hitStunOptionsToggle);
    KORVO_FIELD(preview);
}
KORVO_CLONEABLE(Projectile)

} // namespace Korvo3D
