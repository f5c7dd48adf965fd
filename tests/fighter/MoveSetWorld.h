#pragma once

// A fighter with a move set and move playback and no host animation: a controller that keeps
// its fields as plain members, a character whose only stance holds the moves a test authors,
// and the hub's clock at 60 frames per second.

#include "definitions/CharacterInfo.h"
#include "definitions/GameGUI.h"
#include "definitions/GlobalInfo.h"
#include "definitions/MoveInfo.h"
#include "definitions/MoveSetData.h"
#include "engine/core/Korvo.h"
#include "fighter/MovePlayback.h"
#include "fighter/MoveSetFighter.h"
#include "fighter/MoveSetScript.h"

#include <gtest/gtest.h>

#include <deque>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace Korvo3D::testing {

using FPLibrary::Fix64;

class TestFighter final : public MoveSetFighter {
public:
    CharacterInfo& Info() override { return info; }
    const CharacterInfo& Info() const override { return info; }
    const MoveSetFighter* Opponent() const override { return opponent; }
    bool OpponentAlive() const override { return true; }
    PossibleStates& CurrentState() override { return state; }
    PossibleStates CurrentState() const override { return state; }
    SubStates& CurrentSubState() override { return subState; }
    SubStates CurrentSubState() const override { return subState; }
    BasicMoveReference& CurrentBasicMove() override { return basicMove; }
    BasicMoveReference CurrentBasicMove() const override { return basicMove; }
    int Mirror() const override { return -1; }
    bool IsAirRecovering() const override { return false; }
    bool IsTakingOff() const override { return false; }
    bool IsBlocking() const override { return false; }
    bool BlockStunned() const override { return false; }
    Fix64 NormalizedDistance() const override { return Fix64::Half; }
    Fix64 NormalizedJumpArc() const override { return Fix64::Zero; }
    Fix64 InputHeldDown(ButtonPress) const override { return Fix64::Zero; }
    const PlayingMove* StoredMove() const override { return playback ? playback->StoredMove() : nullptr; }
    bool PhysicsFrozen() const override { return false; }
    Fix64 AnimationSpeed() const override { return animationSpeed; }
    bool& IntroPlayed() override { return introPlayed; }
    void CastNewRound() override { ++newRounds; }
    void ApplyForce(const AppliedForce& force) override {
        casts.push_back("force@" + std::to_string(force.castingFrame));
    }
    void PlaySounds(const SoundEffect& sound) override {
        casts.push_back("sound@" + std::to_string(sound.castingFrame));
    }
    void SpawnParticles(const MoveParticleEffect&) override { casts.push_back("particles"); }
    void ChangeBodyPartVisibility(const BodyPartVisibilityChange&) override { casts.push_back("visibility"); }
    void StartSlowMotion(const SlowMoEffect&) override { casts.push_back("slowmo"); }

    CharacterInfo info;
    const MoveSetFighter* opponent = nullptr;
    PossibleStates state = PossibleStates::Stand;
    SubStates subState = SubStates::Resting;
    BasicMoveReference basicMove = BasicMoveReference::Idle;
    Fix64 animationSpeed = Fix64::One;
    bool introPlayed = false;
    int newRounds = 0;
    std::vector<std::string> casts;
    const MovePlayback* playback = nullptr;
};

class MoveSetWorld : public ::testing::Test {
protected:
    MoveSetWorld() {
        config.gameGUI = std::make_shared<GameGUI>();
        config.gameGUI->hasGauge = false;
        Korvo::config = &config;
        Korvo::fps = 60;
        Korvo::SetFixedDeltaTime(Fix64::One / Fix64(60));
        Korvo::timeScale = Fix64::One;
        Korvo::currentFrame = 100;
        fighter.info.loadedMoves.push_back(stance);
        fighter.playback = &playback;
    }
    ~MoveSetWorld() override { Korvo::ResetState(); }

    MoveInfo& AddMove(const std::string& name, std::initializer_list<ButtonPress> execution,
                      std::initializer_list<ButtonPress> sequence = {}) {
        auto& move = *authored.emplace_back(std::make_unique<MoveInfo>());
        move.moveName = name;
        move.defaultInputs->buttonExecution = execution;
        move.defaultInputs->buttonSequence = sequence;
        stance->attackMoves.push_back(&move);
        return move;
    }
    // Loads the stance once every move is authored.
    void Load() { moveSet.ChangeMoveStances(CombatStances::Stance1); }

    // Offers one press (or simultaneous presses) to recognition `frames` frames after the last.
    std::string Press(std::initializer_list<ButtonPress> buttons, int frames = 1, bool up = false, Fix64 charge = {}) {
        Korvo::currentFrame += frames;
        const std::vector<ButtonPress> offered(buttons);
        const auto move = moveSet.GetMove(offered, charge, playback.CurrentMove(), up);
        return move ? move->Info().moveName : "";
    }

    // One controller frame: the input, the buffered start, the playing move's step.
    void Frame(std::initializer_list<ButtonPress> buttons = {}) {
        ++Korvo::currentFrame;
        if (buttons.size() != 0) {
            const std::vector<ButtonPress> offered(buttons);
            playback.testMoveExecution(offered, false);
        }
        playback.resolveMove();
        playback.ReadMove();
    }
    std::string Playing() const { return playback.CurrentMove() ? playback.CurrentMove()->Info().moveName : ""; }

    GlobalInfo config;
    std::shared_ptr<MoveSetData> stance = std::make_shared<MoveSetData>();
    std::deque<std::unique_ptr<MoveInfo>> authored;
    TestFighter fighter;
    MoveSetScript moveSet{fighter, nullptr, nullptr};
    MovePlayback playback{fighter, moveSet};
};

} // namespace Korvo3D::testing
