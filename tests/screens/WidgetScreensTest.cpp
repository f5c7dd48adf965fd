// The battle HUD and the selection screens as the default pack's screen files make them, in a
// game session: what their widgets show against the rules and the fighters, and the menu input
// that drives them.

#include "app/GameSession.h"
#include "app/MatchDrawing.h"
#include "app/MenuScript.h"
#include "definitions/CharacterInfo.h"
#include "definitions/GameGUI.h"
#include "definitions/GlobalInfo.h"
#include "definitions/RoundOptions.h"
#include "definitions/StageOptions.h"
#include "engine/core/Korvo.h"
#include "fighter/ControlsScript.h"
#include "host/ResourceRegistry.h"
#include "host/SceneTemplate.h"
#include "host/headless/HeadlessAudio.h"
#include "screens/ScreenTemplates.h"
#include "screens/WidgetBattleGUI.h"
#include "screens/WidgetCharacterSelectionScreen.h"
#include "screens/WidgetStageSelectionScreen.h"
#include "ui/UiNode.h"
#include "ui/UiTree.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace Korvo3D {
namespace {

using FPLibrary::Fix64;

const std::filesystem::path kPack = KORVO_SOURCE_DIR "/content";

// Creates a session on the default pack with a fixed seed, so that its random choices repeat from
// run to run. The audio object is passed as a plain pointer and stays the caller's, who must keep
// it alive as long as the session. On failure the result is null and the EXPECT does not stop the
// test, so callers assert on the result themselves.
std::unique_ptr<GameSession> Start(Audio* audio = nullptr) {
    GameSessionOptions options;
    options.contentDirectory = kPack;
    options.audio = audio;
    options.seed = 5;
    auto made = GameSession::Create(std::move(options));
    EXPECT_TRUE(made.session) << (made.errors.empty() ? "" : made.errors.front());
    return std::move(made.session);
}

// Plays menu presses ("confirm\nleft", see MenuScript.h) and expects every line to be played.
void Play(GameSession& session, std::string_view text) {
    const MenuScriptParse parsed = ParseMenuScript(text, "test");
    // A fatal assertion in a helper returns from the helper only. The failure is recorded, but the
    // calling test goes on with its next line.
    ASSERT_TRUE(parsed.script) << parsed.error;
    const MenuScriptEnd end = PlayMenuScript(*parsed.script, session);
    ASSERT_EQ(end.kind, MenuScriptEnd::Kind::Finished) << end.error;
}

// Casts whatever is current at the moment of the call. The cast is also null when no screen is
// current. The reference holds only while that screen lives, so fetch it again after input that
// can lead to another screen.
template <class Screen> Screen& Current() {
    auto* screen = dynamic_cast<Screen*>(Korvo::currentScreen);
    EXPECT_NE(screen, nullptr) << "the current screen is not of the widget class";
    return *screen;
}

// Finds a node by its slash-separated path. A node that is not there fails the test but yields a
// placeholder, so the remaining checks can still run. The placeholder is static and shared by all
// such lookups, so anything written to it stays.
UiNode& NodeOf(KorvoScreen& screen, std::string_view path) {
    UiNode* node = ScreenNode(screen, path);
    EXPECT_NE(node, nullptr) << path;
    static UiNode none("none");
    return node != nullptr ? *node : none;
}

std::string TextOf(KorvoScreen& screen, std::string_view path) {
    UiNode& node = NodeOf(screen, path);
    return node.text ? node.text->text : "(no text)";
}

// Returns the picture's content path as the node holds it, so it can be compared directly with the
// paths in the definitions.
std::string PictureOf(KorvoScreen& screen, std::string_view path) {
    UiNode& node = NodeOf(screen, path);
    return node.image ? node.image->picture : "(no image)";
}

// Compares layout values, not places on the screen, so it is meaningful only for two nodes under
// the same parent. The comparison is exact: the marker has to carry the tile's own values, not
// ones computed close to them.
bool Over(const UiNode& marker, const UiNode& tile) {
    return marker.rectTransform.anchoredPosition == tile.rectTransform.anchoredPosition &&
           marker.rectTransform.anchorMin == tile.rectTransform.anchorMin;
}

// ---- Character selection ----

class CharacterSelectionWidgets : public ::testing::Test {
protected:
    // Takes one of Korvo's static start functions, which picks the mode. The session has to exist
    // before it is called. The script line then steps the session until the selection screen is
    // current, so a test can use Screen() straight away.
    void Open(void (*start)(Fix64)) {
        session = Start();
        ASSERT_TRUE(session);
        start(Fix64::Zero);
        Play(*session, "wait-screen CharacterSelectionScreen");
    }
    WidgetCharacterSelectionScreen& Screen() { return Current<WidgetCharacterSelectionScreen>(); }
    // Markers and tiles are both children of "tiles", which is what lets Over() compare their
    // anchors.
    UiNode& Marker(std::string_view name) { return NodeOf(Screen(), "tiles/" + std::string(name)); }
    UiNode& Tile(int index) { return NodeOf(Screen(), "tiles/tile" + std::to_string(index)); }
    CharacterInfo* Roster(int index) { return session->config().characters[static_cast<std::size_t>(index)]; }

