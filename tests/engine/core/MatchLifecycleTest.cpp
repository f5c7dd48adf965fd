// Matches of the default pack one after another in one hub: leaving a match leaves nothing of
// it behind, and the next match plays exactly as it would in a fresh hub.

#include "../../fighter/FightWorld.h"
#include "engine/core/FluxCapacitor.h"
#include "engine/history/FluxStateTracker.h"
#include "engine/history/FluxStates.h"
#include "engine/history/FluxStatesDigest.h"
#include "engine/history/FluxSyncTest.h"
#include "engine/history/FluxValidation.h"
#include "fighter/CameraScript.h"
#include "host/SceneTemplate.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Korvo3D::testing {
namespace {

using GameBeginHandler = Delegate<void(CharacterInfo*, CharacterInfo*, StageOptions*)>;
using GameEndsHandler = Delegate<void(CharacterInfo*, CharacterInfo*)>;
using AlertHandler = Delegate<void(const std::string&, CharacterInfo*)>;

// A hub of its own on the pack's configuration, with both boxers human, and what it heard.
struct Hub {
    HubWorld world;
    int gamesBegun = 0;
    int gamesDecided = 0;
    std::int64_t matchStart = 0;
    // Announcements by frame of the match: "Box!" must come at the same frame in every match.
    std::vector<std::pair<std::int64_t, std::string>> alerts;
    std::function<void(CharacterInfo*, CharacterInfo*, StageOptions*)> onGameBegin = [this](auto*, auto*, auto*) {
        ++gamesBegun;
    };
    std::function<void(CharacterInfo*, CharacterInfo*)> onGameEnds = [this](auto*, auto*) { ++gamesDecided; };
    std::function<void(const std::string&, CharacterInfo*)> onAlert = [this](const std::string& text, auto*) {
        alerts.emplace_back(Korvo::currentFrame - matchStart, text);
    };
};

class MatchLifecycleTest : public FightWorld {
protected:
    MatchLifecycleTest() : _pristine(std::make_shared<GlobalInfo>(*world.config)) {}

    // syncTestFrames: room in the history for a sync test that deep.
    std::unique_ptr<Hub> NewHub(int syncTestFrames = 0) {
        auto hub = std::make_unique<Hub>();
        hub->world.config = std::make_shared<GlobalInfo>(*_pristine);
        if (syncTestFrames > 0) {
            FluxSyncTest::Prepare(*hub->world.config, syncTestFrames);
        }
        ResourceRegistry::SetCurrent(&world.registry); // the pack's templates and clips
        hub->world.CreateHumanHub();
        // The battle HUD would listen; the game runs once it is heard.
        Korvo::OnGameBegin.Add(GameBeginHandler::Of(hub->onGameBegin));
        Korvo::OnGameEnds.Add(GameEndsHandler::Of(hub->onGameEnds));
        Korvo::OnNewAlert.Add(AlertHandler::Of(hub->onAlert));
        return hub;
    }

    // As the selection screens leave it: Ada against Bruno in the first ring.
    static void StartMatch(Hub& hub) {
        hub.matchStart = Korvo::currentFrame;
        hub.alerts.clear();
        hub.world.StartGameWith(&PackCharacter("ada"), &PackCharacter("bruno"));
    }

    // Player 1 walks in and jabs every 20 frames once in reach; player 2 stands.
    static void Drive(Hub& hub) {
        TestDevice& device = hub.world.device;
        device.Clear();
        if (Korvo::GetControlsScript(1) == nullptr || Korvo::isPaused()) {
            return;
        }
        const bool inReach = X(2) - X(1) <= Fix64::FromDouble(3.2);
        device.Axis(PackBinding(1, "Horizontal"), inReach ? 0.0f : 1.0f);
        if (inReach && (Korvo::currentFrame - hub.matchStart) % 20 == 0) {
            device.Press(PackBinding(1, "Button1"));
        }
    }

