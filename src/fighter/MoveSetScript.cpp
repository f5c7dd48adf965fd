/*
 * Turns a character's authored move sets into the lists the fighter plays from, and button presses
 * into moves. Loading a stance copies its moves, registers their animation clips and sorts the
 * moves by priority. Recognition then walks that sorted list, matches buttons and recent presses
 * against each move, checks stance, gauge and cancel rules, and hands back a PlayingMove for the
 * first that passes. Basic moves go the other way, straight to the clip player, the hit boxes and
 * the fighter controller. A stance must be loaded first: until then there are no moves to
 * recognise and no basic moves to play.
 */
#include "fighter/MoveSetScript.h"

#include "animation/AnimationClip.h"
#include "definitions/BlockOptions.h"
#include "definitions/CharacterInfo.h"
#include "definitions/ComboOptions.h"
#include "definitions/FrameLink.h"
#include "definitions/GameGUI.h"
#include "definitions/GlobalInfo.h"
#include "definitions/MoveInfo.h"
#include "definitions/MoveSetData.h"
#include "engine/core/Korvo.h"
#include "fighter/CharacterRunTime.h"
#include "fighter/ClipPlayer.h"
#include "fighter/HitBoxesScript.h"
#include "fighter/MoveSetFighter.h"
#include "host/Log.h"
#include "host/ResourceRegistry.h"

#include <algorithm>
#include <array>