    // Which markers show, each over its cursor's tile, and which show a chosen fighter.
    void ExpectMarkers(int p1Tile, int p2Tile, bool p1Chosen, bool p2Chosen) {
        // On one shared tile the single marker for both players replaces the two separate ones.
        // The places and the IsSelected flags are checked on hidden markers too, so these must be
        // kept up to date while inactive.
        const bool together = p1Tile == p2Tile;
        EXPECT_EQ(Marker("hudPlayer1").activeSelf(), !together);
        EXPECT_EQ(Marker("hudPlayer2").activeSelf(), !together);
        EXPECT_EQ(Marker("hudBothPlayers").activeSelf(), together);
        EXPECT_TRUE(Over(Marker("hudPlayer1"), Tile(p1Tile)));
        EXPECT_TRUE(Over(Marker("hudPlayer2"), Tile(p2Tile)));
        // The shared marker follows player 2's cursor even while the cursors are apart and it is
        // hidden.
        EXPECT_TRUE(Over(Marker("hudBothPlayers"), Tile(p2Tile)));
        EXPECT_EQ(Marker("hudPlayer1").animator->GetBool("IsSelected"), p1Chosen);
        EXPECT_EQ(Marker("hudPlayer2").animator->GetBool("IsSelected"), p2Chosen);
        // The shared marker counts as selected only when both have chosen: with one pick on a
        // shared tile, that player's hidden marker is selected and this one is not.
        EXPECT_EQ(Marker("hudBothPlayers").animator->GetBool("IsSelected"), p1Chosen && p2Chosen);
        // Names and portraits follow the cursors, whether or not a fighter has been chosen.
        EXPECT_EQ(TextOf(Screen(), "namePlayer1"), Roster(p1Tile)->characterName);
        EXPECT_EQ(TextOf(Screen(), "namePlayer2"), Roster(p2Tile)->characterName);
        EXPECT_EQ(PictureOf(Screen(), "portraitPlayer1"), Roster(p1Tile)->profilePictureBig.path);
        EXPECT_EQ(PictureOf(Screen(), "portraitPlayer2"), Roster(p2Tile)->profilePictureBig.path);
    }

    std::unique_ptr<GameSession> session;
};

TEST_F(CharacterSelectionWidgets, AgainstTheComputerPlayerOnePicksBothAndAConfirmLeadsOn) {
    Open(&Korvo::StartPlayerVersusCpu);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(PictureOf(Screen(), "tiles/tile" + std::to_string(i)), Roster(i)->profilePictureSmall.path);
    }
    SCOPED_TRACE("shown");
    // The cursors start at opposite ends of the three tiles: player 1 on 0, player 2 on 2.
    ExpectMarkers(0, 2, false, false);
    Play(*session, "confirm");
    EXPECT_EQ(session->config().player1Character, Roster(0));
    ExpectMarkers(0, 2, true, false);
    // Player 1's input now moves the computer's cursor, wrapping past the last tile.
    Play(*session, "right");
    ExpectMarkers(0, 0, true, false);
    // The computer's cursor goes from 0 to 1 and picks there. Player 1's own cursor stays on 0,
    // since its pick is already made.
    Play(*session, "right\nconfirm");
    EXPECT_EQ(session->config().player2Character, Roster(1));
    ExpectMarkers(0, 1, true, true);
    EXPECT_EQ(session->currentScreen(), "CharacterSelectionScreen") << "both chosen: the screen waits";
    Play(*session, "confirm\nwait-screen StageSelectionScreen");
}

TEST_F(CharacterSelectionWidgets, TwoPlayersEachMoveAndPickTheirOwnCursor) {
    Open(&Korvo::StartPlayerVersusPlayer);
    // Two steps take player 2 from 2 over 1 to 0, onto player 1's tile, so the shared marker takes
    // over.
    Play(*session, "p2 left\np2 left");
    ExpectMarkers(0, 0, false, false);
    Play(*session, "p2 confirm");
    ExpectMarkers(0, 0, false, true);
    Play(*session, "right");
    ExpectMarkers(1, 0, false, true);
    // A cursor whose fighter is chosen is locked: this press must leave it on tile 0.
    Play(*session, "p2 left");
    ExpectMarkers(1, 0, false, true);
    Play(*session, "confirm");
    EXPECT_EQ(session->config().player1Character, Roster(1));
    EXPECT_EQ(session->config().player2Character, Roster(0));
    // A cancel clears the pick it belongs to, and only that one.
    Play(*session, "p2 cancel");
    EXPECT_EQ(session->config().player2Character, nullptr);
    // The cancel frees player 2 but leaves the cursor where it was, on tile 0.
    ExpectMarkers(1, 0, true, false);
}

