#include "app/GameSession.h"

#include "app/MenuScript.h"
#include "definitions/GlobalInfo.h"
#include "definitions/InputOptions.h"
#include "definitions/InputReferences.h"
#include "definitions/RoundOptions.h"
#include "engine/core/Korvo.h"
#include "engine/core/KorvoScreen.h"
#include "engine/history/FluxValidation.h"
#include "host/Scene.h"
#include "screens/IntroScreen.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Korvo3D {
namespace {

using FPLibrary::Fix64;
using ::testing::ElementsAre;

std::unique_ptr<GameSession> Start() {
    GameSessionOptions options;
    options.contentDirectory = KORVO_SOURCE_DIR "/content";
    options.seed = 3;
    auto made = GameSession::Create(std::move(options));
    EXPECT_TRUE(made.session) << (made.errors.empty() ? "" : made.errors.front());
    return std::move(made.session);
}

MenuScript Script(std::string_view text) {
    MenuScriptParse parsed = ParseMenuScript(text, "test");
    EXPECT_TRUE(parsed.script) << parsed.error;
    return parsed.script.value_or(MenuScript{});
}

// A screen that counts what the frame loop hands it: player 1's confirm going down, player 2's
// horizontal axis pushed left.
class CountingScreen : public KorvoScreen {
public:
    int steps = 0;
    int player1Confirms = 0;
    int player2LeftSteps = 0;

