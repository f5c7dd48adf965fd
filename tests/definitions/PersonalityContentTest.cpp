/*
 * Checks the messages an author gets for mistakes in a computer opponent's personality. Each case
 * writes a tiny content pack to a temporary directory, loads it, validates it if loading produced
 * a pack, and compares the texts of the relevant messages. The expected texts are complete, so
 * file, place, rule name and wording are all pinned, and a changed message has to be changed here
 * as well.
 */
#include "definitions/ContentPack.h"
#include "definitions/ContentValidator.h"

#include "support/TempDirectory.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace Korvo3D {
namespace {

using test_support::TempDirectory;

// The smallest pack with a character that offers one personality, whose fields are the case's.
std::map<std::string, std::string> PackWith(const std::string& personality, const std::string& sets) {
    // Both arguments are pasted into the JSON as they are. The personality is a list of members
    // that follows a comma, so it must hold at least one and no outer braces; the sets are a
    // complete JSON value.
    return {
        {"global.json", R"({"$type": "GlobalInfo", "$id": "global", "characters": ["a"], "stages": ["ring"]})"},
        {"characters/a.json", R"({"$type": "CharacterInfo", "$id": "a", "aiInstructionsSet": )" + sets + "}"},
        {"stages/ring.json", R"({"$type": "StageOptions", "$id": "ring"})"},
        {"personalities/p.json", R"({"$type": "AIInfo", "$id": "p", )" + personality + "}"},
    };
}

// The messages about the personality and the character's list of them, load errors first.
std::vector<std::string> Faults(const std::string& personality,
                                const std::string& sets = R"([{"aiInfo": "p", "behavior": "Balanced"}])") {
    // Named so that it lives until the function returns, because the pack is read from the files
    // it wrote.
    const TempDirectory temp;
    ContentLoadResult loaded = ContentPack::Load(temp.Write("content", PackWith(personality, sets)));
    std::vector<ContentMessage> messages = loaded.report.errors;
    // A failed load leaves no pack to validate, and the load errors are then the whole result.
    if (loaded.pack) {
        const ContentReport checked = ContentValidator::Validate(*loaded.pack);
        messages.insert(messages.end(), checked.errors.begin(), checked.errors.end());
    }
    std::vector<std::string> texts;
    for (const ContentMessage& message : messages) {
        // Keeps messages from the personality's file and those about the character's list of them.
        // Faults elsewhere in this minimal pack are left out, so they do not disturb the expected
        // lists.
        if (message.file.find("personalities") != std::string::npos ||
            message.path.find("aiInstructionsSet") != std::string::npos) {
            texts.push_back(message.ToString());
        }
    }
    return texts;
}

// A hand-written rule of one condition and one reaction.
std::string Rule(const std::string& name, const std::string& condition, const std::string& reaction) {
    // The name is inserted without escaping, so it must not contain quotes or backslashes. The
    // validator reports it with the prefix "User Rule: ".
    return R"({"ruleName": ")" + name + R"(", "events": [{"conditions": [)" + condition + R"(]}], "reactions": [)" +
           reaction + "]}";
}

const std::string kIdle = R"({"reactionType": "Idle", "desirability": "Desirable"})";
const std::string kClose = R"({"conditionType": "Distance", "playerDistance": "Close"})";

// The generator moves by itself here, so it needs the preferable distance; leaving that out is one
// of the faults below.
TEST(PersonalityContent, ASoundPersonalityHasNoFault) {
    EXPECT_EQ(Faults(R"("rulesGenerator": {"autoMove": true, "preferableCombatDistance": "Mid", "autoBlock": true},
                        "aiRules": [)" +
                     Rule("walk", kClose, kIdle) + "]"),
              std::vector<std::string>());
}

// Each case compares the whole list, so an extra message or a different order fails as well as a
// missing one.
TEST(PersonalityContent, EachFaultNamesTheFileThePlaceAndTheRule) {
    struct Case {
        const char* name;
        std::string personality;
        std::string sets;
        std::vector<std::string> faults;
    };
    // The same list as the default argument of Faults, spelled out because every case stores its
    // own.
    const std::string sets = R"([{"aiInfo": "p", "behavior": "Balanced"}])";
    // Some faults come from what is left out. A gauge condition without a level stays at Any, a
    // label its variable does not have. Setting only mid to 0.8 leaves far at 0.75, so the two are
    // out of order and the message is placed at far. Of two rules with one name, the second, at
    // /aiRules/1, is reported. In the last case one entry lacks its personality and the next is
    // null, and each gets its own message, in list order.
    const std::vector<Case> cases = {
        {"a gauge condition left at Any",
         R"("aiRules": [)" + Rule("gauge", R"({"conditionType": "GaugeStatus"})", kIdle) + "]",
         sets,
         {"content/personalities/p.json: /aiRules/0: rule \"User Rule: gauge\": \"026_GaugeStatus_Self\" has no "
          "label \"Any\" (IF  (026_GaugeStatus_Self IS Any)  THEN 002_Idle IS Desirable)"}},
        {"resting at a preferable distance that is not set",
         R"("rulesGenerator": {"autoMove": true})",
         sets,
         {"content/personalities/p.json: /rulesGenerator: rule \"Generated Rule: 1\": \"022_Distance_Self\" has no "
          "label \"Any\" (IF 022_Distance_Self IS Any THEN 002_Idle IS Desirable)"}},
        {"two rules of one name",
         R"("aiRules": [)" + Rule("twice", kClose, kIdle) + ", " + Rule("twice", kClose, kIdle) + "]",
         sets,
         {"content/personalities/p.json: /aiRules/1/ruleName: rule \"User Rule: twice\": another rule has this name; "
          "rule names are unique"}},
        {"an attack condition without its classification",
         R"("aiRules": [)" + Rule("attacking", R"({"conditionType": "Attacking"})", kIdle) + "]",
         sets,
         {"content/personalities/p.json: /aiRules/0: rule \"User Rule: attacking\": An Attacking condition needs a "
          "moveClassification."}},
        {"distance thresholds out of order",
         R"("aiDefinitions": {"damage": {}, "distance": {"mid": 0.8}, "desirability": {}, "health": {}, "speed": {}})",
         sets,
         {"content/personalities/p.json: /aiDefinitions/distance/far: 0.75 is not above mid (0.8); the fuzzy sets' "
          "corners would be out of order"}},
        {"a threshold record left out",
         R"("aiDefinitions": {"damage": {}, "distance": {}, "desirability": {}, "health": {}})",
         sets,
         {"content/personalities/p.json: /aiDefinitions/speed: missing; the fuzzy sets are shaped by these "
          "thresholds"}},
        {"a behaviour the records do not know",
         R"("instructionsName": "p")",
         R"([{"aiInfo": "p", "behavior": "Reckless"}])",
         {"content/characters/a.json: /aiInstructionsSet/0/behavior: unknown AIBehavior value \"Reckless\" (one "
          "of Any, VeryDefensive, Defensive, Balanced, Aggressive, VeryAggressive)"}},
        {"an instruction set without its personality",
         R"("instructionsName": "p")",
         R"([{"behavior": "Balanced"}, null])",
         {"content/characters/a.json: /aiInstructionsSet/0/aiInfo: missing; the computer opponent plays this "
          "personality",
          "content/characters/a.json: /aiInstructionsSet/1: empty entry"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Faults(c.personality, c.sets), c.faults) << c.name;
    }
}

} // namespace
} // namespace Korvo3D