TEST_F(CharacterSelectionWidgets, ATileClickPicksItsFighterAndTheNextButtonLeadsOn) {
    Open(&Korvo::StartPlayerVersusPlayer);
    // A click carries no player. It goes to the first one who has not chosen yet: player 1 here,
    // player 2 with the next click. It also moves that player's cursor to the tile.
    ASSERT_TRUE(Tile(2).Click());
    EXPECT_EQ(session->config().player1Character, Roster(2));
    ASSERT_TRUE(Tile(1).Click());
    EXPECT_EQ(session->config().player2Character, Roster(1));
    ExpectMarkers(2, 1, true, true);
    ASSERT_TRUE(NodeOf(Screen(), "next").Click());
    Play(*session, "wait-screen StageSelectionScreen");
}

// The hovered boxers stand beside the screen: drawn in their own colours, player 2 following its
// cursor, and gone once the match's fighters are drawn instead.
TEST_F(CharacterSelectionWidgets, TheHoveredBoxersAreDrawnStandingBesideTheScreen) {
    Open(&Korvo::StartPlayerVersusPlayer);
    ASSERT_TRUE(Screen().showModels) << "the pack's screen asks for them";
    MatchDrawing drawing;
    DrawList list;
    // The colours of the boxers' capsules and the places of their shadows.
    const auto drawn = [&] {
        // The same list is built into twice. The check that the third boxer's colours are gone
        // after the move holds only if a build replaces the earlier contents.
        drawing.Build(list, 1.0f / 60);
        // A set, because one boxer is made of several capsules and only the presence of a colour
        // matters. The tuples supply the ordering that the set needs.
        std::set<std::tuple<float, float, float>> colours;
        for (const DrawInstance& capsule : list.Of(DrawMaterial::Lit, DrawShape::Capsule)) {
            colours.insert({capsule.colour.r, capsule.colour.g, capsule.colour.b});
        }
        return colours;
    };
    const auto wears = [](const std::set<std::tuple<float, float, float>>& colours, const CharacterInfo* boxer) {
        // Only the main colour is looked for, and by exact equality, so the drawing must pass it
        // on unaltered.
        const Color main = MatchDrawing::ColoursOf(boxer, false).main;
        return colours.contains({main.r, main.g, main.b});
    };
    auto colours = drawn();
    // The cursors start on 0 and 2, so these two boxers are drawn and the middle one is not.
    EXPECT_TRUE(wears(colours, Roster(0)));
    EXPECT_TRUE(wears(colours, Roster(2)));
    EXPECT_FALSE(wears(colours, Roster(1)));
    // One shadow for each boxer, in player order. The count is asserted first because both entries
    // are indexed below.
    ASSERT_EQ(list.shadows.size(), 2u);
    EXPECT_EQ(list.shadows[0].centre.x, Screen().positionPlayer1.x);
    EXPECT_EQ(list.shadows[1].centre.x, Screen().positionPlayer2.x);
    Play(*session, "p2 left");
    colours = drawn();
    EXPECT_TRUE(wears(colours, Roster(1)));
    EXPECT_FALSE(wears(colours, Roster(2)));
}

// ---- Stage selection ----

TEST(StageSelectionWidgets, TheStagesWrapBothWaysAndTheChosenFightersShow) {
    auto session = Start();
    ASSERT_TRUE(session);
    GlobalInfo& config = session->config();
    // The picks are set directly in place of a pass through character selection. The literal names
    // and the picture path below belong to entries 0 and 2 of the pack's roster.
    config.player1Character = config.characters[0];
    config.player2Character = config.characters[2];
    Korvo::StartStageSelectionScreen(Fix64::Zero);
    Play(*session, "wait-screen StageSelectionScreen");
    auto& screen = Current<WidgetStageSelectionScreen>();
    EXPECT_EQ(TextOf(screen, "namePlayer1"), "Ada Reyes");
    EXPECT_EQ(TextOf(screen, "namePlayer2"), "Mika Sato");
    EXPECT_EQ(PictureOf(screen, "portraitPlayer2"), "pictures/portraits/mika_big");
    const auto expectStage = [&](int index) {
        const StageOptions& stage = *config.stages[static_cast<std::size_t>(index)];
        EXPECT_EQ(TextOf(screen, "stageName"), stage.stageName);
        EXPECT_EQ(PictureOf(screen, "stagePicture/picture"), stage.screenshot.path);
    };
    // With two stages each single step lands on the other one, whichever way it goes: left 0 to 1,
    // player 2's right 1 to 0, two rights back to 0, and the previous button to 1. That last index
    // is the one the confirm has to pick.
    expectStage(0);
    Play(*session, "left");
    expectStage(1);
    Play(*session, "p2 right");
    expectStage(0);
    Play(*session, "right\nright");
    expectStage(0);
    ASSERT_TRUE(NodeOf(screen, "previous").Click());
    expectStage(1);
    Play(*session, "confirm\nwait-screen LoadingBattleScreen");
    EXPECT_EQ(config.selectedStage, config.stages[1]);
}

