/*
 * Keeps the state of the in-battle HUD: bars, names, alerts, round markers, timer, input history
 * and the pause screen. The base class subscribes to the game's events while shown, tracks both
 * players and opens the next menu after the match. DefaultBattleGUI builds on it: event handlers
 * set texts, timers and markers, and DoFixedUpdate then moves, expires and refills them step by
 * step. isRunning, set when a game begins and cleared when it ends, gates both the stepping and
 * the input history. Overrides that extend a base handler call it first, since they read the
 * player data it fills in.
 */
#include "screens/BattleGUI.h"

#include "definitions/BlockOptions.h"
#include "definitions/CharacterInfo.h"
#include "definitions/ComboOptions.h"
#include "definitions/DebugOptions.h"
#include "definitions/GameGUI.h"
#include "definitions/GlobalInfo.h"
#include "definitions/HitOptions.h"
#include "definitions/LanguageOptions.h"
#include "definitions/RoundOptions.h"
#include "definitions/StageOptions.h"
#include "engine/core/Korvo.h"
#include "fighter/ControlsScript.h"
#include "host/Log.h"
#include "host/Scene.h"
#include "screens/MenuInput.h"
#include "screens/ScreenDelay.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace Korvo3D {

using FPLibrary::Fix64;

namespace {

template <class EventType> using HandlerOf = typename EventType::Handler;

// The search resumes behind the inserted text, so a replacement that contains the token is not
// replaced again. The token must not be empty, as an empty one matches at every position.
void ReplaceAll(std::string& text, std::string_view what, const std::string& with) {
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size())) {
        text.replace(at, what.size(), with);
    }
}

// A bar's share of its full length, kept within 0-1: 250 of 1000 gives 0.25. A total of zero or
// less gives an empty bar instead of a division by zero.
float Fill(float value, float total) {
    return total > 0 ? std::clamp(value / total, 0.0f, 1.0f) : 0.0f;
}

// The fighter's opponent, whether or not the fighter was told it.
const ControlsScript* OpponentOf(const ControlsScript* controls) {
    if (controls == nullptr) {
        return nullptr;
    }
    if (controls->opControlsScript != nullptr) {
        return controls->opControlsScript;
    }
    // Compares with fighter 1 to find the other side; any fighter that is not the first gets
    // fighter 1 as its opponent.
    return Korvo::GetControlsScript(controls == Korvo::GetControlsScript(1) ? 2 : 1);
}

// Clamping t keeps a large step from overshooting: from t = 1 on, the result is the target itself.
float Lerp(float from, float to, float t) {
    return from + (to - from) * std::clamp(t, 0.0f, 1.0f);
}

} // namespace

// ---- The base: events, the match's end ----

