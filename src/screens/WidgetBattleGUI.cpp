/*
 * The base class keeps the battle display's values, and this class writes them onto the nodes
 * named in the screen file. Most event handlers let the base update its state first and then call
 * Copy, which rewrites the widgets from that state. The damage bars are the one value computed
 * here, stepped before the copy while the battle is running. Input icons take their own path
 * through OnInput and a pool of reused nodes. During a rollback's resimulation Copy does nothing,
 * so the widgets catch up on a later call.
 */
#include "screens/WidgetBattleGUI.h"

#include "definitions/GameGUI.h"
#include "definitions/GlobalInfo.h"
#include "definitions/RoundOptions.h"
#include "engine/core/Korvo.h"
#include "fighter/ControlsScript.h"
#include "screens/ScreenTemplates.h"
#include "screens/WidgetCopy.h"
#include "ui/UiTree.h"

#include <algorithm>

namespace Korvo3D {

namespace {

// Upper limit for every speed field read below.
constexpr float MaxSpeed = 1e6f;

// The prefix makes one set of keys serve both sides: "player1" gives "player1LifeBar", "player2"
// gives "player2LifeBar".
void ReadPlayer(ScreenFields& fields, const std::string& prefix, WidgetBattleGUI::PlayerWidgets& widgets,
                DefaultBattleGUI::AlertGUI& alert) {
    fields.Node(prefix + "Name", widgets.name, ScreenWidget::Text);
    fields.Node(prefix + "Portrait", widgets.portrait, ScreenWidget::Image);
    fields.Node(prefix + "LifeBar", widgets.lifeBar, ScreenWidget::Image);
    fields.Node(prefix + "DamageBar", widgets.damageBar, ScreenWidget::Image);
    fields.Node(prefix + "GaugeMeter", widgets.gaugeMeter, ScreenWidget::Image);
    fields.Node(prefix + "Alert", widgets.alert, ScreenWidget::Text);
    fields.Nodes(prefix + "WonRoundsImages", widgets.wonRoundsImages, ScreenWidget::Image);
    // Seeded with the present positions so that an absent key leaves them as they are. The detour
    // through Vector2 is needed because Point reads two coordinates; the third is set to 0
    // afterwards.
    Vector2 initial{alert.initialPosition.x, alert.initialPosition.y};
    Vector2 final{alert.finalPosition.x, alert.finalPosition.y};
    fields.Point(prefix + "AlertInitialPosition", initial);
    fields.Point(prefix + "AlertFinalPosition", final);
    alert.initialPosition = {initial.x, initial.y, 0};
    alert.finalPosition = {final.x, final.y, 0};
    // Has to follow the reading of both points, so that the alert starts at the final position the
    // file gave.
    alert.position = alert.finalPosition;
    fields.Number(prefix + "AlertMovementSpeed", alert.movementSpeed, 0, MaxSpeed);
}

} // namespace

void WidgetBattleGUI::ReadFields(ScreenFields& fields) {
    ReadPlayer(fields, "player1", player1Widgets, player1GUI.alert);
    ReadPlayer(fields, "player2", player2Widgets, player2GUI.alert);
    fields.Node("mainAlert", mainAlertWidget, ScreenWidget::Text);
    fields.Node("timer", timerWidget, ScreenWidget::Text);
    fields.Node("info", infoWidget, ScreenWidget::Text);
    fields.Node("inputDisplay", inputDisplayWidget);
    fields.Point("inputIconSize", inputIconSize);
    fields.Number("lifeDownSpeed", lifeDownSpeed, 0, MaxSpeed);
    fields.Number("lifeUpSpeed", lifeUpSpeed, 0, MaxSpeed);
    fields.Seconds("damageBarHold", damageBarHold);
    fields.Number("damageBarSpeed", damageBarSpeed, 0, MaxSpeed);
    fields.Bool("muteAnnouncer", muteAnnouncer);
    fields.Bool("showInputs", showInputs);
    fields.Picture("notFinishedRoundsPicture", wonRounds.NotFinishedRounds);
    fields.Picture("wonRoundsPicture", wonRounds.WonRounds);
    fields.Picture("lostRoundsPicture", wonRounds.LostRounds);
    // The file has a flag where the class has an enum. The flag starts from the present setting,
    // so an absent key keeps it, and is turned back into one of the two values after reading.
    bool allRounds = wonRounds.visibleImages == VisibleImages::AllRounds;
    fields.Bool("showAllRounds", allRounds);
    wonRounds.visibleImages = allRounds ? VisibleImages::AllRounds : VisibleImages::WonRounds;
}

// The cast is there because ScreenNode takes a non-const screen, while lookups are also wanted
// from const methods. The name is resolved anew on each call and the result may be null.
UiNode* WidgetBattleGUI::Node(const std::string& reference) const {
    return ScreenNode(const_cast<WidgetBattleGUI&>(*this), reference);
}

void WidgetBattleGUI::OnShow() {
    DefaultBattleGUI::OnShow();
    ShowScreenTree(*this);
    // The pause screen is the one the configuration names, unless the HUD has its own.
    if (pauseScreen.empty() && Korvo::config != nullptr && Korvo::config->gameGUI != nullptr) {
        pauseScreen = Korvo::config->gameGUI->pauseScreen;
    }
    // As many round markers as the layout has; the rules decide which of them show.
    for (int side = 1; side <= 2; ++side) {
        // Also resets every marker to its default state. Copy pairs markers and widget names by
        // index, so the two lists should have the same length.
        GUI(side).wonRoundsImages.assign(Widgets(side).wonRoundsImages.size(), RoundImage{});
    }
    Copy();
}

// Both damage bars start level with the present life and with no hold running. A last target left
// over from an earlier match could be higher than the new life, and the first step would take that
// for a blow.
void WidgetBattleGUI::OnGameBegin(CharacterInfo* player1Character, CharacterInfo* player2Character,
                                  StageOptions* stage) {
    // The stage's music loops, whatever the last match's jingle left.
    Korvo::LoopMusic(true);
    DefaultBattleGUI::OnGameBegin(player1Character, player2Character, stage);
    for (int side = 1; side <= 2; ++side) {
        const float total = Info(side).targetLife;
        _damage[static_cast<std::size_t>(side - 1)] = DamageBar{total, 0, total};
    }
    Copy();
}

void WidgetBattleGUI::DoFixedUpdate(const InputEventsMap& player1PreviousInputs,
                                    const InputEventsMap& player1CurrentInputs,
                                    const InputEventsMap& player2PreviousInputs,
                                    const InputEventsMap& player2CurrentInputs) {
    DefaultBattleGUI::DoFixedUpdate(player1PreviousInputs, player1CurrentInputs, player2PreviousInputs,
                                    player2CurrentInputs);
    // While the battle is not running the damage bars stand still, hold time included, but the
    // widgets are still refreshed.
    if (isRunning) {
        StepDamageBars(Korvo::fixedDeltaTime().ToFloat());
    }
    Copy();
}

// The damage bar trails behind the life: it waits damageBarHold seconds after a blow, then falls
// at damageBarSpeed life per second. From 1000 towards 970 at speed 200 and a dt of 0.1 it goes to
// 980, then to max(970, 960) = 970. A further blow during the wait starts the full hold again.
void WidgetBattleGUI::StepDamageBars(float dt) {
    for (int side = 1; side <= 2; ++side) {
        DamageBar& bar = _damage[static_cast<std::size_t>(side - 1)];
        const float target = Info(side).targetLife;
        if (target < bar.lastTarget) {
            // A new blow: the bar waits again before it follows.
            bar.holdLeft = damageBarHold;
        }
        bar.lastTarget = target;
        // Healing past the bar lifts it at once, so it never ends a step below the target.
        if (bar.life <= target) {
            bar.life = target;
        } else if (bar.holdLeft > 0) {
            // The step that uses up the hold does not move the bar; the fall begins on the next
            // one.
            bar.holdLeft -= dt;
        } else {
            bar.life = std::max(target, bar.life - dt * damageBarSpeed);
        }
    }
}

// The copy comes after the base call because it shows what that call has just changed.
void WidgetBattleGUI::OnGameEnd(CharacterInfo* winner, CharacterInfo* loser) {
    DefaultBattleGUI::OnGameEnd(winner, loser);
    Copy();
}

void WidgetBattleGUI::OnRoundBegin(int roundNumber) {
    DefaultBattleGUI::OnRoundBegin(roundNumber);
    Copy();
}

void WidgetBattleGUI::OnRoundEnd(CharacterInfo* winner, CharacterInfo* loser) {
    // The round that decides the match plays the winner's jingle: once, not looped.
    const ControlsScript* controls = Korvo::GetControlsScript(SideOf(winner) == 2 ? 2 : 1);
    // A majority of the rounds decides: with 3 in total, 3 / 2 is 1, so 2 wins are enough. If
    // SideOf gives anything but 2, player 1's count is the one tested.
    const bool decided = controls != nullptr && controls->roundsWon > Korvo::config->roundOptions->totalRounds / 2;
    if (decided || Korvo::gameMode == GameMode::ChallengeMode) {
        // Looping stays off until OnGameBegin turns it on again for the next match.
        Korvo::LoopMusic(false);
    }
    DefaultBattleGUI::OnRoundEnd(winner, loser);
    Copy();
}

// The return comes before the base call, so a resimulated alert does not touch the base's alert
// state either.
void WidgetBattleGUI::OnNewAlert(const std::string& msg, CharacterInfo* player) {
    // A rollback's frames simulated again announce what was shown (and heard) the first time.
    if (Korvo::isResimulating) {
        return;
    }
    DefaultBattleGUI::OnNewAlert(msg, player);
    Copy();
}

// The base takes the time even while resimulating, so the stored text is current when Copy next
// runs. Otherwise only the timer's text is written, not the whole display.
void WidgetBattleGUI::OnTimer(FPLibrary::Fix64 time) {
    DefaultBattleGUI::OnTimer(time);
    if (!Korvo::isResimulating) {
        ShowText(Node(timerWidget), timer);
    }
}

void WidgetBattleGUI::OnInput(std::span<const std::shared_ptr<InputReferences>> references, int player) {
    DefaultBattleGUI::OnInput(references, player);
    // The side is used as an index after taking 1 away, so other player numbers must not get
    // through. Copy leaves the input rows alone; this is where they reach the canvas.
    if (player == 1 || player == 2) {
        CopyInputRows(player);
    }
}

void WidgetBattleGUI::Copy() {
    // Frames simulated again after a rollback raise their events once more; what they show is
    // copied on the next step the screens are stepped.
    if (Korvo::isResimulating) {
        return;
    }
    for (int side = 1; side <= 2; ++side) {
        const PlayerWidgets& widgets = Widgets(side);
        const PlayerGUI& gui = GUI(side);
        const PlayerInfo& player = Info(side);
        ShowText(Node(widgets.name), gui.name);
        UiNode* portrait = Node(widgets.portrait);
        ShowNode(portrait, gui.portraitShown);
        ShowPicture(portrait, gui.portrait);
        ShowFill(Node(widgets.lifeBar), gui.lifeBarFill);
        const DamageBar& damage = _damage[static_cast<std::size_t>(side - 1)];
        // Shown as a share of the total: 300 of 1000 life fills 0.3. A total of zero gives an
        // empty bar instead of a division by zero.
        ShowFill(Node(widgets.damageBar), player.totalLife > 0 ? damage.life / player.totalLife : 0.0f);
        UiNode* gauge = Node(widgets.gaugeMeter);
        ShowNode(gauge, gui.gaugeShown);
        ShowFill(gauge, gui.gaugeFill);
        // The layout may have no alert node, and its transform is written directly, so null has to
        // be ruled out first.
        if (UiNode* alert = Node(widgets.alert)) {
            ShowText(alert, gui.alert.text);
            alert->rectTransform.anchoredPosition = {gui.alert.position.x, gui.alert.position.y};
        }
        // Stops at the shorter of the two lists, since the names and the marker states are held
        // separately.
        for (std::size_t i = 0; i < widgets.wonRoundsImages.size() && i < gui.wonRoundsImages.size(); ++i) {
            UiNode* marker = Node(widgets.wonRoundsImages[i]);
            ShowNode(marker, gui.wonRoundsImages[i].enabled);
            ShowPicture(marker, gui.wonRoundsImages[i].sprite);
        }
    }
    ShowText(Node(mainAlertWidget), mainAlert.text);
    UiNode* timerNode = Node(timerWidget);
    ShowNode(timerNode, timerShown);
    ShowText(timerNode, timer);
    ShowText(Node(infoWidget), info);
}

// Lays out one side's icons from buttonPresses, taking pool nodes in order. With no display node
// named, the icons hang from the root of the screen's tree; with neither, nothing is drawn.
void WidgetBattleGUI::CopyInputRows(int side) {
    UiTree* tree = sceneObject().GetComponent<UiTree>();
    UiNode* display =
        inputDisplayWidget.empty() ? (tree != nullptr ? &tree->root() : nullptr) : Node(inputDisplayWidget);
    if (display == nullptr) {
        return;
    }
    // The icons' nodes are kept and reused: a row that scrolls away leaves its nodes hidden.
    std::vector<UiNode*>& pool = _iconPool[static_cast<std::size_t>(side - 1)];
    std::size_t used = 0;
    for (const InputRow& row : buttonPresses[static_cast<std::size_t>(side - 1)]) {
        for (const InputIcon& icon : row) {
            // The pool grows only when a side shows more icons than ever before. It holds plain
            // pointers to children of the display node, so those nodes must stay in place as long
            // as the pool is used.
            if (used == pool.size()) {
                UiNode& made = display->AddChild("Player " + std::to_string(side) + " - Button Press");
                // Done once per node; every reuse below writes through image without checking that
                // it is there.
                made.image.emplace();
                pool.push_back(&made);
            }
            UiNode& node = *pool[used++];
            node.SetActive(showInputs);
            node.image->picture = icon.sprite.path;
            // The rules place rows from the bottom up; the canvas runs from the top down.
            RectTransform& rect = node.rectTransform;
            // Only the vertical values are flipped: an anchorY of 0.25 becomes 0.75. The pivot
            // needs the same flip to stay on the matching edge of the icon.
            rect.anchorMin = rect.anchorMax = {icon.anchorX, 1 - icon.anchorY};
            rect.pivot = {icon.pivotX, 1 - icon.pivotY};
            // The offset counts icon widths, so 2 with icons 32 pixels wide moves the icon 64
            // pixels along the row.
            rect.anchoredPosition = {icon.offsetInWidths * inputIconSize.x, 0};
            rect.sizeDelta = inputIconSize;
        }
    }
    // With 5 icons used out of a pool of 8, nodes 5 to 7 are hidden; otherwise they would keep
    // showing old presses.
    for (std::size_t i = used; i < pool.size(); ++i) {
        pool[i]->SetActive(false);
    }
}

// Side 2 reads the second pool and any other number the first. Hidden nodes are left out, so the
// list is empty when the icons were laid out with showInputs off.
std::vector<UiNode*> WidgetBattleGUI::InputIcons(int side) const {
    std::vector<UiNode*> shown;
    for (UiNode* node : _iconPool[static_cast<std::size_t>(side == 2)]) {
        if (node->activeSelf()) {
            shown.push_back(node);
        }
    }
    return shown;
}

} // namespace Korvo3D
