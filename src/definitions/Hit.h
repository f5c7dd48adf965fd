/*
 * Holds the authored data of a single hit, from its active frames to the damage, stun, pushes and
 * camera changes, in plain records whose one method is Clone. A Hit refers to its pulls, effects
 * and hurt boxes through shared pointers, and to the moves a throw leads to through raw ones. Many
 * amounts exist twice, as a float and as a fixed-point twin with a leading underscore, and nothing
 * here keeps the two in step. A hand-written field list follows each struct and decides which
 * members a visitor sees.
 */
#pragma once

#include "definitions/CharacterEnums.h"
#include "definitions/CombatEnums.h"
#include "definitions/GameEnums.h"
#include "definitions/HitBox.h"
#include "definitions/HitOptions.h"
#include "definitions/MoveEnums.h"
#include "definitions/PlayerConditions.h"
#include "fixedmath/FPVector.h"
#include "fixedmath/Fix64.h"
#include "fixedmath/Vector2.h"
#include "util/FieldList.h"

#include <memory>
#include <vector>

namespace Korvo3D {

// A forward declaration is enough because Hit only stores pointers to MoveInfo. Code that reads
// through throwMove or techMove has to include the full type itself.
struct MoveInfo;

// Pulls a fighter towards a body part when a hit connects, until targetDistance is reached.
struct PullIn {
    int speed = 50; // percent
    bool forceStand = true;
    BodyPart characterBodyPart = BodyPart::none;
    BodyPart enemyBodyPart = BodyPart::none;
    // This default and the one of its twin are written separately, so changing 0.5 here means
    // changing it on the next line as well.
    float targetDistance = 0.5f;
    FPLibrary::Fix64 _targetDistance = FPLibrary::Fix64::FromDouble(0.5);

    // Run time (not authored): the target point of the pull.
    FPLibrary::FPVector position;

