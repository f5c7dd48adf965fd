#pragma once

#include "fixedmath/Vector2.h"
#include "screens/BattleGUI.h"

#include <array>
#include <string>
#include <vector>

namespace Korvo3D {

class ScreenFields;
class UiNode;

// The standard battle HUD drawn with the widgets of its screen file: the rules' values (names,
// portraits, bars, gauges, timer, round markers, alerts, the training input rows) copied into
// the nodes the file names, after every step and every event that changes them. It only reads
// the simulation.
class WidgetBattleGUI : public DefaultBattleGUI {
public:
    // The nodes one player's values go to (paths or names; empty: not shown).
    struct PlayerWidgets {
        std::string name;       // a text
        std::string portrait;   // an image
        std::string lifeBar;    // a filled image
        std::string damageBar;  // a filled image behind the life bar, trailing it
        std::string gaugeMeter; // a filled image
        std::string alert;      // a text
        std::vector<std::string> wonRoundsImages;
    };

    PlayerWidgets player1Widgets;
    PlayerWidgets player2Widgets;
    std::string mainAlertWidget;
    std::string timerWidget;
    std::string infoWidget;
    // The node the training input rows are laid out in (the whole canvas when not named).
    std::string inputDisplayWidget;
    Vector2 inputIconSize{32, 32};
    // The damage bar holds the life shown before a blow this long, then drains at its speed
    // (life points a second) down to the life bar.
    float damageBarHold = 0.5f;
    float damageBarSpeed = 60;

    void ReadFields(ScreenFields& fields);

    void OnShow() override;
    void DoFixedUpdate(const InputEventsMap& player1PreviousInputs, const InputEventsMap& player1CurrentInputs,
                       const InputEventsMap& player2PreviousInputs,
                       const InputEventsMap& player2CurrentInputs) override;
    void OnGameBegin(CharacterInfo* player1Character, CharacterInfo* player2Character, StageOptions* stage) override;
    void OnGameEnd(CharacterInfo* winner, CharacterInfo* loser) override;
    void OnRoundBegin(int roundNumber) override;
    void OnRoundEnd(CharacterInfo* winner, CharacterInfo* loser) override;
    void OnNewAlert(const std::string& msg, CharacterInfo* player) override;
    void OnTimer(FPLibrary::Fix64 time) override;
    void OnInput(std::span<const std::shared_ptr<InputReferences>> references, int player) override;

    // The life the damage bar of a side (1 or 2) shows.
    float DamageLife(int side) const { return _damage[static_cast<std::size_t>(side == 2)].life; }
    // The icon nodes of a side's input rows now shown, oldest row first.
    std::vector<UiNode*> InputIcons(int side) const;

private:
    struct DamageBar {
        float life = 0;
        float holdLeft = 0;
        float lastTarget = 0;
    };

    const PlayerWidgets& Widgets(int side) const { return side == 2 ? player2Widgets : player1Widgets; }
    UiNode* Node(const std::string& reference) const;
    void StepDamageBars(float dt);
    // Copies every value the rules keep into the widgets.
    void Copy();
    void CopyInputRows(int side);

    std::array<DamageBar, 2> _damage;
    std::array<std::vector<UiNode*>, 2> _iconPool;
};

} // namespace Korvo3D
