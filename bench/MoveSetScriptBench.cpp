// One fighter frame of move recognition and playback with a realistic move list: twenty attack
// moves (plain buttons, two-button presses, sequences with and without leniency, a charge move,
// chains through frame links), and the player mashing through sequences. The rollback copy of
// the move state is the baseline.

#include "../tests/fighter/MoveSetTestFighter.h"
#include "AllocationCounter.h"

#include "animation/AnimationClip.h"
#include "animation/ClipListAnimation.h"
#include "definitions/CharacterInfo.h"
#include "definitions/GameGUI.h"
#include "definitions/GlobalInfo.h"
#include "definitions/MoveInfo.h"
#include "definitions/MoveSetData.h"
#include "engine/core/Korvo.h"
#include "fighter/LegacyControl.h"
#include "fighter/MovePlayback.h"
#include "fighter/MoveSetFighter.h"
#include "fighter/MoveSetScript.h"
#include "host/ResourceRegistry.h"
#include "host/Scene.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace {

using FPLibrary::Fix64;
using Korvo3D::ButtonPress;
using B = ButtonPress;

using BenchFighter = Korvo3D::testing::TestFighter;

// The world one fighter needs to recognise and play moves, built in declaration order: the scene
// and registry become current before the model and its components exist, and moveSet and playback
// take references to members above them. Reordering the fields would hand out references to
// objects not yet constructed.
struct MoveList {
    Korvo3D::Scene scene;
    Korvo3D::Scene* previousScene = Korvo3D::Scene::SetCurrent(&scene);
    Korvo3D::ResourceRegistry resources;
    Korvo3D::ResourceRegistry* previousResources = Korvo3D::ResourceRegistry::SetCurrent(&resources);
    Korvo3D::SceneObject& model = scene.Create("Player1");
    Korvo3D::ClipListAnimation& animation = model.AddComponent<Korvo3D::ClipListAnimation>();
    Korvo3D::LegacyControl& control = model.AddComponent<Korvo3D::LegacyControl>();
    Korvo3D::GlobalInfo config;
    // A deque, because attackMoves, linkableMoves and previousMoves keep raw pointers into it:
    // emplace_back on a deque leaves existing elements where they are, while a growing vector
    // would move them.
    std::deque<Korvo3D::MoveInfo> authored;
    std::shared_ptr<Korvo3D::MoveSetData> stance = std::make_shared<Korvo3D::MoveSetData>();
    BenchFighter fighter;
    Korvo3D::MoveSetScript moveSet{fighter, &control};
    Korvo3D::MovePlayback playback{fighter, moveSet};

    // Authors one attack move with its own clip and puts it in the stance. The returned reference
    // stays valid through later calls, so callers can set leniency, charge or chain data on it.
    Korvo3D::MoveInfo& Add(const char* name, std::vector<B> execution, std::vector<B> sequence = {}) {
        Korvo3D::MoveInfo& move = authored.emplace_back();
        move.moveName = name;
        move.totalFrames = 18;
        move.animationClip.path = std::string("clips/") + name;
        auto clip = std::make_shared<Korvo3D::AnimationClip>();
        clip->name = name;
        // 18 frames at 60 per second last 0.3 s, the same span as totalFrames; change both
        // together.
        clip->length = Fix64(18) / Fix64(60);
        resources.Register<Korvo3D::AnimationClip>(move.animationClip.path, clip);
        move.defaultInputs->buttonExecution = std::move(execution);
        move.defaultInputs->buttonSequence = std::move(sequence);
        move.appliedForces.push_back(std::make_shared<Korvo3D::AppliedForce>());
        stance->attackMoves.push_back(&move);
        return move;
    }

