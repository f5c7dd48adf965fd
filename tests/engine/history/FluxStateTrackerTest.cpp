/*
 * Exercises saving and loading of the match state on a small hub match, with changes made by hand
 * instead of by play. The usual path is to save, change the live state in Korvo or a fighter,
 * load, and then save again to compare the two snapshots by first differing field and by digest.
 * The rest covers what a plain field comparison can't show: which spawned objects are reused or
 * hidden, which delayed actions outlive a load, and how two delayed actions are told apart. Live
 * state is static in Korvo, so the order of saves, changes and loads within a test matters.
 */
#include "engine/history/FluxStateTracker.h"

#include "engine/history/FluxStates.h"
#include "engine/history/FluxStatesDigest.h"
#include "fixedmath/FPRandom.h"
#include "host/SceneTemplate.h"
#include "support/HubWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

namespace Korvo3D {
namespace {

using FPLibrary::Fix64;
using testing::HubWorld;

void Nothing() {}
// A callback distinct from Nothing, so that the entry queued in SetUp is never mistaken for one
// that a test adds.
void Later() {}

// Compares only the action and ignores the steps left, so an entry is found however far it has
// counted down.
bool HasAction(const std::vector<DelayedAction>& actions, Action action) {
    return std::any_of(actions.begin(), actions.end(), [&](const DelayedAction& a) { return a.action == action; });
}

class FluxStateTrackerTest : public ::testing::Test {
protected:
    void SetUp() override {
        world.CreateHub();
        world.StartMatch();
        Korvo::StartFight();
        // Gives the synchronized queue an entry that outlasts the three frames stepped below. The
        // case that raises the steps of entry 0 relies on it being there.
        Korvo::DelaySynchronizedAction(Action::Of<&Later>(), 100);
        world.Step(3);
        effect.name = "Spark";
    }

    FluxStates Save() {
        FluxStates state;
        FluxStateTracker::SaveGameState(state, Korvo::currentFrame);
        return state;
    }

    // Passes no lifespan, so the object doesn't drop out of later states by age. The test about
    // ended lives spawns its own object with a lifespan instead.
    SceneObject& Spawn(const Vector3& position) {
        return *Korvo::SpawnSceneObject(&effect, position, Quaternion{}, std::nullopt);
    }