TEST(StageSelectionWidgets, TheGridsCursorMovesOverTheTilesAndWraps) {
    auto session = Start();
    ASSERT_TRUE(session);
    // A grid of three columns over the pack's two stages: the third cell stays empty.
    const std::string file = R"({
        "screen": {"class": "WidgetGridStageSelectionScreen", "stagesPerRow": 3, "cursor": "cursor",
                   "stages": ["a", "b", "c"], "nameStage": "name", "screenshotStage": "picture"},
        "root": {"name": "grid", "children": [
            {"name": "cursor", "image": {}},
            {"name": "a", "rect": {"position": [-100, 0]}, "image": {}},
            {"name": "b", "rect": {"position": [0, 0]}, "image": {}},
            {"name": "c", "rect": {"position": [100, 0]}, "image": {}},
            {"name": "name", "text": {}}, {"name": "picture", "image": {}}]}})";
    ContentReport report;
    auto grid = std::make_shared<SceneTemplate>();
    ASSERT_TRUE(BuildScreenTemplate(file, "screens/Grid.json", "StageSelectionScreen", kPack, *grid, report))
        << (report.errors.empty() ? "" : report.errors[0].ToString());
    // Replaces the pack's own screen for this role. It has to happen after the session is created
    // and before the screen is started, because the screen is made from what the registry holds at
    // that point.
    ResourceRegistry::Current()->Register<SceneTemplate>(session->config().gameGUI->stageSelectionScreen.path, grid);
    Korvo::StartStageSelectionScreen(Fix64::Zero);
    Play(*session, "wait-screen StageSelectionScreen");
    auto& screen = Current<WidgetGridStageSelectionScreen>();
    const GlobalInfo& config = session->config();
    EXPECT_EQ(PictureOf(screen, "a"), config.stages[0]->screenshot.path);
    // Tiles beyond the last stage are hidden, but the cursor can still stand on their cells.
    EXPECT_FALSE(NodeOf(screen, "c").activeSelf()) << "no third stage";
    UiTree& tree = *screen.sceneObject().GetComponent<UiTree>();
    // Invokes the operations by name on the screen's tree, as this grid has no buttons to click.
    // Each move checks the index and the cursor's place together, so the two cannot drift apart
    // unnoticed.
    const auto move = [&](const char* operation, int tile, const char* name) {
        SCOPED_TRACE(operation);
        ASSERT_TRUE(tree.Invoke(operation, tree.root()));
        EXPECT_EQ(screen.stageHoverIndex, tile);
        EXPECT_TRUE(Over(NodeOf(screen, "cursor"), NodeOf(screen, name)));
    };
    EXPECT_TRUE(Over(NodeOf(screen, "cursor"), NodeOf(screen, "a")));
    // Two stages in a row of three make one row with cells 0 to 2. Right goes 0, 1, 2 and wraps to
    // 0, and left from 0 wraps to 2.
    move("MoveCursorRight", 1, "b");
    EXPECT_EQ(TextOf(screen, "name"), config.stages[1]->stageName);
    EXPECT_EQ(PictureOf(screen, "picture"), config.stages[1]->screenshot.path);
    move("MoveCursorRight", 2, "c");
    // The label has to be cleared on a cell without a stage, or it would go on naming the stage
    // hovered before.
    EXPECT_EQ(TextOf(screen, "name"), "") << "an empty cell";
    move("MoveCursorRight", 0, "a");
    move("MoveCursorLeft", 2, "c");
    // With a single row, up wraps onto the cell it started from.
    move("MoveCursorUp", 2, "c");
}

// ---- The battle HUD ----

class BattleHudWidgets : public ::testing::Test {
protected:
    // Brings up a running match without playing through the menus: it starts the mode, waits for
    // character selection, then hides that screen and starts the game itself. Fighters and stage
    // therefore have to be in the configuration by hand. Its assertions leave this helper only, so
    // after a failure hud may still be null.
    void StartMatch(GameMode mode = GameMode::VersusMode) {
        session = Start(&audio);
        ASSERT_TRUE(session);
        GlobalInfo& config = session->config();
        config.player1Character = config.characters[0];
        config.player2Character = config.characters[1];
        config.selectedStage = config.stages[0];
        // The mode only chooses between the training room and computer against computer. The
        // default therefore gives a match that plays itself and needs no input from the test.
        if (mode == GameMode::TrainingRoom) {
            Korvo::StartTrainingMode(Fix64::Zero);
        } else {
            Korvo::StartCpuVersusCpu(Fix64::Zero);
        }
        Play(*session, "wait-screen CharacterSelectionScreen");
        // Set again after the selection screen has been shown, so the match gets these two
        // fighters whatever the screen did to the picks.
        config.player1Character = config.characters[0];
        config.player2Character = config.characters[1];
        Korvo::HideScreen(Korvo::currentScreen);
        Korvo::StartGame(Fix64::Zero);
        // One step has to pass before the match counts as running and its HUD can be fetched.
        ASSERT_TRUE(session->Step());
        ASSERT_TRUE(session->matchRunning());
        // A borrowed pointer to this match's HUD. It is not fetched again when a test ends the
        // game and starts another.
        hud = dynamic_cast<WidgetBattleGUI*>(Korvo::battleGUI);
        ASSERT_NE(hud, nullptr) << "the HUD is not the widget class";
    }
    UiNode& Node(std::string_view path) { return NodeOf(*hud, path); }
    // The filled share of an image, from 0 to 1. Tests multiply it by the fighter's full life to
    // get points. The node must have an image.
    float Fill(std::string_view path) { return Node(path).image->fillAmount(); }

