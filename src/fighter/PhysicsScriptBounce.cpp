// Bounces of a stunned fighter off the stage walls, the camera edge and the floor.

#include "definitions/BasicMoves.h"
#include "definitions/Hit.h"
#include "fighter/PhysicsRecords.h"
#include "fighter/PhysicsScript.h"
#include "host/ResourceRegistry.h"
#include "host/SceneObject.h"
#include "host/SceneTemplate.h"

namespace Korvo3D {

using FPLibrary::Fix64;
using FPLibrary::FPVector;

namespace {

// A wall bounce sends the fighter back at this share of its speed.
Fix64 WallBounceSpeed(Fix64 horizontalForce, Sizes bounceForce) {
    // Dividing by the negated factor turns the speed round and shrinks it in one step: at Small,
    // 14 comes back as about -10.
    switch (bounceForce) {
    case Sizes::Small:
        return horizontalForce / -Fix64::FromRaw(6012954214); // 1.4
    case Sizes::Medium:
        return horizontalForce / -Fix64::FromRaw(5153960755); // 1.2
    default:
        return horizontalForce * Fix64(-1);
    }
}

// A ground bounce sends the fighter up at its falling speed divided by this.
Fix64 GroundBounceDivisor(Sizes bounceForce) {
    // A smaller divisor gives a higher bounce: falling at 12, Small sends the fighter up at about
    // 5, Medium at about 6.7 and the default at 10.
    switch (bounceForce) {
    case Sizes::Small:
        return Fix64::FromRaw(10307921510); // 2.4
    case Sizes::Medium:
        return Fix64::FromRaw(7730941132); // 1.8
    default:
        return Fix64::FromRaw(5153960755); // 1.2
    }
}

bool HasClip(const BasicMoveInfo& basicMove) {
    return !basicMove.clip1.empty();
}

// The count is read before the current bounce is added, so a maximum of 2 admits counts 0 and 1,
// and a maximum of 0 admits no bounce.
bool BelowMaximum(int bounces, const BounceOptions& options) {
    return Fix64(bounces) < options._maximumBounces;
}

} // namespace

// The edge lies half the camera's maximum distance to either side of the opponent: with a maximum
// of 20 and the opponent at 3, x up to -7 or from 13 on counts. Without an opponent there is no
// edge.
bool PhysicsScript::IsAtCameraEdge(const Hit& hit) const {
    const FPLibrary::FPTransform* opponent = opWorldTransform();
    if (!hit.bounceOnCameraEdge || opponent == nullptr) {
        return false;
    }
    const Fix64 halfDistance = PhysicsRecords::Camera()._maxDistance / Fix64(2);
    const Fix64 x = worldTransform().position().x;
    const Fix64 opponentX = opponent->position().x;
    return x <= opponentX - halfDistance || x >= opponentX + halfDistance;
}

void PhysicsScript::TryWallBounce() {
    const Hit* hit = controlScript->CurrentHit();
    const BounceOptions& options = PhysicsRecords::WallBounce();
    // The null test comes first because the next ones read the hit. Speed is compared by
    // magnitude, so either direction qualifies, and a speed equal to the minimum still bounces.
    if (hit == nullptr || !hit->wallBounce || isWallBouncing || !BelowMaximum(wallBounceTimes, options) ||
        controlScript->CurrentSubState() != SubStates::Stunned ||
        controlScript->CurrentState() == PossibleStates::Down || options.bounceForce == Sizes::None ||
        Fix64::Abs(horizontalForce) < options._minimumBounceForce) {
        return;
    }
    const StageOptions& stage = PhysicsRecords::Stage();
    const Fix64 x = worldTransform().position().x;
    // A position exactly on a boundary already counts as touching the wall.
    if (x > stage._leftBoundary && x < stage._rightBoundary && !IsAtCameraEdge(*hit)) {
        return;
    }

    if (!hit->overrideForcesOnWallBounce) {
        horizontalForce = WallBounceSpeed(horizontalForce, options.bounceForce);
    } else {
        // Old speed is cleared before AddForce; the other way round, the reset would wipe out the
        // new push.
        if (hit->resetWallBounceHorizontalPush) {
            horizontalForce = 0;
        }
        if (hit->resetWallBounceVerticalPush) {
            verticalForce = 0;
        }
        AddForce(FPVector(-hit->_wallBouncePushForce.x, hit->_wallBouncePushForce.y, 0), controlScript->Mirror());
    }
    ++wallBounceTimes;

    const BasicMoves& basicMoves = moveSetScript->GetBasicMoves();
    // Tested after the forces above have changed. A grounded fighter that is not rising plays its
    // standing animation here; otherwise only the name of the air animation is recorded.
    if (verticalForce <= Fix64(0) && IsGrounded()) {
        const BasicMoveInfo& standing =
            hit->knockOutOnWallBounce ? *basicMoves.standingWallBounceKnockdown : *basicMoves.standingWallBounce;
        moveSetScript->PlayBasicMove(standing);
        controlScript->CurrentHitAnimation() = standing.name;
    } else if (HasClip(*basicMoves.airWallBounce)) {
        controlScript->CurrentHitAnimation() = basicMoves.airWallBounce->name;
    }
    PlayBounceEffects(options);
    // Set last, because the flag stands for no force added since the bounce, and the override path
    // adds one itself.
    isWallBouncing = true;
}

// Returns whether a bounce took place; on false nothing has been changed. The fall must be at
// least as fast as the minimum: with 5, a vertical force of -4 is refused and -5 bounces.
bool PhysicsScript::TryGroundBounce() {
    const Hit* hit = controlScript->CurrentHit();
    const BounceOptions& options = PhysicsRecords::GroundBounce();
    if (hit == nullptr || !hit->groundBounce || !BelowMaximum(groundBounceTimes, options) ||
        controlScript->CurrentSubState() != SubStates::Stunned || options.bounceForce == Sizes::None ||
        verticalForce > -options._minimumBounceForce) {
        return false;
    }

    if (!hit->overrideForcesOnGroundBounce) {
        AddForce(FPVector(0, -verticalForce / GroundBounceDivisor(options.bounceForce), 0), 1);
    } else {
        if (hit->resetGroundBounceHorizontalPush) {
            horizontalForce = 0;
        }
        if (hit->resetGroundBounceVerticalPush) {
            verticalForce = 0;
        }
        AddForce(FPVector(hit->_groundBouncePushForce.x, hit->_groundBouncePushForce.y, 0), controlScript->Mirror());
    }
    ++groundBounceTimes;
    // A further bounce while the flag is still set gets its push and is counted, but neither
    // extends the stun nor repeats the animation and effects.
    if (isGroundBouncing) {
        return true;
    }

    controlScript->StunTime() += airTime + PhysicsRecords::KnockDown(&KnockDownOptions::air)._knockedOutTime;
    const BasicMoveInfo& groundBounce = *moveSetScript->GetBasicMoves().groundBounce;
    if (HasClip(groundBounce)) {
        controlScript->CurrentHitAnimation() = groundBounce.name;
        moveSetScript->PlayBasicMove(groundBounce);
    }
    PlayBounceEffects(options);
    isGroundBouncing = true;
    return true;
}

// The three effects are independent: without a template or registry, the camera shake and the
// sound still go ahead.
void PhysicsScript::PlayBounceEffects(const BounceOptions& options) {
    const ResourceRegistry* registry = ResourceRegistry::Current();
    if (!options.bounceTemplate.empty() && registry != nullptr) {
        // A missing template is logged by the registry; the bounce goes on without its effect.
        if (const auto effect = registry->Load<SceneTemplate>(options.bounceTemplate)) {
            const std::int64_t lifetime = Korvo::LifetimeFrames(options._bounceKillTime);
            SceneObject* spawned =
                Korvo::SpawnSceneObject(effect.value.get(), sceneObject().position, effect.value->rotation, lifetime);
            if (spawned != nullptr && options.sticky) {
                spawned->SetParent(&sceneObject());
            }
        }
    }
    if (options.shakeCamOnBounce) {
        controlScript->ShakeCameraDensity() = options._shakeDensity;
    }
    Korvo::PlaySound(options.bounceSound);
}

} // namespace Korvo3D
