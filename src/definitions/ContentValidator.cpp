/*
 * Goes through every asset of a content pack and gathers errors and warnings into one
 * ContentReport, each finding with a slash-separated path to the field. Validate picks the checks
 * by the asset's kind and hands them a FileChecks bound to that asset's file label and the shared
 * report. The checks carry on after a finding, so a single run can report many. The story-mode
 * cleanup of the global config runs last, because the checks describe entries that it drops.
 * Summarize and FormatSummary are separate from this: they count the pack's contents and lay the
 * counts out as text.
 */
#include "definitions/ContentValidator.h"

#include "definitions/AIInfo.h"
#include "definitions/AIRuleVocabulary.h"
#include "definitions/BasicMoves.h"
#include "definitions/CharacterInfo.h"
#include "definitions/ContentChecks.h"
#include "definitions/ContentPack.h"
#include "definitions/ContentText.h"
#include "definitions/GlobalInfo.h"
#include "definitions/Hit.h"
#include "definitions/InputReferences.h"
#include "definitions/MoveInfo.h"
#include "definitions/Projectile.h"
#include "definitions/RecordWalk.h"
#include "definitions/SerializedAnimationMap.h"
#include "definitions/StageOptions.h"
#include "definitions/StanceInfo.h"
#include "host/InputMap.h"

#include <algorithm>
#include <set>
#include <utility>

