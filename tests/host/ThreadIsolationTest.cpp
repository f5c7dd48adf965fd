/*
 * Runs two engines' host state side by side on two threads and checks that neither sees the
 * other's log, scene, registry or preferences. Both threads call RunEngine, which sets its locals
 * as current, writes, reads back and returns what it saw. A barrier separates these phases, and
 * the main thread compares the results after joining.
 */
#include "host/LogCapture.h"
#include "host/ResourceRegistry.h"
#include "host/Scene.h"
#include "host/sqlite/SqlitePreferences.h"
#include "support/TempDirectory.h"

#include <gtest/gtest.h>

#include <barrier>
#include <thread>

namespace Korvo3D {

namespace {

// Plain copies, because the scene and registry they came from end with RunEngine.
struct Observed {
    std::vector<LogCapture::Message> messages;
    std::vector<std::string> sceneObjects;
    bool sceneWasCurrent = false;
    bool registryWasCurrent = false;
    int storedCoins = 0;
};

// One engine's worth of host state on the calling thread. The barrier makes both threads do
// everything in lockstep, so any shared state would show up in the other's results.
Observed RunEngine(const std::string& name, int coins, const std::filesystem::path& dataDirectory,
                   std::barrier<>& together) {
    Observed observed;
    LogCapture capture;
    Scene scene;
    ResourceRegistry registry;
    Scene::SetCurrent(&scene);
    ResourceRegistry::SetCurrent(&registry);
    auto preferences = SqlitePreferences::Open(dataDirectory).preferences;
    // Both threads have set their current scene and registry by now; a shared pointer would hold
    // only the later one.
    together.arrive_and_wait();

    Scene::Current()->Create("Game");
    Scene::Current()->Create(name, Scene::Current()->Find("Game"));
    auto stage = std::make_shared<SceneTemplate>();
    stage->name = "Stage of " + name;
    // Both threads use the same path on purpose, so a shared registry would mix up the two stages.
    ResourceRegistry::Current()->Register<SceneTemplate>("stages/Ring", stage);
    Log::Information("hello from " + name);
    preferences->SetInt("Coins", coins);
    // Reading starts only once both threads have written.
    together.arrive_and_wait();

    Scene::Current()->Instantiate(ResourceRef{"stages/Ring"}, Scene::Current()->Find("Game"));
    for (SceneObject* child : Scene::Current()->Find("Game")->children()) {
        observed.sceneObjects.push_back(child->name());
    }
    observed.sceneWasCurrent = Scene::Current() == &scene;
    observed.registryWasCurrent = ResourceRegistry::Current() == &registry;
    observed.storedCoins = preferences->GetInt("Coins", 0);
    observed.messages = capture.messages();
    // Keeps each thread's locals alive until the other has finished reading too.
    together.arrive_and_wait();
    return observed;
}

} // namespace

TEST(ThreadIsolationTest, TwoEnginesOnTwoThreadsKeepTheirOwnHostState) {
    test_support::TempDirectory first, second;
    // The count must equal the number of threads running RunEngine, and each must reach all three
    // waits, or the other blocks for good.
    std::barrier together(2);
    Observed a, b;
    std::thread one([&] { a = RunEngine("Player1", 100, first.Path(), together); });
    std::thread two([&] { b = RunEngine("Player2", 200, second.Path(), together); });
    one.join();
    two.join();

    EXPECT_EQ(a.messages, (std::vector<LogCapture::Message>{{LogLevel::Information, "hello from Player1"}}));
    EXPECT_EQ(b.messages, (std::vector<LogCapture::Message>{{LogLevel::Information, "hello from Player2"}}));
    EXPECT_EQ(a.sceneObjects, (std::vector<std::string>{"Player1", "Stage of Player1"}));
    EXPECT_EQ(b.sceneObjects, (std::vector<std::string>{"Player2", "Stage of Player2"}));
    EXPECT_TRUE(a.sceneWasCurrent && b.sceneWasCurrent && a.registryWasCurrent && b.registryWasCurrent);
    EXPECT_EQ(a.storedCoins, 100);
    EXPECT_EQ(b.storedCoins, 200);
    // Both engines set a current scene on their own threads, and nothing of that reaches this one.
    EXPECT_EQ(Scene::Current(), nullptr) << "this thread never had one";
}

} // namespace Korvo3D