template <class Visitor> void BattleGUI::ForEachSubscription(Visitor&& visit) {
    // The one list of subscriptions for both OnShow and OnHide. An event added here is also
    // removed on hiding; one subscribed elsewhere could still call a HUD that is gone.
    visit(Korvo::OnGameBegin, HandlerOf<decltype(Korvo::OnGameBegin)>::Of<&BattleGUI::OnGameBegin>(this));
    visit(Korvo::OnGameEnds, HandlerOf<decltype(Korvo::OnGameEnds)>::Of<&BattleGUI::OnGameEnd>(this));
    visit(Korvo::OnGamePaused, HandlerOf<decltype(Korvo::OnGamePaused)>::Of<&BattleGUI::OnGamePaused>(this));
    visit(Korvo::OnRoundBegins, HandlerOf<decltype(Korvo::OnRoundBegins)>::Of<&BattleGUI::OnRoundBegin>(this));
    visit(Korvo::OnRoundEnds, HandlerOf<decltype(Korvo::OnRoundEnds)>::Of<&BattleGUI::OnRoundEnd>(this));
    visit(Korvo::OnLifePointsChange,
          HandlerOf<decltype(Korvo::OnLifePointsChange)>::Of<&BattleGUI::OnLifePointsChange>(this));
    visit(Korvo::OnNewAlert, HandlerOf<decltype(Korvo::OnNewAlert)>::Of<&BattleGUI::OnNewAlert>(this));
    visit(Korvo::OnHit, HandlerOf<decltype(Korvo::OnHit)>::Of<&BattleGUI::OnHit>(this));
    visit(Korvo::OnBlock, HandlerOf<decltype(Korvo::OnBlock)>::Of<&BattleGUI::OnBlock>(this));
    visit(Korvo::OnParry, HandlerOf<decltype(Korvo::OnParry)>::Of<&BattleGUI::OnParry>(this));
    visit(Korvo::OnMove, HandlerOf<decltype(Korvo::OnMove)>::Of<&BattleGUI::OnMove>(this));
    visit(Korvo::OnBasicMove, HandlerOf<decltype(Korvo::OnBasicMove)>::Of<&BattleGUI::OnBasicMove>(this));
    visit(Korvo::OnButton, HandlerOf<decltype(Korvo::OnButton)>::Of<&BattleGUI::OnButtonPress>(this));
    visit(Korvo::OnTimer, HandlerOf<decltype(Korvo::OnTimer)>::Of<&BattleGUI::OnTimer>(this));
    visit(Korvo::OnTimeOver, HandlerOf<decltype(Korvo::OnTimeOver)>::Of<&BattleGUI::OnTimeOver>(this));
    visit(Korvo::OnInput, HandlerOf<decltype(Korvo::OnInput)>::Of<&BattleGUI::OnInput>(this));
    visit(Korvo::OnBodyVisibilityChange,
          HandlerOf<decltype(Korvo::OnBodyVisibilityChange)>::Of<&BattleGUI::OnBodyVisibilityChange>(this));
    visit(Korvo::OnParticleEffects,
          HandlerOf<decltype(Korvo::OnParticleEffects)>::Of<&BattleGUI::OnParticleEffects>(this));
    visit(Korvo::OnSideSwitch, HandlerOf<decltype(Korvo::OnSideSwitch)>::Of<&BattleGUI::OnSideSwitch>(this));
}

void BattleGUI::OnShow() {
    KorvoScreen::OnShow();
    // Replace: a HUD shown twice still hears each event once.
    ForEachSubscription([](auto& event, auto handler) { event.Replace(handler); });
}

void BattleGUI::OnHide() {
    ForEachSubscription([](auto& event, auto handler) { event.Remove(handler); });
    KorvoScreen::OnHide();
}

// Gives 1 or 2, or 0 for null and for a character of neither side; OnNewAlert uses the 0 to choose
// the main alert. The character may match the one stored at the game's beginning, the game's
// current player or the fighter's own info. Side 1 is tried first, so it wins when both sides
// share one object.
int BattleGUI::SideOf(const CharacterInfo* character) const {
    if (character == nullptr) {
        return 0;
    }
    for (int side = 1; side <= 2; ++side) {
        const PlayerInfo& playerInfo = side == 1 ? player1 : player2;
        const ControlsScript* controls = Korvo::GetControlsScript(side);
        if (character == playerInfo.character || character == Korvo::GetPlayer(side) ||
            (controls != nullptr && character == controls->myInfo)) {
            return side;
        }
    }
    return 0;
}

void BattleGUI::OnGameBegin(CharacterInfo* player1Character, CharacterInfo* player2Character, StageOptions* stage) {
    for (int side = 1; side <= 2; ++side) {
        PlayerInfo& playerInfo = Info(side);
        // Starts from a fresh record so that no wins or winner flag carry over from the match
        // before.
        playerInfo = PlayerInfo();
        playerInfo.character = side == 1 ? player1Character : player2Character;
        if (playerInfo.character != nullptr) {
            playerInfo.totalLife = static_cast<float>(playerInfo.character->lifePoints);
            // The displayed life starts at the full value, so the bar is full at once instead of
            // climbing from zero.
            playerInfo.targetLife = playerInfo.totalLife;
        }
    }
    if (stage != nullptr && !stage->music.empty()) {
        Korvo::PlayMusic(stage->music);
    }
    isRunning = true;
}

void BattleGUI::OnGameEnd(CharacterInfo* winner, CharacterInfo* /*loser*/) {
    isRunning = false;
    // Without a known winner the side is 0 and neither player is marked as the winner, which in
    // story mode leads to the continue screen.
    const int winningSide = SideOf(winner);
    player1.winner = winningSide == 1;
    player2.winner = winningSide == 2;
    // Synchronised, so both devices of a network match open the menu on the same frame.
    Korvo::DelaySynchronizedAction(Action::Of<&BattleGUI::OpenMenuAfterBattle>(this),
                                   ScreenDelaySteps(MenuAfterBattleDelayTenths, 10));
}

