#pragma once

#include "definitions/CombatEnums.h"
#include "definitions/MoveEnums.h"
#include "engine/core/DelayedAction.h"
#include "fighter/HitReceptionState.h"
#include "fixedmath/FPVector.h"
#include "fixedmath/Fix64.h"
#include "util/Handle.h"

#include <memory>
#include <span>
#include <string_view>

namespace Korvo3D {

struct BasicMoveInfo;
struct HitBox;
struct HitTypeOptions;
struct MoveInfo;
struct SubKnockdownOptions;
class HitReceiver;
class PhysicsMoveSet;
class PhysicsScript;

// The defender's side of a hit: whether it may be struck, blocked or parried, and what taking
// it does (damage with combo scaling, stun, pushes, knock-downs, juggles, hit pause, events),
// the stun countdown that ends in a stand-up, and the gauge. It works on its state and on the
// controller through HitReceiver, the physics and the move set; all timed follow-ups are
// synchronised delayed actions, so a rollback replays them.
//
// The contact array is [hurt-box position, struck-region position, midpoint], possibly empty.
class HitReception : public Handled {
public:
    void Initialize(HitReceptionState& state, HitReceiver& receiver, PhysicsScript& physics, PhysicsMoveSet& moveSet);

    bool ValidateHit(const Hit& hit);
    bool TestBlockStances(HitType hitType) const;
    bool TestParryStances(HitType hitType) const;
    void CheckBlocking(bool flag);

    // remainingFrames is the attacking move's totalFrames - currentFrame; struckRegion may be
    // null (a projectile) and attackerMove is what the hub events carry.
    void GetHit(const Hit& hit, int remainingFrames, std::span<const FPLibrary::FPVector> location,
                bool ignoreDirection, HitBox* struckRegion = nullptr, MoveInfo* attackerMove = nullptr);
    void GetHitBlocking(const Hit& hit, int remainingFrames, std::span<const FPLibrary::FPVector> location,
                        bool ignoreDirection, HitBox* struckRegion = nullptr, MoveInfo* attackerMove = nullptr);
    void GetHitParry(const Hit& hit, int remainingFrames, std::span<const FPLibrary::FPVector> location,
                     HitBox* struckRegion = nullptr, MoveInfo* attackerMove = nullptr);

    // Returns whether the fighter is dead.
    bool DamageMe(FPLibrary::Fix64 damage, bool doesntKill = false);
    void AddGauge(FPLibrary::Fix64 percent);
    void RemoveGauge(FPLibrary::Fix64 percent);

    // Each frame while stunned: counts the stun down, stands a knocked-down fighter up, and
    // returns true when the stun is over (the controller then releases it).
    bool ApplyStun();

    static FPLibrary::Fix64 GetHitAnimationSpeed(HitStrength strength);
    static FPLibrary::Fix64 GetHitFreezingTime(HitStrength strength);
    // The effect record of a strength; null when it is not authored.
    static const HitTypeOptions* EffectsFor(HitStrength strength);
    // The reaction clip number (1 to 6) of a basic move for the hit's strength.
    static int GetHitAnimation(const BasicMoveInfo& hitMove, const Hit& hit);
    static FPLibrary::FPVector GetParticleSpawnPoint(HitEffectSpawnPoint spawnPoint,
                                                     std::span<const FPLibrary::FPVector> location);

    void HitPause(FPLibrary::Fix64 animSpeed);
    void HitUnpause();
    void ResetHit();
    // The training room's gauge refill: a full gauge gained through AddGauge. The one refill of
    // the fighter's gauge, whoever schedules it (RefillGaugeAction), so a use of the gauge can put
    // off the refill already waiting.
    void RefillGauge();
    Action RefillGaugeAction();

private:
    struct Reaction {
        const BasicMoveInfo* move = nullptr;
        int clip = 1;
        bool knockDown = false;
        bool air = false;
    };

    bool IsCrouching() const;
    bool IsAirborne() const;
    bool StanceAllows(HitType hitType, bool allowAir) const;
    bool OpenCounterLinks(const Hit& hit, HitBox* struckRegion);
    Reaction ChooseReaction(const Hit& hit, HitBox* struckRegion);
    void SetReaction(const BasicMoveInfo* move, int clip);
    void OverrideReaction(const Hit& hit);
    void OverrideCameraSpeed(const Hit& hit);
    // Whether a reaction clip that plays already starts over.
    enum class Replay { IfStopped, Always };
    // blendingFrom: the taken hit whose blending override applies; null for none.
    void PlayReaction(const Hit* blendingFrom, Replay replay);
    void ChooseStillReaction(const Hit& hit, const std::shared_ptr<BasicMoveInfo>& move, std::string_view missing);
    void PlayStillReaction();
    FPLibrary::Fix64 ReactionLength() const;
    void ShowEffects(const HitTypeOptions* effects, const Hit& hit, std::span<const FPLibrary::FPVector> location);
    void ScheduleHitGuard(const HitTypeOptions* effects, const Hit& hit, FPLibrary::Fix64 freezingTime);
    void ScheduleUnpause(FPLibrary::Fix64 freezingTime);
    FPLibrary::Fix64 HitDamage(const Hit& hit) const;
    void ApplyHitStun(const Hit& hit, int remainingFrames, FPLibrary::Fix64 stunFactor);
    void ApplyHitPush(const Hit& hit, const Reaction& reaction, bool ignoreDirection);
    void ApplyKnockdownForces(const SubKnockdownOptions& options);
    void PushAway(FPLibrary::FPVector push, bool resetX, bool resetY, int direction);
    bool TryStandUp();
    void StandUp(const BasicMoveInfo& move, const SubKnockdownOptions& options);
    bool InTrainingMode() const;

    HitReceptionState* _state = nullptr;
    HitReceiver* _receiver = nullptr;
    PhysicsScript* _physics = nullptr;
    PhysicsMoveSet* _moveSet = nullptr;
    // Scratch within one reception: the basic move of the chosen reaction.
    const BasicMoveInfo* _reaction = nullptr;
};

} // namespace Korvo3D