    static bool StepDriven(Hub& hub, const std::function<void()>& afterStep = nullptr) {
        Drive(hub);
        hub.world.Step();
        if (afterStep) {
            afterStep();
        }
        return !::testing::Test::HasFatalFailure();
    }

    // The digest of every frame from the match's start until it is decided (and a second
    // more), each taken after its step. Every step the match schedules must be one the digest
    // knows by what it is.
    static std::vector<std::uint64_t> PlayToTheEnd(Hub& hub) {
        std::vector<std::uint64_t> digests;
        FluxStates state;
        const int decided = hub.gamesDecided;
        for (int after = 60; after > 0 && digests.size() < kFrameCap && StepDriven(hub);) {
            FluxStateTracker::SaveGameState(state, Korvo::currentFrame);
            digests.push_back(FluxStatesDigest(state));
            after -= hub.gamesDecided > decided ? 1 : 0;
            for (const DelayedAction& action : Korvo::delayedSynchronizedActions) {
                EXPECT_NE(action.id.kind, DelayedActionKind::Unnamed) << "frame " << Korvo::currentFrame;
            }
        }
        return digests;
    }

    static bool HitFreezePending() {
        return std::any_of(Korvo::delayedSynchronizedActions.begin(), Korvo::delayedSynchronizedActions.end(),
                           [](const DelayedAction& a) { return a.id.kind == DelayedActionKind::HitUnpause; });
    }

    // Plays the match until a jab lands and freezes the fighters, then pauses the game there.
    static void PauseInAHitFreeze(Hub& hub) {
        for (int i = 0; i < 60 * 30 && !HitFreezePending(); ++i) {
            ASSERT_TRUE(StepDriven(hub));
        }
        ASSERT_TRUE(HitFreezePending()) << "a jab lands";
        Korvo::PauseGame(true);
        for (int i = 0; i < 30; ++i) {
            ASSERT_TRUE(StepDriven(hub));
        }
        ASSERT_TRUE(HitFreezePending()) << "paused, the freeze waits";
    }