// Runs some time after OnGameEnd and reads the game mode and the winner flag only then, so both
// must still hold their values from the match. Story mode goes by player 1 alone. Modes not
// listed, the training room among them, return to the main menu.
void BattleGUI::OpenMenuAfterBattle() {
    switch (Korvo::gameMode) {
    case GameMode::VersusMode:
    case GameMode::ChallengeMode:
    case GameMode::NetworkGame:
        Korvo::StartVersusModeAfterBattleScreen();
        break;
    case GameMode::StoryMode:
        if (player1.winner) {
            Korvo::WonStoryModeBattle();
        } else {
            Korvo::StartStoryModeContinueScreen();
        }
        break;
    default:
        Korvo::StartMainMenuScreen();
        break;
    }
}

// Empty defaults for events the base does not react to. DefaultBattleGUI has its own versions for
// pausing, round begin and end, alerts, the timer, time over and input.
void BattleGUI::OnGamePaused(bool) {}
void BattleGUI::OnRoundBegin(int) {}
void BattleGUI::OnRoundEnd(CharacterInfo*, CharacterInfo*) {}
void BattleGUI::OnLifePointsChange(float, CharacterInfo*) {}
void BattleGUI::OnNewAlert(const std::string&, CharacterInfo*) {}
void BattleGUI::OnHit(HitBox*, MoveInfo*, CharacterInfo*) {}
void BattleGUI::OnBlock(HitBox*, MoveInfo*, CharacterInfo*) {}
void BattleGUI::OnParry(HitBox*, MoveInfo*, CharacterInfo*) {}
void BattleGUI::OnMove(MoveInfo*, CharacterInfo*) {}
void BattleGUI::OnBasicMove(BasicMoveReference, CharacterInfo*) {}
void BattleGUI::OnButtonPress(ButtonPress, CharacterInfo*) {}
void BattleGUI::OnBodyVisibilityChange(MoveInfo*, CharacterInfo*, BodyPartVisibilityChange*, HitBox*) {}
void BattleGUI::OnParticleEffects(MoveInfo*, CharacterInfo*, MoveParticleEffect*) {}
void BattleGUI::OnSideSwitch(int, CharacterInfo*) {}
void BattleGUI::OnTimer(Fix64) {}
void BattleGUI::OnTimeOver() {}
void BattleGUI::OnInput(std::span<const std::shared_ptr<InputReferences>>, int) {}

// ---- The standard HUD ----

int DefaultBattleGUI::WonRoundsGUI::GetNumberOfRoundsImages() const {
    const int total = Korvo::config->roundOptions->totalRounds;
    return visibleImages == VisibleImages::AllRounds ? total : (total + 1) / 2;
}

std::string DefaultBattleGUI::TimerText(Fix64 time) {
    // A clock without limit may arrive as infinity or as the largest value; both show the sign
    // instead of a huge number.
    if (Fix64::IsInfinity(time) || time >= Fix64::MaxValue) {
        return "∞";
    }
    return std::to_string(static_cast<std::int64_t>(Fix64::Round(time)));
}

void DefaultBattleGUI::OnShow() {
    BattleGUI::OnShow();
    // An announcer already set is kept; the configured one only fills the gap.
    if (!announcer && Korvo::config->gameGUI) {
        announcer = Korvo::config->gameGUI->announcer;
    }
    _combosByHits.clear();
    if (announcer) {
        _combosByHits = announcer->combos;
        // Null entries go before the sort, whose comparison dereferences each one. With the most
        // hits first, ProcessMessage can take the first entry that is reached as the best one.
        std::erase(_combosByHits, nullptr);
        std::stable_sort(_combosByHits.begin(), _combosByHits.end(),
                         [](const auto& a, const auto& b) { return a->hits > b->hits; });
    }
    hiding = false;
}

void DefaultBattleGUI::OnHide() {
    for (int side = 0; side < 2; ++side) {
        buttonPresses[static_cast<std::size_t>(side)].clear();
        inputReferences[static_cast<std::size_t>(side)].clear();
    }
    // Must be set before OnGamePaused(false), which closes an open pause screen and would
    // otherwise start the stage music again while the HUD is going away.
    hiding = true;
    OnGamePaused(false);
    BattleGUI::OnHide();
}