    void DoFixedUpdate(const InputEventsMap& p1Previous, const InputEventsMap& p1Current,
                       const InputEventsMap& /*p2Previous*/, const InputEventsMap& p2Current) override {
        ++steps;
        const ButtonPress confirm = Korvo::config->inputOptions->confirmButton;
        for (const auto& [reference, events] : p1Current) {
            const InputEvents* before = p1Previous.Find(reference);
            if (reference->inputType == InputType::Button && reference->engineRelatedButton == confirm &&
                events.button && (before == nullptr || !before->button)) {
                ++player1Confirms;
            }
        }
        for (const auto& [reference, events] : p2Current) {
            if (reference->inputType == InputType::HorizontalAxis && events.axisRaw < Fix64::Zero) {
                ++player2LeftSteps;
            }
        }
    }
};

TEST(GameSession, WhileNoMatchRunsTheCurrentScreenIsSteppedWithBothPlayersPresses) {
    auto session = Start();
    ASSERT_TRUE(session);
    if (Korvo::currentScreen != nullptr) {
        Korvo::HideScreen(Korvo::currentScreen);
    }
    auto& screen = Scene::Current()->Create("Counting", Korvo::canvas).AddComponent<CountingScreen>();
    Korvo::currentScreen = &screen;
    // Two presses of the same button are two edges: each press is released before the next.
    const MenuScriptEnd end = PlayMenuScript(Script("confirm\nconfirm\np2 left\nwait 3"), *session);
    EXPECT_EQ(end.kind, MenuScriptEnd::Kind::Finished) << end.error;
    EXPECT_EQ(screen.steps, 9);
    EXPECT_EQ(screen.player1Confirms, 2);
    EXPECT_EQ(screen.player2LeftSteps, 1);
    EXPECT_FALSE(session->matchRunning());
}

TEST(GameSession, AMatchTheScreensStartIsPlayedByTheComputerAndToldWithItsResult) {
    auto session = Start();
    ASSERT_TRUE(session);
    std::vector<std::string> told;
    std::vector<MatchSummary> results;
    session->onScreenChanged = [&told](const std::string& screen) { told.push_back(screen); };
    session->onMatchEnded = [&results](const MatchSummary& result) { results.push_back(result); };
    GlobalInfo& config = session->config();
    config.roundOptions->totalRounds = 1;
    config.roundOptions->_timer = Fix64(3);
    // The versus menu's choice: the intro fades out, then the character selection opens.
    Korvo::StartCpuVersusCpu(Fix64::Zero);
    for (int step = 0; step < 10 && session->currentScreen() != "CharacterSelectionScreen"; ++step) {
        ASSERT_TRUE(session->Step());
    }
    ASSERT_EQ(session->currentScreen(), "CharacterSelectionScreen");
    told.clear();
    // What the selection screens pick, and what the loading screen starts.
    config.player1Character = config.characters[0];
    config.player2Character = config.characters[1];
    config.selectedStage = config.stages[0];
    for (int match = 1; match <= 2; ++match) {
        if (Korvo::currentScreen != nullptr) {
            Korvo::HideScreen(Korvo::currentScreen);
        }
        Korvo::StartGame(Fix64::Zero);
        ASSERT_TRUE(session->Step());
        EXPECT_TRUE(session->matchRunning());
        EXPECT_TRUE(Korvo::GetCPU(1) && Korvo::GetCPU(2));
        for (int step = 0; step < 60 * 60 && session->matchesEnded() < match; ++step) {
            ASSERT_TRUE(session->Step());
        }
        ASSERT_EQ(session->matchesEnded(), match) << "match " << match << " did not end";
        EXPECT_FALSE(session->matchRunning());
        // The session goes on after the match: the HUD's after-battle menu takes it from here.
        EXPECT_TRUE(session->Step());
        Korvo::EndGame();
        ASSERT_TRUE(session->Step());
    }
    // The second match's HUD is another screen, even where it comes to lie where the first was.
    EXPECT_THAT(told, ElementsAre("BattleGUI", "BattleGUI"));
    ASSERT_EQ(results.size(), 2u);
    EXPECT_EQ(results[0].rounds, 1);
    EXPECT_GT(results[0].frames, 3 * 60);
    // Both matches start from the same state: the same fighters, stage and opponents' seed.
    EXPECT_EQ(results[0].frames, results[1].frames);
}

TEST(GameSession, ThePicksTheScreensWriteBetweenMatchesAreNoChangeOfAMatchsDefinitions) {
    std::vector<std::string> faults;
    FluxValidation::SetFailureHandler([&faults](const std::string& fault) { faults.push_back(fault); });
    FluxValidation::SetDefinitionInterval(10);
    auto session = Start();
    ASSERT_TRUE(session);
    GlobalInfo& config = session->config();
    for (int step = 0; step < 40; ++step) {
        // A selection screen moving its cursor over the boxers and stages.
        config.player1Character = config.characters[static_cast<std::size_t>(step) % config.characters.size()];
        config.selectedStage = config.stages[static_cast<std::size_t>(step) % config.stages.size()];
        ASSERT_TRUE(session->Step());
    }
    FluxValidation::SetDefinitionInterval(FluxValidation::DefaultDefinitionInterval);
    FluxValidation::SetFailureHandler({});
    EXPECT_THAT(faults, ::testing::IsEmpty());
}

TEST(GameSession, QuittingEndsTheSessionAndTheScript) {
    auto session = Start();
    ASSERT_TRUE(session);
    ASSERT_TRUE(session->Step());
    Korvo::Quit();
    EXPECT_FALSE(session->Step());
    EXPECT_TRUE(session->quitRequested());
    const std::int64_t steps = session->steps();
    EXPECT_EQ(PlayMenuScript(Script("confirm\nwait 10"), *session).kind, MenuScriptEnd::Kind::Quit);
    EXPECT_EQ(session->steps(), steps);
}

TEST(GameSession, AWaitThatNeverEndsFailsNamingItsLine) {
    auto session = Start();
    ASSERT_TRUE(session);
    const MenuScriptEnd end = PlayMenuScript(Script("wait 2\nwait-screen NoSuchScreen"), *session);
    EXPECT_EQ(end.kind, MenuScriptEnd::Kind::Failed);
    EXPECT_THAT(end.error, ::testing::HasSubstr("test:2: the screen NoSuchScreen did not come within 3600 steps"));
    EXPECT_EQ(session->steps(), 2 + MenuScript::ScreenBound);
}

// The walk a person makes from the intro to a battle and back, played from the menus. It waits
// for the pack's menu screens: until the pack's intro is an intro screen there is nothing to
// walk through.
TEST(GameSession, FullWalkFromTheIntroThroughABattleToTheAfterBattleMenuAndBack) {
    auto session = Start();
    ASSERT_TRUE(session);
    if (dynamic_cast<IntroScreen*>(Korvo::currentScreen) == nullptr) {
        GTEST_SKIP() << "the pack's intro is not a screen of its own yet: the menu screens are still to come";
    }
    std::vector<std::string> told;
    session->onScreenChanged = [&told](const std::string& screen) { told.push_back(screen); };
    session->config().roundOptions->totalRounds = 1;
    session->config().roundOptions->_timer = Fix64(3);
    const MenuScriptEnd end = PlayMenuScript(Script(R"(
        wait-screen MainMenuScreen
        confirm                         # versus
        wait-screen VersusModeScreen
        down                            # player against computer
        confirm
        wait-screen CharacterSelectionScreen
        confirm
        wait-screen StageSelectionScreen
        confirm
        wait-screen BattleGUI
        wait-match
        wait-screen VersusModeAfterBattleScreen
        confirm                         # rematch
        wait-screen BattleGUI
        wait-match
        wait-screen VersusModeAfterBattleScreen
        down
        down
        down
        confirm                         # main menu
        wait-screen MainMenuScreen
    )"),
                                             *session);
    EXPECT_EQ(end.kind, MenuScriptEnd::Kind::Finished) << end.error;
    EXPECT_EQ(session->matchesEnded(), 2);
    EXPECT_EQ(told.front(), "IntroScreen");
    EXPECT_EQ(told.back(), "MainMenuScreen");
}

} // namespace
} // namespace Korvo3D