    static constexpr std::size_t kFrameCap = 60 * 60 * 8;

private:
    std::shared_ptr<GlobalInfo> _pristine;
};

TEST_F(MatchLifecycleTest, TheNextMatchPlaysFrameForFrameAsInAFreshHubHoweverTheLastWasLeft) {
    struct Case {
        const char* how;
        // Plays the first match its way, up to where it is left.
        std::function<void(Hub&)> play;
    };
    const Case cases[] = {
        {"decided",
         [](Hub& hub) {
             PlayToTheEnd(hub);
             ASSERT_EQ(hub.gamesDecided, 1) << "the first match is decided";
         }},
        {"from the pause menu during a hit freeze", [](Hub& hub) { PauseInAHitFreeze(hub); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        std::vector<std::uint64_t> second;
        std::vector<std::pair<std::int64_t, std::string>> secondAlerts;
        std::int64_t secondStart = 0;
        {
            auto hub = NewHub();
            StartMatch(*hub);
            c.play(*hub);
            ASSERT_FALSE(HasFatalFailure());
            Korvo::EndGame();
            EXPECT_TRUE(Korvo::delayedSynchronizedActions.empty()) << "no step of the match is left to run";
            EXPECT_TRUE(Korvo::instantiatedObjects.empty()) << "nor any object it spawned";
            EXPECT_FALSE(Korvo::simulated.gameRunning);
            EXPECT_FALSE(Korvo::isPaused());
            hub->world.scene.CollectDestroyed(); // the fighters' memory goes

            const int decided = hub->gamesDecided;
            StartMatch(*hub);
            secondStart = hub->matchStart;
            EXPECT_EQ(hub->gamesBegun, 2) << "one beginning per match";
            second = PlayToTheEnd(*hub);
            secondAlerts = hub->alerts;
            EXPECT_EQ(hub->gamesDecided, decided + 1);
        }
        auto fresh = NewHub();
        while (Korvo::currentFrame < secondStart) {
            fresh->world.Step();
        }
        StartMatch(*fresh);
        const std::vector<std::uint64_t> alone = PlayToTheEnd(*fresh);
        ASSERT_EQ(fresh->gamesDecided, 1);

        EXPECT_EQ(secondAlerts, fresh->alerts);
        const auto differs = std::mismatch(second.begin(), second.end(), alone.begin(), alone.end());
        EXPECT_TRUE(differs.first == second.end() && differs.second == alone.end())
            << "the states part at frame " << (differs.first - second.begin()) << " of the match (" << second.size()
            << " and " << alone.size() << " frames)";
    }
}

TEST_F(MatchLifecycleTest, ASyncTestRunsOnThroughLeavingAMatchAndStartingTheNext) {
    constexpr int kDepth = 4;
    auto hub = NewHub(kDepth);
    FluxSyncTest sync(kDepth);
    const auto check = [&sync] { ASSERT_TRUE(sync.Check()) << sync.failure(); };
    StartMatch(*hub);
    // The pause comes from outside the simulation (the pause menu), so it cannot be simulated
    // again: the test checks from the moment the match is left.
    PauseInAHitFreeze(*hub);
    ASSERT_FALSE(HasFatalFailure());
    Korvo::EndGame();
    hub->world.scene.CollectDestroyed();
    for (int i = 0; i < 10; ++i) {
        ASSERT_TRUE(StepDriven(*hub, check));
    }
    StartMatch(*hub);
    const std::int64_t checkedBefore = sync.checkedFrames();
    for (int i = 0; i < 400; ++i) {
        ASSERT_TRUE(StepDriven(*hub, check));
    }
    EXPECT_GT(sync.checkedFrames(), checkedBefore + 300) << "the new match is checked once its frames are deep enough";
    EXPECT_EQ(Korvo::fluxCapacitor->firstReachableFrame(), hub->matchStart + 1)
        << "no rollback reaches the match that was left, nor the first frame of this one";
}

// A match's own callbacks and objects go with it; the rest of the game's stay.
TEST_F(MatchLifecycleTest, LeavingAMatchDropsWhatIsItsAndKeepsWhatIsNot) {
    StartFight();
    ControlsScript& ada = P(1);
    ControlsScript& bruno = P(2);
    int outsiderRuns = 0;
    std::function<void()> outsider = [&outsiderRuns] { ++outsiderRuns; };
    using TimeOverHandler = Delegate<void()>;
    Korvo::OnTimeOver.Add(TimeOverHandler::Of<&HitReception::HitUnpause>(&ada.hitReception));
    Korvo::OnTimeOver.Add(TimeOverHandler::Of<&ControlsScript::SetMoveToOutro>(&bruno));
    Korvo::OnTimeOver.Add(TimeOverHandler::Of(outsider));
    Korvo::DelayLocalAction(Action::Of<&ControlsScript::StepAnimationControls>(&ada), 3);
    Korvo::DelayLocalAction(Action::Of(outsider), 3);
    Korvo::DelaySynchronizedAction(Action::Of<&HitReception::ResetHit>(&bruno.hitReception), 3);
    Korvo::DelaySynchronizedAction(Action::Of<&Korvo::StartFight>(), 3);
    Korvo::DelaySynchronizedAction(Action::Of(outsider), 3);
    SceneTemplate spark;
    spark.name = "Spark";
    const SceneObjectHandle spawned = Korvo::SpawnSceneObject(&spark, Vector3{}, Quaternion{}, std::nullopt)->handle();

    Korvo::EndGame();
    world.scene.CollectDestroyed();

    EXPECT_EQ(Korvo::delayedLocalActions, std::vector<DelayedAction>{DelayedAction(Action::Of(outsider), 3)});
    EXPECT_EQ(Korvo::delayedSynchronizedActions, std::vector<DelayedAction>{DelayedAction(Action::Of(outsider), 3)});
    EXPECT_FALSE(Korvo::OnTimeOver.Contains(TimeOverHandler::Of<&HitReception::HitUnpause>(&ada.hitReception)));
    EXPECT_FALSE(Korvo::OnTimeOver.Contains(TimeOverHandler::Of<&ControlsScript::SetMoveToOutro>(&bruno)));
    EXPECT_TRUE(Korvo::OnTimeOver.Contains(TimeOverHandler::Of(outsider)));
    EXPECT_EQ(spawned.Get(), nullptr);
    EXPECT_TRUE(Korvo::instantiatedObjects.empty());

    // Nothing of the match runs any more, on memory that is gone.
    Korvo::FireTimeOver();
    world.Step(4);
    EXPECT_EQ(outsiderRuns, 3);
}

// A state saved in a match and loaded after the match was left brings back the match's delayed
// actions, aimed at fighters and a camera whose memory is freed (and may hold the next match's
// fighters by then). None of them runs: each is dropped when its count ends, and the frame
// checks name every one of them while it waits.
TEST_F(MatchLifecycleTest, ActionsBroughtBackAfterTheirMatchIsLeftAreDroppedUnrun) {
    StartFight();
    Korvo::DelaySynchronizedAction(Action::Of<&HitReception::ResetHit>(&P(1).hitReception), 2);
    Korvo::DelaySynchronizedAction(Action::Of<&PhysicsScript::ResetLanding>(P(1).myPhysicsScript), 2);
    Korvo::DelaySynchronizedAction(Action::Of<&ControlsScript::RefillLife>(&P(2)), 2);
    Korvo::DelaySynchronizedAction(Action::Of<&CameraScript::RestoreSpeed>(Korvo::cameraScript), 2);
    FluxStates saved;
    FluxStateTracker::SaveGameState(saved, Korvo::currentFrame);
    const std::vector<DelayedAction> stale(saved.global.delayedActions.end() - 4, saved.global.delayedActions.end());

    Korvo::EndGame();
    world.scene.CollectDestroyed(); // the fighters and the camera are freed
    StartFight();
    std::vector<std::string> faults;
    FluxValidation::SetFailureHandler([&faults](const std::string& fault) { faults.push_back(fault); });
    Korvo::delayedSynchronizedActions = saved.global.delayedActions; // as a load writes them back

    for (const DelayedAction& entry : stale) {
        SCOPED_TRACE(DescribeDelayedAction(entry.id));
        EXPECT_FALSE(entry.action.HasTarget());
        EXPECT_EQ(entry.action.target(), nullptr);
    }
    EXPECT_FALSE(Korvo::FindDelaySynchronizedAction(Action::Of<&ControlsScript::RefillLife>(&P(2))))
        << "the next match's boxer is another object, wherever it lives";
    Step(3);
    FluxValidation::SetFailureHandler(nullptr);
    for (const DelayedAction& entry : stale) {
        EXPECT_EQ(std::count(Korvo::delayedSynchronizedActions.begin(), Korvo::delayedSynchronizedActions.end(), entry),
                  0)
            << DescribeDelayedAction(entry.id) << " is counted down and dropped";
    }
    if (FluxValidation::Enabled) {
        ASSERT_EQ(faults.size(), 4u) << "each stale action, after the one frame it still waits";
        for (const char* named :
             {"ResetHit of player 1", "ResetLanding of player 1", "RefillLife of player 2", "RestoreCameraSpeed"}) {
            EXPECT_EQ(std::count_if(faults.begin(), faults.end(),
                                    [named](const std::string& fault) {
                                        return fault.find(std::string("action ") + named + " with") !=
                                                   std::string::npos &&
                                               fault.find("aimed at an object that is gone") != std::string::npos;
                                    }),
                      1)
                << named;
        }
    }
}

} // namespace
} // namespace Korvo3D::testing