    PullIn Clone() const;
};
KORVO_RECORD_TYPE(PullIn);
// The target point, position, is left out because it is worked out during play. A new authored
// member has to be added both to the struct and to this list.
KORVO_FIELDS(PullIn) {
    KORVO_FIELD(speed);
    KORVO_FIELD(forceStand);
    KORVO_FIELD(characterBodyPart);
    KORVO_FIELD(enemyBodyPart);
    KORVO_FIELD(targetDistance);
    KORVO_FIELD(_targetDistance);
}
KORVO_CLONEABLE(PullIn)

// One hit of a move: when it is live, what it can hit, its damage, stun, forces and effects.
// Pushes are authored as two floats (x away from the attacker, y up); the simulation reads the
// FPVector twins.
struct Hit {
    int activeFramesBegin = 0;
    int activeFramesEnds = 0;
    HitConfirmType hitConfirmType = HitConfirmType::Hit;
    // Neither move is owned: destroying a Hit does not free it, and a copied Hit points to the
    // same MoveInfo, so the moves must outlive the hits that name them. Null is the default for
    // both.
    MoveInfo* throwMove = nullptr; // started by the attacker when a throw connects
    MoveInfo* techMove = nullptr;  // started when the throw is teched
    bool techable = true;
    bool resetHitAnimations = true;
    bool forceStand = false;
    bool armorBreaker = false;
    bool continuousHit = false;
    bool unblockable = false;
    Sizes spaceBetweenHits = Sizes::None;
    bool groundHit = true;
    bool crouchingHit = true;
    bool airHit = true;
    bool stunHit = true;
    // Each default-built Hit makes its own conditions record, so this pointer starts non-null,
    // unlike the effect and pull pointers below. A plain struct copy shares the record, and an
    // edit through one hit then shows in the other.
    std::shared_ptr<PlayerConditions> opponentConditions = std::make_shared<PlayerConditions>();
    bool downHit = false;
    bool resetPreviousHitStun = false;
    bool resetCrumples = false;
    bool customStunValues = false;
    // Turning this flag on does not create a record: hitEffects stays null until one is assigned.
    // The block pair below works the same way.
    bool overrideHitEffects = false;
    std::shared_ptr<HitTypeOptions> hitEffects;
    bool overrideHitEffectsBlock = false;
    std::shared_ptr<HitTypeOptions> hitEffectsBlock;
    bool overrideEffectSpawnPoint = false;
    // Starts at the same value as HitTypeOptions::spawnPoint, so a default hit and a default
    // effects record agree.
    HitEffectSpawnPoint spawnPoint = HitEffectSpawnPoint::StrokeHitBox;
    bool overrideHitAnimationBlend = false;
    float newHitBlendingIn = 0;
    FPLibrary::Fix64 _newHitBlendingIn;
    bool overrideJuggleWeight = false;
    float newJuggleWeight = 0;
    FPLibrary::Fix64 _newJuggleWeight;
    bool overrideAirRecoveryType = false;
    AirRecoveryType newAirRecoveryType = AirRecoveryType::AllowMoves;
    bool instantAirRecovery = false;
    bool overrideHitAnimation = false;
    BasicMoveReference newHitAnimation = BasicMoveReference::HitKnockBack;
    HitStrength hitStrength = HitStrength::Weak;
    HitStunType hitStunType = HitStunType::Frames;
    float hitStunOnHit = 0;
    FPLibrary::Fix64 _hitStunOnHit;
    float hitStunOnBlock = 0;
    FPLibrary::Fix64 _hitStunOnBlock;
    // Signed, so a disadvantage can be written as a negative number.
    int frameAdvantageOnHit = 0;
    int frameAdvantageOnBlock = 0;
    bool damageScaling = false;
    // Damage amounts carry no unit of their own, so read damageOnHit and damageOnBlock together
    // with this type and change them together.
    DamageType damageType = DamageType::Percentage;
    float damageOnHit = 0;
    FPLibrary::Fix64 _damageOnHit;
    float damageOnBlock = 0;
    FPLibrary::Fix64 _damageOnBlock;
    bool doesntKill = false;
    HitType hitType = HitType::Mid;
    bool resetPreviousHorizontalPush = false;
    bool resetPreviousVerticalPush = false;
    bool applyDifferentAirForce = false;
    bool applyDifferentBlockForce = false;
    Vector2 pushForce;
    FPLibrary::FPVector _pushForce;
    Vector2 pushForceAir;
    FPLibrary::FPVector _pushForceAir;
    // Unlike the two pushes above, this one has no Vector2 twin, so a tool that fills twins from
    // the floats must set it directly.
    FPLibrary::FPVector _pushForceBlock;
    // Not the same as resetPreviousHorizontalPush and resetPreviousVerticalPush above. All four
    // are bools, so a mix-up of the names still compiles.
    bool resetPreviousHorizontal = false;
    bool resetPreviousVertical = false;
    Vector2 appliedForce;
    FPLibrary::FPVector _appliedForce;
    bool cornerPush = true;
    // Ground bounce starts on while wallBounce starts off, so a default hit treats the two
    // surfaces differently.
    bool groundBounce = true;
    bool overrideForcesOnGroundBounce = false;
    bool resetGroundBounceHorizontalPush = false;
    bool resetGroundBounceVerticalPush = false;
    Vector2 groundBouncePushForce;
    FPLibrary::FPVector _groundBouncePushForce;
    bool wallBounce = false;
    bool knockOutOnWallBounce = false;
    bool overrideForcesOnWallBounce = false;
    bool resetWallBounceHorizontalPush = false;
    bool resetWallBounceVerticalPush = false;
    Vector2 wallBouncePushForce;
    FPLibrary::FPVector _wallBouncePushForce;
    bool bounceOnCameraEdge = false;
    bool overrideCameraSpeed = false;
    float newMovementSpeed = 0;
    FPLibrary::Fix64 _newMovementSpeed;
    float newRotationSpeed = 0;
    FPLibrary::Fix64 _newRotationSpeed;
    float cameraSpeedDuration = 0;
    FPLibrary::Fix64 _cameraSpeedDuration;
    // Both pulls are null by default, so test the pointer before reading it. A newly built PullIn
    // still has both body parts set to none.
    std::shared_ptr<PullIn> pullEnemyIn;
    std::shared_ptr<PullIn> pullSelfIn;
    // Editor display state only.
    bool damageOptionsToggle = false;
    bool hitStunOptionsToggle = false;
    bool forceOptionsToggle = false;
    bool overrideEventsToggle = false;
    bool hitConditionsToggle = false;
    bool opponentConditionsToggle = false;
    bool pullInToggle = false;
    bool hurtBoxesToggle = false;
    bool cameraSpeedToggle = false;
    bool airRecoveryToggle = false;
    bool wallBounceToggle = false;
    bool groundBounceToggle = false;
    // Empty by default, which leaves the hit without a striking area. The boxes are definitions
    // shared by every fighter playing the move, so a position reached during play must not be
    // written into them.
    std::vector<std::shared_ptr<HurtBox>> hurtBoxes;

    // Whether the hit is spent is a value of each execution of the move (PlayingMove).

