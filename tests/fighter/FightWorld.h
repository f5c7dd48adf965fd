#pragma once

// Two boxers of the default pack in a match of the real hub, driven by a test device the test
// sets by binding name ("P1 Horizontal", "P2 Button1"...). The pack is loaded once per test
// program with its bakes; every clip and template it names is registered the way the game
// does it.

#include "../engine/core/HubWorld.h"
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
#include "host/animation/AnimationFormat.h"
#include "host/animation/ClipListAnimation.h"
#include "host/animation/ContentBakes.h"
#include "host/animation/ContentFile.h"
#include "host/animation/SkeletonHitBoxes.h"
#include "screens/KorvoScreen.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

namespace Korvo3D::testing {

using FPLibrary::Fix64;

inline const std::filesystem::path kDefaultPack = std::filesystem::path(KORVO_SOURCE_DIR) / "content";

// Registers what the pack names: clips by their authored path, one model template per
// character (its skeleton's regions as hit boxes) and plain stand-ins for stages and the HUD.
inline void RegisterPackResources(const ContentPack& pack, ResourceRegistry& registry) {
    const auto clip = [&](const ResourceRef& ref) {
        if (ref.empty() || registry.Contains(ref.path)) {
            return;
        }
        const auto file = ContentFile::Read((kDefaultPack / ref.path).string());
        ASSERT_TRUE(file.ok()) << file.errors.front();
        auto read = AnimationFormat::ReadClip(file.value->bytes, ref.path);
        ASSERT_TRUE(read.ok()) << read.errors.front();
        registry.Register<AnimationClip>(ref.path, std::make_shared<AnimationClip>(std::move(*read.value)));
    };
    for (const CharacterInfo* character : pack.All<CharacterInfo>()) {
        const auto file = ContentFile::Read((kDefaultPack / character->avatar.path).string());
        ASSERT_TRUE(file.ok()) << file.errors.front();
        const auto skeleton = AnimationFormat::ReadSkeleton(file.value->bytes, character->avatar.path);
        ASSERT_TRUE(skeleton.ok()) << skeleton.errors.front();
        auto model = std::make_shared<SceneTemplate>();
        model->name = character->characterName;
        HitBoxesScript hitBoxes;
        hitBoxes.hitBoxes = SkeletonHitBoxes::Build(*skeleton.value);
        model->AddComponent(hitBoxes);
        registry.Register<SceneTemplate>(character->characterTemplate.path, model);
        for (const auto& stance : character->moves) {
            for (int r = 0; stance->basicMoves->Get(static_cast<BasicMoveReference>(r)); ++r) {
                const BasicMoveInfo& basic = *stance->basicMoves->Get(static_cast<BasicMoveReference>(r));
                for (const ResourceRef* ref : {&basic.clip1, &basic.clip2, &basic.clip3, &basic.clip4, &basic.clip5,
                                               &basic.clip6}) {
                    clip(*ref);
                }
            }
            for (const MoveInfo* move : stance->attackMoves) {
                clip(move->animationClip);
            }
            for (const MoveInfo* move : {stance->cinematicIntro, stance->cinematicOutro}) {
                if (move != nullptr) {
                    clip(move->animationClip);
                }
            }
        }
    }
}

class FightWorld : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        auto loaded = ContentPack::Load(kDefaultPack);
        ASSERT_TRUE(loaded.pack) << "the default pack loads";
        _pack = loaded.pack.release();
        ContentBakes::Attach(*_pack, kDefaultPack);
    }
    static void TearDownTestSuite() {
        delete _pack;
        _pack = nullptr;
    }

    FightWorld() {
        // Each test plays a fresh copy of the configuration, the characters stay the pack's.
        world.config = std::make_shared<GlobalInfo>(*_pack->Find<GlobalInfo>("global"));
        RegisterPackResources(*_pack, world.registry);
        auto hud = std::make_shared<SceneTemplate>();
        hud->AddComponent(KorvoScreen{});
        world.registry.Register<SceneTemplate>(world.config->gameGUI->battleGUI.path, hud);
        for (const auto& stage : world.config->stages) {
            world.registry.Register<SceneTemplate>(stage->template_.path, std::make_shared<SceneTemplate>());
        }
    }
    ~FightWorld() override { Korvo::EndGame(); }

    // Builds the match and plays it until both introductions are over and the fight has
    // started (inputs unlocked).
    void StartFight(std::string_view player1 = "ada", std::string_view player2 = "bruno") {
        world.addFighter = nullptr;
        world.CreateHub();
        Korvo::SetCPU(1, false);
        Korvo::SetCPU(2, false);
        world.config->player1Character = _pack->Find<CharacterInfo>(player1);
        world.config->player2Character = _pack->Find<CharacterInfo>(player2);
        world.config->selectedStage = world.config->stages.front();
        // The battle HUD listens for the game's beginning; the game runs once it is heard.
        Korvo::OnGameBegin.Add(Delegate<void(CharacterInfo*, CharacterInfo*, StageOptions*)>::Of(_hudListens));
        Korvo::StartGame(0);
        ASSERT_NE(Korvo::GetPlayer1ControlsScript(), nullptr);
        for (int i = 0; i < 60 * 20 && (!Korvo::gameRunning || world.config->lockInputs || !P(1).introPlayed ||
                                        !P(2).introPlayed || world.config->lockMovements);
             ++i) {
            Step();
        }
        ASSERT_TRUE(Korvo::gameRunning && P(1).introPlayed && P(2).introPlayed && !world.config->lockInputs)
            << "the fight starts";
    }

    void Step(int steps = 1) { world.Step(steps); }
    static ControlsScript& P(int player) { return *Korvo::GetControlsScript(player); }
    static Fix64 X(int player) { return P(player).worldTransform.position().x; }
    static Fix64 Life(int player) { return P(player).myInfo->currentLifePoints; }
    static std::string Playing(int player) {
        const PlayingMove* move = P(player).GetCurrentMove();
        return move != nullptr ? move->Info().moveName : "";
    }

    // Holds an axis ("Horizontal", "Vertical") or a button ("Button1") of a player.
    void Axis(int player, const std::string& axis, float value) {
        world.device.axes["P" + std::to_string(player) + " " + axis] = value;
    }
    void Press(int player, const std::string& button) {
        world.device.held.insert("P" + std::to_string(player) + " " + button);
    }
    void Release(int player, const std::string& button) {
        world.device.held.erase("P" + std::to_string(player) + " " + button);
    }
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

private:
    static inline ContentPack* _pack = nullptr;
    std::function<void(CharacterInfo*, CharacterInfo*, StageOptions*)> _hudListens = [](auto*, auto*, auto*) {};
};

} // namespace Korvo3D::testing
