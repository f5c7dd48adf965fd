// The pack's menu screens played on a real game session: the hub, the default pack, its screen
// files and the scripted keyboard the menu scripts press.

#include "app/GameSession.h"
#include "app/MenuScript.h"
#include "definitions/AIOptions.h"
#include "definitions/CharacterInfo.h"
#include "definitions/GameGUI.h"
#include "definitions/GlobalInfo.h"
#include "definitions/InputOptions.h"
#include "definitions/InputReferences.h"
#include "engine/core/Korvo.h"
#include "host/InputBindingPreferences.h"
#include "host/Scene.h"
#include "host/headless/MemoryPreferences.h"
#include "screens/DefaultMainMenuScreen.h"
#include "screens/DefaultOptionsScreen.h"
#include "screens/DefaultPauseScreen.h"
#include "screens/TextureIntroScreen.h"
#include "ui/UiCanvas.h"
#include "ui/UiTree.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace Korvo3D {
namespace {

using FPLibrary::Fix64;

// A game on the default pack with preferences that outlive it, so a second game reads what the
// first stored.
class Game {
public:
    // The session is given a pointer to the preferences, so they have to outlive the Game; the
    // tests declare them first for that reason. A constructor cannot use ASSERT, so a failed
    // creation is reported here, session stays null and each test asserts on it before going on.
    // The callback captures this, so a Game must stay where it was built. The fixed seed gives
    // each run the same start.
    explicit Game(Preferences& preferences) {
        GameSessionOptions options;
        options.contentDirectory = KORVO_SOURCE_DIR "/content";
        options.seed = 5;
        options.preferences = &preferences;
        auto made = GameSession::Create(std::move(options));
        EXPECT_TRUE(made.session) << (made.errors.empty() ? "" : made.errors.front());
        session = std::move(made.session);
        if (session) {
            session->onScreenChanged = [this](const std::string& screen) { told.push_back(screen); };
        }
    }

    // Plays menu script lines; false (reported) when the script did not finish.
    bool Play(std::string_view text) {
        // After a parse error, reported here, an empty script is played in place of the missing
        // one, so the optional is not read while empty.
        MenuScriptParse parsed = ParseMenuScript(text, "test");
        EXPECT_TRUE(parsed.script) << parsed.error;
        const MenuScriptEnd end = PlayMenuScript(parsed.script.value_or(MenuScript{}), *session);
        EXPECT_EQ(end.kind, MenuScriptEnd::Kind::Finished) << end.error;
        return end.kind == MenuScriptEnd::Kind::Finished;
    }

    // A physical key or button held for one step, then let go of for one.
    void Press(const std::string& physical) {
        // The second step, with the key up, is what makes a following Press count as a new press
        // and not as the same key still held.
        session->scriptedInput()->state().Press(physical);
        session->Step();
        session->scriptedInput()->state().Release(physical);
        session->Step();
    }

    template <class Screen> Screen* Current() const { return dynamic_cast<Screen*>(Korvo::currentScreen); }

    // A node of the current screen's tree.
    static UiNode* Node(std::string_view path) {
        // The result is null when there is no current screen, when it has no UiTree, or when the
        // path leads to no node, so tests assert on a node before using one that may be absent.
        UiTree* tree =
            Korvo::currentScreen != nullptr ? Korvo::currentScreen->sceneObject().GetComponent<UiTree>() : nullptr;
        return tree != nullptr ? tree->root().Resolve(path) : nullptr;
    }
    static UiNode* Cursor() { return UiCanvas::Current() ? UiCanvas::Current()->eventSystem.selected() : nullptr; }