// Stays silent without an announcer, when muted or for an empty clip. Callers still test the
// announcer themselves, because they read the clip out of it before this check runs.
void DefaultBattleGUI::PlayAnnouncer(const ResourceRef& clip) const {
    if (announcer && !muteAnnouncer && !clip.empty()) {
        Korvo::PlaySound(clip);
    }
}

// Checks the sprites the markers need and logs the first one missing. On false the callers skip
// the markers only; the rest of the HUD carries on. Lost-round sprites matter only when all rounds
// are shown.
bool DefaultBattleGUI::RoundSpritesPresent() const {
    if (wonRounds.NotFinishedRounds.empty()) {
        Log::Error("\"Not Finished Rounds\" Sprite not found! Make sure you have set the sprite correctly in the "
                   "Editor");
        return false;
    }
    if (wonRounds.WonRounds.empty()) {
        Log::Error("\"Won Rounds\" Sprite not found! Make sure you have set the sprite correctly in the Editor");
        return false;
    }
    if (wonRounds.LostRounds.empty() && wonRounds.visibleImages == VisibleImages::AllRounds) {
        Log::Error("\"Lost Rounds\" Sprite not found! If you want to display Lost Rounds, make sure you have set the "
                   "sprite correctly in the Editor");
        return false;
    }
    return true;
}

namespace {

void LogTooFewMarkers(int side, int expected, std::size_t found) {
    Log::Error("Player " + std::to_string(side) +
               ": not enough \"Won Rounds\" Images not found! Expected:" + std::to_string(expected) +
               " / Found: " + std::to_string(found) + "\nMake sure you have set the images correctly in the Editor");
}

} // namespace

void DefaultBattleGUI::UpdateBars() {
    const bool hasGauge = Korvo::config->gameGUI->hasGauge;
    for (int side = 1; side <= 2; ++side) {
        PlayerGUI& gui = GUI(side);
        const PlayerInfo& playerInfo = Info(side);
        // Uses targetLife, the value DoFixedUpdate moves gradually, not the fighter's real life;
        // that is what makes the bar slide after a hit.
        gui.lifeBarFill = Fill(playerInfo.targetLife, playerInfo.totalLife);
        gui.gaugeShown = hasGauge;
        const ControlsScript* controls = Korvo::GetControlsScript(side);
        // Without a fighter or a character the gauge keeps its last fill.
        if (hasGauge && controls != nullptr && playerInfo.character != nullptr) {
            gui.gaugeFill = Fill(static_cast<float>(controls->currentGaugePoints),
                                 static_cast<float>(playerInfo.character->maxGaugePoints));
        }
    }
}

void DefaultBattleGUI::OnGameBegin(CharacterInfo* player1Character, CharacterInfo* player2Character,
                                   StageOptions* stage) {
    BattleGUI::OnGameBegin(player1Character, player2Character, stage);
    if (RoundSpritesPresent()) {
        const int images = wonRounds.GetNumberOfRoundsImages();
        for (int side = 1; side <= 2; ++side) {
            std::vector<RoundImage>& markers = GUI(side).wonRoundsImages;
            if (markers.size() < static_cast<std::size_t>(images)) {
                LogTooFewMarkers(side, images, markers.size());
                // A side with too few markers is left untouched, while the other side is still set
                // up.
                continue;
            }
            for (std::size_t i = 0; i < markers.size(); ++i) {
                // Surplus markers are switched off: with 5 in the list and 2 needed, only the
                // first two stay on.
                markers[i].enabled = i < static_cast<std::size_t>(images);
                if (markers[i].enabled) {
                    markers[i].sprite = wonRounds.NotFinishedRounds;
                }
            }
        }
    }
    for (int side = 1; side <= 2; ++side) {
        PlayerGUI& gui = GUI(side);
        const CharacterInfo* character = Info(side).character;
        gui.name = character != nullptr ? character->characterName : std::string();
        gui.portraitShown = character != nullptr && !character->profilePictureSmall.empty();
        gui.portrait = gui.portraitShown ? character->profilePictureSmall : ResourceRef();
    }
    timerShown = Korvo::config->roundOptions->hasTimer;
    if (timerShown) {
        timer = TimerText(Korvo::config->roundOptions->_timer);
    }
    // Fills the bars now, so they are right before the first step of the match.
    UpdateBars();
}