namespace Korvo3D {

namespace {

// CheckBasicMoves accepts exactly this many slots, neither more nor fewer.
constexpr std::size_t kClipSlots = 6;

// Searches the listed values from the front, so if two names share a value the first is shown. A
// value without a name comes out as its number, which keeps the message useful even for a stored
// value outside the enum.
std::string EnumName(const ValueType& type, std::int64_t value) {
    for (const auto& entry : type.enumValues) {
        if (entry.value == value) {
            return std::string(entry.name);
        }
    }
    return std::to_string(value);
}

using FPLibrary::Fix64;

constexpr int kMaxRounds = 99;
// Walls, floors and start positions lie within this many units of the origin, so that any two
// positions of a match are a distance the fixed-point lengths handle exactly.
constexpr Fix64 kWorldLimit = Fix64(10000);

// Both ends count as inside: 10000 and -10000 pass, anything beyond them fails.
bool InWorld(Fix64 value) {
    return value >= -kWorldLimit && value <= kWorldLimit;
}

// Only words the message; callers have already found the value outside with InWorld.
std::string OutOfWorld(Fix64 value) {
    return NumberText(value) + " is further than " + NumberText(kWorldLimit) + " units from the middle of the world";
}

// A stage whose walls stand in the world, the left one left of the right one.
bool HasFloor(const StageOptions& stage) {
    // Equal walls fail too, since they leave no width. CheckStartPositions skips a stage that
    // fails here, because CheckStage reports those faults against the stage's own file.
    return InWorld(stage._leftBoundary) && InWorld(stage._rightBoundary) && stage._leftBoundary < stage._rightBoundary;
}

// The hit strengths that some hit or projectile of the pack uses.
std::set<HitStrength> UsedHitStrengths(const ContentPack& pack) {
    // Collected over every asset and not just the global config, because the walk finds hits and
    // projectiles wherever they are nested. The set keeps a strength once, however often it is
    // used.
    std::set<HitStrength> used;
    for (const ContentPack::Entry& entry : pack.Entries()) {
        WalkRecords(entry.kind->type(), entry.object.get(), [&](const RecordType& type, const void* record, auto&) {
            // Record types are told apart by the address of their description, and that match is
            // what makes the cast from void* valid.
            if (&type == &RecordTypeOf<Hit>()) {
                used.insert(static_cast<const Hit*>(record)->hitStrength);
            } else if (&type == &RecordTypeOf<Projectile>()) {
                used.insert(static_cast<const Projectile*>(record)->hitStrength);
            }
        });
    }
    return used;
}

// A missing effects record is a fault only for a strength in use. With used holding Weak and
// Heavy, null weakHit and heavyHit give two errors, while a null mediumHit passes without a
// finding.
void CheckHitOptions(const HitOptions& hitOptions, const std::set<HitStrength>& used, FileChecks& checks) {
    struct Slot {
        HitStrength strength;
        const char* key;
        // A reference to the member of hitOptions, so the table copies no shared_ptr and must not
        // outlive hitOptions.
        const std::shared_ptr<HitTypeOptions>& effects;
    };
    const Slot slots[] = {
        {HitStrength::Weak, "weakHit", hitOptions.weakHit},
        {HitStrength::Medium, "mediumHit", hitOptions.mediumHit},
        {HitStrength::Heavy, "heavyHit", hitOptions.heavyHit},
        {HitStrength::Crumple, "crumpleHit", hitOptions.crumpleHit},
        {HitStrength::Custom1, "customHit1", hitOptions.customHit1},
        {HitStrength::Custom2, "customHit2", hitOptions.customHit2},
        {HitStrength::Custom3, "customHit3", hitOptions.customHit3},
    };
    for (const Slot& slot : slots) {
        if (used.contains(slot.strength) && !slot.effects) {
            checks.Error(std::string("/hitOptions/") + slot.key,
                         "missing, but hits of strength " +
                             EnumName(ValueTypeOf<HitStrength>(), static_cast<int>(slot.strength)) +
                             " take their effects from it");
        }
    }
}

// Each kind is looked at whether or not some hit in the pack causes it, and its absence is only a
// warning. CheckHitOptions, which knows the strengths in use, raises errors instead.
void CheckKnockDowns(const KnockDownOptions& knockDowns, FileChecks& checks) {
    const std::pair<const char*, const std::shared_ptr<SubKnockdownOptions>&> kinds[] = {
        {"air", knockDowns.air},     {"high", knockDowns.high},       {"highLow", knockDowns.highLow},
        {"sweep", knockDowns.sweep}, {"crumple", knockDowns.crumple}, {"wallbounce", knockDowns.wallbounce},
    };
    for (const auto& [key, timings] : kinds) {
        if (!timings) {
            checks.Warning(std::string("/knockDownOptions/") + key,
                           "missing; a knock-down of this kind would have no timings");
        }
    }
}

// Each effects record depends on its own switch: with blockType None a null blockHitEffects
// passes, whatever parryType says, and the other way round. One config can therefore give no
// error, one or two.
void CheckBlocks(const BlockOptions& block, FileChecks& checks) {
    if (block.blockType != BlockType::None && !block.blockHitEffects) {
        checks.Error("/blockOptions/blockHitEffects", "missing, but blocked hits take their effects from it");
    }
    if (block.parryType != ParryType::None && !block.parryHitEffects) {
        checks.Error("/blockOptions/parryHitEffects", "missing, but parries take their effects from it");
    }
}

// Bindings name their logical input and the physical keys, buttons and stick axes behind it
// by the host's names ("a", "left shift", "joystick button 0", "left stick x").
void CheckBindings(const std::vector<std::shared_ptr<InputReferences>>& bindings, const std::string& path,
                   FileChecks& checks) {
    for (std::size_t i = 0; i < bindings.size(); ++i) {
        const std::string at = path + "/" + std::to_string(i);
        // The continue is needed, as the entry is dereferenced right after. Null entries still
        // take up an index, so paths match positions in the list.
        if (!bindings[i]) {
            checks.Error(at, "empty entry");
            continue;
        }
        const InputReferences& binding = *bindings[i];
        if (binding.inputButtonName.empty()) {
            checks.Error(at + "/inputButtonName", "missing; a binding is found by this name");
        }
        const std::pair<const char*, const std::string&> physical[] = {
            {"joystickAxisName", binding.joystickAxisName},
            {"addonPositiveDefaultKey", binding.addonPositiveDefaultKey},
            {"addonPositiveAlternativeKey", binding.addonPositiveAlternativeKey},
            {"addonNegativeDefaultKey", binding.addonNegativeDefaultKey},
            {"addonNegativeAlternativeKey", binding.addonNegativeAlternativeKey},
        };
        for (const auto& [key, name] : physical) {
            // An empty name means nothing is bound there and passes; only a name that is filled in
            // has to be one InputMap recognises.
            if (!name.empty() && !InputMap::IsPhysicalInput(name)) {
                checks.Error(at + "/" + key, "\"" + name + "\" is no known key, button or stick axis");
            }
        }
    }
}

// Valid indexes run from 0 to count - 1: with a count of 3, index 2 passes while 3 and -1 give a
// warning, and with a count of 0 no index is valid. The sign is tested before the cast to the
// unsigned size_t, so a negative index is never compared in its wrapped form.
void CheckIndex(int index, std::size_t count, const std::string& path, FileChecks& checks) {
    if (index < 0 || static_cast<std::size_t>(index) >= count) {
        checks.Warning(path, "index " + std::to_string(index) + " is out of range (" + std::to_string(count) +
                                 "); the story-mode validation drops it");
    }
}

// The path carries the position in the list and the message the index stored there: a list of 0
// and 7 against 4 characters warns at /1 about index 7.
void CheckIndexes(const std::vector<int>& list, std::size_t count, const std::string& path, FileChecks& checks) {
    for (std::size_t i = 0; i < list.size(); ++i) {
        CheckIndex(list[i], count, path + "/" + std::to_string(i), checks);
    }
}

// Serves the default story and the characters' own stories, which differ only in their path.
// Opponents are measured against the global character list and stages against the global stage
// list, so shortening either of those can bring up warnings here.
void CheckStory(const CharacterStory& story, const GlobalInfo& config, const std::string& path, FileChecks& checks) {
    for (std::size_t g = 0; g < story.fightsGroups.size(); ++g) {
        const auto& group = story.fightsGroups[g];
        if (!group) {
            continue;
        }
        const std::string groupPath = path + "/fightsGroups/" + std::to_string(g) + "/opponents/";
        for (std::size_t b = 0; b < group->opponents.size(); ++b) {
            const auto& battle = group->opponents[b];
            const std::string battlePath = groupPath + std::to_string(b);
            if (!battle) {
                checks.Warning(battlePath, "empty entry; the story-mode validation drops it");
                continue;
            }
            CheckIndex(battle->opponentCharacterIndex, config.characters.size(), battlePath + "/opponentCharacterIndex",
                       checks);
            CheckIndexes(battle->possibleStagesIndexes, config.stages.size(), battlePath + "/possibleStagesIndexes",
                         checks);
        }
    }
}

void CheckStoryMode(const GlobalInfo& config, FileChecks& checks) {
    // A config without story mode is still usable, so this is a warning; the return keeps the code
    // below from dereferencing null.
    if (!config.storyMode) {
        checks.Warning("/storyMode", "missing; story mode cannot be played");
        return;
    }
    const StoryMode& story = *config.storyMode;
    CheckIndexes(story.selectableCharactersInStoryMode, config.characters.size(),
                 "/storyMode/selectableCharactersInStoryMode", checks);
    CheckIndexes(story.selectableCharactersInVersusMode, config.characters.size(),
                 "/storyMode/selectableCharactersInVersusMode", checks);
    if (story.defaultStory) {
        CheckStory(*story.defaultStory, config, "/storyMode/defaultStory", checks);
    }
    if (story.characterStories) {
        for (std::size_t i = 0; i < story.characterStories->_values.size(); ++i) {
            // Null values pass without a finding, but they still count in the index, so the path
            // matches the position in _values.
            if (const auto& value = story.characterStories->_values[i]) {
                CheckStory(*value, config, "/storyMode/characterStories/_values/" + std::to_string(i), checks);
            }
        }
    }
}

void CheckRounds(const RoundOptions& rounds, FileChecks& checks) {
    if (rounds.totalRounds < 1 || rounds.totalRounds > kMaxRounds) {
        checks.Error("/roundOptions/totalRounds",
                     std::to_string(rounds.totalRounds) + " rounds; a match has 1 to " + std::to_string(kMaxRounds));
    }
    // The time is looked at only when hasTimer is on; an untimed round may keep a zero or negative
    // _timer.
    if (rounds.hasTimer && rounds._timer <= Fix64::Zero) {
        checks.Error("/roundOptions/_timer",
                     NumberText(rounds._timer) + " seconds; a timed round needs a positive time (or hasTimer off)");
    }
}

// The fighters start inside every stage, and no further apart than they may ever be.
void CheckStartPositions(const GlobalInfo& config, const ContentPack& pack, FileChecks& checks) {
    // Dereferenced without a test: CheckGlobal calls this only once it knows that roundOptions is
    // present.
    const RoundOptions& rounds = *config.roundOptions;
    const std::pair<const char*, Fix64> starts[] = {{"/roundOptions/_p1XPosition", rounds._p1XPosition},
                                                    {"/roundOptions/_p2XPosition", rounds._p2XPosition}};
    // Turns false as soon as one start position is faulty. That suppresses the distance check at
    // the end, where a gap computed from a bad position would add a second finding for the same
    // mistake.
    bool placed = true;
    for (const auto& [path, x] : starts) {
        if (!InWorld(x)) {
            checks.Error(path, OutOfWorld(x));
            placed = false;
            continue;
        }
        for (const auto& stage : config.stages) {
            // A fighter may start exactly on a wall. With walls at -10 and 10, x = 10 passes and x
            // = 11 is an error. Each stage that is too small for x gets an error of its own, so
            // one bad position can produce several.
            if (stage && HasFloor(*stage) && (x < stage->_leftBoundary || x > stage->_rightBoundary)) {
                // The message prefers the pack's id for the stage and falls back to stageName when
                // the pack has no entry for it.
                const ContentPack::Entry* entry = pack.EntryOf(stage.get());
                checks.Error(path, NumberText(x) + " is outside the stage \"" +
                                       (entry != nullptr ? entry->id : stage->stageName) + "\" (" +
                                       NumberText(stage->_leftBoundary) + " to " + NumberText(stage->_rightBoundary) +
                                       ")");
                placed = false;
            }
        }
    }
    // Zero stands for no usable limit. A missing cameraOptions, or a _maxDistance of zero or less,
    // skips the comparison below, since CheckGlobal reports either case itself.
    const Fix64 maxDistance = config.cameraOptions ? config.cameraOptions->_maxDistance : Fix64::Zero;
    // Abs makes it irrelevant which fighter stands on the left: starts at -6 and 6 are 12 apart
    // either way, which a _maxDistance of 12 allows and one of 10 does not.
    const Fix64 apart = Fix64::Abs(rounds._p2XPosition - rounds._p1XPosition);
    if (placed && maxDistance > Fix64::Zero && apart > maxDistance) {
        checks.Error("/roundOptions/_p2XPosition", "the fighters start " + NumberText(apart) +
                                                       " apart, further than cameraOptions._maxDistance (" +
                                                       NumberText(maxDistance) + ") lets them be");
    }
}

// Present reports a missing option block under the given path and tells whether the block is
// there. Checks that look inside a block hang on that result, so a missing block is never
// dereferenced and the blocks after it are still checked.
void CheckGlobal(const GlobalInfo& config, const ContentPack& pack, FileChecks& checks) {
    checks.Entries(config.languages, "/languages", 1, "the engine needs a language");
    const bool hasDefault = std::any_of(config.languages.begin(), config.languages.end(),
                                        [](const auto& language) { return language && language->defaultSelection; });
    // An empty list is left to the Entries call above, as a complaint about the default would
    // report the same cause twice. A list of null entries does get here, because the search passes
    // over nulls.
    if (!config.languages.empty() && !hasDefault) {
        checks.Error("/languages", "no language has defaultSelection set; the engine starts with the first that has");
    }
    checks.Entries(config.characters, "/characters", 2, "the engine needs at least two characters");
    checks.Entries(config.stages, "/stages", 1, "the engine needs at least one stage");
    for (std::size_t i = 0; i < config.challengeModeOptions.size(); ++i) {
        const auto& challenge = config.challengeModeOptions[i];
        const std::string path = "/challengeModeOptions/" + std::to_string(i);
        // The characters are read only from an entry that exists. A challenge lacking the player,
        // the opponent or both gives a single error.
        if (!challenge) {
            checks.Error(path, "empty entry");
        } else if (challenge->character == nullptr || challenge->opCharacter == nullptr) {
            checks.Error(path, "a challenge needs the player's character and the opponent");
        }
    }

    constexpr const char* kEveryMatch = "every match reads it";
    checks.Present(config.gameGUI, "/gameGUI", "the hub and the screens read it");
    if (checks.Present(config.cameraOptions, "/cameraOptions", kEveryMatch) &&
        config.cameraOptions->_maxDistance <= Fix64::Zero) {
        checks.Error("/cameraOptions/_maxDistance", NumberText(config.cameraOptions->_maxDistance) +
                                                        "; the fighters are kept within this distance of each "
                                                        "other, so it must be positive");
    }
    checks.Present(config.characterRotationOptions, "/characterRotationOptions", kEveryMatch);
    if (checks.Present(config.roundOptions, "/roundOptions", kEveryMatch)) {
        CheckRounds(*config.roundOptions, checks);
        CheckStartPositions(config, pack, checks);
    }
    // Both ends are allowed, so a buffer of 0 frames passes.
    if (config.executionBufferTime < 0 || config.executionBufferTime > kMaxMoveFrame) {
        checks.Error("/executionBufferTime", std::to_string(config.executionBufferTime) +
                                                 " is out of range; frame counts run from 0 to " +
                                                 std::to_string(kMaxMoveFrame));
    }
    checks.Present(config.groundBounceOptions, "/groundBounceOptions", kEveryMatch);
    checks.Present(config.wallBounceOptions, "/wallBounceOptions", kEveryMatch);
    checks.Present(config.counterHitOptions, "/counterHitOptions", kEveryMatch);
    checks.Present(config.comboOptions, "/comboOptions", kEveryMatch);
    checks.Present(config.debugOptions, "/debugOptions", kEveryMatch);
    checks.Present(config.trainingModeOptions, "/trainingModeOptions", kEveryMatch);
    if (checks.Present(config.aiOptions, "/aiOptions", kEveryMatch)) {
        // The options screen's difficulty slider runs over these, and the stored choice indexes them.
        checks.Entries(config.aiOptions->difficultySettings, "/aiOptions/difficultySettings", 1,
                       "the computer needs a difficulty to play at");
    }
    checks.Present(config.networkOptions, "/networkOptions", kEveryMatch);
    if (checks.Present(config.blockOptions, "/blockOptions", kEveryMatch)) {
        CheckBlocks(*config.blockOptions, checks);
    }
    if (checks.Present(config.knockDownOptions, "/knockDownOptions", kEveryMatch)) {
        CheckKnockDowns(*config.knockDownOptions, checks);
    }
    if (checks.Present(config.hitOptions, "/hitOptions", kEveryMatch)) {
        // The strengths are gathered here, by a walk over the whole pack, and only when there are
        // hitOptions to hold against them.
        CheckHitOptions(*config.hitOptions, UsedHitStrengths(pack), checks);
    }
    if (checks.Present(config.inputOptions, "/inputOptions", "the input controllers and menus read it") &&
        config.inputOptions->confirmButton == config.inputOptions->cancelButton) {
        checks.Error("/inputOptions/cancelButton",
                     "the confirm and cancel buttons are both " +
                         EnumName(ValueTypeOf<ButtonPress>(), static_cast<int>(config.inputOptions->cancelButton)) +
                         "; menus could not tell them apart");
    }
    CheckBindings(config.player1_Inputs, "/player1_Inputs", checks);
    CheckBindings(config.player2_Inputs, "/player2_Inputs", checks);
    CheckStoryMode(config, checks);
}

// One move set of a character: its basic moves, the moves it plays around a match and its list
// of attack moves.
void CheckMoveSet(const MoveSetData& set, const std::string& path, FileChecks& checks) {
    checks.Present(set.basicMoves, path + "/basicMoves", "every stance needs its basic moves");
    // The intro is asked only of a Stance1 set, since every fighter starts in that stance. The
    // outro is asked of every set, because a fight can be won in any stance. A set for another
    // stance that has neither therefore gives one error, for the outro.
    if (set.combatStance == CombatStances::Stance1 && set.cinematicIntro == nullptr) {
        checks.Error(path + "/cinematicIntro", "missing; the fighter plays its intro before the first round");
    }
    if (set.cinematicOutro == nullptr) {
        checks.Error(path + "/cinematicOutro", "missing; a fighter that wins in this stance plays its outro");
    }
    for (std::size_t i = 0; i < set.attackMoves.size(); ++i) {
        if (set.attackMoves[i] == nullptr) {
            checks.Error(path + "/attackMoves/" + std::to_string(i), "empty entry");
        }
    }
}

void CheckCharacter(const CharacterInfo& character, const ContentPack& pack, FileChecks& checks) {
    checks.Present(character.physics, "/physics", "fighter physics reads it every frame");
    // Zero is refused along with negative values; 1 is the smallest number that passes.
    if (character.lifePoints <= 0) {
        checks.Error("/lifePoints", std::to_string(character.lifePoints) + "; a fighter needs life points to lose");
    }
    // The fighter plays the move sets of `moves`; stance assets are named for the tools only.
    if (character.moves.empty()) {
        checks.Error("/moves", "no move set; a fighter plays the move set of its current stance");
    }
    // Becomes true with the first Stance1 set found and stays true, so that set may stand anywhere
    // in the list.
    bool startingStance = false;
    for (std::size_t i = 0; i < character.moves.size(); ++i) {
        const std::string path = "/moves/" + std::to_string(i);
        if (checks.Present(character.moves[i], path, "an empty move set cannot be played")) {
            startingStance = startingStance || character.moves[i]->combatStance == CombatStances::Stance1;
            CheckMoveSet(*character.moves[i], path, checks);
        }
    }
    // A character without any move set already has its error from above. A list holding only null
    // entries does reach this one, in addition to the finding for each null.
    if (!character.moves.empty() && !startingStance) {
        checks.Error("/moves", "no move set of Stance1, the stance every fighter starts in");
    }
    // The strings are ids looked up among the pack's StanceInfo assets, so changing a stance's id
    // makes each character that still lists the old one fail here.
    for (std::size_t i = 0; i < character.stanceResourcePath.size(); ++i) {
        if (pack.Find<StanceInfo>(character.stanceResourcePath[i]) == nullptr) {
            checks.Error("/stanceResourcePath/" + std::to_string(i),
                         "no StanceInfo has the id \"" + character.stanceResourcePath[i] + "\"");
        }
    }
}

// The opponent personalities a character offers: each names one.
void CheckInstructionSets(const CharacterInfo& character, FileChecks& checks) {
    // An empty list passes. aiInfo is read only after the entry itself is known to exist, so each
    // entry gives at most one error.
    for (std::size_t i = 0; i < character.aiInstructionsSet.size(); ++i) {
        const std::string path = "/aiInstructionsSet/" + std::to_string(i);
        if (!character.aiInstructionsSet[i]) {
            checks.Error(path, "empty entry");
        } else if (character.aiInstructionsSet[i]->aiInfo == nullptr) {
            checks.Error(path + "/aiInfo", "missing; the computer opponent plays this personality");
        }
    }
}

// A threshold record's floats in the order of its fields, each beyond the one before (rising, or
// falling for a record listed from the top), so that every fuzzy set's corners are in order.
template <class Record>
void CheckOrdered(const std::shared_ptr<Record>& record, const std::string& path, bool falling, FileChecks& checks) {
    // Every field of Record must be a float, listed in threshold order: the loop casts each
    // field's address to float* without looking at the field's type. A field of another type would
    // be misread, and one added in the wrong place would be reported as out of order.
    if (!checks.Present(record, path, "the fuzzy sets are shaped by these thresholds")) {
        return;
    }
    // Null until the first field has been read, as that one has no neighbour to compare with; the
    // starting 0 in before is therefore never used.
    const FieldInfo* previous = nullptr;
    float before = 0;
    for (const FieldInfo& field : RecordTypeOf<Record>().fields) {
        const float value = *static_cast<const float*>(field.access->Get(record.get()));
        // The comparison is negated so that equal values fail, and NaN as well, for which both
        // comparisons are false. Each value is held against its direct neighbour: the rising
        // thresholds 0.1, 0.5, 0.3, 0.4 give one error, for 0.3, because 0.4 is above 0.3 again.
        if (previous != nullptr && !(falling ? value < before : value > before)) {
            checks.Error(path + "/" + std::string(field.key),
                         ContentText::ShortestFloat(value) + (falling ? " is not below " : " is not above ") +
                             std::string(previous->key) + " (" + ContentText::ShortestFloat(before) +
                             "); the fuzzy sets' corners would be out of order");
        }
        previous = &field;
        before = value;
    }
}

// Health is the one record checked as falling, its first field being the highest threshold: 90,
// 60, 30 passes there and would give two errors in any of the others.
void CheckThresholds(const AIDefinitions& d, FileChecks& checks) {
    CheckOrdered(d.damage, "/aiDefinitions/damage", false, checks);
    CheckOrdered(d.distance, "/aiDefinitions/distance", false, checks);
    CheckOrdered(d.desirability, "/aiDefinitions/desirability", false, checks);
    CheckOrdered(d.health, "/aiDefinitions/health", true, checks);
    CheckOrdered(d.speed, "/aiDefinitions/speed", false, checks);
}

// Every rule the personality builds names variables and labels that exist, under a name of its
// own: the opponent builds its inference system from these texts and refuses any other.
void CheckPersonality(const AIInfo& info, FileChecks& checks) {
    checks.Present(info.advancedOptions, "/advancedOptions", "the opponent's temperament and timing");
    if (checks.Present(info.aiDefinitions, "/aiDefinitions", "the fuzzy sets are shaped by it")) {
        CheckThresholds(*info.aiDefinitions, checks);
    }
    if (checks.Present(info.rulesGenerator, "/rulesGenerator", "the systematic rules are generated from it")) {
        // Counts only texts that are not empty, so a rule's number can be lower than its place in
        // the generator's output: if the second of three texts is empty, the third is called
        // "Generated Rule: 2".
        int generated = 0;
        for (const std::string& text : info.rulesGenerator->GenerateRules()) {
            if (text.empty()) {
                continue;
            }
            const std::string name = "Generated Rule: " + std::to_string(++generated);
            // CheckRule answers with a description of the fault, or an empty string if it finds
            // none. The loop goes on either way, so several bad rules each get an error.
            if (std::string fault = AIRuleVocabulary::CheckRule(text); !fault.empty()) {
                checks.Error("/rulesGenerator", "rule \"" + name + "\": " + fault + " (" + text + ")");
            }
        }
    }
    // Holds the user rules' names seen so far. insert reports failure from the second use of a
    // name on, so of three rules with one name the last two are reported. Names are compared
    // exactly, upper and lower case included.
    std::set<std::string> names;
    for (std::size_t i = 0; i < info.aiRules.size(); ++i) {
        const auto& rule = info.aiRules[i];
        const std::string path = "/aiRules/" + std::to_string(i);
        // A null or unnamed rule is passed over completely, its texts included.
        if (!rule || rule->ruleName.empty()) {
            continue;
        }
        // The prefix tells user rules from generated ones in the messages; uniqueness is judged on
        // the bare ruleName.
        const std::string name = "User Rule: " + rule->ruleName;
        if (!names.insert(rule->ruleName).second) {
            checks.Error(path + "/ruleName",
                         "rule \"" + name + "\": another rule has this name; rule names are unique");
        }
        // Catching inside the loop turns an exception from ToRules into an error on this rule and
        // lets the remaining rules be checked. A duplicate name does not end the work on a rule
        // either: its texts are still examined.
        try {
            for (const std::string& text : rule->ToRules()) {
                // An empty text goes through CheckRule too, but the answer is then ignored, as
                // empty texts are not counted as rules.
                if (std::string fault = AIRuleVocabulary::CheckRule(text); !text.empty() && !fault.empty()) {
                    checks.Error(path, "rule \"" + name + "\": " + fault + " (" + text + ")");
                }
            }
        } catch (const std::exception& e) {
            checks.Error(path, "rule \"" + name + "\": " + e.what());
        }
    }
}

// Where a stage's scene comes from, and walls that enclose a floor within the world.
void CheckStage(const StageOptions& stage, StorageMode storage, FileChecks& checks) {
    // The storage mode decides which field has to name the template: Legacy uses template_.path,
    // any other mode stageResourcePath. The field that is not in use may be empty, and for the one
    // in use only emptiness is tested.
    const bool legacy = storage == StorageMode::Legacy;
    if ((legacy ? stage.template_.path : stage.stageResourcePath).empty()) {
        checks.Error(legacy ? "/template" : "/stageResourcePath", "missing; the stage's template is named here");
    }
    const std::pair<const char*, Fix64> places[] = {{"/_leftBoundary", stage._leftBoundary},
                                                    {"/_rightBoundary", stage._rightBoundary},
                                                    {"/_groundHeight", stage._groundHeight}};
    for (const auto& [path, value] : places) {
        if (!InWorld(value)) {
            checks.Error(path, OutOfWorld(value));
        }
    }
    // The walls are compared only if both lie in the world, so that a wall already reported as too
    // far out does not also count as being on the wrong side. Walls at -10 and 10 pass; 5 and 5 do
    // not.
    if (InWorld(stage._leftBoundary) && InWorld(stage._rightBoundary) && stage._leftBoundary >= stage._rightBoundary) {
        checks.Error("/_rightBoundary", NumberText(stage._rightBoundary) + " is not right of _leftBoundary (" +
                                            NumberText(stage._leftBoundary) + "); the fighters have no room");
    }
}

// Every basic move of a stance is there, and keeps one baked-map slot per clip variant, indexed
// by clip number.
void CheckBasicMoves(const ContentPack::Entry& entry, FileChecks& checks) {
    // Validate calls this for assets of every kind, as the walk finds basic moves however deeply
    // they are nested; an asset without any gives no findings. path is the place the walk has
    // reached, so adding a step to it leads to the field.
    WalkRecords(entry.kind->type(), entry.object.get(), [&](const RecordType& type, const void* record, auto& path) {
        if (&type == &RecordTypeOf<BasicMoves>()) {
            // Goes through the record's field table instead of naming the moves, so a basic move
            // added to the type is covered without a change here. Fields that hold no record are
            // passed over, since recordGet is meant for record fields.
            for (const FieldInfo& field : type.fields) {
                if (field.type->kind == ValueKind::Record &&
                    field.type->recordGet(field.access->Get(record)) == nullptr) {
                    checks.Error(path + ContentText::PointerStep(field.key),
                                 "missing; the fighter plays this basic move");
                }
            }
        } else if (&type == &RecordTypeOf<BasicMoveInfo>()) {
            // Only the number of slots is tested; what a slot holds plays no part.
            const auto& slots = static_cast<const BasicMoveInfo*>(record)->animMap;
            if (slots.size() != kClipSlots) {
                checks.Error(path + "/animMap", "expected " + std::to_string(kClipSlots) +
                                                    " slots (one per clip), found " + std::to_string(slots.size()));
            }
        }
    });
}

} // namespace

// The pack is taken by non-const reference because the last step works on the global config
// itself.
ContentReport ContentValidator::Validate(ContentPack& pack) {
    ContentReport report;
    for (const ContentPack::Entry& entry : pack.Entries()) {
        FileChecks checks(pack.FileLabel(entry), report);
        if (entry.kind->name == TypeName<GlobalInfo>()) {
            CheckGlobal(*static_cast<const GlobalInfo*>(entry.object.get()), pack, checks);
        } else if (entry.kind->name == TypeName<CharacterInfo>()) {
            CheckCharacter(*static_cast<const CharacterInfo*>(entry.object.get()), pack, checks);
            CheckInstructionSets(*static_cast<const CharacterInfo*>(entry.object.get()), checks);
        } else if (entry.kind->name == TypeName<AIInfo>()) {
            CheckPersonality(*static_cast<const AIInfo*>(entry.object.get()), checks);
        } else if (entry.kind->name == TypeName<StageOptions>()) {
            // The storage mode is kept in the global config, not in the stage. A pack without a
            // global config is treated as Legacy, so its stages can still be checked.
            const GlobalInfo* config = pack.Global();
            CheckStage(*static_cast<const StageOptions*>(entry.object.get()),
                       config != nullptr ? config->stageTemplateStorage : StorageMode::Legacy, checks);
        } else if (entry.kind->name == TypeName<MoveInfo>()) {
            CheckMove(entry, checks);
        }
        // These two run for every kind, including those with no branch above, such as stances.
        CheckBasicMoves(entry, checks);
        CheckTwins(entry, checks);
    }
    // Takes the whole pack and not one entry, so it stands outside the loop and is given the
    // report directly.
    CheckLinkedMoves(pack, report);
    // Must stay after the loop: the story-mode warnings name positions in the lists as they were
    // loaded, and cleaning up first would remove the very entries they are about.
    if (GlobalInfo* config = pack.Global()) {
        config->ValidateStoryModeInformation();
    }
    return report;
}

// Whole assets are counted through the pack's typed lists, while hits and baked maps sit inside
// assets and need a walk. assets counts every entry, so it also includes kinds without a line of
// their own, such as the global config. bakeFiles is not counted here.
ContentSummary ContentValidator::Summarize(const ContentPack& pack) {
    ContentSummary summary;
    summary.assets = static_cast<int>(pack.Entries().size());
    summary.characters = static_cast<int>(pack.All<CharacterInfo>().size());
    summary.moves = static_cast<int>(pack.All<MoveInfo>().size());
    summary.stances = static_cast<int>(pack.All<StanceInfo>().size());
    summary.stages = static_cast<int>(pack.All<StageOptions>().size());
    for (const ContentPack::Entry& entry : pack.Entries()) {
        WalkRecords(entry.kind->type(), entry.object.get(), [&](const RecordType& type, const void* record, auto&) {
            if (&type == &RecordTypeOf<Hit>()) {
                ++summary.hits;
            } else if (&type == &RecordTypeOf<SerializedAnimationMap>()) {
                const auto& frames = static_cast<const SerializedAnimationMap*>(record)->animationMaps;
                // A map without frames adds nothing to either count, so two maps of 30 frames and
                // an empty one give 2 clips and 60 frames.
                summary.bakedClips += frames.empty() ? 0 : 1;
                summary.bakedFrames += static_cast<int>(frames.size());
            }
        });
    }
    return summary;
}

std::string ContentValidator::FormatSummary(const ContentSummary& summary) {
    // The order of this table is the order of the printed lines.
    const std::pair<const char*, int> lines[] = {
        {"assets", summary.assets},
        {"characters", summary.characters},
        {"moves", summary.moves},
        {"hits", summary.hits},
        {"stances", summary.stances},
        {"stages", summary.stages},
        {"clips (baked)", summary.bakedClips},
        {"baked frames", summary.bakedFrames},
        {"bake files", summary.bakeFiles},
    };
    std::string text;
    for (const auto& [label, count] : lines) {
        std::string line = "  ";
        line += label;
        // Pads the label column to 18 characters, indent included. resize would also cut a longer
        // line, so a label may have at most 16 characters.
        line.resize(18, ' ');
        const std::string number = std::to_string(count);
        // Right-aligns the number in 6 columns: 42 gets four spaces in front. The size test guards
        // the unsigned subtraction, where 6 - 7 would wrap to a huge count; a number of seven
        // digits simply makes its line longer.
        line += std::string(number.size() < 6 ? 6 - number.size() : 0, ' ') + number + "\n";
        text += line;
    }
    return text;
}

// Serves the messages only: the checks compare in Fix64, and the conversion to double happens just
// for the text. It stands outside the unnamed namespace and so has external linkage; the checks
// above it rely on a declaration from an included header.
std::string NumberText(Fix64 value) {
    return ContentText::ShortestDouble(value.AsDouble());
}

} // namespace Korvo3D