    HubWorld world;
    SceneTemplate effect;
};

TEST_F(FluxStateTrackerTest, EachChangeShowsAsItsFieldAndALoadTakesItBack) {
    struct Case {
        const char* path;
        std::function<void()> change;
        // False for a field that FirstDifference reports but FluxStatesDigest leaves out.
        bool digested = true;
    };
    const Case cases[] = {
        {"networkFrame", [] { Korvo::currentFrame += 5; }},
        {"global.freeCamera", [] { Korvo::simulated.freeCamera = true; }},
        {"global.freezePhysics", [] { Korvo::simulated.freezePhysics = true; }},
        {"global.newRoundCasted", [] { Korvo::simulated.newRoundCasted = !Korvo::simulated.newRoundCasted; }},
        {"global.normalizedCam", [] { Korvo::simulated.normalizedCam = !Korvo::simulated.normalizedCam; }},
        {"global.pauseTimer", [] { Korvo::simulated.pauseTimer = !Korvo::simulated.pauseTimer; }},
        {"global.timer", [] { Korvo::simulated.timer -= Fix64(1); }},
        {"global.intTimer", [] { --Korvo::simulated.intTimer; }},
        {"global.gameRunning", [] { Korvo::simulated.gameRunning = !Korvo::simulated.gameRunning; }},
        {"global.delayedActions", [] { Korvo::DelaySynchronizedAction(Action::Of<&Nothing>(), 4); }},
        {"global.delayedActions[0].steps", [] { ++Korvo::delayedSynchronizedActions[0].steps; }},
        {"global.currentRound", [] { ++Korvo::simulated.currentRound; }},
        {"global.lockInputs", [] { Korvo::simulated.lockInputs = !Korvo::simulated.lockInputs; }},
        {"global.lockMovements", [] { Korvo::simulated.lockMovements = !Korvo::simulated.lockMovements; }},
        {"global.timeScale", [] { Korvo::simulated.timeScale = Fix64::Half; }},
        {"global.random", [] { FPLibrary::FPRandom::instance().Next(); }},
        {"camera.killCamMove", [] { Korvo::cameraScript->killCamMove = true; }},
        // A shot's target and a hit's camera speed steer the digested pose, so they are digested too.
        {"camera.targetFieldOfView", [] { Korvo::cameraScript->targetFieldOfView += Fix64(5); }},
        {"camera.movementSpeed", [] { Korvo::cameraScript->OverrideSpeed(Fix64(3), Fix64(4)); }},
        {"player1.fighter.controls.roundsWon", [] { ++HubWorld::fighter(1).roundsWon; }},
        {"player2.fighter.reception.comboHits", [] { HubWorld::fighter(2).comboHits = 3; }},
        {"player1.fighter.controls.worldTransform.position.x",
         [] { HubWorld::fighter(1).worldTransform.position().x += Fix64(1); }},
        // The host's floats follow the simulation: they count as a difference, not in the digest.
        {"player2.shellTransform.position", [] { HubWorld::fighter(2).sceneObject().position.x += 1; }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // Kept apart from the snapshot because the first case moves currentFrame itself, and the
        // load has to put it back.
        const std::int64_t frame = Korvo::currentFrame;
        const FluxStates saved = Save();
        c.change();
        const FluxStates changed = Save();
        // Only the start of the reported text is compared, since the report may go on with a
        // deeper path or the two values. For "global.timer" the first 12 characters have to match.
        EXPECT_EQ(FirstDifference(saved, changed).substr(0, std::string(c.path).size()), c.path);
        EXPECT_EQ(FluxStatesDigest(saved) != FluxStatesDigest(changed), c.digested);

        // Besides being the thing under test, this undoes the change, so the next case starts from
        // the same match.
        FluxStateTracker::LoadGameState(saved);
        EXPECT_EQ(Korvo::currentFrame, frame);
        const FluxStates loaded = Save();
        EXPECT_EQ(FirstDifference(saved, loaded), "");
        EXPECT_EQ(FluxStatesDigest(saved), FluxStatesDigest(loaded));
    }
}

TEST_F(FluxStateTrackerTest, ObjectsSpawnedAfterTheSaveGoAndHiddenOnesComeBackWhereTheyWere) {
    SceneObject& early = Spawn(Vector3{1, 2, 3});
    const FluxStates saved = Save();
    // After the save, one object is hidden and moved and another is spawned, so the load has to
    // repair the first and remove the second.
    early.SetActive(false);
    early.position = Vector3{9, 9, 9};
    SceneObject& late = Spawn(Vector3{4, 5, 6});

    FluxStateTracker::LoadGameState(saved);
    EXPECT_FALSE(late.activeSelf());
    EXPECT_FALSE(early.destroyed());
    EXPECT_TRUE(early.activeSelf());
    EXPECT_EQ(early.position, (Vector3{1, 2, 3}));
    ASSERT_EQ(Korvo::instantiatedObjects.size(), 1u);
    // Compares addresses: the entry must point at the very object that was spawned, not at a copy
    // built by the load.
    EXPECT_EQ(Korvo::instantiatedObjects[0].sceneObject.Get(), &early);

    // The late one, made of nothing but its tracker, is the next instance of its template: the
    // frames simulated again spawn it without building another.
    EXPECT_EQ(&Spawn(Vector3{7, 8, 9}), &late);
    EXPECT_TRUE(late.activeSelf());
    EXPECT_EQ(late.position, (Vector3{7, 8, 9}));
    ASSERT_EQ(Korvo::instantiatedObjects.size(), 2u);
    EXPECT_EQ(Korvo::instantiatedObjects[1].creationFrame, Korvo::currentFrame);
    // The spare was used up by the spawn before, so this one must be a different object.
    EXPECT_NE(&Spawn(Vector3{}), &late) << "a spare stands in once";
}

// An object whose life ended before the loaded frame is left out of that frame's state, but the
// states of earlier frames hold it: a load keeps it, hidden, so a rollback further back brings it
// back, as the sync test does after a rollback of one frame.
TEST_F(FluxStateTrackerTest, AnObjectWhoseLifeEndedBeforeTheLoadedFrameComesBackFromAnEarlierOne) {
    const FluxStates before = Save();
    // The lifespan is 2 frames. Spawned at frame F, the object is still in the state saved at F +
    // 1, but at F + 3 its life has ended and the save leaves it out.
    SceneObject& spark = *Korvo::SpawnSceneObject(&effect, Vector3{1, 2, 3}, Quaternion{}, 2);
    ++Korvo::currentFrame;
    const FluxStates alive = Save();
    Korvo::currentFrame += 2;
    const FluxStates ended = Save();
    ASSERT_EQ(alive.global.instantiatedObjects.size(), 1u);
    ASSERT_TRUE(ended.global.instantiatedObjects.empty());

    // The object is in no list of this state, yet it must only be hidden: the next load needs the
    // same object again.
    FluxStateTracker::LoadGameState(ended);
    EXPECT_FALSE(spark.destroyed());
    EXPECT_FALSE(spark.activeSelf());
    FluxStateTracker::LoadGameState(alive);
    ASSERT_EQ(Korvo::instantiatedObjects.size(), 1u);
    EXPECT_EQ(Korvo::instantiatedObjects[0].sceneObject.Get(), &spark);
    EXPECT_EQ(FluxStatesDigest(Save()), FluxStatesDigest(alive));
    // This state was saved before the spawn, so loading it empties the list even though the object
    // was live a moment ago.
    FluxStateTracker::LoadGameState(before);
    EXPECT_TRUE(Korvo::instantiatedObjects.empty());
}

TEST_F(FluxStateTrackerTest, LocalDelayedActionsQueuedAfterTheSaveStaySynchronizedOnesDoNot) {
    // The same action goes into both queues, so the queue alone decides whether it survives the
    // load.
    const Action action = Action::Of<&Nothing>();
    const FluxStates saved = Save();
    Korvo::DelayLocalAction(action, 5);
    Korvo::DelaySynchronizedAction(action, 5);

    FluxStateTracker::LoadGameState(saved);
    EXPECT_TRUE(HasAction(Korvo::delayedLocalActions, action));
    EXPECT_FALSE(HasAction(Korvo::delayedSynchronizedActions, action));
}

TEST_F(FluxStateTrackerTest, AStateWithoutTheFighterIsLoggedAndLeavesTheFighterAlone) {
    FluxStates saved = Save();
    // Marks player 2 as having no fighter in the snapshot, while the live match still has one.
    saved.player2.controlsScript = false;
    HubWorld::fighter(2).roundsWon = 2;

    FluxStateTracker::LoadGameState(saved);
    EXPECT_TRUE(world.log.Contains(LogLevel::Warning, FluxStateTracker::MissingPlayerStateMessage));
    // The 2 set after the save must remain: the load skips this fighter instead of overwriting it
    // with the snapshot's value.
    EXPECT_EQ(HubWorld::fighter(2).roundsWon, 2);
    EXPECT_EQ(HubWorld::fighter(1).roundsWon, saved.player1.fighter.controls.roundsWon);
}

TEST_F(FluxStateTrackerTest, ADelayedActionCountsByWhatItIsAndWhoseItIs) {
    ControlsScript& p1 = HubWorld::fighter(1);
    ControlsScript& p2 = HubWorld::fighter(2);
    // An action is a method together with the object it is bound to. The cases vary one or the
    // other, and the last is a static function with no owner, so its description names no player.
    const Action unpause1 = Action::Of<&HitReception::HitUnpause>(&p1.hitReception);
    struct Case {
        Action other;
        const char* difference;
    };
    const Case cases[] = {
        {unpause1, ""},
        {Action::Of<&HitReception::ResetHit>(&p1.hitReception),
         "global.delayedActions[0].action (HitUnpause of player 1 against ResetHit of player 1)"},
        {Action::Of<&HitReception::HitUnpause>(&p2.hitReception),
         "global.delayedActions[0].action (HitUnpause of player 1 against HitUnpause of player 2)"},
        {Action::Of<&Korvo::StartFight>(),
         "global.delayedActions[0].action (HitUnpause of player 1 against StartFight)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.difference);
        FluxStates one = Save();
        FluxStates other = one;
        // Both lists are replaced by a single entry with 12 steps, which leaves the action as the
        // only possible difference.
        one.global.delayedActions = {DelayedAction(unpause1, 12)};
        other.global.delayedActions = {DelayedAction(c.other, 12)};
        EXPECT_EQ(FirstDifference(one, other), c.difference);
        // An empty expected text means equal actions, and then the digests must agree too; with
        // any other text they must differ.
        EXPECT_EQ(FluxStatesDigest(one) != FluxStatesDigest(other), *c.difference != '\0');
    }
}

} // namespace
} // namespace Korvo3D
