#pragma once

#include "definitions/CharacterEnums.h"
#include "definitions/InputEnums.h"
#include "engine/core/KorvoScreen.h"
#include "fixedmath/Fix64.h"
#include "host/ResourceRef.h"
#include "util/Handle.h"

#include <array>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace Korvo3D {

class ControlsScript;
struct AnnouncerOptions;
struct BodyPartVisibilityChange;
struct CharacterInfo;
struct ComboAnnouncer;
struct HitBox;
struct InputReferences;
struct MoveInfo;
struct MoveParticleEffect;
struct StageOptions;

// The battle HUD's rules: it listens to the hub's events while shown, follows the fighters'
// values once per step and leads out of the match when the game ends. It only reads the
// simulation; its floats are what the bars show, never fed back.
class BattleGUI : public KorvoScreen, public Handled {
public:
    // How long the HUD lingers on the last blow before the menu after the battle opens.
    static constexpr int MenuAfterBattleDelayTenths = 35; // of a second

    struct PlayerInfo {
        CharacterInfo* character = nullptr;
        float targetLife = 0; // the life the bar shows
        float totalLife = 0;  // the fighter's authored life points
        int wonRounds = 0;
        bool winner = false;
    };

    PlayerInfo player1;
    PlayerInfo player2;
    bool isRunning = false;

    void OnShow() override;
    void OnHide() override;

    virtual void OnGameBegin(CharacterInfo* player1Character, CharacterInfo* player2Character, StageOptions* stage);
    virtual void OnGameEnd(CharacterInfo* winner, CharacterInfo* loser);
    virtual void OnGamePaused(bool isPaused);
    virtual void OnRoundBegin(int roundNumber);
    virtual void OnRoundEnd(CharacterInfo* winner, CharacterInfo* loser);
    virtual void OnLifePointsChange(float newFloat, CharacterInfo* player);
    virtual void OnNewAlert(const std::string& msg, CharacterInfo* player);
    virtual void OnHit(HitBox* strokeHitBox, MoveInfo* move, CharacterInfo* player);
    virtual void OnBlock(HitBox* strokeHitBox, MoveInfo* move, CharacterInfo* player);
    virtual void OnParry(HitBox* strokeHitBox, MoveInfo* move, CharacterInfo* player);
    virtual void OnMove(MoveInfo* move, CharacterInfo* player);
    virtual void OnBasicMove(BasicMoveReference basicMove, CharacterInfo* player);
    virtual void OnButtonPress(ButtonPress buttonPress, CharacterInfo* player);
    virtual void OnBodyVisibilityChange(MoveInfo* move, CharacterInfo* player, BodyPartVisibilityChange* change,
                                        HitBox* hitBox);
    virtual void OnParticleEffects(MoveInfo* move, CharacterInfo* player, MoveParticleEffect* effects);
    virtual void OnSideSwitch(int side, CharacterInfo* player);
    virtual void OnTimer(FPLibrary::Fix64 time);
    virtual void OnTimeOver();
    virtual void OnInput(std::span<const std::shared_ptr<InputReferences>> inputReferences, int player);

    virtual void OpenMenuAfterBattle();

protected:
    // 1 or 2 for a fighter of this match, 0 otherwise.
    int SideOf(const CharacterInfo* character) const;
    PlayerInfo& Info(int side) { return side == 2 ? player2 : player1; }

private:
    template <class Visitor> void ForEachSubscription(Visitor&& visit);
};

