// One fighter's hit-box frame: pose 15 regions from a 60-frame baked map, then test the two hurt
// boxes of an incoming hit against them (a near miss, so every region meets every hurt box),
// beside a baseline doing the same posing and circle tests on plain doubles. allocs/iter must
// stay 0.

#include "AllocationCounter.h"

#include "definitions/GlobalInfo.h"
#include "engine/core/Korvo.h"
#include "fighter/HitBoxesScript.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <memory>
#include <vector>

namespace {

using namespace Korvo3D;
using FPLibrary::Fix64;
using FPLibrary::FPVector;

constexpr int kRegions = 15;
constexpr int kFrames = 60;

class BenchFighter final : public HitBoxesFighter {
public:
    FPVector RootPosition() const override { return {Fix64(1), Fix64::Zero, Fix64::Zero}; }
    int Mirror() const override { return -1; }
    bool UsesAnimationMaps() const override { return true; }
    std::string_view CurrentClipName() const override { return "idle"; }
    Vector3 AnimationDeltaPosition() const override { return {}; }
    std::span<MoveInfo* const> AttackMoves() const override { return {}; }
};

BodyPart PartOf(int region) {
    return static_cast<BodyPart>(region + 1);
}

// Region r sits r / 10 up and wobbles a little with the frame.
double RegionX(int region, int frame) {
    return 0.1 * region + 0.01 * frame;
}
double RegionY(int region) {
    return 0.1 * region;
}

SerializedAnimationMap BakedIdle() {
    SerializedAnimationMap baked;
    for (int frame = 0; frame < kFrames; ++frame) {
        auto map = std::make_shared<AnimationMap>();
        map->frame = frame;
        for (int region = 0; region < kRegions; ++region) {
            map->hitBoxMaps.push_back(std::make_shared<HitBoxMap>(HitBoxMap{
                PartOf(region),
                {Fix64::FromDouble(RegionX(region, frame)), Fix64::FromDouble(RegionY(region)), Fix64::Zero}}));
        }
        baked.animationMaps.push_back(map);
    }
    return baked;
}

void BM_HitBoxesFrame(benchmark::State& state) {
    GlobalInfo config;
    GlobalInfo* previousConfig = std::exchange(Korvo::config, &config);
    BenchFighter fighter;
    HitBoxesScript script;
    for (int region = 0; region < kRegions; ++region) {
        auto hitBox = std::make_shared<HitBox>();
        hitBox->bodyPart = PartOf(region);
        hitBox->collisionType = CollisionType::hitCollider;
        script.hitBoxes.push_back(hitBox);
    }
    script.Start(fighter, nullptr);
    const SerializedAnimationMap baked = BakedIdle();
    script.SetAnimationMap(&baked);
    // Two hurt boxes placed by the attacker where this fighter's regions may meet them.
    const HurtBox hurtBox;
    std::vector<HurtBoxState> hurtBoxes;
    for (int i = 0; i < 2; ++i) {
        hurtBoxes.push_back({&hurtBox, {}, false, {Fix64(5 + i), Fix64(1), Fix64::Zero}});
    }

    int frame = 0;
    int contacts = 0;
    {
        korvo_bench::AllocationScope allocations(state);
        for (auto _ : state) {
            script.UpdateMap(frame);
            contacts += script.TestCollision(hurtBoxes, HitConfirmType::Hit).empty() ? 0 : 1;
            frame = (frame + 1) % (kFrames + 10); // some frames past the end of the bake
        }
    }
    benchmark::DoNotOptimize(contacts);
    Korvo::config = previousConfig;
}
BENCHMARK(BM_HitBoxesFrame);

// The same work on doubles: copy a frame's region positions, then test every region circle
// against both hurt-box circles.
void BM_HitBoxesFrameDoubleBaseline(benchmark::State& state) {
    struct Point {
        double x, y, z;
    };
    std::vector<std::array<Point, kRegions>> frames(kFrames);
    for (int frame = 0; frame < kFrames; ++frame) {
        for (int region = 0; region < kRegions; ++region) {
            frames[static_cast<std::size_t>(frame)][static_cast<std::size_t>(region)] = {RegionX(region, frame),
                                                                                         RegionY(region), 0};
        }
    }
    std::array<Point, kRegions> posed{};
    const Point hurtBoxes[] = {{5, 1, 0}, {6, 1, 0}};
    int frame = 0;
    int contacts = 0;
    for (auto _ : state) {
        posed = frames[static_cast<std::size_t>(std::min(frame, kFrames - 1))];
        bool touched = false;
        for (const Point& region : posed) {
            for (const Point& hurtBox : hurtBoxes) {
                const double dx = hurtBox.x - (region.x + 1), dy = hurtBox.y - region.y;
                touched = touched || std::sqrt(dx * dx + dy * dy) <= 1.0;
            }
        }
        contacts += touched ? 1 : 0;
        benchmark::DoNotOptimize(posed);
        frame = (frame + 1) % (kFrames + 10);
    }
    benchmark::DoNotOptimize(contacts);
}
BENCHMARK(BM_HitBoxesFrameDoubleBaseline);

} // namespace
