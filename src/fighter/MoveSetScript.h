#pragma once

#include "definitions/BasicMoves.h"
#include "definitions/CharacterEnums.h"
#include "definitions/CombatEnums.h"
#include "definitions/InputEnums.h"
#include "fighter/PhysicsMoveSet.h"
#include "fighter/PlayingMove.h"
#include "fixedmath/Fix64.h"
#include "host/WrapMode.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Korvo3D {

class ClipPlayer;
class HitBoxesScript;
class MoveSetFighter;
struct FrameLink;
struct MoveInfo;
struct MoveInputs;
struct PlayerConditions;

// One input offered to recognition: a press (chargeTime 0) or a release held chargeTime seconds.
struct ButtonSequenceRecord {
    ButtonPress buttonPress = ButtonPress::Forward;
    FPLibrary::Fix64 chargeTime;
};

// The stance of a move set that has loaded none yet.
inline constexpr CombatStances kNoStance = static_cast<CombatStances>(-1);

// What a rollback restores of a move set: the sequence record lives in a fixed ring so that
// copying it allocates nothing. Older records than the ring holds are dropped: a sequence
// longer than kMaxRecords inputs cannot be authored sensibly.
struct MoveSetState {
    static constexpr int kMaxRecords = 32;
    ButtonSequenceRecord records[kMaxRecords] = {};
    int recordCount = 0;
    FPLibrary::Fix64 lastTimePress;
    int totalAirMoves = 0;
    bool animationPaused = false;
    FPLibrary::Fix64 overrideNextBlendingValue = -1;
    // The stance whose moves the lists hold; none until the first load, so that it is never
    // skipped. A restore that changes it must load that stance's lists again.
    CombatStances currentCombatStance = kNoStance;
};

// The fighter's move set: the basic and attack moves of its current combat stance, in priority
// order, and the recognition of attack moves from the buttons the controller offers each frame.
class MoveSetScript : public PhysicsMoveSet {
public:
    // The clips play through the fighter's clip player; without one (null) nothing plays.
    MoveSetScript(MoveSetFighter& fighter, ClipPlayer* clipPlayer);

    // ---- Stance ----
    // Loads the stance's moves. The first stance loaded rests the fighter in its idle; a later
    // change leaves the playing animation and the fighter's state as they are.
    void ChangeMoveStances(CombatStances newStance);
    // The lists of a stance for a state being loaded: nothing is played, logged or changed
    // beyond the move set's own lists and clips, since the state restores all the rest.
    void RestoreStance(CombatStances stance);
    const PlayingMove* GetIntro() const { return intro ? &*intro : nullptr; }
    const PlayingMove* GetOutro() const { return outro ? &*outro : nullptr; }

    // ---- Recognition ----
    std::optional<PlayingMove> GetMove(std::span<const ButtonPress> buttons, FPLibrary::Fix64 charge,
                                       const PlayingMove* currentMove, bool inputUp, bool forceExecution = false);
    std::optional<PlayingMove> TestMoveExecution(const MoveInfo& move, const PlayingMove* currentMove,
                                                 std::span<const ButtonPress> buttons, bool inputUp, bool fromSequence,
                                                 bool forceExecution = false);
    bool CompareSequence(const MoveInputs& inputs, std::span<const ButtonPress> buttons, bool inputUp,
                         bool fromSequence, bool allowEmptyExecution) const;
    void ClearLastButtonSequence();
    // A move the current move links to without input; nothing when there is none.
    std::optional<PlayingMove> GetNextMove(const PlayingMove& currentMove) const;
    static std::optional<PlayingMove> InstantiateMove(const MoveInfo* move);
    bool hasEnoughGauge(FPLibrary::Fix64 gaugeNeeded) const;

    // ---- Links and lists ----
    static bool searchMoveBuffer(std::string_view moveName, const MoveInfo& current, int currentFrame);
    static bool SearchMove(std::string_view moveName, const PlayingMove& current, bool ignoreConditions = false);
    static bool searchMove(std::string_view moveName, std::span<MoveInfo* const> moves);
    // Whether a SpecificMove counter link names the move the defender plays. Compared by
    // moveName: every execution is its own value, so an identity test would never hold.
    static bool MatchesCounterFilter(const FrameLink& link, const PlayingMove* defenderMove);
    bool HasMove(std::string_view moveName) const { return searchMove(moveName, moves); }