// The standard HUD's rules without its widgets: every value it draws (names, bar fills, gauges,
// timer, alerts and their places, round markers, the training input rows) kept as plain state
// that a widget layer copies into its widgets.
class DefaultBattleGUI : public BattleGUI {
public:
    struct Position {
        float x = 0;
        float y = 0;
        float z = 0;
        friend bool operator==(const Position&, const Position&) = default;
    };
    struct AlertGUI {
        std::string text;
        Position initialPosition;
        Position finalPosition;
        Position position; // where the text is now
        float movementSpeed = 15;
    };
    // A round marker: shown or not, with the picture it shows.
    struct RoundImage {
        bool enabled = true;
        ResourceRef sprite;
    };
    enum class VisibleImages : int { WonRounds = 0, AllRounds = 1 };
    struct WonRoundsGUI {
        ResourceRef NotFinishedRounds;
        ResourceRef WonRounds;
        ResourceRef LostRounds;
        VisibleImages visibleImages = VisibleImages::WonRounds;
        int GetNumberOfRoundsImages() const;
    };
    struct PlayerGUI {
        std::string name;
        ResourceRef portrait;
        bool portraitShown = false;
        float lifeBarFill = 0;
        bool gaugeShown = false;
        float gaugeFill = 0;
        std::vector<RoundImage> wonRoundsImages; // as many as the layout has
        AlertGUI alert;
    };
    // One icon of a training input row, placed on the canvas: both anchors at (anchorX, anchorY),
    // its pivot, and its position along the row in widths of the icon (player 1's run rightwards
    // from the left edge, player 2's leftwards from the right edge).
    struct InputIcon {
        ResourceRef sprite;
        float anchorX = 0;
        float anchorY = 0;
        float pivotX = 0;
        float pivotY = 0.5f;
        float offsetInWidths = 0;
    };
    using InputRow = std::vector<InputIcon>;
    static constexpr std::size_t MaxInputRows = 10;

    bool muteAnnouncer = false;
    std::shared_ptr<AnnouncerOptions> announcer;
    WonRoundsGUI wonRounds;
    PlayerGUI player1GUI;
    PlayerGUI player2GUI;
    AlertGUI mainAlert;
    std::string info;
    bool timerShown = false;
    std::string timer;
    float lifeDownSpeed = 500;
    float lifeUpSpeed = 900;
    bool showInputs = true;
    bool hiding = false;
    float player1AlertTimer = 0;
    float player2AlertTimer = 0;
    float mainAlertTimer = 0;
    std::array<std::vector<InputRow>, 2> buttonPresses;
    std::array<std::vector<std::vector<std::shared_ptr<InputReferences>>>, 2> inputReferences;
    // The template of the screen shown while the game is paused, and the one shown now.
    ResourceRef pauseScreen;
    KorvoScreen* pause = nullptr;

    PlayerGUI& GUI(int side) { return side == 2 ? player2GUI : player1GUI; }

    void OnShow() override;
    void OnHide() override;
    void DoFixedUpdate(const InputEventsMap& player1PreviousInputs, const InputEventsMap& player1CurrentInputs,
                       const InputEventsMap& player2PreviousInputs,
                       const InputEventsMap& player2CurrentInputs) override;
    void SelectOption(int option, int player) override;

    void OnGameBegin(CharacterInfo* player1Character, CharacterInfo* player2Character, StageOptions* stage) override;
    void OnGameEnd(CharacterInfo* winner, CharacterInfo* loser) override;
    void OnGamePaused(bool isPaused) override;
    void OnRoundBegin(int roundNumber) override;
    void OnRoundEnd(CharacterInfo* winner, CharacterInfo* loser) override;
    void OnNewAlert(const std::string& msg, CharacterInfo* player) override;
    void OnTimer(FPLibrary::Fix64 time) override;
    void OnTimeOver() override;
    void OnInput(std::span<const std::shared_ptr<InputReferences>> references, int player) override;

    // Plays the announcer's clip for the message and returns its text with the values filled in.
    virtual std::string ProcessMessage(const std::string& msg, ControlsScript* controlsScript);
    virtual std::string SetStringValues(const std::string& msg, ControlsScript* controlsScript);

    // The round time as shown: rounded half to even, "∞" for an infinite time.
    static std::string TimerText(FPLibrary::Fix64 time);

private:
    void PlayAnnouncer(const ResourceRef& clip) const;
    // Logs what is missing of the round markers; false when they cannot be shown.
    bool RoundSpritesPresent() const;
    void UpdateBars();
    void LayOutInputRows(int player);

    std::vector<std::shared_ptr<ComboAnnouncer>> _combosByHits;
};

} // namespace Korvo3D