namespace Korvo3D {

using FPLibrary::Fix64;

namespace {

// Match time in seconds, counted from simulated frames and not from a clock, so that simulating
// the same frame again gives the same input timing. Frame 90 at 60 fps gives 1.5.
Fix64 Now() {
    return Fix64(static_cast<int>(Korvo::currentFrame)) / Fix64(Korvo::fps);
}

bool IsJumping(PossibleStates state) {
    return state == PossibleStates::NeutralJump || state == PossibleStates::ForwardJump ||
           state == PossibleStates::BackJump;
}

// Moves are matched by name, not by address, so two records that share a name count as the same
// move. Null entries are skipped.
bool Lists(const std::vector<MoveInfo*>& moves, std::string_view name) {
    return std::any_of(moves.begin(), moves.end(), [&](const MoveInfo* m) { return m && m->moveName == name; });
}

// The buttons sorted by value, without allocating: simultaneous presses match in any order.
struct SortedButtons {
    // Fixed storage for 16 buttons; the constructor drops whatever comes after the sixteenth.
    std::array<ButtonPress, 16> values{};
    std::size_t size = 0;
    explicit SortedButtons(std::span<const ButtonPress> buttons) {
        for (const ButtonPress b : buttons) {
            if (size < values.size()) {
                values[size++] = b;
            }
        }
        std::sort(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(size));
    }
    // Only the filled part is compared. Button2 with Button1 equals Button1 with Button2, but a
    // press with one button more or less does not match, and a repeated button counts twice.
    bool operator==(const SortedButtons& other) const {
        return size == other.size &&
               std::equal(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(size), other.values.begin());
    }
};

// One sort criterion of a move, for SortByPriority: the larger the number, the earlier the move is
// tested. Key 7, the length of the button sequence, falls to the default case. The move and its
// inputs and conditions must not be null.
int PriorityKey(const MoveInfo& m, int key) {
    const MoveInputs& in = *m.defaultInputs;
    switch (key) {
    case 1:
        return static_cast<int>(in.buttonExecution.size());
    case 2: {
        const auto& e = in.buttonExecution;
        const bool directional = std::find(e.begin(), e.end(), ButtonPress::Forward) != e.end() ||
                                 std::find(e.begin(), e.end(), ButtonPress::Back) != e.end();
        // Yields 1 for two or more buttons pressed together with neither Forward nor Back among
        // them, else 0. Such a chord then ranks above a direction plus button of the same size.
        return e.size() >= 2 && !directional ? 1 : 0;
    }
    case 3:
        return static_cast<int>(m.selfConditions->basicMoveLimitation.size());
    case 4:
        return static_cast<int>(m.opponentConditions->basicMoveLimitation.size());
    case 5:
        return static_cast<int>(m.opponentConditions->possibleMoveStates.size());
    case 6:
        return static_cast<int>(m.previousMoves.size());
    default:
        return static_cast<int>(in.buttonSequence.size());
    }
}

// Where an entry of the stance's move list is authored: "<file>: /moves/<set>/attackMoves/<i>".
std::string MoveListEntry(const CharacterInfo& info, const std::vector<MoveInfo*>& list, std::size_t i) {
    // The set is found by comparing whole lists, entry by entry, so this works on a list still in
    // its authored order. After SortByPriority has reordered the list it may match no set, and the
    // index i would no longer point at the authored entry.
    const auto set = std::find_if(info.loadedMoves.begin(), info.loadedMoves.end(),
                                  [&](const auto& candidate) { return candidate && candidate->attackMoves == list; });
    const std::string moveSet =
        set == info.loadedMoves.end() ? "" : "/" + std::to_string(set - info.loadedMoves.begin());
    return ContentFileOf(info) + ": /moves" + moveSet + "/attackMoves/" + std::to_string(i);
}

} // namespace

// The clip player may be null. Animation calls then do nothing or answer with neutral values,
// while move recognition works as usual.
MoveSetScript::MoveSetScript(MoveSetFighter& fighter, ClipPlayer* clipPlayer)
    : _fighter(fighter), _clipPlayer(clipPlayer) {}

// ---- Stance ----

void MoveSetScript::ChangeMoveStances(CombatStances newStance) {
    if (state.currentCombatStance == newStance) {
        return;
    }
    // Must be read before LoadStance, which overwrites the current stance.
    const bool first = state.currentCombatStance == kNoStance;
    if (!LoadStance(newStance, Warnings::Log)) {
        return;
    }
    // The first stance has nothing playing yet, so the fighter is put into a standing idle. Later
    // changes leave the fighter's state and animation alone.
    if (first) {
        PlayBasicMove(*basicMoves->idle);
        _fighter.ChangeState(PossibleStates::Stand);
        _fighter.ChangeSubState(SubStates::Resting);
        return;
    }
    // Whatever plays goes on: a move keeps its clip and its hit-box map, and a basic move whose
    // clip the new stance has takes that stance's map for it.
    FollowPlayingBasicMove();
}

// Reloads the stance's lists and clips without starting the idle animation or touching the
// fighter's state and sub-state, and without repeating the warnings logged when the stance was
// first entered.
void MoveSetScript::RestoreStance(CombatStances stance) {
    if (state.currentCombatStance != stance) {
        LoadStance(stance, Warnings::Quiet);
    }
}

bool MoveSetScript::LoadStance(CombatStances stance, Warnings warnings) {
    CharacterInfo& info = _fighter.Info();
    const auto found = std::find_if(info.loadedMoves.begin(), info.loadedMoves.end(),
                                    [&](const auto& set) { return set && set->combatStance == stance; });
    // Nothing has been changed at this point, so an unknown stance leaves the current one fully in
    // place.
    if (found == info.loadedMoves.end()) {
        return false;
    }
    if (state.currentCombatStance == kNoStance) {
        // Every stance's basic moves are named at once, before the match plays: a later change
        // of stance then writes nothing into the character.
        for (const auto& other : info.loadedMoves) {
            if (other && other->basicMoves) {
                NameBasicMoves(*other->basicMoves);
            }
        }
    }
    // attackMoves keeps the authored list, which ValidateMoveExecution searches. moves is the
    // working copy, from which SortByPriority removes null entries and which it reorders.
    const MoveSetData& set = **found;
    basicMoves = set.basicMoves;
    attackMoves = set.attackMoves;
    moves = set.attackMoves;
    // Has to come before SortByPriority, because the warnings name the index of an entry in the
    // authored list and report the null entries that the sort removes.
    if (warnings == Warnings::Log) {
        WarnAboutMoves();
    }
    RegisterAnimations(warnings);
    intro = InstantiateMove(set.cinematicIntro);
    outro = InstantiateMove(set.cinematicOutro);
    for (const MoveInfo* cinematic : {set.cinematicIntro, set.cinematicOutro}) {
        // Relies on RegisterAnimations having just rebuilt the list of this stance's names. A
        // cinematic that shares its name with a clip registered there is skipped without a
        // duplicate warning.
        if (cinematic != nullptr && !cinematic->animationClip.empty() && !IsStanceClip(cinematic->moveName)) {
            AttachAnimation(cinematic->animationClip.path, cinematic->moveName, cinematic->_animationSpeed,
                            cinematic->wrapMode, warnings);
        }
    }
    state.currentCombatStance = stance;
    _fighter.RunTime().currentCombatStance = stance;
    SortByPriority();
    return true;
}

namespace {

// Clips 2 to 6 that are authored go by the basic move's name and their number ("idle_2"); the
// others, the first among them, by the basic move's name.
bool HasNumberedClip(const BasicMoveInfo& basicMove, int clipNum) {
    // Clip 1 is not in the array, so number 2 sits at index 0. The range test in the return has to
    // come first, as it keeps the index within the five entries.
    const ResourceRef* clips[] = {&basicMove.clip2, &basicMove.clip3, &basicMove.clip4, &basicMove.clip5,
                                  &basicMove.clip6};
    return clipNum >= 2 && clipNum <= 6 && !clips[clipNum - 2]->empty();
}

// Whether the name is GetAnimationString's for the clip, told without building that name.
bool IsClipName(const BasicMoveInfo& basicMove, int clipNum, std::string_view name) {
    // For a basic move named "idle" with a second clip, number 2 matches "idle_2": length 4 + 2,
    // an underscore at index 4 and a final '2'. A number without its own clip matches plain
    // "idle".
    if (!HasNumberedClip(basicMove, clipNum)) {
        return name == basicMove.name;
    }
    return name.size() == basicMove.name.size() + 2 && name.starts_with(basicMove.name) &&
           name[basicMove.name.size()] == '_' && name.back() == static_cast<char>('0' + clipNum);
}

} // namespace

// Looks for the basic move whose clip is playing and hands its hit-box map to the hit boxes. If no
// basic move of the new stance owns that clip, as while an attack plays, the present map stays.
void MoveSetScript::FollowPlayingBasicMove() {
    if (hitBoxesScript == nullptr) {
        return;
    }
    const std::string_view playing = GetCurrentClipName();
    for (const BasicMoveInfo* basic : basicMoveList) {
        if (const auto index = MapIndexOf(*basic, playing)) {
            hitBoxesScript->SetAnimationMap(basic->animMap[*index].get());
            return;
        }
    }
}

// Returns the position in animMap, one below the clip number: "idle" gives 0 and an authored
// "idle_3" gives 2. Numbers without a clip share the plain name, but the count starts at 1, so the
// first map wins. A clip with no map at its position gives no result.
std::optional<std::size_t> MoveSetScript::MapIndexOf(const BasicMoveInfo& basicMove, std::string_view clipName) const {
    for (int n = 1; n <= 6; ++n) {
        const auto index = static_cast<std::size_t>(n - 1);
        if (index < basicMove.animMap.size() && IsClipName(basicMove, n, clipName)) {
            return index;
        }
    }
    return std::nullopt;
}

void MoveSetScript::WarnAboutMoves() const {
    const CharacterInfo& info = _fighter.Info();
    for (std::size_t i = 0; i < moves.size(); ++i) {
        const MoveInfo* move = moves[i];
        if (move == nullptr) {
            Log::Warning(MoveListEntry(info, moves, i) + ": empty entry in the move list; the fighter skips it");
            continue;
        }
        if (move->defaultInputs->chargeMove && move->defaultInputs->_chargeTiming <= info._executionTiming) {
            Log::Warning("Warning: " + move->moveName + " (" + move->moveName +
                         ") charge timing must be higher then the character's execution timing.");
        }
        // Takes the longest of all these lists, so a move gets one warning here however many of
        // them are over the limit.
        const std::size_t longest =
            std::max({move->frameLinks.size(), move->hits.size(), move->opponentOverride.size(),
                      move->appliedForces.size(), move->particleEffects.size(), move->soundEffects.size(),
                      move->inGameAlert.size(), move->stanceChanges.size(), move->bodyPartVisibilityChanges.size(),
                      move->slowMoEffects.size(), move->projectiles.size()});
        if (longest > PlayingMove::kMaxTracked) {
            Log::Warning("Warning: " + move->moveName +
                         " has more than 64 frame links, hits or timed events of one kind; the others are ignored.");
        }
        if (move->cameraMovements.size() > PlayingMove::kMaxCameraMovements) {
            Log::Warning("Warning: " + move->moveName + " has more than " +
                         std::to_string(PlayingMove::kMaxCameraMovements) +
                         " camera movements; the others are ignored.");
        }
        // Two records with the same name are reported twice, once from each side. The same record
        // listed twice is not reported, since the comparison skips its own address.
        for (const MoveInfo* other : moves) {
            if (other != nullptr && other != move && other->moveName == move->moveName) {
                Log::Warning("Warning: " + move->moveName + " (" + move->moveName + ") has the same name as " +
                             other->moveName + " (" + other->moveName + ")");
            }
        }
    }
}

// Sorts from the least to the most important key. Each stable pass keeps the earlier order among
// equals, so the last key, sequence length, decides first: a move with a three-button sequence
// comes before any move without one. The final reversal puts the largest values in front, and it
// also makes the later authored of two fully equal moves the first to be tested.
void MoveSetScript::SortByPriority() {
    // PriorityKey and the loops of GetMove dereference every entry, so the null ones have to go
    // first.
    std::erase(moves, nullptr);
    for (int key = 1; key <= 7; ++key) {
        std::stable_sort(moves.begin(), moves.end(), [key](const MoveInfo* a, const MoveInfo* b) {
            return PriorityKey(*a, key) < PriorityKey(*b, key);
        });
    }
    std::reverse(moves.begin(), moves.end());
}

bool MoveSetScript::IsStanceClip(std::string_view name) const {
    return std::find(_stanceClips.begin(), _stanceClips.end(), name) != _stanceClips.end();
}

// The stance being loaded registers its clips under their names. A name it registered already
// is a duplicate within the stance and keeps its first clip. A name another stance registered
// takes this stance's clip, in the same record, so that a basic move shared by name looks as
// each stance authored it and a record that is playing, or held by a snapshot, stays valid.
void MoveSetScript::AttachAnimation(const std::string& path, const std::string& name, Fix64 speed, WrapMode wrapMode,
                                    Warnings warnings) {
    if (IsStanceClip(name)) {
        if (warnings == Warnings::Log) {
            Log::Warning("An animation with the name '" + name + "' already exists.");
        }
        return;
    }
    // The name is claimed before the clip is loaded, so a second clip of that name in this stance
    // counts as a duplicate even when loading the first one fails.
    _stanceClips.push_back(name);
    const RegisteredClip wanted{path, speed, wrapMode};
    auto registered = _registeredClips.find(name);
    // The player already holds this very clip with the same speed and wrap mode, so a stance
    // change need not load or replace it.
    if (registered != _registeredClips.end() && registered->second == wanted && AnimationExists(name)) {
        return;
    }
    const ResourceRegistry* resources = ResourceRegistry::Current();
    if (resources == nullptr) {
        return;
    }
    const auto clip = resources->Load<AnimationClip>(ResourceRef{path});
    if (!clip) {
        if (warnings == Warnings::Log) {
            Log::Warning(clip.error);
        }
        return;
    }
    if (_clipPlayer == nullptr) {
        return;
    }
    _clipPlayer->ReplaceClip(*clip.value, name, speed, wrapMode);
    // Recorded only after the player has taken the clip. A failed load leaves the old record, and
    // the next stance load tries again.
    _registeredClips.insert_or_assign(name, wanted);
}

void MoveSetScript::NameBasicMoves(BasicMoves& set) {
    // The loop has no upper bound of its own: the first null entry ends it, so Get must answer
    // with null once the references run out. An entry that lacks a first clip is passed over and
    // keeps its name and reference.
    for (int r = 0;; ++r) {
        const auto& entry = set.Get(static_cast<BasicMoveReference>(r));
        if (!entry) {
            break;
        }
        if (!entry->clip1.empty()) {
            entry->reference = static_cast<BasicMoveReference>(r);
            entry->name = std::string(BasicMoveAnimationName(entry->reference));
        }
    }
}

void MoveSetScript::RegisterAnimations(Warnings warnings) {
    // Starts a fresh list of names for this stance. Without this, names from the previous stance
    // would count as duplicates and their clips would not be replaced.
    _stanceClips.clear();
    // Attack moves register before basic moves, so if the two share a name, the attack's clip is
    // the one kept.
    for (const MoveInfo* move : moves) {
        if (move != nullptr && !move->animationClip.empty()) {
            AttachAnimation(move->animationClip.path, move->moveName, move->_animationSpeed, move->wrapMode, warnings);
        }
    }
    basicMoveList.clear();
    for (int r = 0;; ++r) {
        const auto& entry = basicMoves->Get(static_cast<BasicMoveReference>(r));
        if (!entry) {
            break;
        }
        BasicMoveInfo& basic = *entry;
        if (basic.clip1.empty()) {
            continue;
        }
        basicMoveList.push_back(&basic);
        const ResourceRef* clips[] = {&basic.clip1, &basic.clip2, &basic.clip3,
                                      &basic.clip4, &basic.clip5, &basic.clip6};
        AttachAnimation(basic.clip1.path, basic.name, basic._animationSpeed, basic.wrapMode, warnings);
        // Wrap mode of clips 2 to 6. The extra idle clips play once, whatever the first clip does;
        // those of a basic move marked downClip loop; the rest follow the first clip.
        const WrapMode extra = basic.reference == BasicMoveReference::Idle ? WrapMode::Once
                               : basic.downClip                            ? WrapMode::Loop
                                                                           : basic.wrapMode;
        for (int n = 2; n <= 6; ++n) {
            if (!clips[n - 1]->empty()) {
                AttachAnimation(clips[n - 1]->path, GetAnimationString(basic, n), basic._animationSpeed, extra,
                                warnings);
            }
        }
    }
}

// ---- Recognition ----

void MoveSetScript::Record(ButtonPress button, Fix64 charge) {
    // The records run from oldest to newest. When they are full, all move down one place and the
    // oldest is lost, so CompareSequence can treat the end of the list as the latest input.
    if (state.recordCount == MoveSetState::kMaxRecords) {
        std::copy(state.records + 1, state.records + MoveSetState::kMaxRecords, state.records);
        --state.recordCount;
    }
    state.records[state.recordCount++] = ButtonSequenceRecord{button, charge};
}

// Tests the sorted moves twice: first those that end a button sequence, then, after recording this
// press, those that need no sequence. The first match wins. A match in the first pass returns
// before the press is recorded and before the time of the last press is renewed.
std::optional<PlayingMove> MoveSetScript::GetMove(std::span<const ButtonPress> buttons, Fix64 charge,
                                                  const PlayingMove* currentMove, bool inputUp, bool forceExecution) {
    if (buttons.empty()) {
        return std::nullopt;
    }
    const Fix64 executionTiming = _fighter.Info()._executionTiming;
    // The gap since the last input decides whether a sequence is still alive. With a timing of 0.3
    // seconds, inputs at 1.0 and 1.2 belong together; one at 1.6 clears the records and starts
    // over.
    if (Now() - state.lastTimePress <= executionTiming) {
        for (const MoveInfo* move : moves) {
            if (auto found = TestMoveExecution(*move, currentMove, buttons, inputUp, true)) {
                return found;
            }
        }
    } else {
        ClearLastButtonSequence();
    }
    state.lastTimePress = Now();
    // Every press is recorded, but a release only if the button was held longer than the execution
    // timing, so that short taps do not fill the records with their releases. Only the first of
    // several simultaneous buttons is kept.
    if (!inputUp || charge > executionTiming) {
        Record(buttons[0], charge);
    }
    for (const MoveInfo* move : moves) {
        if (auto found = TestMoveExecution(*move, currentMove, buttons, inputUp, false, forceExecution)) {
            return found;
        }
    }
    return std::nullopt;
}

// Runs the tests that can rule a move out, from gauge and previous move to conditions, inputs,
// cancel window and air-move count. It changes nothing in the move set's state, so GetMove can try
// it on move after move.
std::optional<PlayingMove> MoveSetScript::TestMoveExecution(const MoveInfo& move, const PlayingMove* currentMove,
                                                            std::span<const ButtonPress> buttons, bool inputUp,
                                                            bool fromSequence, bool forceExecution) {
    if (!hasEnoughGauge(move._gaugeRequired)) {
        return std::nullopt;
    }
    if (!move.previousMoves.empty() &&
        (currentMove == nullptr || !Lists(move.previousMoves, currentMove->Info().moveName))) {
        return std::nullopt;
    }
    // The rule of the juggle this fighter is recovering from, which a hit may have overridden.
    if (_fighter.IsAirRecovering() && _fighter.AirRecovery() == AirRecoveryType::CantMove) {
        return std::nullopt;
    }
    const GlobalInfo* config = Korvo::config;
    // An open link of the current move may waive the stance and basic-move conditions for its
    // target, for the fighter and the opponent alike. Gauge, previous move and inputs are still
    // required.
    const bool linkIgnoresConditions = currentMove != nullptr && SearchMove(move.moveName, *currentMove, true);
    if (!linkIgnoresConditions) {
        const MoveSetFighter* opponent = _fighter.Opponent();
        if (!ValidateMoveStances(*move.selfConditions, _fighter) ||
            !ValidadeBasicMove(*move.selfConditions, _fighter) ||
            (opponent && (!ValidateMoveStances(*move.opponentConditions, *opponent) ||
                          !ValidadeBasicMove(*move.opponentConditions, *opponent)))) {
            return std::nullopt;
        }
    }
    // The alternative inputs need at least one execution button. Without that rule, a move with
    // blank alternative inputs could match on them.
    if (!CompareSequence(*move.defaultInputs, buttons, inputUp, fromSequence, true) &&
        !CompareSequence(*move.altInputs, buttons, inputUp, fromSequence, false)) {
        return std::nullopt;
    }
    // The move is buffered already, so that copy is returned as it stands. The cancel-window and
    // air-move tests below are not applied to it again.
    if (const PlayingMove* stored = _fighter.StoredMove(); stored && stored->Info().moveName == move.moveName) {
        return *stored;
    }
    // While another move plays, a new one needs a link whose window or buffer time covers the
    // current frame. Forced execution, or a configuration that buffers any move, lifts this.
    if (currentMove != nullptr && !forceExecution &&
        !searchMoveBuffer(move.moveName, currentMove->Info(), currentMove->currentFrame) &&
        (config == nullptr || config->executionBufferType != ExecutionBufferType::AnyMove)) {
        return std::nullopt;
    }
    // Only the three jump states are limited. With possibleAirMoves at 1, a second air move is
    // refused once totalAirMoves has reached 1.
    if (IsJumping(_fighter.CurrentState()) && state.totalAirMoves >= _fighter.Info().possibleAirMoves) {
        return std::nullopt;
    }
    return InstantiateMove(&move);
}

bool MoveSetScript::CompareSequence(const MoveInputs& inputs, std::span<const ButtonPress> buttons, bool inputUp,
                                    bool fromSequence, bool allowEmptyExecution) const {
    if (!allowEmptyExecution && inputs.buttonExecution.empty()) {
        return false;
    }
    const auto& sequence = inputs.buttonSequence;
    // A move with a sequence can match only in the sequence pass, and one without only in the
    // other, so no move is matched by its last button alone.
    if (!fromSequence && !sequence.empty()) {
        return false;
    }
    if (fromSequence) {
        if (sequence.empty()) {
            return false;
        }
        const auto records = LastButtonPresses();
        // A charge move needs its first sequence button among the records with a long enough hold.
        // It may stand anywhere in them, not just at the start of the sequence.
        if (inputs.chargeMove && std::none_of(records.begin(), records.end(), [&](const ButtonSequenceRecord& r) {
                return r.buttonPress == sequence[0] && r.chargeTime >= inputs._chargeTiming;
            })) {
            return false;
        }
        std::array<ButtonPress, MoveSetState::kMaxRecords> filtered{};
        std::size_t n = 0;
        for (const ButtonSequenceRecord& r : records) {
            // A charge time of zero marks a press, and other records are releases. Releases are
            // left out, except that negative edge lets a release of the sequence's first button
            // count.
            if (r.chargeTime == Fix64::Zero || (inputs.allowNegativeEdge && r.buttonPress == sequence[0])) {
                filtered[n++] = r.buttonPress;
            }
        }
        const std::size_t m = sequence.size();
        if (m > n) {
            return false;
        }
        if (!inputs.allowInputLeniency) {
            // Strict matching wants the latest records to be the sequence exactly. With 5 records
            // and a sequence of 3, it compares from index 2 to the end.
            if (!std::equal(sequence.begin(), sequence.end(), filtered.begin() + static_cast<std::ptrdiff_t>(n - m))) {
                return false;
            }
        } else {
            // Leniency widens the stretch that is searched by leniencyBuffer records, but not past
            // the oldest. With 6 records, a sequence of 3 and a buffer of 2, the search starts at
            // index 1; with a buffer of 5 it starts at 0.
            const std::ptrdiff_t start =
                std::max<std::ptrdiff_t>(static_cast<std::ptrdiff_t>(n - m) - inputs.leniencyBuffer, 0);
            auto from = filtered.begin() + start;
            const auto end = filtered.begin() + static_cast<std::ptrdiff_t>(n);
            for (const ButtonPress wanted : sequence) {
                from = std::find(from, end, wanted);
                if (from == end) {
                    return false;
                }
            }
        }
    }
    if (inputUp ? !inputs.onReleaseExecution : !inputs.onPressExecution) {
        return false;
    }
    return SortedButtons(buttons) == SortedButtons(inputs.buttonExecution);
}

void MoveSetScript::ClearLastButtonSequence() {
    state.recordCount = 0;
    state.lastTimePress = Fix64::Zero;
}

// Finds the move that follows on without a new press. Links and their targets are taken in
// authored order and the first that fits wins. Stance, gauge and distance are not tested here.
std::optional<PlayingMove> MoveSetScript::GetNextMove(const PlayingMove& currentMove) const {
    const auto& links = currentMove.Info().frameLinks;
    for (std::size_t i = 0; i < links.size() && i < PlayingMove::kMaxTracked; ++i) {
        if (!currentMove.cancelable[i]) {
            continue;
        }
        for (const MoveInfo* next : links[i]->linkableMoves) {
            if (next == nullptr) {
                continue;
            }
            const MoveInputs& in = *next->defaultInputs;
            // A target without execution buttons, or a link that ignores inputs, starts as soon as
            // the link is open.
            if (in.buttonExecution.empty() || links[i]->ignoreInputs) {
                return InstantiateMove(next);
            }
            // A release move follows on its own once its button is already up.
            if (in.onReleaseExecution && !in.requireButtonPress &&
                _fighter.InputHeldDown(in.buttonExecution[0]) == Fix64::Zero) {
                return InstantiateMove(next);
            }
        }
    }
    return std::nullopt;
}

std::optional<PlayingMove> MoveSetScript::InstantiateMove(const MoveInfo* move) {
    if (move == nullptr) {
        return std::nullopt;
    }
    return PlayingMove(move);
}

bool MoveSetScript::hasEnoughGauge(Fix64 gaugeNeeded) const {
    const GlobalInfo* config = Korvo::config;
    if (config == nullptr || config->gameGUI == nullptr || !config->gameGUI->hasGauge) {
        return true;
    }
    // gaugeNeeded is a percentage of the full gauge: with a maximum of 1000 and a need of 25, the
    // fighter must hold 250 points. When the game shows no gauge, every move is affordable.
    return _fighter.RunTime().currentGaugePoints >= Fix64(_fighter.Info().maxGaugePoints) * gaugeNeeded / Fix64(100);
}

// ---- Links and lists ----

bool MoveSetScript::searchMoveBuffer(std::string_view moveName, const MoveInfo& current, int currentFrame) {
    const int bufferTime = Korvo::config ? Korvo::config->executionBufferTime : 0;
    return std::any_of(current.frameLinks.begin(), current.frameLinks.end(), [&](const auto& link) {
        if (!link || !Lists(link->linkableMoves, moveName)) {
            return false;
        }
        // Buffering opens the window early but does not extend its end. For a link active on
        // frames 20 to 30 and a buffer time of 5, a link that allows buffering accepts input from
        // frame 15 to 30.
        return link->IsInWindow(currentFrame) ||
               (link->allowBuffer && currentFrame >= link->activeFramesBegins - bufferTime &&
                currentFrame <= link->activeFramesEnds);
    });
}

// Unlike searchMoveBuffer, this goes by the move's cancelable flags and not by frame numbers, so
// buffer time plays no part. With ignoreConditions set, only links that waive the player
// conditions count.
bool MoveSetScript::SearchMove(std::string_view moveName, const PlayingMove& current, bool ignoreConditions) {
    const auto& links = current.Info().frameLinks;
    for (std::size_t i = 0; i < links.size() && i < PlayingMove::kMaxTracked; ++i) {
        if (current.cancelable[i] && (!ignoreConditions || links[i]->ignorePlayerConditions) &&
            Lists(links[i]->linkableMoves, moveName)) {
            return true;
        }
    }
    return false;
}

bool MoveSetScript::searchMove(std::string_view moveName, std::span<MoveInfo* const> list) {
    return std::any_of(list.begin(), list.end(), [&](const MoveInfo* m) { return m && m->moveName == moveName; });
}

bool MoveSetScript::MatchesCounterFilter(const FrameLink& link, const PlayingMove* defenderMove) {
    return link.counterMoveType == CounterMoveType::SpecificMove && link.counterMoveFilter != nullptr &&
           defenderMove != nullptr && link.counterMoveFilter->moveName == defenderMove->Info().moveName;
}

// ---- Conditions ----

bool MoveSetScript::ValidateMoveStances(const PlayerConditions& conditions, const MoveSetFighter& fighter,
                                        bool bypassCrouchStance) {
    // An empty list sets no restriction. Otherwise one entry has to pass every test below by
    // itself; entries are not combined.
    if (conditions.possibleMoveStates.empty()) {
        return true;
    }
    const PossibleStates current = fighter.CurrentState();
    const SubStates sub = fighter.CurrentSubState();
    const GlobalInfo* config = Korvo::config;
    const bool allowMoveCancel = config && config->blockOptions && config->blockOptions->allowMoveCancel;
    return std::any_of(conditions.possibleMoveStates.begin(), conditions.possibleMoveStates.end(), [&](const auto& s) {
        if (!s) {
            return false;
        }
        // The bypass lets a standing fighter pass an entry meant for another state, such as
        // crouching. The distance, stand and stun tests still apply to that entry.
        if (s->possibleState != current && !(current == PossibleStates::Stand && bypassCrouchStance)) {
            return false;
        }
        const Fix64 distance = fighter.NormalizedDistance();
        // The ranges are authored in percent and the distance runs from 0 to 1, so a range of 20
        // to 60 accepts 0.2 up to and including 0.6.
        if (distance < Fix64(s->proximityRangeBegins) / Fix64(100) ||
            distance > Fix64(s->proximityRangeEnds) / Fix64(100)) {
            return false;
        }
        if (IsJumping(current)) {
            const Fix64 arc = fighter.NormalizedJumpArc();
            if (arc < Fix64(s->jumpArcBegins) / Fix64(100) || arc > Fix64(s->jumpArcEnds) / Fix64(100)) {
                return false;
            }
        } else if (current == PossibleStates::Stand) {
            // A standing fighter that is already taking off fits no entry. Otherwise the entry
            // must allow what the fighter is doing: resting, moving back or moving forward.
            if (fighter.IsTakingOff() || (sub == SubStates::Resting && !s->standBy) ||
                (sub == SubStates::MovingBack && !s->movingBack) ||
                (sub == SubStates::MovingForward && !s->movingForward)) {
                return false;
            }
        }
        if (!s->blocking && !allowMoveCancel && (sub == SubStates::Blocking || fighter.IsBlocking())) {
            return false;
        }
        // Stun rules an entry out unless the entry allows it or is for the down state.
        return s->stunned || s->possibleState == PossibleStates::Down || sub != SubStates::Stunned;
    });
}

bool MoveSetScript::ValidadeBasicMove(const PlayerConditions& conditions, const MoveSetFighter& fighter) {
    const auto& limits = conditions.basicMoveLimitation;
    return limits.empty() || std::find(limits.begin(), limits.end(), fighter.CurrentBasicMove()) != limits.end();
}

// Checks a given move without looking at inputs. The move must be one of this stance's own
// records, compared by address, and if another move plays, one of its open links must lead to it.
// Buffer time does not help here.
bool MoveSetScript::ValidateMoveExecution(const MoveInfo& move, const PlayingMove* currentMove) const {
    if (std::find(attackMoves.begin(), attackMoves.end(), &move) == attackMoves.end()) {
        return false;
    }
    const MoveSetFighter* opponent = _fighter.Opponent();
    if (!ValidateMoveStances(*move.selfConditions, _fighter, true) ||
        !ValidadeBasicMove(*move.selfConditions, _fighter) ||
        (opponent && (!ValidateMoveStances(*move.opponentConditions, *opponent) ||
                      !ValidadeBasicMove(*move.opponentConditions, *opponent))) ||
        !hasEnoughGauge(move._gaugeRequired)) {
        return false;
    }
    if (!move.previousMoves.empty() &&
        (currentMove == nullptr || !Lists(move.previousMoves, currentMove->Info().moveName))) {
        return false;
    }
    return currentMove == nullptr ||
           (!currentMove->Info().frameLinks.empty() && SearchMove(move.moveName, *currentMove, false));
}

namespace {
// ButtonN against the N-th HoldButton/TapButton value; both enumerations start ButtonN at 3.
template <class Type> bool ButtonMatches(ButtonPress button, Type type) {
    // Button1 gives n = 0 and matches value 3; Button5 gives 4 and matches 7. Values below Button1
    // or past the twelfth button match nothing.
    const int n = static_cast<int>(button) - static_cast<int>(ButtonPress::Button1);
    return n >= 0 && n < 12 && static_cast<int>(type) == 3 + n;
}
} // namespace

bool MoveSetScript::CompareBlockButtons(ButtonPress button) {
    const GlobalInfo* config = Korvo::config;
    return config && config->blockOptions && ButtonMatches(button, config->blockOptions->blockType);
}

bool MoveSetScript::CompareParryButtons(ButtonPress button) {
    const GlobalInfo* config = Korvo::config;
    return config && config->blockOptions && ButtonMatches(button, config->blockOptions->parryType);
}

// ---- Basic moves and animation ----

void MoveSetScript::PlayBasicMove(const BasicMoveInfo& basicMove, const std::string& clipName) {
    Fix64 blending = _fighter.Info()._blendingTime;
    // A blend-out time left by the previous basic move comes first and is used up here; -1 means
    // none is waiting. Next comes this move's own blend-in time, then the character's default.
    if (state.overrideNextBlendingValue > Fix64(-1)) {
        blending = state.overrideNextBlendingValue;
        state.overrideNextBlendingValue = Fix64(-1);
    } else if (basicMove.overrideBlendingIn) {
        blending = basicMove._blendingIn;
    }
    PlayBasicMove(basicMove, clipName, blending);
}

void MoveSetScript::PlayBasicMove(const BasicMoveInfo& basicMove, const std::string& clipName, Fix64 blendingTime) {
    PlayBasicMove(basicMove, clipName, blendingTime, true, basicMove.invincible);
    // Set after this move has started, so that it applies to the blend into the next one and not
    // to this one.
    if (basicMove.overrideBlendingOut) {
        state.overrideNextBlendingValue = basicMove._blendingOut;
    }
}

void MoveSetScript::PlayBasicMove(const BasicMoveInfo& basicMove, const std::string& clipName, Fix64 blendingTime,
                                  bool replay, bool hideHitBoxes) {
    // Without replay, a clip that already plays is left to run on, and its sound, particles and
    // basic-move event are not triggered again.
    if (IsAnimationPlaying(clipName) && !replay) {
        return;
    }
    PlayAnimation(clipName, blendingTime);
    _fighter.ToggleHeadLook(!basicMove.disableHeadLook);
    _fighter.SetApplyRootMotion(basicMove.applyRootMotion);
    // One of its sounds, drawn from the frame's host generator; never again when the frame
    // is simulated once more after a rollback.
    Korvo::PlaySound(std::span<const ResourceRef>(basicMove.soundEffects));
    _fighter.SetCurrentBasicMove(basicMove.reference);
    if (hitBoxesScript != nullptr) {
        hitBoxesScript->ShowBodyParts();
    }
    if (basicMove.particleEffect != nullptr && !basicMove.particleEffect->template_.empty()) {
        _fighter.SpawnParticle(*basicMove.particleEffect);
    }
    Korvo::FireBasicMove(basicMove.reference, &_fighter.Info());
    if (hitBoxesScript == nullptr) {
        return;
    }
    hitBoxesScript->HideHitBoxes(hideHitBoxes);
    if (const auto index = MapIndexOf(basicMove, clipName)) {
        // The map is set before it is updated, so the boxes take the new clip's first frame at
        // once and do not keep the old pose. A clip without a map leaves the earlier map in use.
        hitBoxesScript->SetAnimationMap(basicMove.animMap[*index].get());
        hitBoxesScript->UpdateMap(0);
    }
}

bool MoveSetScript::IsBasicMovePlaying(const BasicMoveInfo& basicMove) const {
    // Asked every frame: the names are written into storage kept from call to call, not built anew.
    thread_local std::string name;
    for (int n = 1; n <= 6; ++n) {
        name = basicMove.name;
        if (HasNumberedClip(basicMove, n)) {
            name += '_';
            name += static_cast<char>('0' + n);
        }
        if (IsAnimationPlaying(name)) {
            return true;
        }
    }
    return false;
}

std::string MoveSetScript::GetAnimationString(const BasicMoveInfo& basicMove, int clipNum) const {
    if (HasNumberedClip(basicMove, clipNum)) {
        return basicMove.name + "_" + std::to_string(clipNum);
    }
    return basicMove.name;
}

Fix64 MoveSetScript::GetAnimationLength(const std::string& name) const {
    return _clipPlayer != nullptr ? _clipPlayer->ClipLength(name) : Fix64::Zero;
}

bool MoveSetScript::AnimationExists(std::string_view name) const {
    return _clipPlayer != nullptr && _clipPlayer->HasClip(name);
}

void MoveSetScript::SetAnimationSpeed(const std::string& name, Fix64 speed) {
    if (_clipPlayer != nullptr) {
        _clipPlayer->SetSpeed(name, speed);
    }
}

void MoveSetScript::SetAnimationNormalizedSpeed(const std::string& name, Fix64 speed) {
    if (_clipPlayer != nullptr) {
        _clipPlayer->SetNormalizedSpeed(name, speed);
    }
}

void MoveSetScript::SetAnimationSpeed(Fix64 speed) {
    if (_clipPlayer != nullptr) {
        _clipPlayer->SetSpeed(speed);
    }
}

Fix64 MoveSetScript::GetAnimationSpeed() const {
    // Without a clip player the speed reads as 1, the neutral factor, while lengths and times read
    // as zero.
    return _clipPlayer != nullptr ? _clipPlayer->GetSpeed() : Fix64::One;
}

void MoveSetScript::PlayAnimation(std::string_view name, Fix64 blendingTime, Fix64 normalizedTime) {
    if (_clipPlayer != nullptr) {
        _clipPlayer->PlayClip(name, blendingTime, normalizedTime);
    }
}

bool MoveSetScript::IsAnimationPlaying(std::string_view name) const {
    return _clipPlayer != nullptr && _clipPlayer->IsClipPlaying(name);
}

std::string_view MoveSetScript::GetCurrentClipName() const {
    return _clipPlayer != nullptr ? _clipPlayer->GetCurrentClipName() : std::string_view{};
}

int MoveSetScript::GetCurrentClipFrame(bool realSeconds) const {
    const Fix64 seconds = _clipPlayer != nullptr ? _clipPlayer->GetCurrentClipTime(realSeconds) : Fix64::Zero;
    // Rounded: the step length is 1/fps rounded down, so whole frames read a hair short.
    return Fix64::Round(seconds * Fix64(Korvo::fps)).AsInt();
}

Fix64 MoveSetScript::GetAnimationNormalizedTime(int animFrame, const MoveInfo& move) const {
    // A clip that is not registered, or an empty one, has no usable length. The guard below then
    // answers with the start of the clip and avoids a division by zero.
    const Fix64 length = GetAnimationLength(move.moveName);
    if (animFrame <= 0 || length <= Fix64::Zero || move.fps <= 0) {
        return Fix64::Zero;
    }
    // Frames are counted at the move's own rate, not the match's. Frame 30 at 60 fps is 0.5
    // seconds; at speed 2 in a 4-second clip that gives 0.25. The result is not capped at 1.
    const Fix64 seconds = Fix64(animFrame) / Fix64(move.fps);
    return seconds * move._animationSpeed / length;
}

} // namespace Korvo3D