    // Declared before the session so that it is destroyed after it: members go in reverse order,
    // and the session holds a plain pointer to it.
    HeadlessAudio audio;
    std::unique_ptr<GameSession> session;
    WidgetBattleGUI* hud = nullptr;
};

// Every step of a whole match of the default pack: the bars, gauges, names, timer and round
// markers shown against the fighters' own values.
TEST_F(BattleHudWidgets, EveryStepOfAMatchShowsTheFightersValues) {
    StartMatch();
    const GlobalInfo& config = session->config();
    // The life in points that each bar showed on the step before. It starts at full life and is
    // the base for the next expected value.
    std::array<float, 2> shown{};
    // The number of won rounds for which each player's markers were last checked.
    std::array<int, 2> markersChecked{};
    for (int side = 1; side <= 2; ++side) {
        shown[static_cast<std::size_t>(side - 1)] = Korvo::GetControlsScript(side)->myInfo->lifePoints;
    }
    // The time as the hub tells it (each whole second that passes).
    Fix64 told = config.roundOptions->_timer;
    auto listen = [&told](Fix64 time) { told = time; };
    // Kept in a variable because the same handler has to be handed to Remove later.
    const auto listener = decltype(Korvo::OnTimer)::Handler::Of(listen);
    Korvo::OnTimer.Add(listener);
    int steps = 0;
    // The limit of 36000 steps is ten minutes at 60 steps a second, so a match that never ends
    // cannot hang the test.
    while (session->matchesEnded() == 0 && steps < 60 * 60 * 10) {
        ASSERT_TRUE(session->Step());
        ++steps;
        // Once the HUD has stopped running its widgets need not follow the fighters any more, so
        // the comparison ends here.
        if (!hud->isRunning) {
            break;
        }
        for (int side = 1; side <= 2; ++side) {
            SCOPED_TRACE("step " + std::to_string(steps) + ", player " + std::to_string(side));
            const std::size_t s = static_cast<std::size_t>(side - 1);
            const ControlsScript& fighter = *Korvo::GetControlsScript(side);
            const std::string p = "player" + std::to_string(side);
            const float total = static_cast<float>(fighter.myInfo->lifePoints);
            const float life = fighter.currentLifePoints.ToFloat();
            // The bar follows the fighter's life each step: down at the drain speed, up (a new
            // round) at the refill speed, never past it.
            const float bar = Fill(p + "/lifeBack/life") * total;
            const float previous = shown[s];
            const float dt = Korvo::fixedDeltaTime().ToFloat(); // slower in the knock-out's slow motion
            // The clamps stop the bar on the fighter's life. Were the drain speed 600 points a
            // second, a bar at 100 over a life of 70 would show max(70, 100 - 10) = 90 after a
            // step of 1/60 second, then 80, then 70 and no less.
            const float expected = life < previous ? std::max(life, previous - hud->lifeDownSpeed * dt)
                                                   : std::min(life, previous + hud->lifeUpSpeed * dt);
            ASSERT_NEAR(bar, expected, 1e-3f) << "life " << life << ", shown before " << previous;
            // Takes over the value shown, not the expected one, so rounding differences do not add
            // up over a whole match.
            shown[s] = bar;
            // The damage bar trails the life bar: never under it.
            ASSERT_GE(Fill(p + "/lifeBack/damage") * total, bar - 1e-3f);
            // Unlike life, the gauge is not smoothed: it has to equal the fighter's value on the
            // same step.
            ASSERT_FLOAT_EQ(Fill(p + "/gaugeBack/gauge"),
                            fighter.currentGaugePoints.ToFloat() / static_cast<float>(fighter.myInfo->maxGaugePoints));
            ASSERT_EQ(TextOf(*hud, p + "/name"), fighter.myInfo->characterName);
            ASSERT_EQ(PictureOf(*hud, p + "/portraitBack/portrait"), fighter.myInfo->profilePictureSmall.path);
            // Round markers: a star for each round won, as the rounds end.
            if (fighter.roundsWon != markersChecked[s]) {
                // The markers are compared only when the count changes. After one round won,
                // marker 1 shows the won picture and marker 2 the empty one.
                markersChecked[s] = fighter.roundsWon;
                for (int i = 0; i < 2; ++i) {
                    const std::string marker = p + "/round" + std::to_string(i + 1);
                    EXPECT_TRUE(Node(marker).activeSelf());
                    EXPECT_EQ(PictureOf(*hud, marker),
                              i < fighter.roundsWon ? "pictures/hud/round_won" : "pictures/hud/round_empty");
                }
            }
        }
        // Formats the expected text with the HUD's own function, so this checks which time is
        // shown and when, not how it is written.
        ASSERT_EQ(TextOf(*hud, "timer"), DefaultBattleGUI::TimerText(told)) << "step " << steps;
    }
    // The event is static and the handler leads to a lambda that refers to a local variable. Left
    // in place, it would be called after this test has returned.
    Korvo::OnTimer.Remove(listener);
    EXPECT_FALSE(Node("player1/round3").activeSelf()) << "three rounds: two markers a player";
    EXPECT_GT(markersChecked[0] + markersChecked[1], 1) << "the match was won in rounds";
    EXPECT_EQ(config.roundOptions->totalRounds, 3);
    // The menu after the battle opens 3.5 seconds after the end.
    Play(*session, "wait-screen VersusModeAfterBattleScreen");
}

