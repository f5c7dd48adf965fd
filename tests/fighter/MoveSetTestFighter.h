/*
 * Gives MoveSetScript and MovePlayback a controller whose situation a test sets by assigning
 * public members. State queries read those members and the Change and Set calls write them, so a
 * result is read back in the same place. Conditions the tests do not vary answer with constants.
 * Effects end up in counters, in flags or in Cast, which keeps one text per event in the order of
 * the calls.
 */
#pragma once

// A fighter controller for the move set that keeps its fields as plain members and records the
// timed events it is asked to cast.

#include "definitions/CharacterInfo.h"
#include "fighter/CharacterRunTime.h"
#include "fighter/MovePlayback.h"
#include "fighter/MoveSetFighter.h"

#include <string>
#include <vector>

namespace Korvo3D::testing {

using FPLibrary::Fix64;

class TestFighter final : public MoveSetFighter {
public:
    CharacterInfo& Info() override { return info; }
    const CharacterInfo& Info() const override { return info; }
    CharacterRunTime& RunTime() override { return runTime; }
    const CharacterRunTime& RunTime() const override { return runTime; }
    const MoveSetFighter* Opponent() const override { return opponent; }
    // True even while opponent is null, so the two answers are independent of each other.
    bool OpponentAlive() const override { return true; }
    PossibleStates CurrentState() const override { return state; }
    void ChangeState(PossibleStates value) override { state = value; }
    SubStates CurrentSubState() const override { return subState; }
    void ChangeSubState(SubStates value) override { subState = value; }
    BasicMoveReference CurrentBasicMove() const override { return basicMove; }
    void SetCurrentBasicMove(BasicMoveReference value) override { basicMove = value; }
    // Fixed orientation; InvertRotation and ForceMirror are recorded but do not change it.
    int Mirror() const override { return -1; }
    bool IsAirRecovering() const override { return false; }
    AirRecoveryType AirRecovery() const override { return AirRecoveryType::AllowMoves; }
    bool IsTakingOff() const override { return false; }
    bool IsBlocking() const override { return false; }
    bool BlockStunned() const override { return false; }
    Fix64 NormalizedDistance() const override { return Fix64::Half; }
    Fix64 NormalizedJumpArc() const override { return Fix64::Zero; }
    Fix64 InputHeldDown(ButtonPress) const override { return Fix64::Zero; }
    // Forwards to the playback so that both report the same stored move. Until a playback is
    // linked there is none.
    const PlayingMove* StoredMove() const override { return playback ? playback->StoredMove() : nullptr; }
    bool PhysicsFrozen() const override { return false; }
    Fix64 AnimationSpeed() const override { return animationSpeed; }
    void MarkIntroPlayed() override { introPlayed = true; }
    void CastNewRound() override { ++newRounds; }
    void SetApplyRootMotion(bool apply) override { applyRootMotion = apply; }
    // The casting frame is part of the text, so a force due at frame 4 reads "force@4" and a test
    // can check which event came as well as when it was due.
    void ApplyForce(const AppliedForce& force) override { Cast("force@" + std::to_string(force.castingFrame)); }
    void PlaySounds(const SoundEffect& sound) override { Cast("sound@" + std::to_string(sound.castingFrame)); }
    void SpawnParticles(const MoveParticleEffect&) override { Cast("particles"); }
    void ChangeBodyPartVisibility(const BodyPartVisibilityChange&) override { Cast("visibility"); }
    void StartSlowMotion(const SlowMoEffect&) override { Cast("slowmo"); }
    void SpawnParticle(const ParticleInfo&) override { Cast("basic move particle"); }
    void ToggleHeadLook(bool on) override { headLook.push_back(on); }
    void CheckHits() override { ++hitChecks; }
    void InvertRotation() override { Cast("invertRotation"); }
    void ForceMirror(bool toggle) override { Cast(toggle ? "mirror" : "unmirror"); }
    void testCharacterRotation(Fix64, bool) override { ++rotationTests; }

    // The count rises for every event; the text is kept only while recordCasts is on, so the list
    // does not grow where it is off.
    void Cast(std::string what) {
        ++castCount;
        if (recordCasts) {
            casts.push_back(std::move(what));
        }
    }

    CharacterInfo info;
    CharacterRunTime runTime; // gauge and stance
    // Not owned; null means no opponent.
    const MoveSetFighter* opponent = nullptr;
    PossibleStates state = PossibleStates::Stand;
    SubStates subState = SubStates::Resting;
    BasicMoveReference basicMove = BasicMoveReference::Idle;
    Fix64 animationSpeed = Fix64::One;
    bool introPlayed = false;
    bool applyRootMotion = false;
    std::vector<bool> headLook; // each request, in order
    int newRounds = 0;
    std::vector<std::string> casts;
    int castCount = 0;
    int hitChecks = 0;
    int rotationTests = 0;
    bool recordCasts = true; // off where allocations are counted
    // Not owned. MoveSetWorld links it in its constructor body, because the playback is itself
    // constructed over this fighter and so comes later.
    const MovePlayback* playback = nullptr;
};

} // namespace Korvo3D::testing