    std::unique_ptr<GameSession> session;
    std::vector<std::string> told;
};

struct IntroCase {
    const char* what;
    bool skippable;
    std::vector<int> pressesAt; // the intro's steps at which a key goes down
    std::int64_t leavesAt;      // the intro's step count when it leaves
};

TEST(MenuWidgets, TheIntroLeavesAfterItsDelayInStepsOrAtAPressPastTheMinimum) {
    // Three seconds at 60 steps a second are 180 steps, and the intro leaves on the next one, 181.
    // The minimum of 0.1 s is 6 steps, so a press at 3 is ignored and one at 20 counts. That press
    // goes down while the count is 20 and is seen by the step that makes it 21, hence 21.
    const std::vector<IntroCase> cases = {
        {"no press: 3 s of steps", true, {}, 181},
        {"a press inside the first 0.1 s is ignored", true, {3}, 181},
        {"a later press leaves at once", true, {3, 20}, 21},
        {"not skippable", false, {20, 40}, 181},
    };
    for (const IntroCase& c : cases) {
        MemoryPreferences preferences;
        Game game(preferences);
        ASSERT_TRUE(game.session);
        auto* intro = game.Current<TextureIntroScreen>();
        ASSERT_NE(intro, nullptr) << "the game starts at the picture intro";
        intro->skippable = c.skippable;
        std::int64_t leftAt = -1;
        // The limit of 400 ends the loop for an intro that does not leave; leftAt is then still -1
        // and the comparison below fails.
        while (leftAt < 0 && intro->steps() < 400) {
            const bool press = std::find(c.pressesAt.begin(), c.pressesAt.end(), intro->steps()) != c.pressesAt.end();
            // Clearing before each step keeps a key down for one step only, so the two presses of
            // a case are separate ones.
            game.session->scriptedInput()->state().Clear();
            if (press) {
                game.session->scriptedInput()->state().Press("j");
            }
            ASSERT_TRUE(game.session->Step());
            if (intro->left()) {
                leftAt = intro->steps();
            }
        }
        EXPECT_EQ(leftAt, c.leavesAt) << c.what;
        // When a press ended the loop, the key is still down. It is let go of here so that it does
        // not carry over into the main menu.
        game.session->scriptedInput()->state().Clear();
        EXPECT_TRUE(game.Play("wait-screen MainMenuScreen")) << c.what;
    }
}

TEST(MenuWidgets, TheMainMenuOffersOnlyWhatTheGameHasAndShowsTheCoins) {
    MemoryPreferences preferences;
    // The coins are stored before the game is made, so the menu finds them when it first shows.
    preferences.SetInt(DefaultMainMenuScreen::CashKey, 250);
    Game game(preferences);
    ASSERT_TRUE(game.session);
    ASSERT_TRUE(game.Play("wait-screen MainMenuScreen"));
    for (const char* shown : {"versus", "training", "network", "options", "credits", "quit"}) {
        ASSERT_NE(Game::Node(shown), nullptr) << shown;
        EXPECT_TRUE(Game::Node(shown)->activeSelf()) << shown;
    }
    for (const char* hidden : {"story", "challenge", "shop"}) {
        ASSERT_NE(Game::Node(hidden), nullptr) << hidden;
        EXPECT_FALSE(Game::Node(hidden)->activeSelf()) << hidden << " leads nowhere yet";
    }
    EXPECT_EQ(Game::Node("cash")->text->text, "250");
    EXPECT_EQ(Game::Cursor(), Game::Node("menu/versus"));
    // Cancel changes nothing; the cursor skips the hidden buttons.
    ASSERT_TRUE(game.Play("cancel\nwait 40\ndown\ndown\ndown"));
    EXPECT_EQ(game.session->currentScreen(), "MainMenuScreen");
    // From versus, three presses of down pass training and network and stop at options, so the
    // hidden entries did not take a press.
    EXPECT_EQ(Game::Cursor(), Game::Node("menu/options"));
    ASSERT_TRUE(game.Play("confirm\nwait-screen OptionsScreen"));
}

// The network menu shows where its cursor stands, as the other menus do, and follows it.
TEST(MenuWidgets, TheNetworkMenuShowsItsCursor) {
    MemoryPreferences preferences;
    Game game(preferences);
    ASSERT_TRUE(game.session);
    ASSERT_TRUE(game.Play("wait-screen MainMenuScreen\ndown\ndown\nconfirm\nwait-screen NetworkGameScreen\nwait 2"));
    ASSERT_NE(Game::Node("host"), nullptr);
    ASSERT_TRUE(Game::Node("host")->animator);
    EXPECT_TRUE(Game::Node("host")->animator->GetBool("IsSelected"));
    EXPECT_FALSE(Game::Node("join")->animator->GetBool("IsSelected"));
    ASSERT_TRUE(game.Play("down\nwait 2"));
    EXPECT_FALSE(Game::Node("host")->animator->GetBool("IsSelected"));
    EXPECT_TRUE(Game::Node("join")->animator->GetBool("IsSelected"));
}

// The walk through the options: a volume, the switches, the difficulty and a key binding are
// changed with the menu keys, stored at once, and the next game starts with them.
TEST(MenuWidgets, OptionsChangedInTheScreenAreStoredAndTheNextGameReadsThemBack) {
    MemoryPreferences preferences;
    int difficultyBefore = 0;
    {
        // This game lives in its own block so that it is gone before the next one is made. Both
        // use Korvo's static state, and the preferences alone carry the changes across.
        Game game(preferences);
        ASSERT_TRUE(game.session);
        ASSERT_TRUE(game.Play("wait-screen MainMenuScreen\ndown\ndown\ndown\nconfirm\nwait-screen OptionsScreen"));
        auto* options = game.Current<DefaultOptionsScreen>();
        ASSERT_NE(options, nullptr);
        // The later checks expect this index plus one, so the pack's starting difficulty must not
        // be the last in its list.
        difficultyBefore = options->GetDifficultyIndex(Korvo::GetAIDifficulty());
        // The script depends on the order of the rows and on the starting values. Music volume
        // goes from 1 to 0.9 with one left; sound volume stays at 1 on right, then drops to 0.9
        // and 0.8. The double down after the music volume steps over the sound switch. The wait
        // before the p2 key lets the confirm that started the binding be released, since keys held
        // at that moment are not taken. A new row in the screen means new downs here.
        ASSERT_TRUE(game.Play(R"(
            confirm     # music off
            down
            left        # music volume 0.9
            down
            down
            right       # sound volume already full: stays 1
            left        # 0.9
            left        # 0.8
            down
            right       # the next difficulty
            down
            confirm     # fullscreen on
            down
            confirm     # vsync off
            down
            confirm     # the controls
            down
            down
            down
            down        # player 1's button 1 key
            confirm     # waits for a key
            wait 2
            p2 confirm  # player 2's button 1 key, pressed for player 1's
            cancel      # leaves the controls
            cancel      # leaves the options
            wait-screen MainMenuScreen
        )"));
    }
    // The fallbacks differ from the expected values, for example 1 where 0 is expected, so a
    // setting that was not stored fails. The volumes are compared with a tolerance because steps
    // of 0.1 are not exact in floats.
    EXPECT_EQ(preferences.GetInt(Korvo::MusicEnabledKey, 1), 0);
    EXPECT_NEAR(preferences.GetFloat(Korvo::MusicVolumeKey, 0), 0.9f, 1e-5f);
    EXPECT_NEAR(preferences.GetFloat(Korvo::SoundsVolumeKey, 0), 0.8f, 1e-5f);
    EXPECT_EQ(preferences.GetInt(Korvo::DifficultyLevelKey, -1), difficultyBefore + 1);
    EXPECT_EQ(preferences.GetInt(DefaultOptionsScreen::FullscreenKey, 0), 1);
    EXPECT_EQ(preferences.GetInt(DefaultOptionsScreen::VsyncKey, 1), 0);
    EXPECT_EQ(preferences.GetString(InputBindingPreferences::Key("P1 Button1"), ""), "keypad 1, joystick button 0");

    Game next(preferences);
    ASSERT_TRUE(next.session);
    const GlobalInfo& config = next.session->config();
    EXPECT_FALSE(config.music);
    EXPECT_NEAR(config.musicVolume, 0.9f, 1e-5f);
    EXPECT_NEAR(config.soundfxVolume, 0.8f, 1e-5f);
    ASSERT_TRUE(next.Play("wait-screen MainMenuScreen\ndown\ndown\ndown\nconfirm\nwait-screen OptionsScreen"));
    // The screen shows what was stored.
    EXPECT_FALSE(Game::Node("music")->toggle->isOn);
    EXPECT_NEAR(Game::Node("musicVolume")->slider->value(), 0.9f, 1e-5f);
    EXPECT_FLOAT_EQ(Game::Node("difficulty")->slider->value(), static_cast<float>(difficultyBefore + 1));
    EXPECT_TRUE(Game::Node("fullscreen")->toggle->isOn);
    EXPECT_FALSE(Game::Node("vsync")->toggle->isOn);
    // The label is compared with the enum's own name for the level, looked up from the config, so
    // the test does not depend on which difficulties the pack lists.
    const AIDifficultyLevel level =
        config.aiOptions->difficultySettings[static_cast<std::size_t>(difficultyBefore + 1)]->difficultyLevel;
    for (const auto& [value, name] : EnumNames(level)) {
        if (value == level) {
            EXPECT_EQ(Game::Node("difficultyName")->text->text, name);
        }
    }
    auto* options = next.Current<DefaultOptionsScreen>();
    ASSERT_NE(options, nullptr);
    EXPECT_EQ(options->GetDifficultyIndex(std::make_shared<AIDifficultySettings>()), -1)
        << "a record that is not one of the configured ones, whatever its level";
    // Closed, the screen's setters change nothing (a widget's late callback among them).
    options->OnHide();
    options->SetMusicVolume(0.1f);
    // This moves the slider itself, as a late widget callback would, in addition to the direct
    // setter call above. The config has to keep 0.9 through both.
    Game::Node("musicVolume")->SetSliderValue(0.2f);
    EXPECT_NEAR(config.musicVolume, 0.9f, 1e-5f);
    // Shown again, it has one row per binding still.
    options->OnShow();
    int rows = 0;
    // Hiding and showing must not build the rows a second time; if it did, row4 would be counted
    // twice.
    Game::Node("rows1")->ForEach([&rows](UiNode& node) { rows += node.name() == "row4" ? 1 : 0; });
    EXPECT_EQ(rows, 1);
}

// The text of a bindings row's key button.
UiNode& KeyLabel(const std::string& row) {
    // The callers read text from the result directly, so a missing label is reported and a shared
    // stand-by node with an empty text is returned in its place. ASSERT cannot be used in a
    // function that returns a value. Treat the result as read-only, because that node is static
    // and used by later calls too.
    UiNode* node = Game::Node(row);
    UiNode* label = node != nullptr ? node->FindPath("key/label") : nullptr;
    EXPECT_NE(label, nullptr) << row;
    static UiNode none = [] {
        UiNode empty;
        empty.text.emplace();
        return empty;
    }();
    return label != nullptr && label->text ? *label : none;
}

// The index of a binding's slot, by its input's name and side.
std::size_t SlotOf(const OptionsBindings& bindings, std::string_view name, bool negative = false) {
    // One input can have two slots, told apart by negative, so the name alone does not identify a
    // slot. If none matches, the failure is recorded and 0 returned, which keeps the test running
    // on the wrong slot but marked as failed.
    for (std::size_t slot = 0; slot < bindings.slots().size(); ++slot) {
        if (bindings.slots()[slot].binding == name && bindings.slots()[slot].negative == negative) {
            return slot;
        }
    }
    ADD_FAILURE() << "no slot " << name;
    return 0;
}

TEST(MenuWidgets, ABindingWaitsForItsKeyShowsWhatItSharesAndResetsToThePacksDefaults) {
    MemoryPreferences preferences;
    Game game(preferences);
    ASSERT_TRUE(game.session);
    ASSERT_TRUE(game.Play("wait-screen MainMenuScreen\ndown\ndown\ndown\nconfirm\nwait-screen OptionsScreen"));
    auto* options = game.Current<DefaultOptionsScreen>();
    ASSERT_NE(options, nullptr);
    options->ShowControls(true);
    const OptionsBindings& bindings = *options->bindings();
    const std::size_t jab = SlotOf(bindings, "P1 Button3");
    const std::size_t rival = SlotOf(bindings, "P2 Button1");
    // Rows are named after the slot's index in the bindings, so the two must stay in step.
    const std::string row = "row" + std::to_string(jab);
    EXPECT_EQ(KeyLabel(row).text->text, "u");

    // Escape keeps the binding; a pad button is not taken for a key. (Binding waits for the keys
    // held as it starts, the confirm that started it, to be let go of: one step with none.)
    options->StartBinding(jab, BindingDevice::Keyboard);
    game.session->Step();
    EXPECT_EQ(KeyLabel(row).text->text, "...");
    game.Press("joystick button 4");
    EXPECT_TRUE(options->binding()) << "a pad button does not bind a key";
    game.Press("escape");
    EXPECT_FALSE(options->binding());
    EXPECT_EQ(bindings.Bound(jab, BindingDevice::Keyboard), "u");
    // A binding that was given up must leave no stored entry behind, not even one equal to the
    // default.
    EXPECT_FALSE(preferences.HasKey(InputBindingPreferences::Key("P1 Button3")));

    // A key the other player uses is bound all the same, and shown on both rows.
    options->StartBinding(jab, BindingDevice::Keyboard);
    game.session->Step();
    game.Press("keypad 1");
    EXPECT_FALSE(options->binding());
    EXPECT_EQ(bindings.Bound(jab, BindingDevice::Keyboard), "keypad 1");
    // One stored string holds the whole list for the input, keys and pad button together. Binding
    // a key swaps the first entry, u for keypad 1, and leaves o and the pad button as they were.
    EXPECT_EQ(preferences.GetString(InputBindingPreferences::Key("P1 Button3"), ""), "keypad 1, o, joystick button 2")
        << "the first key is replaced, the second kept";
    const std::string rivalRow = "row" + std::to_string(rival);
    // White is the colour of a row without a conflict. The check asks for some other colour, the
    // same on both rows, and does not fix which.
    EXPECT_NE(KeyLabel(row).text->colour, (Color{1, 1, 1, 1}));
    EXPECT_EQ(KeyLabel(rivalRow).text->colour, KeyLabel(row).text->colour);
    EXPECT_THAT(Game::Node("bindingStatus")->text->text, ::testing::HasSubstr("keypad 1: P1 Button 3 and P2 Button 1"));

    // A pad button of the same player's pad is shared; the other player's pad is their own.
    options->StartBinding(jab, BindingDevice::Gamepad);
    game.session->Step();
    game.Press("joystick button 0");
    EXPECT_EQ(bindings.Conflicts(jab, BindingDevice::Gamepad),
              std::vector<std::size_t>{SlotOf(bindings, "P1 Button1")});

    ASSERT_NE(Game::Node("reset"), nullptr);
    Game::Node("reset")->Click();
    EXPECT_EQ(bindings.Bound(jab, BindingDevice::Keyboard), "u");
    EXPECT_EQ(bindings.Bound(jab, BindingDevice::Gamepad), "joystick button 2");
    // Reset removes the stored entry instead of writing the default into it, so the next game
    // takes the pack's binding.
    EXPECT_FALSE(preferences.HasKey(InputBindingPreferences::Key("P1 Button3")));
    EXPECT_EQ(KeyLabel(rivalRow).text->colour, (Color{1, 1, 1, 1}));
    EXPECT_EQ(Game::Node("bindingStatus")->text->text, "");
}

// The cancel button of the first player's inputs, held this step and not the last.
struct CancelPress {
    // DoFixedUpdate is given the last step's inputs and this step's. With previous all released
    // and current holding cancel, passing the pair is a fresh press, and passing it again is
    // another one. The empty map stands for the second player. Korvo::config is read here, so a
    // game has to exist first.
    InputEventsMap previous, current, none;
    CancelPress() {
        for (const auto& reference : Korvo::config->player1_Inputs) {
            // The type is checked as well as the button, so an axis entry that carries the same
            // engineRelatedButton is not pressed.
            const bool cancel = reference->inputType == InputType::Button &&
                                reference->engineRelatedButton == Korvo::config->inputOptions->cancelButton;
            previous.Set(reference.get(), InputEvents(false));
            current.Set(reference.get(), InputEvents(cancel));
        }
    }
};

TEST(MenuWidgets, ThePauseMenuShowsOnePageAtATimeAndAsksBeforeLeaving) {
    MemoryPreferences preferences;
    Game game(preferences);
    ASSERT_TRUE(game.session);
    // The test makes the pause screen itself and calls OnShow and OnHide by hand; no match is
    // running. For the same reason it destroys the object at the end.
    const auto made = Scene::Current()->Instantiate(Korvo::config->gameGUI->pauseScreen, Korvo::canvas);
    ASSERT_TRUE(made) << made.error;
    auto* pause = made.value->GetComponent<DefaultPauseScreen>();
    ASSERT_NE(pause, nullptr);
    pause->OnShow();
    UiNode* mainPage = pause->Page(0);
    UiNode* controlsPage = pause->Page(1);
    // Nodes are looked up from this root because Game::Node searches the current screen, and the
    // pause screen was not made the current one.
    UiNode& root = made.value->GetComponent<UiTree>()->root();
    UiNode* dialog = root.Find("confirm");
    ASSERT_TRUE(mainPage && controlsPage && dialog);
    EXPECT_TRUE(mainPage->activeSelf());
    EXPECT_FALSE(controlsPage->activeSelf());
    EXPECT_FALSE(dialog->activeSelf());
    EXPECT_EQ(Game::Cursor(), root.FindPath("mainPage/resume"));

    root.FindPath("mainPage/howTo")->Click();
    EXPECT_EQ(pause->currentScreen, 1);
    EXPECT_FALSE(mainPage->activeSelf());
    EXPECT_TRUE(controlsPage->activeSelf());
    EXPECT_EQ(Game::Cursor(), root.FindPath("controlsPage/back"));
    root.FindPath("controlsPage/back")->Click();

    // The page with a canvas group stays in sight but cannot be used; the other is hidden.
    pause->GoToScreen(1);
    pause->GoToScreen(0);
    root.FindPath("mainPage/leave")->Click();
    EXPECT_TRUE(pause->confirmationDialogVisible);
    EXPECT_TRUE(dialog->activeSelf());
    EXPECT_TRUE(mainPage->activeSelf());
    // Switching off the group is enough to block the buttons inside it: resume reports itself as
    // not interactable although nothing was set on it.
    EXPECT_FALSE(mainPage->group->interactable);
    EXPECT_FALSE(root.FindPath("mainPage/resume")->IsInteractable());
    EXPECT_FALSE(controlsPage->activeSelf());
    EXPECT_EQ(Game::Cursor(), root.FindPath("confirm/yes"));

    // Cancel in the dialog closes it and opens the page again; cancel on a page resumes.
    const CancelPress cancel;
    // The first cancel has to close just the dialog, and the second, with no dialog open, resumes
    // the game. PauseGame(true) is called between them so that the final isPaused check shows the
    // effect of the second cancel.
    pause->DoFixedUpdate(cancel.previous, cancel.current, cancel.none, cancel.none);
    EXPECT_FALSE(pause->confirmationDialogVisible);
    EXPECT_FALSE(dialog->activeSelf());
    EXPECT_TRUE(mainPage->group->interactable);
    EXPECT_EQ(Game::Cursor(), root.FindPath("mainPage/resume"));
    Korvo::PauseGame(true);
    pause->DoFixedUpdate(cancel.previous, cancel.current, cancel.none, cancel.none);
    EXPECT_FALSE(Korvo::isPaused());

    // A page outside the pages shows none and drives nothing; opening again starts at page 0.
    pause->GoToScreen(5);
    EXPECT_FALSE(mainPage->activeSelf());
    EXPECT_FALSE(controlsPage->activeSelf());
    // Nothing is expected of this call except that it copes with a page number, 5, that has no
    // page behind it.
    pause->DoFixedUpdate(cancel.previous, cancel.current, cancel.none, cancel.none);
    pause->OnHide();
    pause->OnShow();
    EXPECT_EQ(pause->currentScreen, 0);
    EXPECT_TRUE(mainPage->activeSelf());
    Scene::Current()->Destroy(made.value);
}

struct AfterBattleCase {
    const char* what;
    const char* script;
    const char* next;
};

TEST(MenuWidgets, TheAfterBattleMenuRematchesOrGoesToTheBoxersOrTheMainMenu) {
    // The cursor starts nowhere, so the first down is spent on selecting an entry. That is why the
    // other boxers take two downs and another stage takes three, while confirm alone falls back to
    // the rematch.
    const std::vector<AfterBattleCase> cases = {
        {"confirm with nothing selected: the rematch", "confirm", "LoadingBattleScreen"},
        {"the other boxers", "down\ndown\nconfirm", "CharacterSelectionScreen"},
        {"another stage", "down\ndown\ndown\nconfirm", "StageSelectionScreen"},
        {"cancel: the main menu", "cancel", "MainMenuScreen"},
    };
    for (const AfterBattleCase& c : cases) {
        MemoryPreferences preferences;
        Game game(preferences);
        ASSERT_TRUE(game.session);
        ASSERT_TRUE(game.Play("wait-screen MainMenuScreen"));
        GlobalInfo& config = game.session->config();
        // No battle was played, so the picks a rematch needs are written to the config by hand.
        config.player1Character = config.characters[0];
        config.player2Character = config.characters[1];
        config.selectedStage = config.stages[0];
        Korvo::StartVersusModeAfterBattleScreen();
        ASSERT_TRUE(game.Play("wait-screen VersusModeAfterBattleScreen")) << c.what;
        EXPECT_EQ(Game::Cursor(), nullptr) << "nothing is selected before a key is pressed";
        ASSERT_TRUE(game.Play(std::string(c.script) + "\nwait-screen " + c.next)) << c.what;
    }
}

TEST(MenuWidgets, TheLoadingScreenShowsThePicksAndStartsTheBattle) {
    MemoryPreferences preferences;
    Game game(preferences);
    ASSERT_TRUE(game.session);
    ASSERT_TRUE(game.Play("wait-screen MainMenuScreen"));
    // The picks the selection screens make once they are shown (showing them clears the picks).
    Korvo::StartCpuVersusCpu(Fix64::Zero);
    ASSERT_TRUE(game.Play("wait-screen CharacterSelectionScreen"));
    GlobalInfo& config = game.session->config();
    // The characters are taken in reverse order, so a screen that showed them in list order, or
    // mixed up the two players, would fail the name checks.
    config.player1Character = config.characters[1];
    config.player2Character = config.characters[0];
    config.selectedStage = config.stages[0];
    Korvo::StartLoadingBattleScreen();
    ASSERT_TRUE(game.Play("wait-screen LoadingBattleScreen"));
    EXPECT_EQ(Game::Node("name1")->text->text, config.characters[1]->characterName);
    EXPECT_EQ(Game::Node("name2")->text->text, config.characters[0]->characterName);
    EXPECT_EQ(Game::Node("portrait1")->image->picture, config.characters[1]->profilePictureBig.path);
    EXPECT_EQ(Game::Node("stage")->image->picture, config.stages[0]->screenshot.path);
    // No key is pressed here: the loading screen has to go on to the battle by itself.
    ASSERT_TRUE(game.Play("wait-screen BattleGUI"));
    EXPECT_TRUE(game.session->matchRunning());
}

} // namespace
} // namespace Korvo3D
