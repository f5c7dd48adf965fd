#pragma once

#include "definitions/HitBox.h"
#include "engine/history/RecordVar.h"
#include "fighter/HitBoxesState.h"
#include "fixedmath/FPTransform.h"
#include "fixedmath/FPVector.h"
#include "fixedmath/Fix64.h"
#include "fixedmath/Rect.h"

#include <cstdint>
#include <optional>

namespace Korvo3D {

class HitAttacker;
class ModelRenderer;
struct Hit;
struct MoveInfo;
struct Projectile;

// A projectile in flight: fired by a move, it flies in a straight line on its own and strikes
// the opponent through hit reception like a punch (so it can be blocked or parried, and raises
// the opponent's guard as it comes near), clashes with the opponent's projectiles, stands still
// for a moment after each contact and is spent once its hits are used up, it leaves the stage or
// the round ends.
//
// The frame loop steps it through its object's tracker. What changes in flight (position,
// standstill, hits left, spent) rolls back with the frame; everything else is fixed when it is
// fired. Its striking area, guard area and the region other projectiles clash with are its own
// copies: the record is the move's definition, shared by every fighter that plays the move, and
// never holds a value of one flight.
class ProjectileMoveScript : public KorvoNetcode::KorvoBehaviour, public KorvoNetcode::KorvoInterface {
public:
    // Fires the record of the owner's move: spawns its object at the record's body part and sets
    // the flight up. Null, with nothing spawned, for a record without a template (or one the
    // host cannot make) or an owner that fires no projectiles.
    static ProjectileMoveScript* Fire(HitAttacker& owner, const Projectile& record, const MoveInfo& move);

    // ---- Fixed when fired ----
    const Projectile* data = nullptr;
    const MoveInfo* move = nullptr; // the move that fired it, which the hub's hit events name
    int mirror = -1;                // the owner's facing when it fired
    HitAttacker* myControlsScript = nullptr;
    std::optional<HurtBox> hurtBox;         // the striking area
    std::optional<HitBox> hitBox;           // the region the opponent's projectiles clash with
    std::optional<BlockArea> blockableArea; // raises the opponent's guard
    FPLibrary::FPVector directionVector{1, 0, 0};
    FPLibrary::FPVector movement; // units per second
    // Seconds of standstill after each contact, a whole number of steps.
    FPLibrary::Fix64 spaceBetweenHits;
    const Hit* hit = nullptr; // kept by the owner for the match
    FPLibrary::Fix64 gaugeGainOnHit;
    FPLibrary::Fix64 gaugeGainOnBlock;
    FPLibrary::Fix64 opGaugeGainOnHit;
    FPLibrary::Fix64 opGaugeGainOnBlock;
    FPLibrary::Fix64 opGaugeGainOnParry;
    std::int64_t firedFrame = 0;
    FPLibrary::FPTransform fpTransform;

    // ---- Rolls back with the frame ----
    const ModelRenderer* projectileRenderer = nullptr;
    FPLibrary::Fix64 isHit; // seconds of standstill left
    int totalHits = 1;      // contacts left
    bool destroyMe = false; // spent

    FPLibrary::FPVector& fpPos() { return fpTransform.position(); }
    const FPLibrary::FPVector& fpPos() const { return fpTransform.position(); }

    // One step of flight.
    void KorvoFixedUpdate() override;
    // One contact: the impact effect, a hit spent, the standstill, and the step of this frame
    // taken back.
    void ProjectileHit();
    // Whether the frame loop may let it go: its object is gone, or it is spent (its object is
    // then hidden from this frame on).
    virtual bool IsDestroyed() const;
    // Looks up the renderer whose bounds a hurt box following them takes.
    void UpdateRenderer();
    // The renderer's bounds (minimum x, minimum y, maximum x, maximum y in x, y, width,
    // height); all zero without a renderer.
    Rect GetBounds() const;
    // The striking area and the guard area where the projectile is now; only for a projectile
    // that has them.
    HurtBoxState PlacedStrikingArea() const;
    BlockAreaState PlacedGuard() const;

    void RecordVars(KorvoNetcode::RecordVarVisitor& visitor) override;

    static constexpr const char* MissingRendererMessage =
        "Warning: You are trying to access the projectile's bounds, but it does not have a renderer.";

private:
    void SetUp(const FPLibrary::FPVector& firedAt);
    bool InFlight() const;
    void RaiseGuard(HitAttacker& opponent);
    bool Clash(HitAttacker& opponent);
    void Strike(HitAttacker& opponent);
    void CastMoveLink(const MoveInfo* link);
};

} // namespace Korvo3D