void DefaultBattleGUI::DoFixedUpdate(const InputEventsMap& player1PreviousInputs,
                                     const InputEventsMap& player1CurrentInputs,
                                     const InputEventsMap& player2PreviousInputs,
                                     const InputEventsMap& player2CurrentInputs) {
    BattleGUI::DoFixedUpdate(player1PreviousInputs, player1CurrentInputs, player2PreviousInputs, player2CurrentInputs);
    // Outside a match nothing below runs: alerts neither move nor expire, and an open pause screen
    // gets no input.
    if (!isRunning) {
        return;
    }
    const float dt = Korvo::fixedDeltaTime().ToFloat();
    for (int side = 1; side <= 2; ++side) {
        AlertGUI& alert = GUI(side).alert;
        float& alertTimer = side == 1 ? player1AlertTimer : player2AlertTimer;
        // Each step covers the share t of the distance still left, so an alert starts fast and
        // slows down: with t = 0.1 and 100 to go, 90 remain, then 81.
        const float t = dt * alert.movementSpeed;
        alert.position = {Lerp(alert.position.x, alert.finalPosition.x, t),
                          Lerp(alert.position.y, alert.finalPosition.y, t),
                          Lerp(alert.position.z, alert.finalPosition.z, t)};
        // The text goes on the first step that finds the timer at zero or below. With no text the
        // timer merely keeps falling, which does no harm because OnNewAlert sets it afresh.
        if (alertTimer <= 0 && !alert.text.empty()) {
            alert.text.clear();
        } else {
            alertTimer -= dt;
        }
    }
    if (mainAlertTimer <= 0 && !mainAlert.text.empty()) {
        mainAlert.text.clear();
    } else {
        mainAlertTimer -= dt;
    }

    for (int side = 1; side <= 2; ++side) {
        const ControlsScript* controls = Korvo::GetControlsScript(side);
        if (controls == nullptr) {
            continue;
        }
        PlayerInfo& playerInfo = Info(side);
        const float life = controls->currentLifePoints.ToFloat();
        // Moves the displayed life towards the real one at a fixed speed, without passing it. From
        // 1000 to 700 at a lifeDownSpeed of 500 and steps of 0.02, it loses 10 a step and arrives
        // after 30 steps. The max here keeps the rise below from acting in the same step.
        if (playerInfo.targetLife > life) {
            playerInfo.targetLife = std::max(life, playerInfo.targetLife - dt * lifeDownSpeed);
        }
        if (playerInfo.targetLife < life) {
            playerInfo.targetLife = std::min(life, playerInfo.targetLife + dt * lifeUpSpeed);
        }
    }

    const ControlsScript* one = Korvo::GetControlsScript(1);
    const ControlsScript* two = Korvo::GetControlsScript(2);
    const bool bothStanding =
        one != nullptr && two != nullptr && one->currentLifePoints > Fix64(0) && two->currentLifePoints > Fix64(0);
    // Start toggles the pause for either player, but not in a network game and not once a fighter
    // has run out of life.
    if (bothStanding && Korvo::gameMode != GameMode::NetworkGame &&
        (MenuInput::Read(player1PreviousInputs, player1CurrentInputs).startButtonDown ||
         MenuInput::Read(player2PreviousInputs, player2CurrentInputs).startButtonDown)) {
        Korvo::PauseGame(!Korvo::isPaused());
    }

    UpdateBars();
    if (pause != nullptr) {
        pause->DoFixedUpdate(player1PreviousInputs, player1CurrentInputs, player2PreviousInputs, player2CurrentInputs);
    }
}

// The HUD has no options of its own, so a choice goes to the open pause screen or is ignored.
void DefaultBattleGUI::SelectOption(int option, int player) {
    if (pause != nullptr) {
        pause->SelectOption(option, player);
    }
}

void DefaultBattleGUI::OnGameEnd(CharacterInfo* winner, CharacterInfo* loser) {
    // Clears isRunning, after which alerts still on screen no longer expire: a victory text stays
    // up although the names and the timer are cleared here.
    BattleGUI::OnGameEnd(winner, loser);
    player1GUI.name.clear();
    player2GUI.name.clear();
    info.clear();
    timer.clear();
}

