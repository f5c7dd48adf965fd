#include "ai/RuleBasedAI.h"
#include "ai/AIInferenceSystem.h"
#include "app/HeadlessMatch.h"
#include "definitions/AIInfo.h"
#include "definitions/AIOptions.h"
#include "definitions/AIRuleVocabulary.h"
#include "definitions/CharacterInfo.h"
#include "definitions/GlobalInfo.h"
#include "definitions/MoveInfo.h"
#include "engine/core/Korvo.h"
#include "fighter/ControlsScript.h"
#include "fighter/PlayingMove.h"
#include "host/RealTimeClock.h"

#include "support/DefaultPack.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <thread>
#include <vector>

namespace Korvo3D {
namespace {

using testing::kDefaultPack;

HeadlessMatchOptions FuzzyMatch(HeadlessOpponentKinds opponents = HeadlessOpponents::Fuzzy) {
    HeadlessMatchOptions options;
    options.contentDirectory = kDefaultPack;
    options.opponents = opponents;
    options.seed = 5;
    options.rounds = 1;
    return options;
}

// Every boxer of the pack offers one personality per behaviour, each builds its inference
// system, and the engine's variables carry exactly the labels the content checks accept.
TEST(RuleBasedAIPack, EveryPersonalityOfThePackBuildsWithTheCheckedVocabulary) {
    const auto loaded = testing::LoadPackWithBakes();
    ASSERT_TRUE(loaded.pack) << loaded.failure;
    const std::set<AIBehavior> behaviours = {AIBehavior::VeryDefensive, AIBehavior::Defensive, AIBehavior::Balanced,
                                             AIBehavior::Aggressive, AIBehavior::VeryAggressive};
    for (const CharacterInfo* boxer : loaded.pack->All<CharacterInfo>()) {
        std::set<AIBehavior> offered;
        for (const auto& set : boxer->aiInstructionsSet) {
            ASSERT_TRUE(set && set->aiInfo) << boxer->characterName;
            offered.insert(set->behavior);
        }
        EXPECT_EQ(offered, behaviours) << boxer->characterName;
    }
    const std::vector<AIInfo*> personalities = loaded.pack->All<AIInfo>();
    ASSERT_EQ(personalities.size(), 15u);
    for (const AIInfo* info : personalities) {
        std::shared_ptr<InferenceSystem> system;
        ASSERT_NO_THROW(system = GenerateInferenceSystem(*info)) << info->instructionsName;
        EXPECT_GE(system->Rules().size(), 20u) << info->instructionsName;
        ASSERT_EQ(system->InputVariables().size(), 40u);
        for (const std::string& name : system->InputVariables()) {
            std::set<std::string_view> labels;
            for (const FuzzySet& label : system->GetLinguisticVariable(name).Labels()) {
                labels.insert(label.name);
            }
            const auto checked = AIRuleVocabulary::InputLabels(name);
            EXPECT_EQ(labels, std::set<std::string_view>(checked.begin(), checked.end())) << name;
        }
        for (const std::string& name : system->OutputVariables()) {
            EXPECT_TRUE(AIRuleVocabulary::IsOutput(name)) << name;
            EXPECT_EQ(system->GetLinguisticVariable(name).Labels().size(), AIRuleVocabulary::OutputLabels().size());
        }
    }
}

// The window's worker and the calling thread choose alike: two opponents with one seed, one
// measuring on each, fed the same moments of a real match.
TEST(RuleBasedAI, TheWorkerAndTheCallingThreadMakeTheSameChoices) {
    auto made = HeadlessMatch::Create(FuzzyMatch());
    ASSERT_TRUE(made.match) << made.errors.front();
    HeadlessMatch& match = *made.match;
    ASSERT_TRUE(match.config().aiOptions->multiCoreSupport);
    ManualRealTimeClock clock;
    RuleBasedAI worker(clock, 9, InferenceMode::Worker, [&match] { return match.config().aiOptions.get(); });
    RuleBasedAI caller(clock, 9, InferenceMode::Synchronous, [&match] { return match.config().aiOptions.get(); });
    const AIInfo* personality = match.config().player1Character->aiInstructionsSet.front()->aiInfo;
    for (RuleBasedAI* opponent : {&worker, &caller}) {
        opponent->SetPlayer(1);
        opponent->Initialize(match.config().player1_Inputs);
        opponent->SetAIInformation(personality);
        ASSERT_TRUE(opponent->Active());
    }
    int compared = 0;
    for (int step = 0; step < 1200; ++step) {
        match.Step();
        if (step % 20 != 0) {
            continue;
        }
        ControlsScript& self = *Korvo::GetControlsScript(1);
        ControlsScript& opponent = *self.opControlsScript;
        const float dt = 20.0f / 60.0f;
        worker.RequestAIUpdate(self, opponent, dt);
        caller.RequestAIUpdate(self, opponent, dt);
        while (!worker.TakeResult()) {
            std::this_thread::yield();
        }
        ASSERT_NE(caller.aiOutput(), nullptr);
        EXPECT_EQ(worker.aiOutput()->ToMap(), caller.aiOutput()->ToMap()) << "step " << step;
        const auto a = worker.ChooseMovement(self, opponent, 1.0f / 60.0f);
        const auto b = caller.ChooseMovement(self, opponent, 1.0f / 60.0f);
        ASSERT_EQ(a.has_value(), b.has_value());
        if (a) {
            EXPECT_EQ(a->name, b->name) << "step " << step;
            EXPECT_EQ(a->simulatedInput, b->simulatedInput) << "step " << step;
            ++compared;
        }
    }
    EXPECT_GT(compared, 30);
}

// The difficulty the options screen selects (the hub's selected settings) weighs the choices:
// fully aggressive, no walking or blocking is worth anything; not at all, they are.
TEST(RuleBasedAI, TheSelectedDifficultyWeighsTheChoice) {
    auto made = HeadlessMatch::Create(FuzzyMatch());
    ASSERT_TRUE(made.match) << made.errors.front();
    HeadlessMatch& match = *made.match;
    ManualRealTimeClock clock;
    RuleBasedAI opponent(clock, 3, InferenceMode::Synchronous, [&match] { return match.config().aiOptions.get(); });
    opponent.SetPlayer(1);
    opponent.Initialize(match.config().player1_Inputs);
    opponent.SetAIInformation(match.config().player1Character->aiInstructionsSet.front()->aiInfo);
    ControlsScript& self = *Korvo::GetControlsScript(1);
    // Into the round, at a moment the boxer is free to walk.
    for (int step = 0;
         step < 60 * 4 || !opponent.ValidateReaction(AIReactionType::MoveForward, self, *self.opControlsScript);
         ++step) {
        ASSERT_TRUE(match.Step());
    }
    auto settings = std::make_shared<AIDifficultySettings>();
    settings->overrideAggressiveness = true;
    settings->overrideRuleCompliance = true;
    settings->ruleCompliance = 0; // every candidate stays in the draw
    const auto basicWeights = [&](float aggressiveness) {
        settings->aggressiveness = aggressiveness;
        Korvo::SetAIDifficulty(settings);
        opponent.RequestAIUpdate(self, *self.opControlsScript, 0.1f);
        opponent.ChooseMovement(self, *self.opControlsScript, 1.0f / 60.0f);
        float most = 0;
        for (const RuleBasedAI::MovementInfo& candidate : opponent.Movements()) {
            if (candidate.name.starts_with("00")) { // the basic movements and blocks
                most = std::max(most, candidate.weight);
            }
        }
        return most;
    };
    EXPECT_EQ(basicWeights(1), 0.0f);
    EXPECT_GT(basicWeights(0), 0.0f);
}

// Against a boxer who stands still, the opponent walks in from the starting distance and lands
// punches once in range.
TEST(RuleBasedAI, ClosesTheDistanceAndPunchesWhenInRange) {
    auto made = HeadlessMatch::Create(FuzzyMatch({HeadlessOpponents::Fuzzy, HeadlessOpponents::Random}));
    ASSERT_TRUE(made.match) << made.errors.front();
    HeadlessMatch& match = *made.match;
    match.config().aiOptions->distanceBehaviour.clear(); // the random opponent stays neutral
    const ControlsScript* self = Korvo::GetControlsScript(1);
    const ControlsScript* standing = Korvo::GetControlsScript(2);
    match.Step();
    const float start = self->normalizedDistance.AsFloat();
    float closest = start;
    int punchesStarted = 0;
    bool wasPunching = false;
    for (int step = 0; step < 60 * 20 && match.Step(); ++step) {
        const float distance = self->normalizedDistance.AsFloat();
        closest = std::min(closest, distance);
        // Attack moves are classified; the introduction is not.
        const bool punching = self->GetCurrentMove() != nullptr && self->GetCurrentMove()->move->moveClassification;
        if (punching && !wasPunching) {
            ++punchesStarted;
            EXPECT_LT(distance, 0.36f) << "a punch thrown from out of range, step " << step;
        }
        wasPunching = punching;
    }
    EXPECT_GT(start, 0.45f);
    EXPECT_LT(closest, 0.3f);
    EXPECT_GE(punchesStarted, 3);
    EXPECT_LT(standing->currentLifePoints, FPLibrary::Fix64(standing->myInfo->lifePoints));
}

// A personality whose rules do not build leaves the opponent playing at random, with the reason
// in the log.
TEST(RuleBasedAI, APersonalityThatDoesNotBuildFallsBackToTheRandomOpponent) {
    ManualRealTimeClock clock;
    AIOptions options;
    options.engine = AIEngine::FuzzyAI;
    RuleBasedAI opponent(clock, 1, InferenceMode::Synchronous, [&options] { return &options; });
    AIInfo broken;
    broken.instructionsName = "broken";
    broken.rulesGenerator->autoMove = true; // rests at a distance it does not name
    opponent.SetAIInformation(&broken);
    EXPECT_FALSE(opponent.Active());
    EXPECT_EQ(opponent.Engine(), nullptr);
    AIInfo sound;
    opponent.SetAIInformation(&sound);
    EXPECT_TRUE(opponent.Active());
    options.engine = AIEngine::RandomAI;
    EXPECT_FALSE(opponent.Active());
}

} // namespace
} // namespace Korvo3D
