#pragma once

#include "fighter/ControlsState.h"
#include "fighter/HitAttacker.h"
#include "fighter/HitBoxesFighter.h"
#include "fighter/HitReceiver.h"
#include "fighter/HitReception.h"
#include "fighter/HitReceptionState.h"
#include "fighter/MoveSetFighter.h"
#include "fighter/PhysicsController.h"
#include "fighter/ProjectileHits.h"
#include "host/Component.h"
#include "input/InputEventsMap.h"
#include "util/Handle.h"

#include <memory>
#include <span>
#include <vector>

namespace Korvo3D {

class AnimatorControl;
class HitBoxesScript;
class LegacyControl;
class MovePlayback;
class MoveSetScript;
class PhysicsScript;
class ProjectileMoveScript;
class RegionBounds;
class SceneObject;
struct CharacterInfo;
struct FighterState;
struct ParticleInfo;
struct Quaternion;

// A fighter of the running match: the per-frame update that turns the player's input into
// walking, crouching, jumping, blocking and moves, runs the current move, keeps the two
// fighters apart and facing each other, and writes the fixed-point transform back to the host
// objects. Its values that roll back are its two state bases; the links are wired by Start.
//
// It is what its components see of their fighter: the physics, the hit boxes, hit reception
// and the move set each read and write it through their own small interface.
class ControlsScript : public Component,
                       public Handled,
                       public ControlsState,
                       public HitReceptionState,
                       public PhysicsController,
                       public HitBoxesFighter,
                       public HitReceiver,
                       public MoveSetFighter,
                       public HitAttacker {
public:
    ControlsScript();
    ~ControlsScript() override;

    CharacterInfo* myInfo = nullptr; // the match's private copy of the character
    CharacterInfo* opInfo = nullptr; // the opponent's
    PhysicsScript* myPhysicsScript = nullptr;
    MoveSetScript* myMoveSetScript = nullptr;
    HitBoxesScript* myHitBoxesScript = nullptr;
    LegacyControl* legacyControl = nullptr;
    AnimatorControl* animatorControl = nullptr;
    ControlsScript* opControlsScript = nullptr;
    PhysicsScript* opPhysicsScript = nullptr;
    HitBoxesScript* opHitBoxesScript = nullptr;
    SceneObject* character = nullptr; // the model
    SceneObject* opponent = nullptr;  // the opponent's fighter object
    std::vector<ProjectileMoveScript*> projectiles;
    ProjectileHits projectileHits;
    int playerNum = 0;
    HitReception hitReception;

    // ---- Called by the hub and the frame loop ----

    // Set-up once the hub has given the fighter its character and both fighters exist:
    // position, facing, life, the model and its components. A missing character or model is
    // logged and the fighter stays inert.
    virtual void Start();
    bool IsStarted() const { return _started; }
    // One simulated frame with the inputs of the previous and of the current frame.
    virtual void DoFixedUpdate(const InputEventsMap& previousInputs, const InputEventsMap& currentInputs);
    // Steps the animation control of the model, before DoFixedUpdate.
    virtual void StepAnimationControls();
    virtual void KillCurrentMove() override;
    virtual void ResetDrainStatus(bool clearGauge);
    virtual void SetMoveToOutro();
    // Prepares the fighter for a new round.
    virtual void ResetData(bool resetLife);
    // A challenge of the challenge mode is being run by this fighter.
    virtual bool IsRunningChallenge() const { return false; }
    // Subscribes the challenge to the hub's events again, resets its progress and restarts it.
    virtual void RestartChallenge() {}

    // ---- Moves ----
    void CastMove(const MoveInfo* move, bool overrideCurrentMove, bool forceGrounded = false, bool castWarning = false);
    const PlayingMove* GetCurrentMove() const;
    const PlayingMove* GetStoredMove() const;
    MovePlayback& Playback() override { return *_playback; }
    // One frame of the playing move's hits against the opponent.
    void CheckHits() override;

    // ---- Facing ----
    void testCharacterRotation(FPLibrary::Fix64 rotationSpeed, bool forceMirror = false) override;
    void fixCharacterRotation();
    void validateRotation();
    void ForceMirror(bool toggle) override;
    void InvertRotation() override;
    bool isAxisRested(const InputEventsMap& currentInputs) const;

    // ---- Stun, refills, presentation ----
    void ReleaseStun(const InputEventsMap& previousInputs, const InputEventsMap& currentInputs);
    void RefillLife();
    void RefillGauge();
    void PausePlayAnimation(bool pause, FPLibrary::Fix64 speed = FPLibrary::Fix64::Zero) override;

    // ---- Rollback ----
    void SaveState(FighterState& into) const;
    void LoadState(const FighterState& from);

    // ---- PhysicsController ----
    FPLibrary::FPTransform& WorldTransform() override { return worldTransform; }
    const FPLibrary::FPTransform* OpWorldTransform() const override;
    PossibleStates& CurrentState() override { return currentState; }
    PossibleStates CurrentState() const override { return currentState; }
    SubStates& CurrentSubState() override { return currentSubState; }
    SubStates CurrentSubState() const override { return currentSubState; }
    int Mirror() const override { return mirror; }
    const MoveInfo* CurrentMove() const override;
    // The same definition for the hub's events, which take it as non-const.
    MoveInfo* CurrentMove();
    void ClearStoredMove() override;
    const Hit* CurrentHit() const override { return currentHit; }
    const PullIn* ActivePullIn() const override { return activePullIn ? &*activePullIn : nullptr; }
    void EndPullIn() override { activePullIn.reset(); }
    FPLibrary::Fix64& StunTime() override { return stunTime; }
    bool IsBlocking() const override { return isBlocking; }
    bool BlockStunned() const override { return blockStunned; }
    bool& IsAirRecovering() override { return isAirRecovering; }
    bool IsAirRecovering() const override { return isAirRecovering; }
    AirRecoveryType AirRecovery() const override { return airRecoveryType; }
    bool& PotentialBlock() override { return potentialBlock; }
    std::string& CurrentHitAnimation() override { return currentHitAnimation; }
    FPLibrary::Fix64& ShakeCameraDensity() override { return shakeCameraDensity; }
    FPLibrary::Fix64& NormalizedJumpArc() override { return normalizedJumpArc; }
    FPLibrary::Fix64 NormalizedJumpArc() const override { return normalizedJumpArc; }

    // ---- HitBoxesFighter ----
    FPLibrary::FPVector RootPosition() const override { return worldTransform.position(); }
    bool UsesAnimationMaps() const override;
    std::string_view CurrentClipName() const override;
    Vector3 AnimationDeltaPosition() const override;
    std::span<MoveInfo* const> AttackMoves() const override;

    // ---- HitReceiver ----
    CharacterInfo& MyInfo() override { return *myInfo; }
    int PlayerNumber() const override { return playerNum; }
    CharacterInfo* OpInfo() override { return opInfo; }
    HitReceptionState& OpHitState() override;
    int OpMirror() const override;
    PlayingMove* CurrentPlayingMove() override;
    bool InhibitGainWhileDraining() const override { return inhibitGainWhileDraining; }
    void CheckHitsOfCurrentMove() override { CheckHits(); }
    bool MatchesConditions(const PlayerConditions& conditions) override;
    void ClearLastButtonSequence() override;
    void SetHit(bool isHit) override;
    void ResetHit() override;
    void HideHitBoxes() override;
    void HitPause(FPLibrary::Fix64 speed) override;
    void HitUnpause() override;
    void SpawnHitEffect(const HitTypeOptions& effects, const FPLibrary::FPVector& position) override;
    void PlaySound(const ResourceRef& sound) override;

    // ---- MoveSetFighter ----
    CharacterInfo& Info() override { return *myInfo; }
    const CharacterInfo& Info() const override { return *myInfo; }
    const MoveSetFighter* Opponent() const override { return opControlsScript; }
    bool OpponentAlive() const override;
    BasicMoveReference& CurrentBasicMove() override { return currentBasicMove; }
    BasicMoveReference CurrentBasicMove() const override { return currentBasicMove; }
    bool IsTakingOff() const override;
    FPLibrary::Fix64 NormalizedDistance() const override { return normalizedDistance; }
    FPLibrary::Fix64 InputHeldDown(ButtonPress button) const override;
    const PlayingMove* StoredMove() const override { return GetStoredMove(); }
    bool PhysicsFrozen() const override;
    FPLibrary::Fix64 AnimationSpeed() const override;
    bool& IntroPlayed() override { return introPlayed; }
    void CastNewRound() override;
    bool& ApplyRootMotion() override { return applyRootMotion; }
    void ApplyForce(const AppliedForce& force) override;
    void PlaySounds(const SoundEffect& sound) override;
    void SpawnParticles(const MoveParticleEffect& effect) override;
    void ChangeBodyPartVisibility(const BodyPartVisibilityChange& change) override;
    void StartSlowMotion(const SlowMoEffect& effect) override;
    void SpawnParticle(const ParticleInfo& particle) override;
    HitAttacker* Attacker() override { return this; }
    void StartCameraMovement(const CameraMovement& movement) override;
    bool OwnsCamera() const override;
    void ReleaseCam() override;

    // ---- HitAttacker ----
    HitAttacker* OpponentAttacker() override { return opControlsScript; }
    ControlsState& Controls() override { return *this; }
    HitReceptionState& ReceptionState() override { return *this; }
    HitReception& Reception() override { return hitReception; }
    HitBoxesScript& HitBoxes() override { return *myHitBoxesScript; }
    PhysicsScript& Physics() override { return *myPhysicsScript; }
    std::vector<ProjectileMoveScript*>* Projectiles() override { return &projectiles; }
    ProjectileHits* KeptProjectileHits() override { return &projectileHits; }

private:
    // Set-up steps.
    bool TakeSides();
    bool BuildModel();
    void LinkOpponent();
    void FirstFrame();
    // Per-frame steps.
    void TrainingRefills();
    void DrainGauge();
    void FireButtons(const InputEventsMap& currentInputs);
    void FollowRootMotion();
    void ReturnToIdle(const InputEventsMap& currentInputs);
    void IdleVariants();
    void SeparateBodies();
    void Shakes();
    void PlayIntro();
    void SyncHostObjects();
    // A particle effect at its body part, offset on the side the fighter faces, living its
    // duration in frames; null without a template.
    SceneObject* SpawnAtBodyPart(const ParticleInfo& particle, const Quaternion& rotation);
    // Input translation (ControlsScriptInput.cpp).
    void translateInputs(const InputEventsMap& previousInputs, const InputEventsMap& currentInputs);
    bool TranslateAxis(const InputReferences& binding, ButtonPress& lastDirection, const InputEvents& now,
                       const InputEventsMap& previousInputs, const InputEventsMap& currentInputs);
    bool TranslateButton(const InputReferences& binding, const InputEvents& now, const InputEventsMap& previousInputs,
                         const InputEventsMap& currentInputs);
    bool Combine(ButtonPress direction, const InputReferences& self, const InputEventsMap& previousInputs,
                 const InputEventsMap& currentInputs);
    bool Plink(const InputReferences& binding, const InputEventsMap& previousInputs,
               const InputEventsMap& currentInputs);
    bool Offer(std::span<const ButtonPress> buttons, FPLibrary::Fix64 charge, bool inputUp, bool forceExecution);
    void StartJump();
    void OpenParryWindow(bool easyParry);
    FPLibrary::Fix64& HeldTime(ButtonPress button);

    // The bindings pressed this frame, for the input display; kept to reuse its storage.
    std::vector<std::shared_ptr<InputReferences>> _pressedBindings;
    std::unique_ptr<MoveSetScript> _moveSet;
    std::unique_ptr<RegionBounds> _bounds;
    std::unique_ptr<MovePlayback> _playback;
    bool _started = false;
    bool _linked = false;
};

} // namespace Korvo3D