// The HUD plays the music: the stage's looped from the start of each match, the winner's jingle
// once at its end, and the next match's stage music looped again.
TEST_F(BattleHudWidgets, TheStageMusicLoopsInEveryMatchAndTheJinglePlaysOnce) {
    StartMatch();
    // The audio records its plays in order, so the last entry is the music started most recently.
    // At least one piece must have been started.
    const auto lastMusic = [this] { return audio.Plays(HeadlessAudio::Kind::Music).back(); };
    for (int match = 1; match <= 2; ++match) {
        SCOPED_TRACE(match);
        EXPECT_EQ(lastMusic().clip, "music/crowd");
        EXPECT_TRUE(lastMusic().loop);
        // At most 18000 steps for each match, five minutes at 60 steps a second.
        for (int step = 0; step < 60 * 60 * 5 && session->matchesEnded() < match; ++step) {
            ControlsScript* second = Korvo::GetControlsScript(2);
            // Keeps player 2 at one point of life at most, so that nearly every round ends with
            // the next blow. Min matters: a plain assignment would raise a fighter at zero back to
            // 1. Doing it on each step also covers the life restored for a new round.
            second->currentLifePoints = FPLibrary::FPMath::Min(second->currentLifePoints, Fix64(1));
            ASSERT_TRUE(session->Step());
        }
        ASSERT_EQ(session->matchesEnded(), match);
        EXPECT_EQ(lastMusic().clip, "music/victory");
        EXPECT_FALSE(lastMusic().loop);
        // Starts the next match straight away, without the menus. The checks at the head of the
        // loop then see the music of that new match.
        Korvo::EndGame();
        Korvo::StartGame(Fix64::Zero);
        ASSERT_TRUE(session->Step());
    }
}

// A rollback simulates frames again, and their alerts are raised again: the alert sliding in
// goes on sliding instead of jumping back to its start.
TEST_F(BattleHudWidgets, AlertsOfFramesSimulatedAgainDoNotStartAgain) {
    StartMatch();
    CharacterInfo* boxer = Korvo::GetControlsScript(1)->myInfo;
    Korvo::FireAlert("Southpaw!", boxer);
    for (int step = 0; step < 3; ++step) {
        ASSERT_TRUE(session->Step());
    }
    // Player 1's alert enters from negative x and moves towards larger values. A restart would
    // therefore show as a smaller x than this one.
    const float before = Node("player1Alert").rectTransform.anchoredPosition.x;
    // The flag is static, and it is set only around the repeated alert: the step after it has to
    // run as an ordinary one.
    Korvo::isResimulating = true;
    Korvo::FireAlert("Southpaw!", boxer);
    Korvo::isResimulating = false;
    ASSERT_TRUE(session->Step());
    EXPECT_GT(Node("player1Alert").rectTransform.anchoredPosition.x, before);
    EXPECT_EQ(TextOf(*hud, "player1Alert"), "Southpaw!");
}

TEST_F(BattleHudWidgets, PausingShowsThePauseScreenTheConfigurationNames) {
    StartMatch();
    Korvo::PauseGame(true);
    // The HUD holds its pause screen only while the game is paused, so the pointer also tells
    // whether one is open.
    ASSERT_NE(hud->pause, nullptr);
    EXPECT_EQ(hud->pause->sceneObject().name(), "PauseScreen");
    Korvo::PauseGame(false);
    EXPECT_EQ(hud->pause, nullptr);
}