void DefaultBattleGUI::OnGamePaused(bool isPaused) {
    if (pauseScreen.empty()) {
        return;
    }
    if (isPaused) {
        // A repeated pause must not open a second screen, since only one is remembered and could
        // be closed again.
        if (pause != nullptr) {
            return;
        }
        const auto made = Scene::Current()->Instantiate(pauseScreen, Korvo::canvas);
        pause = made ? made.value->GetComponent<KorvoScreen>() : nullptr;
        if (pause != nullptr) {
            pause->OnShow();
        } else if (made) {
            // An instance without a KorvoScreen could not be controlled or closed later, so it is
            // destroyed right away.
            Scene::Current()->Destroy(made.value);
        }
    } else if (pause != nullptr) {
        const StageOptions* stage = Korvo::GetStage().get();
        if (!hiding && stage != nullptr && !stage->music.empty()) {
            Korvo::PlayMusic(stage->music);
        }
        KorvoScreen* shown = pause;
        // Forgotten before OnHide runs: if hiding leads back here with another unpause, there is
        // no screen left to close twice. The object is destroyed last because OnHide still needs
        // it.
        pause = nullptr;
        shown->OnHide();
        Scene::Current()->Destroy(&shown->sceneObject());
    }
}

void DefaultBattleGUI::OnRoundBegin(int roundNumber) {
    player1GUI.alert.text.clear();
    player2GUI.alert.text.clear();
    const LanguageOptions& language = Korvo::Language();
    if (Korvo::gameMode == GameMode::ChallengeMode) {
        OnNewAlert(language.challengeBegins, nullptr);
        return;
    }
    // With 3 rounds in total, rounds 1 and 2 are announced by number and round 3 as the final one.
    // A match of a single round starts with the final round.
    if (roundNumber < Korvo::config->roundOptions->totalRounds) {
        OnNewAlert(language.round, nullptr);
        if (announcer) {
            const std::array<const ResourceRef*, 3> firstRounds{&announcer->round1, &announcer->round2,
                                                                &announcer->round3};
            // Rounds 1-3 pick entries 0-2 and later ones share a clip: round 4 of 7 plays
            // otherRounds. The range check also guards the array index.
            PlayAnnouncer(roundNumber >= 1 && roundNumber <= 3 ? *firstRounds[static_cast<std::size_t>(roundNumber - 1)]
                                                               : announcer->otherRounds);
        }
    } else {
        OnNewAlert(language.finalRound, nullptr);
        if (announcer) {
            PlayAnnouncer(announcer->finalRound);
        }
    }
}

void DefaultBattleGUI::OnRoundEnd(CharacterInfo* winner, CharacterInfo* loser) {
    BattleGUI::OnRoundEnd(winner, loser);
    const int side = SideOf(winner) == 2 ? 2 : 1;
    // Swaps the sides: 3 - 1 = 2 and 3 - 2 = 1.
    const int other = 3 - side;
    const ControlsScript* controls = Korvo::GetControlsScript(side);
    const int won = controls != nullptr ? controls->roundsWon : 0;
    Info(side).wonRounds = won;
    const int totalRounds = Korvo::config->roundOptions->totalRounds;

    if (RoundSpritesPresent()) {
        const int images = wonRounds.GetNumberOfRoundsImages();
        std::vector<RoundImage>& winnerMarkers = GUI(side).wonRoundsImages;
        if (wonRounds.visibleImages == VisibleImages::AllRounds) {
            // With all rounds shown, the round's number picks the marker on both sides: round 2
            // marks entry 1 as won for one player and lost for the other. currentRound must
            // therefore still be the round that has just ended.
            const int index = Korvo::simulated.currentRound - 1;
            std::vector<RoundImage>& loserMarkers = GUI(other).wonRoundsImages;
            if (index >= 0 && static_cast<std::size_t>(index) < winnerMarkers.size() &&
                static_cast<std::size_t>(index) < loserMarkers.size()) {
                winnerMarkers[static_cast<std::size_t>(index)].sprite = wonRounds.WonRounds;
                loserMarkers[static_cast<std::size_t>(index)].sprite = wonRounds.LostRounds;
            } else {
                LogTooFewMarkers(side, images, std::min(winnerMarkers.size(), loserMarkers.size()));
            }
        } else if (won >= 1 && static_cast<std::size_t>(won) <= winnerMarkers.size()) {
            winnerMarkers[static_cast<std::size_t>(won - 1)].sprite = wonRounds.WonRounds;
        } else if (Korvo::gameMode != GameMode::ChallengeMode) {
            LogTooFewMarkers(side, images, winnerMarkers.size());
        }
    }

    // More than half of the rounds: 3 / 2 is 1, so two wins decide a match of 3, and three wins a
    // match of 5.
    const bool matchWon = won > totalRounds / 2;
    // Perfect means that the winner's life still equals the character's full life points.
    const bool perfect =
        controls != nullptr && winner != nullptr && controls->currentLifePoints == Fix64(winner->lifePoints);
    if (announcer) {
        if (matchWon) {
            PlayAnnouncer(side == 1 ? announcer->player1Wins : announcer->player2Wins);
        }
        if (perfect) {
            PlayAnnouncer(announcer->perfect);
        }
    }
    const LanguageOptions& language = Korvo::Language();
    if (perfect) {
        OnNewAlert(language.perfect, nullptr);
    }
    // The perfect text above is a main alert, and victory goes to the winner's own alert, so both
    // can be seen. In challenge mode the closing text is a main alert too and replaces the perfect
    // one.
    if (Korvo::gameMode == GameMode::ChallengeMode || matchWon) {
        OnNewAlert(Korvo::gameMode == GameMode::ChallengeMode ? language.challengeEnds : language.victory,
                   Korvo::gameMode == GameMode::ChallengeMode ? nullptr : winner);
        Korvo::PlayMusic(Korvo::config->roundOptions->victoryMusic);
    }
}

