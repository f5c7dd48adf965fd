/*
 * Checks the two kinds of work the hub keeps for later frames: delayed actions, which count down
 * in steps, and spawned scene objects, which carry the frames of their creation and destruction.
 * Actions are scheduled, found, updated and removed by their callback and run as the world steps.
 * Spawned objects are shown or hidden from their recorded frames, so they stay correct when the
 * frame counter goes back, and are removed once a rollback can no longer need them.
 */
#include "support/HubWorld.h"

#include "engine/history/MrFusion.h"

#include <gtest/gtest.h>

namespace Korvo3D {
namespace {

using FPLibrary::Fix64;
using testing::HubWorld;

class KorvoDelayedActionsTest : public ::testing::Test {
protected:
    void SetUp() override { world.CreateHub(); }

    HubWorld world;
    int runs = 0;
    // Entries are matched by callback, so the tests wrap this same object again whenever they mean
    // to find an earlier entry.
    std::function<void()> count = [this] { ++runs; };
    std::function<void()> other = [] {};
};

// At 60 steps a second, 2 seconds make 120 steps, and 0.01 seconds make 0.6, which is cut to 0.
// Half a second stays 30 steps at quarter speed. At speed zero the result is 1 step, not the 300
// that 5 seconds would otherwise give.
TEST_F(KorvoDelayedActionsTest, SecondsBecomeWholeStepsWhateverTheGameSpeed) {
    struct Case {
        Fix64 seconds;
        Fix64 gameSpeed;
        int steps;
    };
    const Case cases[] = {
        {Fix64(2), Fix64(1), 120},
        {Fix64::FromDouble(0.01), Fix64(1), 0},
        {Fix64::Half, Fix64::FromDouble(0.25), 30},
        {Fix64(5), Fix64(0), 1}, // paused
    };
    for (const Case& c : cases) {
        Korvo::simulated.timeScale = c.gameSpeed;
        EXPECT_EQ(Korvo::SecondsToSteps(c.seconds), c.steps) << c.seconds.AsDouble() << " s";
    }
    // The last case left the game at speed zero, where the 2 seconds below would become a single
    // step.
    Korvo::simulated.timeScale = 1;
    Korvo::DelaySynchronizedAction(Action::Of(count), Fix64(2));
    Korvo::DelayLocalAction(Action::Of(count), Fix64::FromDouble(0.01));
    EXPECT_EQ(Korvo::delayedSynchronizedActions.back().steps, 120);
    EXPECT_EQ(Korvo::delayedLocalActions.back().steps, 0);
}

TEST_F(KorvoDelayedActionsTest, FindOperationsSeeTheFirstEntryWithTheSameCallback) {
    // A plain integer delay is a number of steps, while a Fix64 is in seconds: the update to
    // Fix64(1) below turns 10 steps into 60.
    Korvo::DelaySynchronizedAction(Action::Of(other), 7);
    Korvo::DelaySynchronizedAction(Action::Of(count), 10);
    Korvo::DelaySynchronizedAction(Action::Of(count), 20);
    EXPECT_TRUE(Korvo::FindDelaySynchronizedAction(Action::Of(count)));

    EXPECT_TRUE(Korvo::FindAndUpdateDelaySynchronizedAction(Action::Of(count), Fix64(1)));
    EXPECT_EQ(Korvo::delayedSynchronizedActions[1].steps, 60);
    EXPECT_EQ(Korvo::delayedSynchronizedActions[2].steps, 20);

    // Removes just the first match, so the entry with 20 steps moves up to index 1 and the
    // unrelated one stays at index 0.
    Korvo::FindAndRemoveDelaySynchronizedAction(Action::Of(count));
    ASSERT_EQ(Korvo::delayedSynchronizedActions.size(), 2u);
    EXPECT_EQ(Korvo::delayedSynchronizedActions[1].steps, 20);

    std::function<void()> unknown = [] {};
    EXPECT_FALSE(Korvo::FindAndUpdateDelaySynchronizedAction(Action::Of(unknown), Fix64(1)));
    EXPECT_EQ(Korvo::delayedSynchronizedActions.size(), 2u) << "an update without a match schedules nothing";

    Korvo::DelayLocalAction(Action::Of(count), 3);
    Korvo::FindAndRemoveDelayLocalAction(Action::Of(unknown));
    Korvo::FindAndRemoveDelayLocalAction(Action::Of(count));
    EXPECT_TRUE(Korvo::delayedLocalActions.empty());
}

TEST_F(KorvoDelayedActionsTest, AnActionScheduledWithNoStepsRunsAtTheNextStep) {
    std::function<void()> schedulesCount = [this] { Korvo::DelaySynchronizedAction(Action::Of(count), 0); };
    // Comes due in the first step and adds its zero-step action while the list is being worked
    // through; the new entry has to wait for the following step.
    Korvo::DelaySynchronizedAction(Action::Of(schedulesCount), 1);
    world.Step();
    EXPECT_EQ(runs, 0) << "not in the pass that scheduled it";
    world.Step();
    EXPECT_EQ(runs, 1);
}

TEST_F(KorvoDelayedActionsTest, SpawnedObjectsRecordTheirFrames) {
    SceneTemplate spark;
    spark.name = "Spark";
    Korvo::currentFrame = 100;
    // Created at frame 100 with a life of 30 frames, so its destruction frame is 130. Passing
    // nullopt records no end at all.
    SceneObject* timed = Korvo::SpawnSceneObject(&spark, Vector3{1, 2, 3}, Quaternion{}, 30);
    SceneObject* lasting = Korvo::SpawnSceneObject(&spark, Vector3{}, Quaternion{}, std::nullopt);
    EXPECT_EQ(Korvo::SpawnSceneObject(nullptr, Vector3{}, Quaternion{}, 30), nullptr);
    EXPECT_EQ(Korvo::SpawnSceneObject(ResourceRef{}, Vector3{}, Quaternion{}, 30), nullptr);
    ASSERT_NE(timed, nullptr);
    EXPECT_EQ(timed->position.x, 1.0f);
    EXPECT_NE(timed->GetComponent<MrFusion>(), nullptr);

    ASSERT_EQ(Korvo::instantiatedObjects.size(), 2u);
    EXPECT_EQ(Korvo::instantiatedObjects[0].creationFrame, 100);
    EXPECT_EQ(Korvo::instantiatedObjects[0].destructionFrame, std::optional<std::int64_t>(130));
    EXPECT_EQ(Korvo::instantiatedObjects[1].destructionFrame, std::nullopt);

    Korvo::currentFrame = 200;
    // Destroying only rewrites the recorded frame, 200 + 30 = 230, and without a delay the current
    // frame is used. An object the hub did not spawn has no record, and none is added for it.
    Korvo::DestroySceneObject(timed, 30);
    Korvo::DestroySceneObject(lasting, std::nullopt);
    SceneObject& stranger = world.scene.Create("Stranger");
    Korvo::DestroySceneObject(&stranger, 5);
    EXPECT_EQ(Korvo::instantiatedObjects[0].destructionFrame, std::optional<std::int64_t>(230));
    EXPECT_EQ(Korvo::instantiatedObjects[1].destructionFrame, std::optional<std::int64_t>(200));
    EXPECT_EQ(Korvo::instantiatedObjects.size(), 2u);
}

// Both ends are exclusive: created at 100 and ending at 130, the object shows from frame 101 to
// 129. The last value goes back from 131 to 110, where it must be visible again.
TEST_F(KorvoDelayedActionsTest, ASpawnedObjectIsShownOnlyBetweenItsFramesAndAgainAfterGoingBack) {
    SceneTemplate spark;
    spark.name = "Spark";
    Korvo::currentFrame = 100;
    SceneObject* object = Korvo::SpawnSceneObject(&spark, Vector3{}, Quaternion{}, 30);
    std::vector<std::pair<std::int64_t, bool>> seen;
    for (std::int64_t frame : {100, 101, 129, 130, 131, 110}) {
        Korvo::fluxCapacitor->UpdateInstantiatedObjects(frame, frame);
        seen.emplace_back(frame, object->activeSelf());
    }
    const std::vector<std::pair<std::int64_t, bool>> expected{{100, false}, {101, true},  {129, true},
                                                              {130, false}, {131, false}, {110, true}};
    EXPECT_EQ(seen, expected);

    world.scene.Destroy(object);
    world.scene.CollectDestroyed();
    Korvo::fluxCapacitor->UpdateInstantiatedObjects(140, 140);
    EXPECT_EQ(Korvo::instantiatedObjects.size(), 1u) << "the record outlives its object and is skipped";
}

TEST_F(KorvoDelayedActionsTest, ASpentObjectGoesOnceNoRollbackCanReachItsLife) {
    world.StartMatch();
    SceneTemplate spark;
    spark.name = "Spark";
    const std::int64_t spawned = Korvo::currentFrame;
    SceneObject* brief = Korvo::SpawnSceneObject(&spark, Vector3{}, Quaternion{}, 3);
    SceneObject* lasting = Korvo::SpawnSceneObject(&spark, Vector3{}, Quaternion{}, std::nullopt);
    // A handle can still be asked after the object has been destroyed, when the plain pointer may
    // no longer be used.
    const SceneObjectHandle briefHandle = brief->handle();
    world.Step(2);
    EXPECT_TRUE(briefHandle.Get() != nullptr) << "alive, or still within reach of a rollback";
    // Eight steps in all take the counter past the end at spawned + 3 and beyond the frames a
    // rollback may return to, so object and record both go. The object without an end keeps its
    // record.
    world.Step(6);
    ASSERT_GT(Korvo::currentFrame, spawned + 4);
    EXPECT_EQ(briefHandle.Get(), nullptr) << "a long match does not pile up hidden effects";
    ASSERT_EQ(Korvo::instantiatedObjects.size(), 1u);
    EXPECT_EQ(Korvo::instantiatedObjects[0].sceneObject.Get(), lasting);
}

} // namespace
} // namespace Korvo3D
