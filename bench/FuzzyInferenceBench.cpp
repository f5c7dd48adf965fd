// One inference of the largest personality's rules (every generator switch on, hand-written
// rules on top), all 59 reactions requested: the evaluation alone, the full request on the
// calling thread, and the round trip through the worker. Beside them the baseline: the same
// number of memberships computed in a plain loop. allocs/iter must stay 0: an inference
// allocates nothing once its buffers have their room.

#include "../tests/ai/AIPersonalities.h"
#include "AllocationCounter.h"

#include "ai/AIInferenceSystem.h"
#include "ai/InferenceSystemThread.h"

#include <benchmark/benchmark.h>

#include <iterator>
#include <thread>
#include <vector>

namespace {

using namespace Korvo3D;

// Mid-fight: close, both standing, the opponent in the recovery of a knock-back, both hurt, so
// that many rules fire partly.
void SetMidFight(InferenceSystem& system) {
    for (const std::string& name : system.InputVariables()) {
        system.SetInput(name, kNoFuzzyValue);
    }
    const std::pair<std::string_view, float> values[] = {
        {AICondition::Attacking_Self, 1},
        {AICondition::Attacking_Opponent, 0},
        {AICondition::Attacking_HitType_Opponent, 6},
        {AICondition::Attacking_FrameData_Opponent, 3},
        {AICondition::Attacking_Damage_Opponent, 0.12f},
        {AICondition::Distance_Self, 0.2f},
        {AICondition::Distance_Opponent, 0.2f},
        {AICondition::Health_Self, 0.45f},
        {AICondition::Health_Opponent, 0.12f},
        {AICondition::Gauge_Self, 0.9f},
        {AICondition::HorizontalMovement_Opponent, 0},
        {AICondition::HorizontalMovementSpeed_Opponent, 4},
        {AICondition::VerticalMovement_Self, 1},
        {AICondition::VerticalMovement_Opponent, 1},
        {AICondition::Stunned_Opponent, 1},
        {AICondition::Down_Opponent, 1},
        {AICondition::Blocking_Opponent, 1},
    };
    system.SetInputs(values);
}

const std::vector<std::string_view> kAllReactions(std::begin(AIReaction::AllReactions),
                                                  std::end(AIReaction::AllReactions));

void BM_FuzzyEvaluateLargestPersonality(benchmark::State& state) {
    const auto system = GenerateInferenceSystem(AITesting::LargestPersonality());
    SetMidFight(*system);
    InferenceOutputs outputs(*system);
    outputs.Request(kAllReactions);
    state.counters["rules"] = static_cast<double>(system->Rules().size());
    korvo_bench::AllocationScope allocations(state);
    for (auto _ : state) {
        system->Evaluate(0, outputs);
        benchmark::DoNotOptimize(outputs);
    }
}
BENCHMARK(BM_FuzzyEvaluateLargestPersonality);

// As the opponent asks: names copied and resolved, a result buffer picked, the result taken.
void BM_FuzzySyncRequestLargestPersonality(benchmark::State& state) {
    auto system = GenerateInferenceSystem(AITesting::LargestPersonality());
    SetMidFight(*system);
    InferenceSystemThread engine(system, 0);
    engine.SyncCalculateOutputs(kAllReactions); // the buffers get their room
    korvo_bench::AllocationScope allocations(state);
    for (auto _ : state) {
        engine.SyncCalculateOutputs(kAllReactions);
        benchmark::DoNotOptimize(engine.Output());
    }
}
BENCHMARK(BM_FuzzySyncRequestLargestPersonality);

// The hand-off to the persistent worker and back, waited for by spinning.
void BM_FuzzyWorkerRoundTripLargestPersonality(benchmark::State& state) {
    auto system = GenerateInferenceSystem(AITesting::LargestPersonality());
    SetMidFight(*system);
    InferenceSystemThread engine(system, 0);
    engine.AsyncCalculateOutputs(kAllReactions); // starts the worker
    while (!engine.Done()) {
    }
    korvo_bench::AllocationScope allocations(state);
    for (auto _ : state) {
        engine.AsyncCalculateOutputs(kAllReactions);
        while (!engine.Done()) {
            std::this_thread::yield();
        }
        benchmark::DoNotOptimize(engine.Output());
    }
}
BENCHMARK(BM_FuzzyWorkerRoundTripLargestPersonality)->UseRealTime();

// The baseline: every clause of the rule set as one membership in a plain loop, without the
// programs, the operators or the defuzzification.
void BM_FuzzyMembershipsBaseline(benchmark::State& state) {
    auto system = GenerateInferenceSystem(AITesting::LargestPersonality());
    std::vector<MembershipFunction> shapes;
    for (const FuzzyRule& rule : system->Rules()) {
        for (const FuzzyInstruction& step : rule.Program()) {
            if (step.op == FuzzyInstruction::Op::Is || step.op == FuzzyInstruction::Op::IsNot) {
                shapes.push_back(step.shape);
            }
        }
    }
    float x = 0.3f;
    for (auto _ : state) {
        float sum = 0;
        for (const MembershipFunction& shape : shapes) {
            sum += shape.Membership(x);
        }
        benchmark::DoNotOptimize(sum);
        benchmark::DoNotOptimize(x);
    }
    state.counters["clauses"] = static_cast<double>(shapes.size());
}
BENCHMARK(BM_FuzzyMembershipsBaseline);

} // namespace