// Shows the message at the player's side, or as the main alert when the player is null or unknown.
// The kind of alert is recognised by comparing texts, so msg must be the string from
// Korvo::Language() with its placeholders still in it.
void DefaultBattleGUI::OnNewAlert(const std::string& msg, CharacterInfo* player) {
    const LanguageOptions& language = Korvo::Language();
    const int side = SideOf(player);
    if (side != 0) {
        ControlsScript* controls = Korvo::GetControlsScript(side);
        AlertGUI& alert = GUI(side).alert;
        alert.text = ProcessMessage(msg, controls);
        const ControlsScript* opponent = OpponentOf(controls);
        // While a combo is shown as it runs, the hits after the second only change the text in
        // place. The second hit, like any other alert, starts again from the initial position and
        // slides in.
        const bool comboRunning =
            msg == language.combo && opponent != nullptr && opponent->comboHits != 2 &&
            Korvo::config->comboOptions != nullptr &&
            Korvo::config->comboOptions->comboDisplayMode == ComboDisplayMode::ShowDuringComboExecution;
        if (!comboRunning) {
            alert.position = alert.initialPosition;
        }
        (side == 1 ? player1AlertTimer : player2AlertTimer) = 2;
        return;
    }
    mainAlert.text = ProcessMessage(msg, nullptr);
    // Timers fall by fixedDeltaTime: with steps of 1/60, a 2 lasts about 120 steps. Texts not
    // named here get 60 and in effect stay until another main alert replaces them.
    if (msg == language.round || msg == language.finalRound || msg == language.challengeBegins || msg == language.ko) {
        mainAlertTimer = 2;
    } else if (msg == language.fight) {
        mainAlertTimer = 1;
    } else {
        mainAlertTimer = 60;
    }
}

// Does more than build text: it also plays the sounds that belong to the message, so it must run
// once per alert.
std::string DefaultBattleGUI::ProcessMessage(const std::string& msg, ControlsScript* controlsScript) {
    const LanguageOptions& language = Korvo::Language();
    const ControlsScript* opponent = OpponentOf(controlsScript);
    if (msg == language.combo) {
        const int hits = opponent != nullptr ? opponent->comboHits : 0;
        // The list is sorted by falling hits, so the first entry within reach is the highest one:
        // with entries at 10, 5 and 3, a combo of 7 plays the one for 5. Below the lowest entry
        // nothing plays.
        const auto reached =
            std::find_if(_combosByHits.begin(), _combosByHits.end(), [hits](const auto& c) { return c->hits <= hits; });
        if (reached != _combosByHits.end()) {
            PlayAnnouncer((*reached)->audio);
        }
    } else if (msg == language.parry) {
        if (announcer) {
            PlayAnnouncer(announcer->parry);
        }
        // Played directly and not through PlayAnnouncer, so muting the announcer leaves the parry
        // sound audible. The counter hit sound below works the same way.
        if (Korvo::config->blockOptions) {
            Korvo::PlaySound(Korvo::config->blockOptions->parrySound);
        }
    } else if (msg == language.counterHit) {
        if (announcer) {
            PlayAnnouncer(announcer->counterHit);
        }
        if (Korvo::config->counterHitOptions) {
            Korvo::PlaySound(Korvo::config->counterHitOptions->sound);
        }
    } else if (msg == language.firstHit) {
        if (announcer) {
            PlayAnnouncer(announcer->firstHit);
        }
    } else if (msg == language.fight) {
        if (announcer) {
            PlayAnnouncer(announcer->fight);
        }
    } else if (msg == language.ko) {
        if (announcer) {
            PlayAnnouncer(announcer->ko);
        }
    } else {
        // Other messages are filled in without a fighter, so only %round% is replaced in them.
        controlsScript = nullptr;
    }
    return SetStringValues(msg, controlsScript);
}

