// A spawned object's tracker: the frame loop steps its behaviours, and the frame's state holds
// their recorded members, so the digest, the first difference and a load all see them.

#include "engine/history/MrFusion.h"

#include "engine/history/FluxStateTracker.h"
#include "engine/history/FluxStates.h"
#include "engine/history/FluxStatesDigest.h"
#include "host/SceneTemplate.h"
#include "support/HubWorld.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace Korvo3D {
namespace {

using FPLibrary::Fix64;
using FPLibrary::FPVector;
using testing::HubWorld;

// A behaviour that counts its steps and drifts one unit per step while it is not spent.
class Drifter : public KorvoNetcode::KorvoBehaviour, public KorvoNetcode::KorvoInterface {
public:
    int steps = 0;
    FPVector position;
    bool spent = false;

    void KorvoFixedUpdate() override {
        ++steps;
        if (!spent) {
            position.x += Fix64(1);
        }
    }
    void RecordVars(KorvoNetcode::RecordVarVisitor& visitor) override {
        visitor.Member("steps", steps);
        visitor.Member("position", position);
        visitor.Member("spent", spent);
    }
};

class MrFusionTest : public ::testing::Test {
protected:
    void SetUp() override {
        world.CreateHub();
        world.StartMatch();
        Korvo::StartFight();
        world.Step(2);
        drifting.name = "Drifting";
        drifting.AddComponent(Drifter());
    }

    Drifter& Spawn(std::optional<std::int64_t> lifetime = std::nullopt) {
        SceneObject& object = *Korvo::SpawnSceneObject(&drifting, Vector3{}, Quaternion{}, lifetime);
        return *object.GetComponent<Drifter>();
    }

    FluxStates Save() {
        FluxStates state;
        FluxStateTracker::SaveGameState(state, Korvo::currentFrame);
        return state;
    }

    HubWorld world;
    SceneTemplate drifting;
};

TEST_F(MrFusionTest, TheFrameLoopStepsATrackedBehaviourOnlyWhileItsObjectIsShown) {
    Drifter& drifter = Spawn(5);
    const SceneObjectHandle object = drifter.sceneObject().handle();
    // Spawned (shown) between the steps of frames f - 1 and f, with its life over at f + 5: each
    // frame steps it when it is shown as the frame starts, then shows or hides it for the frame;
    // so it is stepped at f, hidden through f + 1, stepped at f + 2 to f + 5 and hidden since,
    // until the hub lets it go.
    const int expected[] = {1, 1, 2, 3, 4, 5};
    for (int steps : expected) {
        world.Step();
        ASSERT_TRUE(object);
        EXPECT_EQ(drifter.steps, steps);
    }
    EXPECT_FALSE(object.Get()->activeSelf());
}

TEST_F(MrFusionTest, RecordedMembersAreFieldsOfTheFrameAndALoadGivesThemBack) {
    struct Case {
        const char* path;
        std::function<void(Drifter&)> change;
    };
    const Case cases[] = {
        {"global.instantiatedObjects[0].trackers[0].members[0].steps", [](Drifter& d) { d.steps += 3; }},
        {"global.instantiatedObjects[0].trackers[0].members[1].position.x",
         [](Drifter& d) { d.position.x += Fix64(1); }},
        {"global.instantiatedObjects[0].trackers[0].members[2].spent", [](Drifter& d) { d.spent = true; }},
    };
    Drifter& drifter = Spawn();
    world.Step(3);
    for (bool shown : {true, false}) {
        // A hidden object's behaviours roll back too.
        drifter.sceneObject().SetActive(shown);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.path) + (shown ? " (shown)" : " (hidden)"));
            const FluxStates saved = Save();
            const Drifter before = drifter;
            c.change(drifter);
            const FluxStates changed = Save();
            EXPECT_EQ(FirstDifference(saved, changed), c.path);
            EXPECT_NE(FluxStatesDigest(saved), FluxStatesDigest(changed));

            FluxStateTracker::LoadGameState(saved);
            EXPECT_EQ(drifter.steps, before.steps);
            EXPECT_EQ(drifter.position, before.position);
            EXPECT_EQ(drifter.spent, before.spent);
            EXPECT_EQ(FirstDifference(saved, Save()), "");
        }
    }
}

TEST_F(MrFusionTest, AMemberTheFrameDoesNotHoldIsReportedAndLeftAsItIs) {
    Drifter& drifter = Spawn();
    world.Step(2);
    const int steps = drifter.steps;
    FluxStates saved = Save();
    saved.global.instantiatedObjects[0].trackers[0].count = 1; // only "steps" was kept
    drifter.steps = 50;
    drifter.spent = true;

    FluxStateTracker::LoadGameState(saved);
    EXPECT_EQ(drifter.steps, steps);
    EXPECT_TRUE(drifter.spent);
    EXPECT_TRUE(world.log.Contains(LogLevel::Error, "The saved frame holds no value for the tracked member 'spent'."));
}

} // namespace
} // namespace Korvo3D
