#pragma once

// A fighter with a move set and move playback and no host animation: a character whose only
// stance holds the moves a test authors, and the hub's clock at 60 frames per second.

#include "MoveSetTestFighter.h"
#include "definitions/CharacterInfo.h"
#include "definitions/GameGUI.h"
#include "definitions/GlobalInfo.h"
#include "definitions/MoveInfo.h"
#include "definitions/MoveSetData.h"
#include "engine/core/Korvo.h"
#include "fighter/MovePlayback.h"
#include "fighter/MoveSetScript.h"

#include <gtest/gtest.h>

#include <deque>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace Korvo3D::testing {

using FPLibrary::Fix64;

class MoveSetWorld : public ::testing::Test {
protected:
    MoveSetWorld() {
        config.gameGUI = std::make_shared<GameGUI>();
        config.gameGUI->hasGauge = false;
        Korvo::config = &config;
        Korvo::fps = 60;
        Korvo::SetFixedDeltaTime(Fix64::One / Fix64(60));
        Korvo::simulated.timeScale = Fix64::One;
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

    // Offers one press (or simultaneous presses) to recognition `frames` frames after the last,
    // or the release of buttons held `charge` seconds; the move recognised, or "".
    std::string Press(std::initializer_list<ButtonPress> buttons, int frames = 1) {
        return Offer(buttons, frames, false, Fix64::Zero);
    }
    std::string Release(std::initializer_list<ButtonPress> buttons, int frames, Fix64 charge) {
        return Offer(buttons, frames, true, charge);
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
    MoveSetScript moveSet{fighter, nullptr};
    MovePlayback playback{fighter, moveSet};

private:
    std::string Offer(std::initializer_list<ButtonPress> buttons, int frames, bool inputUp, Fix64 charge) {
        Korvo::currentFrame += frames;
        const std::vector<ButtonPress> offered(buttons);
        const auto move = moveSet.GetMove(offered, charge, playback.CurrentMove(), inputUp);
        return move ? move->Info().moveName : "";
    }
};

} // namespace Korvo3D::testing
