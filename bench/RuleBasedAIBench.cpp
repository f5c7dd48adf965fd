// The rule-based opponent on the default pack: one inference of the pack's largest personality
// (the most rules; every reaction requested), and one opponent step against the fighters of a
// running match, on average: a measurement and an inference when one is due, the queue moved on,
// and a choice whenever it runs dry. The baseline is the random opponent's step for the same
// fighters. allocs/iter of the inference must stay 0.

#include "AllocationCounter.h"

#include "ai/AIInferenceSystem.h"
#include "ai/HubFightersView.h"
#include "ai/RandomAI.h"
#include "ai/RuleBasedAI.h"
#include "app/HeadlessMatch.h"
#include "definitions/AIInfo.h"
#include "definitions/AIOptions.h"
#include "definitions/CharacterInfo.h"
#include "definitions/GlobalInfo.h"
#include "engine/core/Korvo.h"
#include "fighter/ControlsScript.h"
#include "host/Log.h"
#include "host/RealTimeClock.h"

#include "support/DefaultPack.h"

#include <benchmark/benchmark.h>

#include <iterator>
#include <vector>

namespace {

using namespace Korvo3D;

struct QuietLog {
    QuietLog() {
        Log::SetSink([](LogLevel, std::string_view) {});
    }
    ~QuietLog() { Log::SetSink({}); }
};

// A fuzzy match a few seconds into its first round: the boxers are in range and trading.
std::unique_ptr<HeadlessMatch> MatchUnderWay() {
    HeadlessMatchOptions options;
    options.contentDirectory = testing::kDefaultPack;
    options.opponents = HeadlessOpponents::Fuzzy;
    options.seed = 5;
    auto made = HeadlessMatch::Create(options);
    for (int step = 0; step < 60 * 6 && made.match->Step(); ++step) {
    }
    return std::move(made.match);
}

void BM_FuzzyEvaluatePacksLargestPersonality(benchmark::State& state) {
    QuietLog quiet;
    const auto match = MatchUnderWay();
    const AIInfo* largest = nullptr;
    std::size_t most = 0;
    for (const AIInfo* info : match->pack().All<AIInfo>()) {
        const std::size_t rules = GenerateInferenceSystem(*info)->Rules().size();
        if (rules > most) {
            most = rules;
            largest = info;
        }
    }
    auto system = GenerateInferenceSystem(*largest);
    ManualRealTimeClock clock;
    RuleBasedAI measuring(clock, 1, InferenceMode::Synchronous, [&match] { return match->config().aiOptions.get(); });
    measuring.SetPlayer(1);
    measuring.ai = largest;
    ControlsScript& self = *Korvo::GetControlsScript(1);
    system->SetInputs(measuring.Measure(self, *self.opControlsScript, 0.1f));
    const std::vector<std::string_view> all(std::begin(AIReaction::AllReactions), std::end(AIReaction::AllReactions));
    InferenceOutputs outputs(*system);
    outputs.Request(all);
    state.counters["rules"] = static_cast<double>(most);
    korvo_bench::AllocationScope allocations(state);
    for (auto _ : state) {
        system->Evaluate(0, outputs);
        benchmark::DoNotOptimize(outputs);
    }
}
BENCHMARK(BM_FuzzyEvaluatePacksLargestPersonality);

// Player 1's own opponent, stepped against the match's frozen fighters.
template <class Opponent> void StepOpponent(benchmark::State& state, Opponent& opponent, const HeadlessMatch& match) {
    opponent.SetPlayer(1);
    opponent.Initialize(match.config().player1_Inputs);
    for (auto _ : state) {
        opponent.DoUpdate();
        opponent.DoFixedUpdate();
        benchmark::DoNotOptimize(opponent.inputs());
    }
}

void BM_RuleBasedOpponentStep(benchmark::State& state) {
    QuietLog quiet;
    const auto match = MatchUnderWay();
    ManualRealTimeClock clock;
    RuleBasedAI opponent(clock, 1, InferenceMode::Synchronous, [&match] { return match->config().aiOptions.get(); });
    opponent.SetAIInformation(match->config().player1Character->aiInstructionsSet.front()->aiInfo);
    StepOpponent(state, opponent, *match);
}
BENCHMARK(BM_RuleBasedOpponentStep);

void BM_RandomOpponentStepBaseline(benchmark::State& state) {
    QuietLog quiet;
    const auto match = MatchUnderWay();
    ManualRealTimeClock clock;
    RandomAI opponent(
        clock, 1, [&match] { return match->config().aiOptions.get(); }, &HubFightersView::Of);
    StepOpponent(state, opponent, *match);
}
BENCHMARK(BM_RandomOpponentStepBaseline);

} // namespace