TEST_F(BattleHudWidgets, TheDamageBarHoldsWhereTheLifeWasThenDrainsAtItsSpeed) {
    StartMatch();
    ControlsScript& fighter = *Korvo::GetControlsScript(2);
    const float total = static_cast<float>(fighter.myInfo->lifePoints);
    // Both life values are taken once and not read again, so the test needs player 2 to take no
    // further blow while the bars move.
    const float before = fighter.currentLifePoints.ToFloat();
    // A blow of 30 points on a standing fighter, outside the simulation's own blows.
    fighter.currentLifePoints = fighter.currentLifePoints - Fix64(30);
    const float after = fighter.currentLifePoints.ToFloat();
    // The life bar drains to the new life at its speed; the damage bar stays where it was.
    int lifeSteps = 0;
    // The small tolerance keeps rounding in the fill from costing an extra step, and the limit of
    // 100 ends the loop if the bar never arrives.
    while (Fill("player2/lifeBack/life") * total > after + 1e-3f && lifeSteps < 100) {
        ASSERT_TRUE(session->Step());
        ++lifeSteps;
        EXPECT_FLOAT_EQ(hud->DamageLife(2), before);
    }
    // At a speed of 600, for example, a step of 1/60 second drains 10 points, and the 30 points
    // take 3 steps. Rounding up counts a shorter last step.
    EXPECT_EQ(lifeSteps, static_cast<int>(std::ceil(30 / (hud->lifeDownSpeed / 60))));
    // Then it holds a while, and drains at its own speed down to the life bar.
    const int holdSteps = static_cast<int>(hud->damageBarHold * 60);
    for (int step = 0; step < holdSteps; ++step) {
        ASSERT_TRUE(session->Step());
        EXPECT_FLOAT_EQ(hud->DamageLife(2), before) << step;
    }
    EXPECT_NEAR(Fill("player2/lifeBack/damage") * total, before, 1e-3f);
    float last = hud->DamageLife(2);
    int draining = 0;
    while (hud->DamageLife(2) > after && draining < 1000) {
        ASSERT_TRUE(session->Step());
        ++draining;
        // A full step's drain, except for the last one, which covers only what is left above the
        // life bar.
        EXPECT_NEAR(last - hud->DamageLife(2), std::min(hud->damageBarSpeed / 60.0f, last - after), 1e-3f);
        last = hud->DamageLife(2);
    }
    EXPECT_FLOAT_EQ(hud->DamageLife(2), after) << "stops on the life bar";
    // With a speed of 120, for example, 30 points take 30 * 60 / 120 = 15 steps. One step of
    // leeway covers the partial last step.
    EXPECT_NEAR(static_cast<float>(draining), 30 * 60 / hud->damageBarSpeed, 1.0f);
    EXPECT_NEAR(Fill("player2/lifeBack/damage") * total, after, 1e-3f);
}

TEST_F(BattleHudWidgets, APlayersAlertSlidesFromItsInitialToItsFinalPlaceAndGoes) {
    StartMatch();
    struct Case {
        int side;
        // The horizontal start of the slide. The two sides mirror each other and both end near 0,
        // which is why the distance below can be a plain absolute value.
        float from;
    };
    for (const Case c : {Case{1, -390}, Case{2, 390}}) {
        SCOPED_TRACE(c.side);
        const std::string alert = "player" + std::to_string(c.side) + "Alert";
        // Calls the HUD directly, so the text is already in place before any step has moved it.
        hud->OnNewAlert("Southpaw!", Korvo::GetControlsScript(c.side)->myInfo);
        EXPECT_EQ(TextOf(*hud, alert), "Southpaw!");
        EXPECT_EQ(Node(alert).rectTransform.anchoredPosition.x, c.from);
        float distance = std::fabs(c.from);
        for (int step = 0; step < 30; ++step) {
            ASSERT_TRUE(session->Step());
            const float now = std::fabs(Node(alert).rectTransform.anchoredPosition.x);
            // Strictly less: a slide that reached its end before the 30 steps were over would fail
            // here.
            EXPECT_LT(now, distance) << "glides closer each step";
            distance = now;
        }
        EXPECT_LT(distance, 1.0f);
        // Together with the 30 steps above this makes 150 steps, or 2.5 seconds, which is past the
        // two seconds an alert stays.
        for (int step = 0; step < 2 * 60; ++step) {
            ASSERT_TRUE(session->Step());
        }
        EXPECT_EQ(TextOf(*hud, alert), "") << "gone after two seconds";
    }
    // An alert without a fighter belongs to neither side and goes to the main label.
    hud->OnNewAlert("Rest", nullptr);
    EXPECT_EQ(TextOf(*hud, "mainAlert"), "Rest");
}

TEST_F(BattleHudWidgets, TheTrainingRoomListsTenRowsOfInputIconsFromEachEdge) {
    StartMatch(GameMode::TrainingRoom);
    const GlobalInfo& config = session->config();
    for (int side = 1; side <= 2; ++side) {
        SCOPED_TRACE(side);
        const auto& inputs = side == 1 ? config.player1_Inputs : config.player2_Inputs;
        // Rows of 1, 2, ... icons; the eleventh pushes out the first.
        for (std::size_t row = 0; row < 11; ++row) {
            // Gives rows of 1, 2, 3, 1, 2, 3, 1, 2, 3, 1 and 2 icons, 21 in all. Losing the first
            // row leaves 20. Each player needs at least three configured inputs for this.
            const std::size_t count = row % 3 + 1;
            hud->OnInput(std::span(inputs).first(count), side);
        }
        const std::vector<UiNode*> icons = hud->InputIcons(side);
        ASSERT_EQ(icons.size(), 20u) << "rows 2 to 11: 2+3+1+2+3+1+2+3+1+2 icons";
        // Player 1's icons hang on the left edge and player 2's on the right, with the pivot on
        // the same edge so that they grow inwards.
        const float edge = side == 1 ? 0.0f : 1.0f;
        const UiNode& oldest = *icons.front();
        // The oldest remaining row is the second one sent, and like every row here it begins with
        // the first input.
        EXPECT_EQ(oldest.image->picture, inputs[0]->activeIcon.path);
        EXPECT_EQ(oldest.rectTransform.anchorMin.x, edge);
        EXPECT_EQ(oldest.rectTransform.pivot.x, edge);
        EXPECT_NEAR(oldest.rectTransform.anchorMin.y, 0.2f, 1e-5f) << "80 % up the canvas";
        // The anchor's y grows downwards here. Rows lie 0.75 / 11 apart, and the tenth is nine
        // gaps below the first: 0.2 + 0.6136, about 0.814.
        EXPECT_NEAR(icons.back()->rectTransform.anchorMin.y, 1 - (0.8f - 0.75f * 9 / 11), 1e-5f);
        // The second icon of the oldest row lies one icon further in from the edge.
        ASSERT_GE(icons.size(), 2u);
        const UiNode& next = *icons[1];
        // Inwards is to the right for player 1 and to the left for player 2, hence the sign.
        EXPECT_EQ(next.rectTransform.anchoredPosition.x, (side == 1 ? 1 : -1) * hud->inputIconSize.x);
        EXPECT_EQ(next.rectTransform.anchorMin, oldest.rectTransform.anchorMin);
    }
}

