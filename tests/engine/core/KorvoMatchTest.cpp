/*
 * Starts and ends matches through Korvo's static functions and checks what the scene, the log and
 * Korvo's static members hold afterwards. StartGame takes its fighters and stage from the
 * configuration, so the fixture creates the hub and fills those selections in before a test body
 * runs, and the tests then change one part of them. A start with no fade time is checked straight
 * after the call, while a start behind a fading screen has to be stepped through. The last test
 * stands outside the fixture because there creating the hub is itself what starts the match.
 */
#include "support/HubWorld.h"

#include <gtest/gtest.h>

namespace Korvo3D {
namespace {

using FPLibrary::Fix64;
using testing::HubWorld;

class KorvoMatchTest : public ::testing::Test {
protected:
    // The configuration holds plain pointers to fighters that are members of world, so world has
    // to live as long as a match built from them.
    void SetUp() override {
        world.CreateHub();
        world.config->player1Character = &world.ann;
        world.config->player2Character = &world.bob;
        world.config->selectedStage = world.config->stages.front();
    }

    HubWorld world;
};

TEST_F(KorvoMatchTest, BuildingAMatchCreatesTheHudTheStageAndBothFighters) {
    world.ann.lifePoints = 800;
    world.config->roundOptions->_timer = 60;
    // With a fade time of 0 and no screen to fade out, the match is complete when the call
    // returns, which is why no step comes before the checks.
    Korvo::StartGame(0);

    ASSERT_NE(Korvo::battleGUI, nullptr);
    EXPECT_EQ(world.hudCalls().shown, 1);
    ASSERT_NE(Korvo::gameEngine, nullptr);
    EXPECT_EQ(Korvo::gameEngine->name(), "Game");
    EXPECT_NE(Korvo::cameraScript, nullptr);
    EXPECT_NE(world.scene.Find("Game/Ring"), nullptr);
    ASSERT_NE(world.scene.Find("Game/Player1"), nullptr);
    ASSERT_NE(world.scene.Find("Game/Player2"), nullptr);

    ControlsScript& p1 = *Korvo::p1ControlsScript;
    ControlsScript& p2 = *Korvo::p2ControlsScript;
    EXPECT_NE(p1.myInfo, &world.ann) << "the match works on its own copy";
    EXPECT_EQ(Korvo::GetPlayer1(), p1.myInfo);
    EXPECT_EQ(p1.myInfo->characterName, "Ann");
    EXPECT_EQ(p1.myInfo->playerNum, 1);
    EXPECT_EQ(p2.myInfo->playerNum, 2);
    // The opponent link leads to the other fighter's match copy, not to the configured record, so
    // changes made during the match are seen from both sides.
    EXPECT_EQ(p1.opInfo, p2.myInfo);
    EXPECT_EQ(p1.currentLifePoints, Fix64(800));
    EXPECT_EQ(p1.currentGaugePoints, Fix64(0));

    EXPECT_EQ(Korvo::simulated.currentRound, 1);
    EXPECT_EQ(Korvo::GetTimer(), Fix64(60));
    // The round clock and the game pause are separate states: the clock stands still after the
    // build although the game is not paused, until StartFight releases it.
    EXPECT_TRUE(Korvo::IsTimerPaused());
    EXPECT_FALSE(Korvo::isPaused());
    EXPECT_FALSE(Korvo::simulated.gameRunning) << "running once the fighters have started";
}

TEST_F(KorvoMatchTest, AMirrorMatchDressesPlayerTwoInTheFirstCostume) {
    auto costume = std::make_shared<AltCostume>();
    costume->template_ = ResourceRef{"fighters/AnnInRed"};
    world.ann.alternativeCostumes = {costume};
    // Both selections now point at the same record. The costume index 0 and the replaced template
    // must therefore land in player 2's copy alone, or player 1 would change clothes as well.
    world.config->player2Character = &world.ann;
    Korvo::StartGame(0);
    EXPECT_FALSE(Korvo::GetPlayer1()->isAlt);
    EXPECT_TRUE(Korvo::GetPlayer2()->isAlt);
    EXPECT_EQ(Korvo::GetPlayer2()->selectedCostume, 0);
    EXPECT_EQ(Korvo::GetPlayer2()->characterTemplate, ResourceRef{"fighters/AnnInRed"});
    EXPECT_NE(Korvo::GetPlayer1(), Korvo::GetPlayer2());
}

TEST_F(KorvoMatchTest, MissingPartsAreLoggedAndStopTheBuild) {
    // Each entry takes one part out of an otherwise complete setup, so the logged message can be
    // put down to that part.
    struct Case {
        const char* name;
        std::function<void(HubWorld&)> breakIt;
        const char* message;
    };
    const Case cases[] = {
        {"no hud", [](HubWorld& w) { w.config->gameGUI->battleGUI = {}; },
         "Battle GUI not found! Make sure you have set the prefab correctly in the Global Editor"},
        {"no player 1", [](HubWorld& w) { w.config->player1Character = nullptr; },
         "No character selected for player 1."},
        {"no player 2", [](HubWorld& w) { w.config->player2Character = nullptr; },
         "No character selected for player 2."},
        {"no stage", [](HubWorld& w) { w.config->selectedStage = nullptr; }, "No stage selected."},
        {"no stage template", [](HubWorld& w) { w.config->stages.front()->template_ = {}; },
         "Stage prefab not found! Make sure you have set the prefab correctly in the Global Editor."},
        {"stage path unknown",
         [](HubWorld& w) {
             // This storage mode makes the build look the stage up by its path instead of its
             // template, so the valid template does not help.
             w.config->stageTemplateStorage = StorageMode::ResourcesFolder;
             w.config->stages.front()->stageResourcePath = "stages/Nowhere";
         },
         "Stage prefab not found! Make sure the prefab is correctly located under the Resources folder and the path "
         "is written correctly."},
    };
    for (const Case& c : cases) {
        // A new world per case keeps log entries and removed parts from leaking into the next one.
        HubWorld broken;
        broken.CreateHub();
        broken.config->player1Character = &broken.ann;
        broken.config->player2Character = &broken.bob;
        broken.config->selectedStage = broken.config->stages.front();
        c.breakIt(broken);
        Korvo::StartGame(0);
        EXPECT_TRUE(broken.log.Contains(LogLevel::Error, c.message)) << c.name;
        // This holds even where player 1 was fine and the stage or player 2 was at fault: no
        // half-built fighter is left behind.
        EXPECT_EQ(Korvo::p1ControlsScript, nullptr) << c.name;
    }
}

TEST_F(KorvoMatchTest, EndingAMatchDestroysItAndForgetsWhatLivedInIt) {
    Korvo::StartGame(0);
    // EndGame clears Korvo::gameEngine, so the pointer is kept beforehand to ask the object itself
    // whether it was destroyed.
    SceneObject* game = Korvo::gameEngine;
    Korvo::EndGame();
    EXPECT_TRUE(game->destroyed());
    EXPECT_EQ(world.hudCalls().hidden, 1);
    EXPECT_EQ(Korvo::battleGUI, nullptr);
    EXPECT_EQ(Korvo::gameEngine, nullptr);
    EXPECT_EQ(Korvo::p1ControlsScript, nullptr);
    EXPECT_EQ(Korvo::cameraScript, nullptr);
    // Stepping the hub and ending again must both cope with there being no match left.
    world.Step(3);
    Korvo::EndGame();
}

TEST_F(KorvoMatchTest, AScreenThatFadesOutDelaysTheBuildByHalfTheFade) {
    auto& screenObject = world.scene.Create("Menu", Korvo::canvas);
    auto& menu = screenObject.AddComponent<testing::RecordingScreen>();
    const std::shared_ptr<testing::ScreenCalls> menuCalls = menu.calls; // the menu itself goes
    Korvo::currentScreen = &menu;
    Korvo::StartGame(Fix64(1));
    EXPECT_EQ(Korvo::gameEngine, nullptr);
    // Half of the one-second fade is 0.5 s, which at 60 steps a second makes 30 steps, so after 29
    // nothing may have been built.
    world.Step(29);
    EXPECT_EQ(Korvo::gameEngine, nullptr);
    world.Step();
    EXPECT_NE(Korvo::gameEngine, nullptr) << "built at the 30th step: half a second";
    EXPECT_EQ(menuCalls->hidden, 1);
    EXPECT_EQ(Korvo::currentScreen, nullptr) << "the hidden screen is gone";
}

TEST_F(KorvoMatchTest, TheModeStartersSetTheModeAndWhoIsAComputer) {
    struct Case {
        void (*start)(Fix64);
        GameMode mode;
        bool p1Cpu;
        bool p2Cpu;
    };
    const Case cases[] = {
        {&Korvo::StartPlayerVersusCpu, GameMode::VersusMode, false, true},
        {&Korvo::StartPlayerVersusPlayer, GameMode::VersusMode, false, false},
        {&Korvo::StartCpuVersusCpu, GameMode::VersusMode, true, true},
        {&Korvo::StartTrainingMode, GameMode::TrainingRoom, false, false},
        {&Korvo::StartStoryMode, GameMode::StoryMode, false, true},
    };
    // The starters run one after another on the same hub, so each has to overwrite what the
    // previous one left: StartTrainingMode must clear the two computer flags that
    // StartCpuVersusCpu has just set.
    for (const Case& c : cases) {
        c.start(0);
        EXPECT_EQ(Korvo::gameMode, c.mode);
        EXPECT_EQ(Korvo::GetCPU(1), c.p1Cpu);
        EXPECT_EQ(Korvo::GetCPU(2), c.p2Cpu);
    }
    // Read after the loop, these values are what the last entry, StartStoryMode, leaves behind.
    EXPECT_TRUE(Korvo::player1WonLastBattle);
    EXPECT_EQ(Korvo::storyMode.currentGroup, -1);
    EXPECT_EQ(Korvo::storyMode.currentBattle, -1);
}

TEST(KorvoStartTest, StartingAMatchAtOnceSkipsTheScreens) {
    HubWorld world;
    world.config->debugOptions->startGameImmediately = true;
    world.config->debugOptions->skipLoadingScreen = true;
    world.config->debugOptions->matchType = MatchType::Training;
    // This start takes its fighters from the two storage fields, not from player1Character and
    // player2Character. They must be set before CreateHub, which builds the match without a call
    // to StartGame.
    world.config->p1CharStorage = &world.ann;
    world.config->p2CharStorage = &world.bob;
    world.config->p2CPUControl = true;
    world.config->selectedStage = world.config->stages.front();
    world.CreateHub();
    EXPECT_EQ(Korvo::gameMode, GameMode::TrainingRoom);
    ASSERT_NE(Korvo::p2ControlsScript, nullptr);
    EXPECT_EQ(Korvo::p2ControlsScript->myInfo->characterName, "Bob");
    // The configured computer control counts here, whereas StartTrainingMode makes both players
    // human.
    EXPECT_TRUE(Korvo::GetCPU(2));
}

} // namespace
} // namespace Korvo3D
