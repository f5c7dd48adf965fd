/*
 * Drives the battle HUD through the public Korvo events and checks the values it would draw: life
 * bars, timer, alerts, round markers, pause, input rows and the screen that follows a match. A
 * test registers a prototype HUD as a template, starts a match that creates it, then changes
 * fighters or fires events and advances fixed steps of a sixtieth of a second. Fighters, mode and
 * events are reached through static state, so the HUD template has to be in place before the match
 * starts. The last test runs a real fight and recomputes the expected bar on each step.
 */
#include "screens/BattleGUI.h"

#include "definitions/ComboOptions.h"
#include "definitions/DebugOptions.h"
#include "definitions/LanguageOptions.h"
#include "definitions/RoundOptions.h"
#include "fighter/FightWorld.h"
#include "host/SceneTemplate.h"
#include "support/HubWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>

namespace Korvo3D {
namespace {

using FPLibrary::Fix64;
using testing::FightWorld;
using testing::HubWorld;

// Makes the HUD the hub builds for a match the standard one, set up by the test.
void UseHud(HubWorld& world, const std::string& path, const DefaultBattleGUI& prototype) {
    // The template has to be registered under the path before the hub or fight starts, because the
    // match builds its HUD from whatever the registry holds there at that time.
    auto hud = std::make_shared<SceneTemplate>();
    hud->name = "Battle";
    hud->AddComponent(prototype);
    world.registry.Register<SceneTemplate>(path, hud);
}

// Valid only once a match has started with a DefaultBattleGUI: the cast result is dereferenced
// directly, so a missing HUD or one of another class would be a null dereference, not a failed
// expectation.
DefaultBattleGUI& Hud() {
    return *dynamic_cast<DefaultBattleGUI*>(Korvo::battleGUI);
}

// The HUD has led to the role's screen (its plain screen is current).
bool Started(const std::string& role) {
    return HubWorld::CurrentScreenName() == role;
}

// A HUD over the stand-in fighters of the hub's test world (1000 life points each).
class BattleHudTest : public ::testing::Test {
protected:
    // The HUD and the plain screens are set up before CreateHub, and the match starts last. The
    // check on isRunning stops a test early if the HUD never began, since the later expectations
    // would then say nothing useful.
    void StartMatch(const DefaultBattleGUI& prototype = DefaultBattleGUI()) {
        UseHud(world, HubWorld::BattleHud, prototype);
        world.UsePlainScreens();
        world.CreateHub();
        world.StartMatch();
        ASSERT_TRUE(Hud().isRunning);
    }
    // Writes to the fighter of the running match through static access, so it also serves the
    // tests that build a second HubWorld of their own.
    static void SetLife(int player, int life) { HubWorld::fighter(player).currentLifePoints = Fix64(life); }

