/*
 * Turns projectile records into the hits they strike with, building each on first request and
 * returning the same object afterwards. A lookup goes through a list keyed by the record's
 * address, and a miss calls the static Build, which itself stores nothing. Each hit sits in its
 * own allocation, so references handed out stay valid while the list grows, until this object is
 * destroyed.
 */
#include "fighter/ProjectileHits.h"

#include "definitions/Hit.h"
#include "definitions/Projectile.h"

#include <algorithm>

namespace Korvo3D {

using FPLibrary::Fix64;

// Defined here because destroying the owned hits needs the complete Hit type, which the header
// only declares.
ProjectileHits::ProjectileHits() = default;
ProjectileHits::~ProjectileHits() = default;

// Records are matched by address, not content, so two equal records get separate hits.
const Hit& ProjectileHits::For(const Projectile& record) {
    const auto found =
        std::find_if(_hits.begin(), _hits.end(), [&](const auto& entry) { return entry.first == &record; });
    if (found != _hits.end()) {
        return *found->second;
    }
    return *_hits.emplace_back(&record, std::make_unique<Hit>(Build(record))).second;
}

Hit ProjectileHits::Build(const Projectile& record) {
    Hit hit;
    hit.hitType = record.hitType;
    hit.spaceBetweenHits = record.spaceBetweenHits;
    hit.hitStrength = record.hitStrength;
    hit.unblockable = record.unblockable;
    hit.hitStunType = HitStunType::Frames;
    // The simulation reads a hit's fixed-point values only; the authored floats stay behind.
    hit._hitStunOnHit = Fix64(record.hitStunOnHit);
    hit._hitStunOnBlock = Fix64(record.hitStunOnBlock);
    hit._damageOnHit = record._damageOnHit;
    hit._damageOnBlock = record._damageOnBlock;
    hit.damageScaling = record.damageScaling;
    hit.damageType = record.damageType;
    hit.groundHit = record.groundHit;
    hit.airHit = record.airHit;
    hit.downHit = record.downHit;
    hit.overrideHitEffects = record.overrideHitEffects;
    hit.hitEffects = record.hitEffects;
    hit.armorBreaker = record.armorBreaker;
    hit.resetPreviousHorizontalPush = record.resetPreviousHorizontalPush;
    hit.resetPreviousVerticalPush = record.resetPreviousVerticalPush;
    hit.applyDifferentAirForce = record.applyDifferentAirForce;
    hit.applyDifferentBlockForce = record.applyDifferentBlockForce;
    hit._pushForce = record._pushForce;
    hit._pushForceAir = record._pushForceAir;
    hit._pushForceBlock = record._pushForceBlock;
    // Each built hit gets its own PullIn, so setting the body part here affects no other hit.
    hit.pullEnemyIn = std::make_shared<PullIn>();
    hit.pullEnemyIn->enemyBodyPart = BodyPart::none;
    return hit;
}

} // namespace Korvo3D