std::string DefaultBattleGUI::SetStringValues(const std::string& msg, ControlsScript* controlsScript) {
    std::string text = msg;
    if (controlsScript != nullptr) {
        const ControlsScript* opponent = OpponentOf(controlsScript);
        // The count is read from the opponent, the one being hit: at 5 hits, "%combo% hits"
        // becomes "5 hits".
        ReplaceAll(text, "%combo%", std::to_string(opponent != nullptr ? opponent->comboHits : 0));
        ReplaceAll(text, "%character%", controlsScript->myInfo != nullptr ? controlsScript->myInfo->characterName : "");
    }
    ReplaceAll(text, "%round%", std::to_string(Korvo::simulated.currentRound));
    return text;
}

void DefaultBattleGUI::OnTimer(Fix64 time) {
    timer = TimerText(time);
}

void DefaultBattleGUI::OnTimeOver() {
    OnNewAlert(Korvo::Language().timeOver, nullptr);
    // ProcessMessage has no sound for this message, so the clip is played here.
    if (announcer) {
        PlayAnnouncer(announcer->timeOver);
    }
}

void DefaultBattleGUI::OnInput(std::span<const std::shared_ptr<InputReferences>> references, int player) {
    // The history is kept only in a running training match with the input display switched on. The
    // check of player also protects the array index below.
    if (!isRunning || references.empty() || Korvo::gameMode != GameMode::TrainingRoom ||
        !Korvo::config->trainingModeOptions || !Korvo::config->trainingModeOptions->inputInfo ||
        (player != 1 && player != 2)) {
        return;
    }
    const auto side = static_cast<std::size_t>(player - 1);
    InputRow row;
    for (const auto& reference : references) {
        if (reference != nullptr && !reference->activeIcon.empty()) {
            row.push_back(InputIcon{reference->activeIcon});
        }
    }
    // Input without icons adds no visible row, yet its references are stored below. The two lists
    // may differ in length, so an index into one does not fit the other.
    if (!row.empty()) {
        buttonPresses[side].push_back(std::move(row));
    }
    inputReferences[side].emplace_back(references.begin(), references.end());
    // New rows are added at the back, so the oldest are dropped from the front.
    while (buttonPresses[side].size() > MaxInputRows) {
        buttonPresses[side].erase(buttonPresses[side].begin());
    }
    while (inputReferences[side].size() > MaxInputRows) {
        inputReferences[side].erase(inputReferences[side].begin());
    }
    // Runs after the trimming because every remaining row moves up when the oldest one goes.
    LayOutInputRows(player);
}

// Places all rows of a player, who must be 1 or 2. Row 0 sits at 0.8 and row 11 would sit at 0.05.
void DefaultBattleGUI::LayOutInputRows(int player) {
    std::vector<InputRow>& rows = buttonPresses[static_cast<std::size_t>(player - 1)];
    for (std::size_t r = 0; r < rows.size(); ++r) {
        // The oldest row at 80 % of the height, each newer one 0.75 / 11 lower.
        const float height = 0.8f + (0.05f - 0.8f) * (static_cast<float>(r) / 11.0f);
        for (std::size_t i = 0; i < rows[r].size(); ++i) {
            InputIcon& icon = rows[r][i];
            icon.anchorX = player == 1 ? 0.0f : 1.0f;
            icon.anchorY = height;
            icon.pivotX = player == 1 ? 0.0f : 1.0f;
            icon.pivotY = 0.5f;
            // The rows mirror each other: player 1's icons run from the anchor at 0 in the
            // positive direction, player 2's from 1 in the negative one. The third icon sits 2
            // widths along, or -2 for player 2.
            icon.offsetInWidths = (player == 1 ? 1.0f : -1.0f) * static_cast<float>(i);
        }
    }
}

} // namespace Korvo3D
