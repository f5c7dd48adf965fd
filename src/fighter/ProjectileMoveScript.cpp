#include "fighter/ProjectileMoveScript.h"

#include "definitions/GlobalInfo.h"
#include "definitions/Hit.h"
#include "definitions/MoveInfo.h"
#include "definitions/Projectile.h"
#include "definitions/StageOptions.h"
#include "engine/core/Korvo.h"
#include "fighter/AuthoredRecord.h"
#include "fighter/ControlsState.h"
#include "fighter/HitAttacker.h"
#include "fighter/HitBoxesScript.h"
#include "fighter/HitReception.h"
#include "fighter/HitReceptionState.h"
#include "fighter/MovePlayback.h"
#include "fighter/PhysicsScript.h"
#include "fighter/ProjectileHits.h"
#include "fixedmath/FPMath.h"
#include "fixedmath/FPQuaternion.h"
#include "host/BoneSource.h"
#include "host/Log.h"
#include "host/ResourceRegistry.h"
#include "host/SceneObject.h"
#include "host/SceneTemplate.h"

#include <array>
#include <memory>

namespace Korvo3D {

using FPLibrary::Fix64;
using FPLibrary::FPMath;
using FPLibrary::FPQuaternion;
using FPLibrary::FPVector;

namespace {

// The remaining frames a projectile's strike hands to hit reception; its stun is counted in
// frames, which these do not change.
constexpr int kBlockedRemainingFrames = 20;
constexpr int kStrikeRemainingFrames = 30;

// A projectile flies on until it is this far beyond either edge of the stage.
constexpr int kStageMargin = 5;

// A box of the projectile as the collision tests take it, without giving up its ownership.
template <class T> std::array<std::shared_ptr<T>, 1> Unowned(T& box) {
    return {std::shared_ptr<T>(std::shared_ptr<T>(), &box)};
}

// Seconds of standstill after a contact, by the record's size: a whole number of steps, so that
// a tenth of a second is six steps at 60 steps per second rather than seven (the step length
// is a little under 1/60 s).
Fix64 Standstill(Sizes size) {
    int hundredths = 10;
    switch (size) {
    case Sizes::Small:
        hundredths = 15;
        break;
    case Sizes::Medium:
        hundredths = 20;
        break;
    case Sizes::High:
        hundredths = 30;
        break;
    case Sizes::None:
        break;
    }
    const Fix64 steps = Fix64::Round(Fix64(hundredths) * Fix64(Korvo::fps) / Fix64(100));
    return steps * Korvo::_fixedDeltaTime;
}

// The x and y angles the template was authored with (the flight sets z).
FPVector TemplateAngles(const ResourceRef& templatePath) {
    const ResourceRegistry* registry = ResourceRegistry::Current();
    if (registry == nullptr || !registry->Contains(templatePath.path)) {
        return FPVector::zero;
    }
    const auto loaded = registry->Load<SceneTemplate>(templatePath);
    return loaded.value ? FPQuaternion::ToFPQuaternion(loaded.value->rotation).eulerAngles() : FPVector::zero;
}

// How the object is turned: along its angle of flight, and round about the vertical axis for the
// fighter on the right when the record asks for it.
Quaternion Look(const Projectile& record, int mirror) {
    FPVector angles = TemplateAngles(record.projectileTemplate);
    angles.z = Fix64(record.directionAngle);
    if (record.mirrorOn2PSide && mirror > 0) {
        angles.y += Fix64(180);
    }
    return FPQuaternion::Euler(angles).ToQuaternion();
}

void FindRenderers(const SceneObject& object, const ModelRenderer*& last) {
    std::vector<ModelRenderer*> renderers;
    object.GetComponents(renderers);
    if (!renderers.empty()) {
        last = renderers.back();
    }
    for (const SceneObject* child : object.children()) {
        if (!child->destroyed()) {
            FindRenderers(*child, last);
        }
    }
}

} // namespace

ProjectileMoveScript* ProjectileMoveScript::Fire(HitAttacker& owner, const Projectile& record, const MoveInfo& move) {
    std::vector<ProjectileMoveScript*>* inFlight = owner.Projectiles();
    ProjectileHits* hits = owner.KeptProjectileHits();
    if (record.projectileTemplate.empty() || inFlight == nullptr || hits == nullptr) {
        return nullptr;
    }
    const int mirror = owner.Controls().mirror;
    FPVector at = owner.HitBoxes().GetPosition(record.bodyPart);
    if (record.fixedZAxis) {
        at.z = 0;
    }
    SceneObject* object = Korvo::SpawnSceneObject(record.projectileTemplate, at.ToVector(), Quaternion{},
                                                  Korvo::LifetimeFrames(record._duration));
    if (object == nullptr) {
        return nullptr;
    }
    object->rotation = Look(record, mirror);
    auto& projectile = object->AddComponent<ProjectileMoveScript>();
    projectile.data = &record;
    projectile.move = &move;
    projectile.mirror = mirror;
    projectile.myControlsScript = &owner;
    projectile.hit = &hits->For(record);
    projectile.gaugeGainOnHit = move._gaugeGainOnHit;
    projectile.gaugeGainOnBlock = move._gaugeGainOnBlock;
    projectile.opGaugeGainOnHit = move._opGaugeGainOnHit;
    projectile.opGaugeGainOnBlock = move._opGaugeGainOnBlock;
    projectile.opGaugeGainOnParry = move._opGaugeGainOnParry;
    projectile.SetUp(at);
    inFlight->push_back(&projectile);
    return &projectile;
}

void ProjectileMoveScript::SetUp(const FPVector& firedAt) {
    firedFrame = Korvo::currentFrame;
    if (mirror == 1) {
        directionVector.x = -1;
    }
    totalHits = data->totalHits;
    // Positive angles rise, on either side.
    const Fix64 angle = Fix64(data->directionAngle) / Fix64(180) * FPMath::Pi;
    movement = (FPVector::up * FPMath::Sin(angle) + directionVector * FPMath::Cos(angle)) * Fix64(data->speed);
    // The offset's x points forward for either facing.
    const FPVector& offset = data->_castingOffSet;
    fpPos() = firedAt + FPVector(offset.x * Fix64(-mirror), offset.y, offset.z);
    if (data->blockableArea) {
        blockableArea = *data->blockableArea;
        blockableArea->position = fpPos();
    }
    if (data->hurtBox) {
        hurtBox = *data->hurtBox;
        hurtBox->position = fpPos();
        HitBox region;
        region.shape = hurtBox->shape;
        region._rect = hurtBox->_rect;
        region.followXBounds = hurtBox->followXBounds;
        region.followYBounds = hurtBox->followYBounds;
        region._radius = hurtBox->_radius;
        region._offSet = hurtBox->_offSet;
        hitBox = region;
    }
    UpdateRenderer();
    spaceBetweenHits = Standstill(data->spaceBetweenHits);
    sceneObject().position = fpPos().ToVector();
}

// Shown (inside its lifetime) and past the frame it was fired in, in which its object is not
// shown yet.
bool ProjectileMoveScript::InFlight() const {
    return !sceneObject().destroyed() && sceneObject().activeSelf() && Korvo::currentFrame > firedFrame;
}

void ProjectileMoveScript::KorvoFixedUpdate() {
    // One that nobody fired (a template's) stays where it is.
    if (data == nullptr || myControlsScript == nullptr || !InFlight() || destroyMe) {
        return;
    }
    if (isHit > Fix64::Zero) {
        isHit -= Korvo::fixedDeltaTime();
        return;
    }
    if (Korvo::simulated.freezePhysics) {
        return;
    }
    fpPos() += movement * Korvo::fixedDeltaTime();
    const StageOptions& stage = AuthoredRecord(Korvo::config->selectedStage);
    if (fpPos().x > stage._rightBoundary + Fix64(kStageMargin) ||
        fpPos().x < stage._leftBoundary - Fix64(kStageMargin)) {
        destroyMe = true;
        return;
    }
    if (hurtBox) {
        hurtBox->position = fpPos();
        if (projectileRenderer != nullptr && (hurtBox->followXBounds || hurtBox->followYBounds)) {
            hurtBox->rendererBounds = GetBounds();
            hitBox->rendererBounds = hurtBox->rendererBounds;
        }
    }
    if (blockableArea) {
        blockableArea->position = fpPos();
    }
    if (HitAttacker* opponent = myControlsScript->OpponentAttacker()) {
        RaiseGuard(*opponent);
        // A projectile spent or stopped by a clash strikes nothing in the same step.
        if (!Clash(*opponent)) {
            Strike(*opponent);
        }
    }
    sceneObject().position = fpPos().ToVector();
}

void ProjectileMoveScript::RaiseGuard(HitAttacker& opponent) {
    const HitReceptionState& state = opponent.ReceptionState();
    if (blockableArea && !state.isBlocking && !state.blockStunned &&
        opponent.Controls().currentSubState != SubStates::Stunned &&
        opponent.HitBoxes().TestCollision(*blockableArea)) {
        opponent.Reception().CheckBlocking(true);
    }
}

// The first of the opponent's projectiles in flight whose region this one's striking area
// touches takes a contact, and so does this one.
bool ProjectileMoveScript::Clash(HitAttacker& opponent) {
    std::vector<ProjectileMoveScript*>* theirs = opponent.Projectiles();
    if (!data->projectileCollision || !hurtBox || theirs == nullptr) {
        return false;
    }
    const auto striking = Unowned(*hurtBox);
    for (ProjectileMoveScript* other : *theirs) {
        if (other == nullptr || !other->InFlight() || other->destroyMe || !other->hitBox || !other->hurtBox) {
            continue;
        }
        if (HitBoxesScript::TestCollision(other->fpPos(), Unowned(*other->hitBox), striking, HitConfirmType::Hit,
                                          mirror)) {
            ProjectileHit();
            other->ProjectileHit();
            return true;
        }
    }
    return false;
}

void ProjectileMoveScript::Strike(HitAttacker& opponent) {
    if (!hurtBox) {
        return;
    }
    HitBoxesScript& regions = opponent.HitBoxes();
    const HitLocation contact = regions.TestCollision(Unowned(*hurtBox), HitConfirmType::Hit);
    HitReception& theirs = opponent.Reception();
    if (!contact || !theirs.ValidateHit(*hit)) {
        return;
    }
    const std::array<FPVector, 3> points{contact[0], contact[1], contact[2]};
    HitBox* struck = regions.StruckRegion();
    auto* firing = const_cast<MoveInfo*>(move);
    HitReception& mine = myControlsScript->Reception();
    const HitReceptionState& state = opponent.ReceptionState();
    const bool stunned = opponent.Controls().currentSubState == SubStates::Stunned;
    ProjectileHit();
    // Unlike a punch, a projectile is blocked or parried whatever move the opponent plays.
    if (state.isBlocking && !stunned && !hit->unblockable && theirs.TestBlockStances(hit->hitType)) {
        mine.AddGauge(gaugeGainOnBlock);
        theirs.AddGauge(opGaugeGainOnBlock);
        theirs.GetHitBlocking(*hit, kBlockedRemainingFrames, points, false, struck, firing);
        CastMoveLink(data->moveLinkOnBlock);
    } else if (state.potentialParry > Fix64::Zero && theirs.TestParryStances(hit->hitType)) {
        theirs.AddGauge(opGaugeGainOnParry);
        theirs.GetHitParry(*hit, kBlockedRemainingFrames, points, struck, firing);
        CastMoveLink(data->moveLinkOnParry);
    } else {
        mine.AddGauge(gaugeGainOnHit);
        theirs.AddGauge(opGaugeGainOnHit);
        const std::span<const FPVector> effectsAt =
            data->hitEffectsOnHit ? std::span<const FPVector>(points) : std::span<const FPVector>();
        theirs.GetHit(*hit, kStrikeRemainingFrames, effectsAt, data->obeyDirectionalHit, struck, firing);
        CastMoveLink(data->moveLinkOnStrike);
    }
    theirs.CheckBlocking(false);
}

void ProjectileMoveScript::CastMoveLink(const MoveInfo* link) {
    if (link == nullptr) {
        return;
    }
    myControlsScript->Playback().CastMove(link, true);
    if (data->forceGrounded) {
        myControlsScript->Physics().ForceGrounded();
    }
}

void ProjectileMoveScript::ProjectileHit() {
    const FPQuaternion turned = FPQuaternion::Euler(Fix64::Zero, Fix64::Zero, Fix64(data->directionAngle));
    Korvo::SpawnSceneObject(data->impactTemplate, fpPos().ToVector(), turned.ToQuaternion(),
                            Korvo::LifetimeFrames(data->_impactDuration));
    --totalHits;
    if (totalHits < 1) {
        destroyMe = true;
    }
    isHit = spaceBetweenHits;
    fpPos() -= movement * Korvo::fixedDeltaTime();
}

bool ProjectileMoveScript::IsDestroyed() const {
    if (sceneObject().destroyed()) {
        return true;
    }
    if (!destroyMe) {
        return false;
    }
    Korvo::DestroySceneObject(&sceneObject(), std::nullopt);
    return true;
}

void ProjectileMoveScript::UpdateRenderer() {
    if (!hurtBox || (!hurtBox->followXBounds && !hurtBox->followYBounds)) {
        return;
    }
    projectileRenderer = nullptr;
    FindRenderers(sceneObject(), projectileRenderer);
    if (projectileRenderer == nullptr) {
        Log::Warning(MissingRendererMessage);
    }
}

Rect ProjectileMoveScript::GetBounds() const {
    return projectileRenderer != nullptr ? projectileRenderer->Bounds() : Rect{0, 0, 0, 0};
}

void ProjectileMoveScript::RecordVars(KorvoNetcode::RecordVarVisitor& visitor) {
    visitor.Reference("projectileRenderer", projectileRenderer);
    visitor.Member("isHit", isHit);
    visitor.Member("totalHits", totalHits);
    visitor.Member("destroyMe", destroyMe);
    visitor.Member("fpPos", fpPos());
}

} // namespace Korvo3D