    // Globals come first, then the moves, then their links, and the stance is handed over only
    // once its list is complete.
    MoveList() {
        config.gameGUI = std::make_shared<Korvo3D::GameGUI>();
        Korvo3D::Korvo::config = &config;
        Korvo3D::Korvo::fps = 60;
        Korvo3D::Korvo::SetFixedDeltaTime(Fix64::One / Fix64(60));
        control.overrideAnimatorUpdate = true;
        control.Awake();
        const char* buttons[] = {"jab", "cross", "hook", "uppercut", "body jab", "body cross"};
        // Relies on Button1 to Button6 being consecutive enumerators: i = 0 gives Button1 for the
        // jab, i = 5 gives Button6 for the body cross.
        for (int i = 0; i < 6; ++i) {
            Add(buttons[i], {static_cast<B>(static_cast<int>(B::Button1) + i)});
        }
        Add("clinch", {B::Button1, B::Button2});
        Add("taunt", {B::Button3, B::Button4});
        Add("weave", {B::Button5, B::Button6});
        // The sequence moves end on buttons that plain moves also use: Button1 alone is the jab,
        // but after Forward, Forward it also fits the lunge, so recognition has candidates to tell
        // apart.
        Add("lunge", {B::Button1}, {B::Forward, B::Forward});
        Add("step back", {B::Button2}, {B::Back, B::Back});
        Add("rising hook", {B::Button3}, {B::Down, B::Forward});
        Add("low hook", {B::Button3}, {B::Down, B::Back}).defaultInputs->allowInputLeniency = true;
        Add("haymaker", {B::Button4}, {B::Back, B::Down, B::Forward});
        Add("flurry", {B::Button1}, {B::Down, B::Forward, B::Down, B::Forward}).defaultInputs->allowInputLeniency =
            true;
        Add("charge punch", {B::Button2}, {B::Back, B::Forward}).defaultInputs->chargeMove = true;
        Add("star punch", {B::Button1, B::Button2}, {B::Down, B::Down});
        // Shares Button2 with the cross, as the next one shares Button3 with the hook; what sets
        // these two apart is the frame link below.
        Korvo3D::MoveInfo& two = Add("one-two", {B::Button2});
        Korvo3D::MoveInfo& three = Add("one-two-hook", {B::Button3});
        // Chains through previousMoves instead of a frame link, naming the one-two-hook as its
        // predecessor.
        Add("finisher", {B::Button4}).previousMoves.push_back(&three);
        auto link = std::make_shared<Korvo3D::FrameLink>();
        link->activeFramesBegins = 4;
        link->activeFramesEnds = 12;
        link->linkableMoves = {&two, &three};
        // All twenty moves share this one link object, the two linkable moves included, so an edit
        // to it changes every move's window of frames 4 to 12.
        for (Korvo3D::MoveInfo& move : authored) {
            move.frameLinks.push_back(link);
        }
        fighter.info.loadedMoves.push_back(stance);
        fighter.playback = &playback;
        // The fighter is its own opponent, so no second fighter adds to the measured frame.
        fighter.opponent = &fighter;
        fighter.recordCasts = false;
        moveSet.ChangeMoveStances(Korvo3D::CombatStances::Stance1);
        control.Start();
    }
    // The body runs before the members are destroyed, so the globals let go of config, the
    // registry and the scene while these still exist.
    ~MoveList() {
        Korvo3D::Korvo::ResetState();
        Korvo3D::ResourceRegistry::SetCurrent(previousResources);
        Korvo3D::Scene::SetCurrent(previousScene);
    }
};

// Inputs of twelve frames, repeated: a sequence, idle frames, a chain, a two-button press.
const std::vector<std::vector<B>> kScript = {
    {B::Down}, {}, {B::Forward}, {B::Button3}, {}, {}, {B::Button1}, {}, {B::Button2}, {}, {B::Button1, B::Button2},
    {}};

// Each iteration is one frame: feed the scripted buttons, advance the animation, resolve the move,
// then play it.
void BM_MoveSetFrame(benchmark::State& state) {
    MoveList list;
    size_t frame = 0;
    {
        // Opened after MoveList is built, which keeps the setup's allocations out of the count.
        korvo_bench::AllocationScope allocations(state);
        for (auto _ : state) {
            ++Korvo3D::Korvo::currentFrame;
            // The script wraps after twelve entries, so frame 15 reads entry 3 again: Button3,
            // which after Down and Forward completes the rising hook's input.
            const auto& buttons = kScript[frame++ % kScript.size()];
            if (!buttons.empty()) {
                list.playback.testMoveExecution(buttons, false);
            }
            list.control.DoFixedUpdate();
            list.playback.resolveMove();
            list.playback.ReadMove();
            benchmark::DoNotOptimize(list.playback.state);
        }
    }
    // Timed events cast per frame: shows that moves are recognised and played.
    state.counters["events/iter"] =
        static_cast<double>(list.fighter.castCount) / static_cast<double>(state.iterations() ? state.iterations() : 1);
}
BENCHMARK(BM_MoveSetFrame);

// The rollback copy of the move state of one fighter.
void BM_MoveSetStateCopyBaseline(benchmark::State& state) {
    // Default states are enough here: the copy moves a fixed number of bytes whatever they hold.
    Korvo3D::MovePlaybackState playback;
    Korvo3D::MoveSetState moveSet;
    Korvo3D::MovePlaybackState playbackCopy;
    Korvo3D::MoveSetState moveSetCopy;
    for (auto _ : state) {
        std::memcpy(static_cast<void*>(&playbackCopy), &playback, sizeof playback);
        std::memcpy(static_cast<void*>(&moveSetCopy), &moveSet, sizeof moveSet);
        benchmark::DoNotOptimize(playbackCopy);
        benchmark::DoNotOptimize(moveSetCopy);
    }
    state.counters["bytes"] = static_cast<double>(sizeof playback + sizeof moveSet);
}
BENCHMARK(BM_MoveSetStateCopyBaseline);

} // namespace