    HubWorld world;
};

// The bar chases the real life at 500 points a second downwards and 900 upwards, which is about
// 8.33 and 15 points a step. The last step is cut short at the real life: from 1000 towards 990
// the bar shows 991.67, then 990 and not 983.33.
TEST_F(BattleHudTest, TheLifeBarDrainsAndRefillsAtItsSpeedsWithoutOvershooting) {
    StartMatch();
    DefaultBattleGUI& hud = Hud();
    SetLife(2, 990);
    world.Step();
    EXPECT_FLOAT_EQ(hud.player2.targetLife, 1000.0f - 500.0f / 60.0f);
    world.Step();
    EXPECT_FLOAT_EQ(hud.player2.targetLife, 990.0f) << "10 points at 500 a second: 0.02 s, reached on step 2";
    EXPECT_FLOAT_EQ(hud.player2GUI.lifeBarFill, 0.99f);
    EXPECT_FLOAT_EQ(hud.player1.targetLife, 1000.0f);

    // Only 10 points are missing while a refill step is worth 15, so a single step has to land on
    // 1000 and not on 1005.
    SetLife(2, 1000);
    world.Step();
    EXPECT_FLOAT_EQ(hud.player2.targetLife, 1000.0f) << "a refill stops at the life";
    SetLife(2, 400);
    // Draining 600 points at 500 a second takes 1.2 s, which is 72 steps, so the bar has reached
    // 400 before the refill is timed.
    world.Step(72);
    SetLife(2, 1000);
    int steps = 0;
    // The limit of 100 steps turns a bar that never fills into a failed count instead of an
    // endless loop. At 15 points a step, 600 points need 40.
    while (hud.player2.targetLife < 1000.0f && steps < 100) {
        world.Step();
        ++steps;
        ASSERT_LE(hud.player2.targetLife, 1000.0f);
    }
    EXPECT_EQ(steps, 40) << "600 points at 900 a second";
}

// Halves go to the even neighbour, so 98.5 becomes 98 but 99.5 becomes 100. Both the infinite
// value and the largest finite one show the infinity sign.
TEST_F(BattleHudTest, TheTimerShowsWholeSecondsRoundedHalfToEven) {
    struct Case {
        Fix64 time;
        const char* text;
    };
    for (const Case& c :
         {Case{Fix64(99), "99"}, Case{Fix64::FromDouble(98.5), "98"}, Case{Fix64::FromDouble(99.5), "100"},
          Case{Fix64::FromDouble(3.49), "3"}, Case{Fix64::PositiveInfinity, "∞"}, Case{Fix64::MaxValue, "∞"}}) {
        EXPECT_EQ(DefaultBattleGUI::TimerText(c.time), c.text);
    }
    // Set before the match starts, so that the HUD's first timer text already comes from the
    // infinite round time.
    world.config->roundOptions->_timer = Fix64::PositiveInfinity;
    StartMatch();
    EXPECT_EQ(Hud().timer, "∞") << "an infinite round time";
    // 41.5 lies halfway between 41 and 42 and goes to the even 42, which shows that the event path
    // rounds as TimerText does.
    Korvo::FireTimer(Fix64::FromDouble(41.5));
    EXPECT_EQ(Hud().timer, "42");
}

TEST_F(BattleHudTest, ListensWhileShownOnly) {
    StartMatch();
    DefaultBattleGUI& hud = Hud();
    Korvo::FireTimer(Fix64(12));
    EXPECT_EQ(hud.timer, "12");
    // The HUD is already shown by StartMatch, so this is a second OnShow in a row. The single
    // OnHide below must still end all its listening, or the timer would change to 11.
    hud.OnShow();
    EXPECT_EQ(Korvo::OnTimer.HasListeners(), true);
    hud.OnHide();
    // Starting the match may have left an announcement in the text. Emptying it first means that
    // an empty text afterwards proves the new alert was not received.
    hud.mainAlert.text.clear();
    Korvo::FireTimer(Fix64(11));
    Korvo::FireAlert("Hello", nullptr);
    EXPECT_EQ(hud.timer, "12");
    EXPECT_EQ(hud.mainAlert.text, "");
    // A subscription is looked up by an equal handler, built here from the base class method and
    // this HUD, so the check covers what the base class listens to as well as the timer and
    // alerts.
    EXPECT_FALSE(Korvo::OnGameEnds.Contains(
        Event<CharacterInfo*, CharacterInfo*>::Handler::Of<&BattleGUI::OnGameEnd>(static_cast<BattleGUI*>(&hud))));
}

// How long a text stays depends on the message: 2 s for the round, 1 s for the fight call and 60 s
// for a text that is not one of the known announcements.
TEST_F(BattleHudTest, AlertsStayForTheirTimesAndFillInTheirValues) {
    StartMatch();
    DefaultBattleGUI& hud = Hud();
    world.Step(240); // past the round's and the fight's own announcements
    const LanguageOptions& language = Korvo::Language();
    struct Case {
        std::string message;
        std::string shown;
        int steps; // the text is gone after these
    };
    for (const Case& c : {Case{language.round, "Round 1", 121}, Case{language.fight, "Fight!", 61},
                          Case{"Anything", "Anything", 3601}}) {
        Korvo::FireAlert(c.message, nullptr);
        EXPECT_EQ(hud.mainAlert.text, c.shown);
        // For the round text this stops after 120 steps, where it must still be visible. Two more
        // steps reach 122, past the expected 121 by one, to absorb the rounding of the timer.
        world.Step(c.steps - 1);
        EXPECT_EQ(hud.mainAlert.text, c.shown) << c.message;
        world.Step(2); // the last step's remainder is a float's rounding either way
        EXPECT_EQ(hud.mainAlert.text, "") << c.message;
    }

    CharacterInfo* bob = HubWorld::fighter(2).myInfo;
    // The hit count shown to player 2 is read from the opponent's comboHits, so it is set on
    // fighter 1 although the alert is for fighter 2.
    HubWorld::fighter(1).comboHits = 3;
    Korvo::FireAlert("%character% at %combo%", bob);
    EXPECT_EQ(hud.player2GUI.alert.text, "%character% at %combo%") << "only the announced texts take values";
    Korvo::FireAlert(language.combo, bob);
    EXPECT_EQ(hud.player2GUI.alert.text, "3 hit combo!");
    EXPECT_FLOAT_EQ(hud.player2AlertTimer, 2.0f);
}

// A combo alert that arrives while the previous one is still showing replaces the text but does
// not restart the slide. Otherwise each further hit would throw the text back to its initial
// position.
TEST_F(BattleHudTest, ARunningComboUpdatesItsTextInPlaceAndTheFirstSlidesIn) {
    DefaultBattleGUI prototype;
    prototype.player1GUI.alert.initialPosition = {-100, 0, 0};
    prototype.player1GUI.alert.finalPosition = {0, 0, 0};
    world.config->comboOptions = std::make_shared<ComboOptions>();
    StartMatch(prototype);
    DefaultBattleGUI& hud = Hud();
    CharacterInfo* ann = HubWorld::fighter(1).myInfo;
    const std::string& combo = Korvo::Language().combo;

    // The alert goes to player 1, so the count comes from fighter 2, the one being hit.
    HubWorld::fighter(2).comboHits = 2;
    Korvo::FireAlert(combo, ann);
    EXPECT_EQ(hud.player1GUI.alert.position, (DefaultBattleGUI::Position{-100, 0, 0})) << "the first slides in";
    // Three steps are enough to leave the start at -100 without needing to arrive, so a restarted
    // slide would be visible as a change of position.
    world.Step(3);
    const DefaultBattleGUI::Position gliding = hud.player1GUI.alert.position;
    EXPECT_GT(gliding.x, -100.0f);
    HubWorld::fighter(2).comboHits = 3;
    Korvo::FireAlert(combo, ann);
    EXPECT_EQ(hud.player1GUI.alert.position, gliding) << "a running combo stays in place";
    EXPECT_EQ(hud.player1GUI.alert.text, "3 hit combo!");
}

// With three rounds in the match, WonRounds needs two markers, the number of wins that decides it,
// while AllRounds needs one for each round. Too few images are reported with the expected and the
// found count.
TEST_F(BattleHudTest, RoundMarkersCountTheRoundsToWinOrAll) {
    struct Case {
        DefaultBattleGUI::VisibleImages mode;
        std::size_t images;
        int enabled;
        const char* error; // logged, or empty
    };
    using Mode = DefaultBattleGUI::VisibleImages;
    for (const Case& c : {Case{Mode::WonRounds, 3, 2, ""}, Case{Mode::AllRounds, 3, 3, ""},
                          Case{Mode::AllRounds, 2, 0,
                               "Player 1: not enough \"Won Rounds\" Images not found! Expected:3 / Found: 2\nMake "
                               "sure you have set the images correctly in the Editor"}}) {
        // Each case needs its own world, because the markers are set up from the prototype when
        // the match starts.
        HubWorld fresh;
        DefaultBattleGUI prototype;
        prototype.wonRounds = {ResourceRef{"rounds/open"}, ResourceRef{"rounds/won"}, ResourceRef{"rounds/lost"},
                               c.mode};
        prototype.player1GUI.wonRoundsImages.resize(c.images);
        // Player 2 has enough images in each case, so that the only shortage is the one of player
        // 1 named in the expected message.
        prototype.player2GUI.wonRoundsImages.resize(3);
        UseHud(fresh, HubWorld::BattleHud, prototype);
        fresh.CreateHub();
        fresh.StartMatch();
        // A reference into the live HUD, so the checks after the round's end see the sprites that
        // FireRoundEnds has changed.
        const auto& markers = Hud().player1GUI.wonRoundsImages;
        const auto enabled = std::count_if(markers.begin(), markers.end(), [](const auto& m) { return m.enabled; });
        if (*c.error != 0) {
            EXPECT_TRUE(fresh.log.Contains(LogLevel::Error, c.error));
        } else {
            EXPECT_EQ(enabled, c.enabled);
            EXPECT_EQ(markers[0].sprite.path, "rounds/open");
        }
        // Player 1 takes the first round.
        HubWorld::fighter(1).roundsWon = 1;
        // With the first round current and one win counted, the result lands in the first marker
        // in both modes. In AllRounds the loser's first marker turns to lost, while in WonRounds
        // it stays open because nothing was won.
        Korvo::simulated.currentRound = 1;
        Korvo::FireRoundEnds(HubWorld::fighter(1).myInfo, HubWorld::fighter(2).myInfo);
        if (*c.error == 0) {
            EXPECT_EQ(markers[0].sprite.path, "rounds/won");
            EXPECT_EQ(Hud().player2GUI.wonRoundsImages[0].sprite.path,
                      c.mode == Mode::AllRounds ? "rounds/lost" : "rounds/open");
        }
    }
}

// The prototype has marker images but no sprites to put in them. The HUD logs the missing sprite
// and leaves the images untouched, and the match still starts.
TEST_F(BattleHudTest, AMissingMarkerSpriteIsLoggedAndTheMarkersLeftAsAuthored) {
    DefaultBattleGUI prototype;
    prototype.player1GUI.wonRoundsImages.resize(2);
    StartMatch(prototype);
    EXPECT_TRUE(world.log.Contains(
        LogLevel::Error,
        "\"Not Finished Rounds\" Sprite not found! Make sure you have set the sprite correctly in the Editor"));
    EXPECT_TRUE(Hud().player1GUI.wonRoundsImages[0].sprite.empty());
}

// The next screen depends on the mode and, in story mode, on the winner: a win by player 1 opens
// the main menu and a loss opens the continue screen. The wait is 210 steps, so nothing is shown
// after 209 and the screen is there after one more.
TEST_F(BattleHudTest, TheGameEndLeadsToTheMenuOfItsModeAfterThreeAndAHalfSeconds) {
    struct Case {
        GameMode mode;
        int winner;
        const char* leadsTo;
    };
    for (const Case& c :
         {Case{GameMode::VersusMode, 2, "VersusModeAfterBattleScreen"},
          Case{GameMode::NetworkGame, 1, "VersusModeAfterBattleScreen"},
          // Story mode is not in this version: a won story battle leads back to the menu.
          Case{GameMode::StoryMode, 1, "MainMenuScreen"}, Case{GameMode::StoryMode, 2, "StoryModeContinueScreen"},
          Case{GameMode::TrainingRoom, 1, "MainMenuScreen"}}) {
        HubWorld fresh;
        UseHud(fresh, HubWorld::BattleHud, DefaultBattleGUI());
        fresh.UsePlainScreens();
        fresh.CreateHub();
        fresh.StartMatch();
        // The mode is changed only after the match has started, so the HUD must look it up when
        // the game ends and not keep the one it began with.
        Korvo::gameMode = c.mode;
        CharacterInfo* winner = HubWorld::fighter(c.winner).myInfo;
        // The loser is 3 minus the winner, which maps 1 to 2 and 2 to 1.
        Korvo::FireGameEnds(winner, HubWorld::fighter(3 - c.winner).myInfo);
        DefaultBattleGUI& hud = Hud();
        EXPECT_FALSE(hud.isRunning);
        EXPECT_EQ(hud.player1.winner, c.winner == 1);
        EXPECT_EQ(hud.player2.winner, c.winner == 2);
        EXPECT_EQ(hud.player1GUI.name, "");
        fresh.Step(209);
        EXPECT_EQ(HubWorld::CurrentScreenName(), "") << c.leadsTo;
        fresh.Step();
        EXPECT_EQ(HubWorld::CurrentScreenName(), c.leadsTo);
    }
}

// Start pauses a versus match when both fighters have life left. It does nothing once player 2 is
// at 0, and nothing in a network game even with both standing.
TEST_F(BattleHudTest, StartPausesOnlyWhileBothStandOutsideANetworkGame) {
    world.config->player1_Inputs = testing::PlayerInputs("P1");
    struct Case {
        GameMode mode;
        int player2Life;
        bool pauses;
    };
    for (const Case& c : {Case{GameMode::VersusMode, 1000, true}, Case{GameMode::VersusMode, 0, false},
                          Case{GameMode::NetworkGame, 1000, false}}) {
        HubWorld fresh;
        UseHud(fresh, HubWorld::BattleHud, DefaultBattleGUI());
        fresh.CreateHub();
        fresh.StartMatch();
        Korvo::gameMode = c.mode;
        SetLife(2, c.player2Life);
        fresh.device.Press("P1Start");
        fresh.Step(3);
        EXPECT_EQ(Korvo::isPaused(), c.pauses) << static_cast<int>(c.mode) << " " << c.player2Life;
        // The button is released for two steps so that the next Start counts as a new press. It
        // comes from player 2: it ends a pause that player 1 began, and in the two cases without a
        // pause it must not start one.
        fresh.device.Clear();
        fresh.Step(2);
        fresh.device.Press("P2Start");
        fresh.Step(3);
        EXPECT_FALSE(Korvo::isPaused()) << "Start again resumes";
    }
}

// Each cast of inputs adds one row for its player. The eleventh drops the oldest, so icons 1 to 10
// remain, and the lists of references must shrink together with the lists of images.
TEST_F(BattleHudTest, TheTrainingInputDisplayKeepsTenRows) {
    world.config->trainingModeOptions = std::make_shared<TrainingModeOptions>();
    world.config->trainingModeOptions->inputInfo = true;
    StartMatch();
    Korvo::gameMode = GameMode::TrainingRoom;
    DefaultBattleGUI& hud = Hud();
    std::vector<std::shared_ptr<InputReferences>> pressed;
    for (int row = 0; row < 11; ++row) {
        auto reference = testing::Reference(InputType::Button, "P1Button1", ButtonPress::Button1);
        reference->activeIcon = ResourceRef{"icons/" + std::to_string(row)};
        // Two icons in a row, so that the placing of the second one beside the first can be
        // checked.
        pressed = {reference, reference};
        Korvo::CastInput(pressed, 1);
        Korvo::CastInput(pressed, 2);
    }
    for (int player = 1; player <= 2; ++player) {
        const auto& rows = hud.buttonPresses[static_cast<std::size_t>(player - 1)];
        ASSERT_EQ(rows.size(), 10u);
        EXPECT_EQ(hud.inputReferences[static_cast<std::size_t>(player - 1)].size(), 10u);
        EXPECT_EQ(rows.front().front().sprite.path, "icons/1") << "the eleventh row pushed out the oldest";
        // The oldest row kept sits at 0.8 and the tenth at about 0.186, which is nine gaps of
        // roughly 0.068. The rows therefore have to be placed again after the oldest is dropped.
        EXPECT_FLOAT_EQ(rows.front().front().anchorY, 0.8f);
        EXPECT_NEAR(rows.back().front().anchorY, 0.186f, 0.001f);
        // Player 1's rows start at the left edge and grow to the right, and player 2's mirror them
        // from the right edge. The second icon is one width away from the edge, with the sign
        // giving the direction.
        const float edge = player == 1 ? 0.0f : 1.0f;
        const float direction = player == 1 ? 1.0f : -1.0f;
        EXPECT_EQ(rows.back()[1].anchorX, edge);
        EXPECT_EQ(rows.back()[1].pivotX, edge);
        EXPECT_EQ(rows.back()[1].offsetInWidths, direction) << "player " << player;
    }
}

// The HUD over a real match of the default pack: what it shows follows the fighters on every step.
class BattleHudFightTest : public FightWorld {};

TEST_F(BattleHudFightTest, FollowsTheFightersOnEveryStepAndOpensTheMenuAfterTheLastBlow) {
    // The round options are copied before the change, so that setting one round does not alter the
    // object the configuration shared until now.
    world.config->roundOptions = std::make_shared<RoundOptions>(*world.config->roundOptions);
    world.config->roundOptions->totalRounds = 1;
    UseHud(world, world.config->gameGUI->battleGUI.path, DefaultBattleGUI());
    StartFight();
    Korvo::gameMode = GameMode::VersusMode;
    DefaultBattleGUI& hud = Hud();
    // Little life keeps the fight to a few blows, while the knock-out, the game's end and the menu
    // still come from the real match flow.
    P(2).currentLifePoints = Fix64(20);
    PlaceAt(-Fix64::FromDouble(1.6), Fix64::FromDouble(1.6));

    std::int64_t lastHit = -1;
    std::int64_t gameEnded = -1;
    std::int64_t menuOpened = -1;
    int hits = 0;
    std::function<void(HitBox*, MoveInfo*, CharacterInfo*)> onHit = [&](auto*, auto*, auto*) {
        lastHit = Korvo::currentFrame;
        ++hits;
    };
    std::function<void(CharacterInfo*, CharacterInfo*)> onEnd = [&](auto*, auto*) { gameEnded = Korvo::currentFrame; };
    Korvo::OnHit.Add(Event<HitBox*, MoveInfo*, CharacterInfo*>::Handler::Of(onHit));
    Korvo::OnGameEnds.Add(Event<CharacterInfo*, CharacterInfo*>::Handler::Of(onEnd));

    const float dt = 1.0f / 60.0f;
    std::array<float, 2> shown{hud.player1.targetLife, hud.player2.targetLife};
    // The limit is 3600 steps, a minute of play. If the menu never opens, the loop ends and the
    // assertion on menuOpened reports it.
    for (int step = 0; step < 60 * 60 && menuOpened < 0; ++step) {
        // The jab is pressed on one step and released on the next, every 20 steps, so that each
        // press is a new one.
        if (hud.isRunning && step % 20 == 0) {
            // Back within a jab's reach of the opponent its blows pushed away.
            P(1).worldTransform.position().x = X(2) - Fix64::FromDouble(3.2);
            Press(1, "Button1");
        } else if (step % 20 == 1) {
            Release(1, "Button1");
        }
        // Taken before the step, because the step itself may end the game. A HUD that had already
        // stopped is not compared any more.
        const bool running = hud.isRunning;
        Step();
        if (Started("VersusModeAfterBattleScreen")) {
            // The handlers store currentFrame during a step, but here the step is over and the
            // counter has moved on. Taking one off makes both frames comparable, which the exact
            // 210 below relies on.
            menuOpened = Korvo::currentFrame - 1; // the frame the step just played
        }
        if (!running) {
            continue;
        }
        for (int player = 1; player <= 2; ++player) {
            const auto index = static_cast<std::size_t>(player - 1);
            const BattleGUI::PlayerInfo& info = player == 1 ? hud.player1 : hud.player2;
            const DefaultBattleGUI::PlayerGUI& gui = hud.GUI(player);
            const float life = Life(player).ToFloat();
            // Repeats the bar's rule on its own from the value shown after the previous step: move
            // towards the real life by speed times dt and stop there.
            float expected = shown[index];
            if (expected > life) {
                expected = std::max(life, expected - dt * hud.lifeDownSpeed);
            } else if (expected < life) {
                expected = std::min(life, expected + dt * hud.lifeUpSpeed);
            }
            if (hud.isRunning) {
                ASSERT_NEAR(info.targetLife, expected, 0.01f)
                    << "player " << player << " frame " << Korvo::currentFrame;
                ASSERT_FLOAT_EQ(gui.lifeBarFill, info.targetLife / info.totalLife);
                ASSERT_EQ(gui.name, P(player).myInfo->characterName);
                // A character without a gauge has a maximum of 0, and the fill would be a division
                // by zero.
                if (P(player).myInfo->maxGaugePoints > 0) {
                    ASSERT_FLOAT_EQ(gui.gaugeFill, P(player).currentGaugePoints.ToFloat() /
                                                       static_cast<float>(P(player).myInfo->maxGaugePoints));
                }
            }
            // Takes over the HUD's own value and not the expected one, so small float differences
            // do not add up over the fight.
            shown[index] = info.targetLife;
        }
    }
    EXPECT_GT(hits, 0);
    ASSERT_GE(gameEnded, 0) << "the match ends";
    ASSERT_GE(menuOpened, 0) << "the menu opens";
    EXPECT_EQ(menuOpened - gameEnded, 210) << "3.5 s of steps after the game's end";
    // The hub ends the game once the knock-out has played out, after the last blow.
    EXPECT_LT(lastHit, gameEnded);
    EXPECT_EQ(hud.player1.winner, true);

    // The pack's announcer speaks from clips it ships.
    std::vector<std::string> announced;
    for (const auto& played : world.audio.Plays(HeadlessAudio::Kind::Sound)) {
        if (played.clip.starts_with("announcer/")) {
            announced.push_back(played.clip);
            EXPECT_TRUE(std::filesystem::exists(testing::kDefaultPack / (played.clip + ".wav"))) << played.clip;
        }
    }
    // The only round is the final one; player 1 wins it untouched.
    std::sort(announced.begin(), announced.end());
    // Compared as a complete sorted list: the order of play does not matter, but a clip that is
    // missing, unexpected or played twice fails.
    const std::vector<std::string> expected{"announcer/fight", "announcer/finalRound", "announcer/firstHit",
                                            "announcer/ko",    "announcer/perfect",    "announcer/player1Wins"};
    EXPECT_EQ(announced, expected);
}

} // namespace
} // namespace Korvo3D