    // ---- Conditions ----
    static bool ValidateMoveStances(const PlayerConditions& conditions, const MoveSetFighter& fighter,
                                    bool bypassCrouchStance = false);
    static bool ValidadeBasicMove(const PlayerConditions& conditions, const MoveSetFighter& fighter);
    bool ValidateMoveExecution(const MoveInfo& move, const PlayingMove* currentMove) const;
    static bool CompareBlockButtons(ButtonPress button);
    static bool CompareParryButtons(ButtonPress button);

    // ---- Basic moves and animation ----
    const BasicMoves& GetBasicMoves() const override { return *basicMoves; }
    void CountAirMove() override { ++state.totalAirMoves; }
    void ResetAirMoves() override { state.totalAirMoves = 0; }
    void PlayBasicMove(const BasicMoveInfo& basicMove) override { PlayBasicMove(basicMove, basicMove.name); }
    void PlayBasicMove(const BasicMoveInfo& basicMove, const std::string& clipName) override;
    void PlayBasicMove(const BasicMoveInfo& basicMove, const std::string& clipName,
                       FPLibrary::Fix64 blendingTime) override;
    void PlayBasicMove(const BasicMoveInfo& basicMove, const std::string& clipName, FPLibrary::Fix64 blendingTime,
                       bool replay, bool hideHitBoxes);
    bool IsBasicMovePlaying(const BasicMoveInfo& basicMove) const override;
    std::string GetAnimationString(const BasicMoveInfo& basicMove, int clipNum) const override;
    FPLibrary::Fix64 GetAnimationLength(const std::string& name) const override;
    void SetAnimationSpeed(const std::string& name, FPLibrary::Fix64 speed) override;
    void SetAnimationNormalizedSpeed(const std::string& name, FPLibrary::Fix64 speed) override;
    void SetAnimationSpeed(FPLibrary::Fix64 speed);
    FPLibrary::Fix64 GetAnimationSpeed() const;
    void PlayAnimation(std::string_view name, FPLibrary::Fix64 blendingTime,
                       FPLibrary::Fix64 normalizedTime = FPLibrary::Fix64::Zero);
    bool IsAnimationPlaying(std::string_view name) const;
    bool AnimationExists(std::string_view name) const;
    std::string_view GetCurrentClipName() const override;
    // The frame of the current clip: its time in seconds times fps, to the nearest frame.
    int GetCurrentClipFrame(bool realSeconds = false) const;
    // Normalised time of a move's frame (for starting a move at overrideStartupFrame).
    FPLibrary::Fix64 GetAnimationNormalizedTime(int animFrame, const MoveInfo& move) const;

    std::span<const ButtonSequenceRecord> LastButtonPresses() const {
        return {state.records, static_cast<std::size_t>(state.recordCount)};
    }

    MoveSetState state;
    std::shared_ptr<BasicMoves> basicMoves = std::make_shared<BasicMoves>();
    std::vector<MoveInfo*> attackMoves; // the stance's own order
    std::vector<MoveInfo*> moves;       // priority order; recognition walks it from the front
    std::optional<PlayingMove> intro;
    std::optional<PlayingMove> outro;
    std::vector<const BasicMoveInfo*> basicMoveList;
    HitBoxesScript* hitBoxesScript = nullptr; // optional: posed for each basic move's first frame

private:
    enum class Warnings { Log, Quiet };
    // The clip a name was last registered with.
    struct RegisteredClip {
        std::string path;
        FPLibrary::Fix64 speed;
        WrapMode wrapMode = WrapMode::Default;
        bool operator==(const RegisteredClip&) const = default;
    };

    bool LoadStance(CombatStances stance, Warnings warnings);
    // Attaches the clips of the current stance's attack and basic moves to the playback control.
    void RegisterAnimations(Warnings warnings);
    static void NameBasicMoves(BasicMoves& set);
    void AttachAnimation(const std::string& path, const std::string& name, FPLibrary::Fix64 speed, WrapMode wrapMode,
                         Warnings warnings);
    bool IsStanceClip(std::string_view name) const;
    void FollowPlayingBasicMove();
    // Which of a basic move's hit-box maps goes with one of its clips: the first of its clips
    // registered under that name that has a map; nothing when none has.
    std::optional<std::size_t> MapIndexOf(const BasicMoveInfo& basicMove, std::string_view clipName) const;
    void Record(ButtonPress button, FPLibrary::Fix64 charge);
    void WarnAboutMoves() const;
    void SortByPriority();

    MoveSetFighter& _fighter;
    ClipPlayer* _clipPlayer;
    std::vector<std::string> _stanceClips;                            // names the stance being loaded registered
    std::unordered_map<std::string, RegisteredClip> _registeredClips; // by name, whichever stance registered it
};

} // namespace Korvo3D
