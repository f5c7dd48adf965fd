/*
 * Checks that a personality survives two kinds of copying: out to content text and back, and
 * through Clone. Authored builds the sample, WrittenAndRead takes it through the writer, the
 * parser and the reader, and OneMove turns the one move pointer into an id and back again.
 * Equality is judged on DumpRecord output, and pointer comparisons then show which objects must be
 * new and which must stay the same. A pointer to a move separates the two paths: text can name the
 * move by id, while Clone refuses it.
 */
#include "definitions/AIInfo.h"
#include "definitions/ContentReader.h"
#include "definitions/ContentWriter.h"
#include "definitions/MoveInfo.h"
#include "definitions/RecordSerialization.h"
#include "util/Exceptions.h"

#include <gtest/gtest.h>

#include <string>

namespace Korvo3D {
namespace {

// A personality with a value other than the default in every record it holds.
AIInfo Authored(MoveInfo* move) {
    // The nested option, generator and definition records already exist in a default AIInfo, so
    // they are changed in place. The rule tree starts empty and is allocated below.
    AIInfo info;
    info.instructionsName = "Bruno, patient";
    info.debugMode = true;
    info.advancedOptions->timeBetweenDecisions = 0.25f;
    info.advancedOptions->attackDesirabilityCalculation = AIAttackDesirabilityCalculation::Min;
    info.advancedOptions->reactionParameters->enableAttackSpeedFilter = true;
    info.rulesGenerator->preferableCombatDistance = CharacterDistance::Far;
    info.rulesGenerator->jumpBlockAccuracy = 3;
    info.aiDefinitions->damage->medium = 0.125f;
    info.aiDefinitions->distance->far = 0.7f;
    info.aiDefinitions->desirability->notBad = 0.4f;
    info.aiDefinitions->health->scratched = 0.85f;
    info.aiDefinitions->speed->fast = 4.5f;

    auto condition = std::make_shared<AICondition>();
    condition->conditionType = AIConditionType::Attacking;
    condition->targetCharacter = TargetCharacter::Opponent;
    condition->moveClassification = std::make_shared<MoveClassification>();
    condition->moveClassification->hitType = HitType::Sweep;
    condition->moveDamage = AIDamage::VeryStrong;
    auto event = std::make_shared<AIEvent>();
    event->boolean = AIBoolean::FALSE;
    // The null entry, like the one in aiRules below, is deliberate: copying must keep empty slots
    // in their place instead of dropping them or failing.
    event->conditions = {condition, nullptr};
    auto reaction = std::make_shared<AIReaction>();
    reaction->reactionType = AIReactionType::PlayMove;
    reaction->moveClassification = std::make_shared<MoveClassification>();
    reaction->moveClassification->gaugeUsage = GaugeUsage::All;
    // A plain pointer, so the caller's move has to outlive the personality. Passing null gives a
    // rule that can be cloned.
    reaction->specificMove = move;
    reaction->buttonPress = ButtonPress::Button7;
    auto rule = std::make_shared<AIRule>();
    rule->ruleName = "sweep back";
    rule->events = {event};
    rule->reactions = {reaction};
    info.aiRules = {rule, nullptr};
    return info;
}

// The one move the records refer to, by the id "moves/jab".
class OneMove final : public ReferenceNamer, public ReferenceResolver {
public:
    MoveInfo jab;
    std::optional<std::string> IdOf(const void* object) const override {
        // Identity is the address, so a copy of jab would have no id and could not be written as a
        // reference.
        return object == &jab ? std::optional<std::string>("moves/jab") : std::nullopt;
    }
    void* FindAsset(std::string_view id, std::string_view typeName, std::string& error) const override {
        if (id == "moves/jab" && typeName == "MoveInfo") {
            // The interface is const but hands out a mutable pointer, hence the cast. The result
            // must be &jab itself for the round trip to find the same move.
            return const_cast<MoveInfo*>(&jab);
        }
        error = "no such asset";
        return nullptr;
    }
    std::shared_ptr<void> FindFileRecord(std::string_view, std::string_view, std::string& error) const override {
        error = "no file records";
        return nullptr;
    }
};

// Written as a content file (only the changed fields) and read back into a new personality.
AIInfo WrittenAndRead(const AIInfo& source, const OneMove& moves, std::string& text) {
    // One report collects errors from writing, parsing and reading. The streamed message is
    // evaluated only when an expectation fails, so errors[0] is not read from an empty list on
    // success.
    ContentReport report;
    const AssetHeader header{"AIInfo", "ai/bruno"};
    text = WriteRecordText(RecordTypeOf<AIInfo>(), &source, WriteOptions{}, &moves, &header, "ai/bruno.json", report);
    EXPECT_TRUE(report.Ok()) << report.errors[0].ToString();
    AIInfo read;
    const auto document = ContentDocument::Parse(text, "ai/bruno.json", report);
    // If parsing yields no document, the default personality is returned and the expectation below
    // is what should show the error.
    if (document) {
        document->ReadRecord(RecordTypeOf<AIInfo>(), &read, &moves, ReadOptions{}, true, report);
    }
    EXPECT_TRUE(report.Ok()) << report.errors[0].ToString();
    return read;
}

TEST(AIRecords, APersonalityRoundTripsThroughItsContentText) {
    OneMove moves;
    const AIInfo source = Authored(&moves.jab);
    std::string text;
    const AIInfo read = WrittenAndRead(source, moves, text);
    EXPECT_EQ(DumpRecord(read), DumpRecord(source)) << text;
    ASSERT_EQ(read.aiRules.size(), 2u);
    EXPECT_EQ(read.aiRules[0]->reactions[0]->specificMove, &moves.jab) << "the move is referred to, not copied";
    EXPECT_EQ(read.aiRules[1], nullptr);
    EXPECT_NE(text.find("\"specificMove\": \"moves/jab\""), std::string::npos) << text;
    // Authored leaves veryWeak alone, so finding that key would mean unchanged fields are being
    // written.
    EXPECT_EQ(text.find("\"veryWeak\""), std::string::npos) << "defaults are left out";

    // This call overwrites text. With nothing changed in the source, the reader has to leave the
    // defaults in place, including the nested threshold records that AIInfo fills in and a bare
    // AIDefinitions does not.
    const AIInfo fresh = WrittenAndRead(AIInfo{}, moves, text);
    EXPECT_EQ(DumpRecord(fresh), DumpRecord(AIInfo{})) << text;
    ASSERT_TRUE(fresh.aiDefinitions && fresh.aiDefinitions->speed) << "a file without thresholds keeps the defaults";
    EXPECT_EQ(AIDefinitions{}.speed, nullptr) << "a bare threshold set holds none";
}

TEST(AIRecords, RuleRecordsCloneEverythingReachable) {
    // The move is null here because a rule that refers to an asset cannot be cloned.
    AIInfo info = Authored(nullptr);
    const AIRule& rule = *info.aiRules[0];
    const AIRule copy = rule.Clone();
    // Equal dumps prove equal content; the pointer checks that follow prove that no level of the
    // tree is shared with the original.
    EXPECT_EQ(DumpRecord(copy), DumpRecord(rule));
    ASSERT_EQ(copy.events.size(), 1u);
    EXPECT_NE(copy.events[0], rule.events[0]);
    EXPECT_NE(copy.events[0]->conditions[0], rule.events[0]->conditions[0]);
    EXPECT_NE(copy.events[0]->conditions[0]->moveClassification, rule.events[0]->conditions[0]->moveClassification);
    EXPECT_EQ(copy.events[0]->conditions[1], nullptr);
    EXPECT_NE(copy.reactions[0]->moveClassification, rule.reactions[0]->moveClassification);
    EXPECT_EQ(copy.reactions[0]->moveClassification->gaugeUsage, GaugeUsage::All);

    const AIEvent eventCopy = rule.events[0]->Clone();
    EXPECT_NE(eventCopy.conditions[0], rule.events[0]->conditions[0]);
    const AICondition conditionCopy = rule.events[0]->conditions[0]->Clone();
    EXPECT_EQ(conditionCopy.moveClassification->hitType, HitType::Sweep);
    EXPECT_NE(conditionCopy.moveClassification, rule.events[0]->conditions[0]->moveClassification);
    EXPECT_EQ(rule.reactions[0]->Clone().buttonPress, ButtonPress::Button7);
}

TEST(AIRecords, AReactionThatRefersToAMoveCannotBeCloned) {
    MoveInfo move;
    const AIInfo info = Authored(&move);
    // A try block is used instead of EXPECT_THROW so the message can be checked. Its path starts
    // at the cloned rule, which is why it begins with /reactions and not with the personality's
    // rule list.
    try {
        (void)info.aiRules[0]->Clone();
        FAIL() << "a move reference cannot be serialised";
    } catch (const SerializationException& e) {
        EXPECT_STREQ(e.what(), "/reactions/0/specificMove: a reference to an authored asset (MoveInfo) cannot be "
                               "serialised");
    }
}

} // namespace
} // namespace Korvo3D
