#pragma once

// What a playback control stands on in tests: a scene with a fighter object, the resources
// holding the state-machine controller, a configuration and the hub's step length.

#include "definitions/DebugOptions.h"
#include "definitions/GlobalInfo.h"
#include "definitions/NetworkOptions.h"
#include "engine/core/Korvo.h"
#include "host/ResourceRegistry.h"
#include "host/Scene.h"
#include "host/animation/AnimationClip.h"
#include "host/animation/AnimatorController.h"

#include "fixedmath/Fix64.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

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

class PlaybackWorld : public ::testing::Test {
protected:
    PlaybackWorld()
        : _previousScene(Scene::SetCurrent(&scene)), _previousResources(ResourceRegistry::SetCurrent(&resources)) {
        resources.Register<AnimatorController>(
            "MC_Controller", std::make_shared<const AnimatorController>(AnimatorController::PlaybackController()));
        Korvo::config = &config;
        Korvo::fps = 60;
        Korvo::SetFixedDeltaTime(kExactStep);
        Korvo::timeScale = Fix64::One;
    }
    ~PlaybackWorld() override {
        Korvo::ResetState();
        ResourceRegistry::SetCurrent(_previousResources);
        Scene::SetCurrent(_previousScene);
    }

    void EmulateNetworkWith(bool disableBlending, bool disableRootMotion) {
        config.debugOptions->emulateNetwork = true;
        config.networkOptions->disableBlending = disableBlending;
        config.networkOptions->disableRootMotion = disableRootMotion;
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
