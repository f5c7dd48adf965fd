/*
 * Fills the loading screen from the chosen fighters and stage, then times the way into the battle.
 * OnShow starts one countdown in steps; when DoFixedUpdate has run it out, StartGame starts a
 * second one, whose end calls StartBattle. Both counters rest at -1, which means not running.
 */
#include "screens/DefaultLoadingBattleScreen.h"

#include "definitions/CharacterInfo.h"
#include "definitions/GlobalInfo.h"
#include "definitions/StageOptions.h"
#include "engine/core/Korvo.h"
#include "screens/ScreenTemplates.h"
#include "ui/UiNode.h"

namespace Korvo3D {

namespace {

// A reference that finds no node, or a node without a text, is skipped, so a layout may leave the
// widget out.
void ShowText(KorvoScreen& screen, const std::string& reference, const std::string& text) {
    if (UiNode* node = ScreenNode(screen, reference); node != nullptr && node->text) {
        node->text->text = text;
    }
}

void ShowPicture(KorvoScreen& screen, const std::string& reference, const ResourceRef& picture) {
    if (UiNode* node = ScreenNode(screen, reference); node != nullptr && node->image) {
        node->image->picture = picture.path;
    }
}

} // namespace

void DefaultLoadingBattleScreen::ReadFields(ScreenFields& fields) {
    audio.Read(fields, false, "delayBeforeMusic");
    fields.Node("namePlayer1", namePlayer1, ScreenWidget::Text);
    fields.Node("namePlayer2", namePlayer2, ScreenWidget::Text);
    fields.Node("portraitPlayer1", portraitPlayer1, ScreenWidget::Image);
    fields.Node("portraitPlayer2", portraitPlayer2, ScreenWidget::Image);
    fields.Node("screenshotStage", screenshotStage, ScreenWidget::Image);
    fields.Seconds("presentationTime", presentationTime);
}

void DefaultLoadingBattleScreen::OnShow() {
    LoadingBattleScreen::OnShow();
    ShowScreenTree(*this);
    audio.Open();
    if (const GlobalInfo* config = Korvo::config) {
        if (const CharacterInfo* player1 = config->player1Character) {
            ShowPicture(*this, portraitPlayer1, player1->profilePictureBig);
            ShowText(*this, namePlayer1, player1->characterName);
        }
        if (const CharacterInfo* player2 = config->player2Character) {
            ShowPicture(*this, portraitPlayer2, player2->profilePictureBig);
            ShowText(*this, namePlayer2, player2->characterName);
        }
        if (config->selectedStage != nullptr) {
            ShowPicture(*this, screenshotStage, config->selectedStage->screenshot);
        }
    }
    // A battle countdown left from an earlier showing is dropped before the presentation is timed
    // anew.
    _stepsUntilBattle = -1;
    _stepsUntilStartGame = MenuDelaySteps(presentationTime);
}

void DefaultLoadingBattleScreen::StartGame() {
    // A countdown already running is left alone, so a second call cannot push the battle back.
    if (_stepsUntilBattle < 0 && Korvo::config != nullptr) {
        _stepsUntilBattle = Korvo::SecondsToSteps(Korvo::config->_preloadingTime);
    }
}

void DefaultLoadingBattleScreen::DoFixedUpdate(const InputEventsMap&, const InputEventsMap&, const InputEventsMap&,
                                               const InputEventsMap&) {
    audio.Step();
    // The value is tested before it is lowered: from 2 the updates see 2, 1 and 0, the third one
    // fires, and the counter rests at -1. StartGame runs ahead of the second test, so a preloading
    // time of 0 steps starts the battle in this same update.
    if (_stepsUntilStartGame >= 0 && _stepsUntilStartGame-- == 0) {
        StartGame();
    }
    if (_stepsUntilBattle >= 0 && _stepsUntilBattle-- == 0) {
        StartBattle();
    }
}

} // namespace Korvo3D