// The fighters tell the buttons they press: each press a row of its icon.
TEST_F(BattleHudWidgets, InTheTrainingRoomThePlayersPressesShowAsIcons) {
    StartMatch(GameMode::TrainingRoom);
    // The waits give the fighter steps to take in the first press before the second arrives, so
    // each one makes its own row.
    Play(*session, "confirm\nwait 2\ncancel\nwait 2");
    const std::vector<UiNode*> icons = hud->InputIcons(1);
    ASSERT_EQ(icons.size(), 2u);
    // The icons come oldest first: confirm is the first button, cancel the second.
    EXPECT_EQ(icons[0]->image->picture, "pictures/inputs/button1");
    EXPECT_EQ(icons[1]->image->picture, "pictures/inputs/button2");
    EXPECT_GT(icons[1]->rectTransform.anchorMin.y, icons[0]->rectTransform.anchorMin.y) << "the newer row lower";
}

// ---- Screen files ----

TEST(WidgetScreenFiles, BadFieldsAreReportedWhereTheyAre) {
    // Two nodes are enough to tell the kinds apart: "bar" is an image and "label" a text, and any
    // other name in a case is a node that does not exist.
    const std::string tree = R"("root": {"name": "hud", "children": [
        {"name": "bar", "image": {"filled": true}}, {"name": "label", "text": {"text": ""}}]})";
    struct Case {
        // Pasted between the braces of the screen object. Each case has exactly one fault, and the
        // class it names decides which fields are known.
        std::string fields;
        std::string path;
        // A part of the expected message, found anywhere in it, so the wording around it may
        // change.
        std::string what;
    };
    const std::vector<Case> cases{
        {R"("class": "WidgetBattleGUI", "player1LifeBar": "nope")", "/screen/player1LifeBar", "no node \"nope\""},
        {R"("class": "WidgetBattleGUI", "player1LifeBar": "label")", "/screen/player1LifeBar", "not an image"},
        {R"("class": "WidgetBattleGUI", "timer": "bar")", "/screen/timer", "not a text"},
        {R"("class": "WidgetBattleGUI", "wonRoundsPicture": "pictures/none")", "/screen/wonRoundsPicture",
         "no picture"},
        {R"("class": "WidgetBattleGUI", "lifeDownSpeed": -5)", "/screen/lifeDownSpeed", "expected a number"},
        {R"("class": "WidgetBattleGUI", "player2AlertFinalPosition": [1])", "/screen/player2AlertFinalPosition",
         "expected a point"},
        {R"("class": "WidgetCharacterSelectionScreen", "tilesPerRow": 0)", "/screen/tilesPerRow",
         "expected a whole number"},
        {R"("class": "WidgetCharacterSelectionScreen", "characters": ["bar", "nope"])", "/screen/characters/1",
         "no node"},
        {R"("class": "WidgetGridStageSelectionScreen", "stagesPerRow": 2.5)", "/screen/stagesPerRow",
         "expected a whole number"},
        {R"("class": "WidgetStageSelectionScreen", "screenshot": "bar")", "/screen/screenshot", "unknown field"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fields);
        ContentReport report;
        SceneTemplate made;
        EXPECT_FALSE(BuildScreenTemplate("{\"screen\": {" + c.fields + "}, " + tree + "}", "screens/Test.json", "Test",
                                         kPack, made, report));
        // Exactly one error: a fault must not draw follow-up messages. It is fatal because the
        // first entry is read next.
        ASSERT_EQ(report.errors.size(), 1u);
        EXPECT_EQ(report.errors[0].file, "screens/Test.json");
        // List entries are counted from 0: in the case with two characters "bar" is accepted and
        // the path ends in /1 for "nope".
        EXPECT_EQ(report.errors[0].path, c.path);
        EXPECT_NE(report.errors[0].what.find(c.what), std::string::npos) << report.errors[0].what;
    }
}

} // namespace
} // namespace Korvo3D
