#pragma once

// What a playback control stands on in tests: a scene with a fighter object, the resources
// holding the state-machine controller, a configuration and the hub's step length.

#include "animation/AnimationClip.h"
#include "animation/AnimatorController.h"
#include "definitions/DebugOptions.h"
#include "definitions/GlobalInfo.h"
#include "definitions/NetworkOptions.h"
#include "engine/core/Korvo.h"
#include "host/ResourceRegistry.h"
#include "host/Scene.h"

#include "fixedmath/Fix64.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace Korvo3D::testing {

using FPLibrary::Fix64;

// A clip of the given length with no keys: the controls care about its length and identity.
inline AnimationClip MakeClip(const std::string& name, Fix64 length, WrapMode wrapMode = WrapMode::Default) {
    AnimationClip clip;
    clip.name = name;
    clip.length = length;
    clip.wrapMode = wrapMode;
    return clip;
}

// 1/64 s steps add up exactly, so a clip end is reached on the step arithmetic says; 1/60 does
// not (it rounds down), which one test pins separately.
inline const Fix64 kExactStep = Fix64::One / Fix64(64);

// Saves a control's state at each of `saveAts`, steps on to `end` while recording what `read`
// sees, restores the saved state and steps again: a rollback must see the very same readings.
// `act(step)` does the step's plays and speed changes; `restart()` starts each round afresh.
template <class Control, class Act, class Read, class Restart>
void ExpectSameStepsAfterRestoring(Control& control, std::initializer_list<int> saveAts, int end, Act act, Read read,
                                   Restart restart) {
    auto run = [&](int from, int to) {
        std::vector<decltype(read())> readings;
        for (int step = from; step < to; ++step) {
            act(step);
            control.DoFixedUpdate();
            readings.push_back(read());
        }
        return readings;
    };
    for (const int saveAt : saveAts) {
        SCOPED_TRACE(saveAt);
        restart();
        run(0, saveAt);
        const auto saved = control.SaveState();
        const auto first = run(saveAt, end);
        control.LoadState(saved);
        const auto again = run(saveAt, end);
        for (size_t i = 0; i < first.size(); ++i) {
            ASSERT_EQ(again[i], first[i]) << "step " << saveAt + static_cast<int>(i);
        }
    }
}

// Gives "walk", playing at speed 2 since its registration at speed 2, and "jab", not playing,
// clips of their own, and adds "hook": the records stay, the playing one where it was and at its
// pace, the other at its new speed at once.
template <class Control> void ExpectReplacedClipsKeepTheirRecords(Control& control) {
    auto* walk = control.GetAnimationData(std::string_view("walk"));
    ASSERT_EQ(control.currentAnimationData, walk);
    const Fix64 played = walk->secondsPlayed;
    control.ReplaceClip(MakeClip("southpaw walk", Fix64(2)), "walk", Fix64(3), WrapMode::Loop);
    EXPECT_EQ(control.GetAnimationData(std::string_view("walk")), walk)
        << "the current record and snapshots stay valid";
    EXPECT_EQ(control.currentAnimationData, walk);
    EXPECT_EQ(walk->length, Fix64(2));
    EXPECT_EQ(walk->secondsPlayed, played);
    EXPECT_EQ(walk->speed, Fix64(2)) << "the playing record keeps its speed";
    EXPECT_EQ(walk->originalSpeed, Fix64(3));
    control.ReplaceClip(MakeClip("southpaw jab", Fix64::Half), "jab", Fix64::Half, WrapMode::Once);
    EXPECT_EQ(control.GetAnimationData(std::string_view("jab"))->speed, Fix64::Half);
    control.ReplaceClip(MakeClip("hook", Fix64::One), "hook", Fix64::One, WrapMode::Once);
    EXPECT_NE(control.GetAnimationData(std::string_view("hook")), nullptr) << "a new name is added";
}

class PlaybackWorld : public ::testing::Test {
protected:
    PlaybackWorld()
        : _previousScene(Scene::SetCurrent(&scene)), _previousResources(ResourceRegistry::SetCurrent(&resources)) {
        resources.Register<AnimatorController>(
            "MC_Controller", std::make_shared<const AnimatorController>(AnimatorController::PlaybackController()));
        Korvo::config = &config;
        Korvo::fps = 60;
        Korvo::SetFixedDeltaTime(kExactStep);
        Korvo::simulated.timeScale = Fix64::One;
    }
    ~PlaybackWorld() override {
        Korvo::ResetState();
        ResourceRegistry::SetCurrent(_previousResources);
        Scene::SetCurrent(_previousScene);
    }

    // The network rules a test turns on; the others stay off.
    struct NetworkRules {
        bool disableBlending = false;
        bool disableRootMotion = false;
    };
    void EmulateNetworkWith(NetworkRules rules) {
        config.debugOptions->emulateNetwork = true;
        config.networkOptions->disableBlending = rules.disableBlending;
        config.networkOptions->disableRootMotion = rules.disableRootMotion;
    }

    Scene scene;
    ResourceRegistry resources;
    GlobalInfo config;
    SceneObject& fighter = scene.Create("Player1");

private:
    Scene* _previousScene;
    ResourceRegistry* _previousResources;
};

} // namespace Korvo3D::testing