    Hit Clone() const;
};
KORVO_RECORD_TYPE(Hit);
// Names every member of Hit by hand, in declaration order. The compiler does not check that it is
// complete: a member added to the struct but forgotten here still builds, and visitors pass over
// it.
KORVO_FIELDS(Hit) {
    KORVO_FIELD(activeFramesBegin);
    KORVO_FIELD(activeFramesEnds);
    KORVO_FIELD(hitConfirmType);
    KORVO_FIELD(throwMove);
    KORVO_FIELD(techMove);
    KORVO_FIELD(techable);
    KORVO_FIELD(resetHitAnimations);
    KORVO_FIELD(forceStand);
    KORVO_FIELD(armorBreaker);
    KORVO_FIELD(continuousHit);
    KORVO_FIELD(unblockable);
    KORVO_FIELD(spaceBetweenHits);
    KORVO_FIELD(groundHit);
    KORVO_FIELD(crouchingHit);
    KORVO_FIELD(airHit);
    KORVO_FIELD(stunHit);
    KORVO_FIELD(opponentConditions);
    KORVO_FIELD(downHit);
    KORVO_FIELD(resetPreviousHitStun);
    KORVO_FIELD(resetCrumples);
    KORVO_FIELD(customStunValues);
    KORVO_FIELD(overrideHitEffects);
    // Visited whether or not overrideHitEffects is set, so a visitor has to cope with a null
    // pointer here.
    KORVO_FIELD(hitEffects);
    KORVO_FIELD(overrideHitEffectsBlock);
    KORVO_FIELD(hitEffectsBlock);
    KORVO_FIELD(overrideEffectSpawnPoint);
    KORVO_FIELD(spawnPoint);
    KORVO_FIELD(overrideHitAnimationBlend);
    KORVO_FIELD(newHitBlendingIn);
    KORVO_FIELD(_newHitBlendingIn);
    KORVO_FIELD(overrideJuggleWeight);
    KORVO_FIELD(newJuggleWeight);
    KORVO_FIELD(_newJuggleWeight);
    KORVO_FIELD(overrideAirRecoveryType);
    KORVO_FIELD(newAirRecoveryType);
    KORVO_FIELD(instantAirRecovery);
    KORVO_FIELD(overrideHitAnimation);
    KORVO_FIELD(newHitAnimation);
    KORVO_FIELD(hitStrength);
    KORVO_FIELD(hitStunType);
    KORVO_FIELD(hitStunOnHit);
    KORVO_FIELD(_hitStunOnHit);
    KORVO_FIELD(hitStunOnBlock);
    KORVO_FIELD(_hitStunOnBlock);
    KORVO_FIELD(frameAdvantageOnHit);
    KORVO_FIELD(frameAdvantageOnBlock);
    KORVO_FIELD(damageScaling);
    KORVO_FIELD(damageType);
    KORVO_FIELD(damageOnHit);
    KORVO_FIELD(_damageOnHit);
    KORVO_FIELD(damageOnBlock);
    KORVO_FIELD(_damageOnBlock);
    KORVO_FIELD(doesntKill);
    KORVO_FIELD(hitType);
    KORVO_FIELD(resetPreviousHorizontalPush);
    KORVO_FIELD(resetPreviousVerticalPush);
    KORVO_FIELD(applyDifferentAirForce);
    KORVO_FIELD(applyDifferentBlockForce);
    // The float and its twin are separate entries, and visiting one does not recompute the other,
    // so a pair that disagrees stays that way.
    KORVO_FIELD(pushForce);
    KORVO_FIELD(_pushForce);
    KORVO_FIELD(pushForceAir);
    KORVO_FIELD(_pushForceAir);
    KORVO_FIELD(_pushForceBlock);
    KORVO_FIELD(resetPreviousHorizontal);
    KORVO_FIELD(resetPreviousVertical);
    KORVO_FIELD(appliedForce);
    KORVO_FIELD(_appliedForce);
    KORVO_FIELD(cornerPush);
    KORVO_FIELD(groundBounce);
    KORVO_FIELD(overrideForcesOnGroundBounce);
    KORVO_FIELD(resetGroundBounceHorizontalPush);
    KORVO_FIELD(resetGroundBounceVerticalPush);
    KORVO_FIELD(groundBouncePushForce);
    KORVO_FIELD(_groundBouncePushForce);
    KORVO_FIELD(wallBounce);
    KORVO_FIELD(knockOutOnWallBounce);
    KORVO_FIELD(overrideForcesOnWallBounce);
    KORVO_FIELD(resetWallBounceHorizontalPush);
    KORVO_FIELD(resetWallBounceVerticalPush);
    KORVO_FIELD(wallBouncePushForce);
    KORVO_FIELD(_wallBouncePushForce);
    KORVO_FIELD(bounceOnCameraEdge);
    KORVO_FIELD(overrideCameraSpeed);
    KORVO_FIELD(newMovementSpeed);
    KORVO_FIELD(_newMovementSpeed);
    KORVO_FIELD(newRotationSpeed);
    KORVO_FIELD(_newRotationSpeed);
    KORVO_FIELD(cameraSpeedDuration);
    KORVO_FIELD(_cameraSpeedDuration);
    KORVO_FIELD(pullEnemyIn);
    KORVO_FIELD(pullSelfIn);
    // The editor toggles are part of the list although they are display state, so removing or
    // renaming one changes what visitors see.
    KORVO_FIELD(damageOptionsToggle);
    KORVO_FIELD(hitStunOptionsToggle);
    KORVO_FIELD(forceOptionsToggle);
    KORVO_FIELD(overrideEventsToggle);
    KORVO_FIELD(hitConditionsToggle);
    KORVO_FIELD(opponentConditionsToggle);
    KORVO_FIELD(pullInToggle);
    KORVO_FIELD(hurtBoxesToggle);
    KORVO_FIELD(cameraSpeedToggle);
    KORVO_FIELD(airRecoveryToggle);
    KORVO_FIELD(wallBounceToggle);
    KORVO_FIELD(groundBounceToggle);
    // Last here as in the struct, after the toggles.
    KORVO_FIELD(hurtBoxes);
}
KORVO_CLONEABLE(Hit)

} // namespace Korvo3D
