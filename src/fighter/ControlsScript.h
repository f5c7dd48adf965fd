#pragma once

#include "fighter/CharacterRunTime.h"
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
class ClipPlayer;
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
// objects. Its values that roll back are its state bases (with the run-time values of its
// character); the links are wired by Start.
//
// It is what its components see of their fighter: the physics, the hit boxes, hit reception
// and the move set each read and write it through their own small interface.
class ControlsScript : public Component,
                       public Handled,
                       public ControlsState,
                       public HitReceptionState,
                       public CharacterRunTime,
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
    ClipPlayer* clipPlayer = nullptr; // whichever of the two the character's animation type made
    ControlsScript* opControlsScript = nullptr;
    PhysicsScript* opPhysicsScript = nullptr;
    HitBoxesScript* opHitBoxesScript = nullptr;
    SceneObject* character = nullptr; // the model
    SceneObject* opponent = nullptr;  // the opponent's fighter object
    std::vector<ProjectileMoveScript*> projectiles;
    ProjectileHits projectileHits;
    int playerNum = 0;
    HitReception hitReception;
    // Whether the head turns to the opponent now (moves switch it off and on). Presentation:
    // the drawing reads it, nothing simulated does, and no state keeps it.
    bool headLookOn = true;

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
    PossibleStates CurrentState() const override { return currentState; }
    void ChangeState(PossibleStates state) override { currentState = state; }
    SubStates CurrentSubState() const override { return currentSubState; }
    void ChangeSubState(SubStates subState) override { currentSubState = subState; }
    int Mirror() const override { return mirror; }
    const MoveInfo* CurrentMove() const override;
    bool IsHitAnimationOverridden() const override;
    // The same definition for the hub's events, which take it as non-const.
    MoveInfo* CurrentMove();
    void ClearStoredMove() override;
    const Hit* CurrentHit() const override { return currentHit; }
    const PullIn* ActivePullIn() const override { return activePullIn ? &*activePullIn : nullptr; }
    void EndPullIn() override { activePullIn.reset(); }
    void StunFor(FPLibrary::Fix64 seconds) override { stunTime = seconds; }
    void ProlongStun(FPLibrary::Fix64 seconds) override { stunTime += seconds; }
    bool IsBlocking() const override { return isBlocking; }
    bool BlockStunned() const override { return blockStunned; }
    bool IsAirRecovering() const override { return isAirRecovering; }
    void EndAirRecovery() override { isAirRecovering = false; }
    AirRecoveryType AirRecovery() const override { return airRecoveryType; }
    void ClearPotentialBlock() override { potentialBlock = false; }
    const std::string& CurrentHitAnimation() const override { return currentHitAnimation; }
    void SetCurrentHitAnimation(std::string_view name) override { currentHitAnimation = name; }
    void ShakeCamera(FPLibrary::Fix64 density) override { shakeCameraDensity = density; }
    void SetNormalizedJumpArc(FPLibrary::Fix64 arc) override { normalizedJumpArc = arc; }
    FPLibrary::Fix64 NormalizedJumpArc() const override { return normalizedJumpArc; }

    // ---- HitBoxesFighter ----
    FPLibrary::FPVector RootPosition() const override { return worldTransform.position(); }
    bool UsesAnimationMaps() const override;
    std::string_view CurrentClipName() const override;
    Vector3 AnimationDeltaPosition() const override;
    std::span<MoveInfo* const> AttackMoves() const override;

    // ---- HitReceiver ----
    CharacterInfo& MyInfo() override { return *myInfo; }
    CharacterRunTime& MyRunTime() override { return *this; }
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
    CharacterRunTime& RunTime() override { return *this; }
    const CharacterRunTime& RunTime() const override { return *this; }
    const MoveSetFighter* Opponent() const override { return opControlsScript; }
    bool OpponentAlive() const override;
    BasicMoveReference CurrentBasicMove() const override { return currentBasicMove; }
    void SetCurrentBasicMove(BasicMoveReference basicMove) override { currentBasicMove = basicMove; }
    bool IsTakingOff() const override;
    void ToggleHeadLook(bool on) override;
    FPLibrary::Fix64 NormalizedDistance() const override { return normalizedDistance; }
    FPLibrary::Fix64 InputHeldDown(ButtonPress button) const override;
    const PlayingMove* StoredMove() const override { return GetStoredMove(); }
    bool PhysicsFrozen() const override;
    FPLibrary::Fix64 AnimationSpeed() const override;
    void MarkIntroPlayed() override { introPlayed = true; }
    void CastNewRound() override;
    void SetApplyRootMotion(bool apply) override { applyRootMotion = apply; }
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
    // Whether the buttons offered to recognition went down or came up this frame.
    enum class ButtonEdge { Press, Release };
    bool Offer(std::span<const ButtonPress> buttons, FPLibrary::Fix64 charge, ButtonEdge edge);
    void StartJump();
    // An easy parry opens the window again while it is open; a strict one only when it is shut.
    enum class ParryTiming { Strict, Easy };
    void OpenParryWindow(ParryTiming timing);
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
