#pragma once

// Two boxers of the default pack in a match of the real hub, driven by a test device the test
// sets by binding name ("P1 Horizontal", "P2 Button1"...). The pack is loaded once per test
// program with its bakes; every clip and template it names is registered as the game does.

#include "definitions/CharacterInfo.h"
#include "definitions/ContentPack.h"
#include "definitions/GlobalInfo.h"
#include "definitions/MoveInfo.h"
#include "definitions/MoveSetData.h"
#include "definitions/StageOptions.h"
#include "engine/core/Korvo.h"
#include "fighter/ControlsScript.h"
#include "fighter/HitBoxesScript.h"
#include "fighter/MovePlayback.h"
#include "fighter/MoveSetScript.h"
#include "fighter/PhysicsScript.h"
#include "support/DefaultPack.h"
#include "support/HubWorld.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

namespace Korvo3D::testing {

using FPLibrary::Fix64;

class FightWorld : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        auto loaded = LoadPackWithBakes(kDefaultPack);
        ASSERT_TRUE(loaded.pack) << "the default pack loads: " << loaded.failure;
        _pack = loaded.pack.release();
    }
    static void TearDownTestSuite() {
        delete _pack;
        _pack = nullptr;
    }

    FightWorld() {
        // Each test plays a fresh copy of the configuration, the characters stay the pack's.
        EXPECT_TRUE(world.UsePack(*_pack, kDefaultPack).Ok());
    }
    ~FightWorld() override { Korvo::EndGame(); }

    // Builds the match and plays it until both introductions are over and the fight has
    // started (inputs unlocked).
    void StartFight(std::string_view player1 = "ada", std::string_view player2 = "bruno") {
        StartFight(_pack->Find<CharacterInfo>(player1), _pack->Find<CharacterInfo>(player2));
    }
    void StartFight(CharacterInfo* player1, CharacterInfo* player2) {
        BuildMatch(player1, player2);
        ASSERT_NE(Korvo::GetPlayer1ControlsScript(), nullptr);
        for (int i = 0; i < 60 * 20 && (!Korvo::simulated.gameRunning || Korvo::simulated.lockInputs ||
                                        !P(1).introPlayed || !P(2).introPlayed || Korvo::simulated.lockMovements);
             ++i) {
            Step();
        }
        ASSERT_TRUE(Korvo::simulated.gameRunning && P(1).introPlayed && P(2).introPlayed &&
                    !Korvo::simulated.lockInputs)
            << "the fight starts: frame " << Korvo::currentFrame << " running " << Korvo::simulated.gameRunning
            << " intros " << P(1).introPlayed << P(2).introPlayed << " locks " << Korvo::simulated.lockInputs
            << Korvo::simulated.lockMovements;
    }

    // The hub with both players human, and the match built (StartGame) with these characters.
    void BuildMatch(CharacterInfo* player1, CharacterInfo* player2) {
        world.CreateHumanHub();
        // The battle HUD listens for the game's beginning; the game runs once it is heard.
        Korvo::OnGameBegin.Add(Delegate<void(CharacterInfo*, CharacterInfo*, StageOptions*)>::Of(_hudListens));
        world.StartGameWith(player1, player2);
    }
    static CharacterInfo& PackCharacter(std::string_view id) { return *_pack->Find<CharacterInfo>(id); }

    void Step(int steps = 1) {
        for (int i = 0; i < steps; ++i) {
            world.Step();
            if (afterStep) {
                afterStep();
            }
        }
    }
    static ControlsScript& P(int player) { return *Korvo::GetControlsScript(player); }
    static Fix64 X(int player) { return P(player).worldTransform.position().x; }
    static Fix64 Life(int player) { return P(player).currentLifePoints; }
    static std::string Playing(int player) {
        const PlayingMove* move = P(player).GetCurrentMove();
        return move != nullptr ? move->Info().moveName : "";
    }

    // Holds an axis ("Horizontal", "Vertical") or a button ("Button1") of a player.
    void Axis(int player, const std::string& axis, float value) { world.device.Axis(PackBinding(player, axis), value); }
    void Press(int player, const std::string& button) { world.device.Press(PackBinding(player, button)); }
    void Release(int player, const std::string& button) { world.device.Release(PackBinding(player, button)); }
    // A press held for one step, then released.
    void Tap(int player, const std::string& button) {
        Press(player, button);
        Step();
        Release(player, button);
    }

    // Places the fighters on the stage, facing each other.
    void PlaceAt(Fix64 x1, Fix64 x2) {
        P(1).worldTransform.position().x = x1;
        P(2).worldTransform.position().x = x2;
        Step();
    }

    HubWorld world;
    // Runs after every step (a sync test, a recorder).
    std::function<void()> afterStep;

private:
    static inline ContentPack* _pack = nullptr;
    std::function<void(CharacterInfo*, CharacterInfo*, StageOptions*)> _hudListens = [](auto*, auto*, auto*) {};
};

} // namespace Korvo3D::testing
