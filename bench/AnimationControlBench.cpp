// One simulation step of each playback control holding 50 clips, with the host animation
// advanced or sampled as in a match, against a copy of the control's rollback state in the same
// run. A step must allocate nothing: the allocs/iter counter shows it.

#include "AllocationCounter.h"
#include "engine/core/Korvo.h"
#include "fighter/AnimatorControl.h"
#include "fighter/LegacyControl.h"
#include "host/ResourceRegistry.h"
#include "host/Scene.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

using namespace Korvo3D;
using FPLibrary::Fix64;

constexpr int kClips = 50;

AnimationClip Clip(int i) {
    AnimationClip clip;
    clip.name = "move_" + std::to_string(i);
    clip.length = Fix64(1 + i % 3);
    return clip;
}

struct Stage {
    Scene scene;
    ResourceRegistry resources;
    SceneObject& fighter = scene.Create("Player1");

    Stage() {
        Scene::SetCurrent(&scene);
        ResourceRegistry::SetCurrent(&resources);
        resources.Register<AnimatorController>(
            "MC_Controller", std::make_shared<const AnimatorController>(AnimatorController::PlaybackController()));
        Korvo::SetFixedDeltaTime(Fix64::One / Fix64(60));
        Korvo::simulated.timeScale = Fix64::One;
    }
    ~Stage() {
        Korvo::ResetState();
        ResourceRegistry::SetCurrent(nullptr);
        Scene::SetCurrent(nullptr);
    }
};

void BM_AnimatorControlStep(benchmark::State& state) {
    Stage stage;
    stage.fighter.AddComponent<Animator>();
    auto& control = stage.fighter.AddComponent<AnimatorControl>();
    control.overrideAnimatorUpdate = true;
    for (int i = 0; i < kClips; ++i) {
        control.AddClip(Clip(i), "move_" + std::to_string(i), Fix64::One, i % 2 ? WrapMode::Loop : WrapMode::PingPong);
    }
    control.Awake();
    control.Start();
    control.Play("move_49"); // the last one: lookups by its name walk the whole list
    control.DoFixedUpdate();
    korvo_bench::AllocationScope allocations(state);
    for (auto _ : state) {
        control.DoFixedUpdate();
        benchmark::DoNotOptimize(control.currentAnimationData->secondsPlayed);
    }
}
BENCHMARK(BM_AnimatorControlStep);

void BM_LegacyControlStep(benchmark::State& state) {
    Stage stage;
    stage.fighter.AddComponent<ClipListAnimation>();
    auto& control = stage.fighter.AddComponent<LegacyControl>();
    control.overrideAnimatorUpdate = true;
    control.Awake();
    for (int i = 0; i < kClips; ++i) {
        control.AddClip(Clip(i), "move_" + std::to_string(i), Fix64::One, WrapMode::Loop);
    }
    control.Start();
    control.Play("move_49", Fix64::Zero, Fix64::Zero);
    control.DoFixedUpdate();
    korvo_bench::AllocationScope allocations(state);
    for (auto _ : state) {
        control.DoFixedUpdate();
        benchmark::DoNotOptimize(control.currentAnimationData->secondsPlayed);
    }
}
BENCHMARK(BM_LegacyControlStep);

// The baseline: what a snapshot copies of the control each frame.
void BM_AnimatorControlStateCopy(benchmark::State& state) {
    Stage stage;
    stage.fighter.AddComponent<Animator>();
    auto& control = stage.fighter.AddComponent<AnimatorControl>();
    control.AddClip(Clip(0), "move_0");
    control.Awake();
    control.Start();
    korvo_bench::AllocationScope allocations(state);
    for (auto _ : state) {
        AnimatorControlState saved = control.SaveState();
        benchmark::DoNotOptimize(saved);
    }
}
BENCHMARK(BM_AnimatorControlStateCopy);

} // namespace
