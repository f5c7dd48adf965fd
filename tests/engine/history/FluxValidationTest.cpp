/*
 * Tests the checks that run after a frame and report faults in the data a match depends on. The
 * first test alters values in the middle of a real frame and expects a fault for shared
 * definitions but not for run-time values. The second plants broken references in Korvo's lists
 * and calls the check directly. Faults reach the tests through a failure handler that collects
 * them in the fixture, so a case clears the collection before it makes its change.
 */
#include "engine/history/FluxValidation.h"

#include "definitions/Hit.h"
#include "definitions/MoveInfo.h"
#include "definitions/RoundOptions.h"
#include "engine/history/MrFusion.h"
#include "fighter/FightWorld.h"
#include "fighter/ProjectileMoveScript.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Korvo3D {
namespace {

using FPLibrary::Fix64;

// The real boxers in a match, with the checks run after every frame and their faults kept.
class FluxValidationTest : public testing::FightWorld {
protected:
    void SetUp() override {
        if (!FluxValidation::Enabled) {
            GTEST_SKIP() << "the frame checks are built only where assertions are on";
        }
        StartFight();
        // Checks the definitions at every frame, so a change made within a single step is caught
        // by the few steps a case takes.
        FluxValidation::SetDefinitionInterval(1);
        // The handler holds a pointer to this fixture, so it must be removed before the fixture
        // goes away.
        FluxValidation::SetFailureHandler([this](const std::string& fault) { faults.push_back(fault); });
    }
    // Runs after a skipped SetUp as well. The handler and the interval are static settings, so
    // left in place they would reach into later tests.
    void TearDown() override {
        FluxValidation::SetFailureHandler(nullptr);
        FluxValidation::SetDefinitionInterval(FluxValidation::DefaultDefinitionInterval);
    }

    std::vector<std::string> faults;
};

TEST_F(FluxValidationTest, ADefinitionChangedDuringAFrameIsReportedAndARunTimeValueIsNot) {
    // Each change is made inside a frame, when player 1's jab is cast, and undone at the end (the
    // moves and the round options are the pack's, shared with the other tests).
    struct Case {
        const char* what;
        // Called with 1 to make the change and with -1 to take it back, so a case must be a plain
        // addition.
        std::function<void(MoveInfo& cast, int by)> change;
        bool reported;
    };
    const Case cases[] = {
        {"a hit of the move being cast", [](MoveInfo& m, int by) { m.hits.at(0)->_damageOnHit += Fix64(by); }, true},
        {"the configuration's round time", [&](MoveInfo&, int by) { world.config->roundOptions->_timer += Fix64(by); },
         true},
        // A value kept in a record beside its listed fields, as a run-time value once was.
        {"a value of player 1's character beside its fields", [&](MoveInfo&, int by) { P(1).myInfo->playerNum += by; },
         true},
        {"the round, the hub's own", [&](MoveInfo&, int by) { Korvo::simulated.currentRound += by; }, false},
        {"player 1's life, the fighter's own", [&](MoveInfo&, int by) { P(1).currentLifePoints += Fix64(by); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        faults.clear();
        MoveInfo* changed = nullptr;
        auto onMove = [&](MoveInfo* move, CharacterInfo*) {
            // Only the first move that has hits is changed. Remembering it keeps a second cast
            // within these steps from adding the change twice, and tells the undo below which move
            // to restore.
            if (changed == nullptr && move != nullptr && !move->hits.empty()) {
                changed = move;
                c.change(*move, 1);
            }
        };
        const auto handler = Delegate<void(MoveInfo*, CharacterInfo*)>::Of(onMove);
        Korvo::OnMove.Add(handler);
        // Two untouched frames come first, to show that a later fault stems from the change and
        // not from an earlier case.
        Step(2);
        EXPECT_TRUE(faults.empty()) << faults.front();
        Tap(1, "Button1");
        Step(5);
        // The callback refers to locals of this loop pass, so it has to be gone before the pass
        // ends.
        Korvo::OnMove.Remove(handler);
        ASSERT_NE(changed, nullptr) << "the jab is cast";
        c.change(*changed, -1);
        EXPECT_EQ(!faults.empty(), c.reported);
        if (!faults.empty()) {
            EXPECT_NE(faults.front().find("definition"), std::string::npos) << faults.front();
        }
        // Follows the undo, so that what the checks noted while the value was changed doesn't
        // count against the next case.
        FluxValidation::Reset();
        Step(40); // the jab ends before the next case casts it again
    }
}

TEST_F(FluxValidationTest, AnObjectTheMatchReliesOnThatIsGoneOrNotItsOwnIsReported) {
    SceneObject& spawned = world.scene.Create("spark");
    SceneObject& other = world.scene.Create("other");
    MrFusion& otherTracker = other.AddComponent<MrFusion>();
    MrFusion& ownTracker = spawned.AddComponent<MrFusion>();
    SceneObject& shot = world.scene.Create("shot");
    ProjectileMoveScript& projectile = shot.AddComponent<ProjectileMoveScript>();
    // Derives from Handled so that an action bound to it can tell later that its object no longer
    // exists.
    struct Target : Handled {
        void Run() {}
    };
    auto gone = std::make_unique<Target>();
    // Has to be built while the object lives; the reset below then leaves an action whose target
    // is gone. It is never run, because no case steps the match.
    const Action ofGone = Action::Of<&Target::Run>(gone.get());
    gone.reset();

    struct Case {
        const char* what;
        std::function<void()> make;
        const char* fault; // empty: none
    };
    const Case cases[] = {
        {"a spawned object with its own tracker",
         [&] {
             Korvo::instantiatedObjects.emplace_back(spawned.handle(), &ownTracker, Korvo::currentFrame, std::nullopt);
         },
         ""},
        {"a spawned object with another's tracker",
         [&] {
             Korvo::instantiatedObjects.emplace_back(spawned.handle(), &otherTracker, Korvo::currentFrame,
                                                     std::nullopt);
         },
         "the tracker of spawned object"},
        {"a projectile whose object is destroyed",
         [&] {
             P(1).projectiles.push_back(&projectile);
             world.scene.Destroy(&shot);
         },
         "projectile 0 of player 1"},
        {"a spare that is shown", [&] { Korvo::spareObjects.push_back(other.handle()); },
         "the spare spawned object other is shown"},
        {"a delayed action whose object is gone", [&] { Korvo::DelaySynchronizedAction(ofGone, 5); },
         "the synchronized delayed action an unnamed action with 5 steps to go is aimed at an object that is gone"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        faults.clear();
        // Copies of both lists, put back after the case so that its broken entry isn't reported
        // again in the next one. The spares and projectiles are simply emptied instead.
        const auto objects = Korvo::instantiatedObjects;
        const auto actions = Korvo::delayedSynchronizedActions;
        c.make();
        // Called directly rather than through Step, so the planted entry is examined exactly as it
        // was made, without a simulated frame in between.
        FluxValidation::AfterFrame();
        if (*c.fault == '\0') {
            EXPECT_TRUE(faults.empty()) << faults.front();
        } else {
            ASSERT_FALSE(faults.empty());
            EXPECT_NE(faults.front().find(c.fault), std::string::npos) << faults.front();
        }
        Korvo::instantiatedObjects = objects;
        Korvo::delayedSynchronizedActions = actions;
        Korvo::spareObjects.clear();
        P(1).projectiles.clear();
    }
}

} // namespace
} // namespace Korvo3D
