// The battle camera on the real fighters of the default pack: it frames both boxers wherever
// they stand, zooms out as they part, never shows the stage from beyond its edges, gives way to
// a cinematic and comes back after it, and a rollback puts it back exactly.

#include "FightWorld.h"
#include "definitions/CameraOptions.h"
#include "engine/history/FluxStateTracker.h"
#include "engine/history/FluxStates.h"
#include "fighter/CameraScript.h"
#include "host/DrawCamera.h"

#include <vector>

namespace Korvo3D::testing {
namespace {

using FPLibrary::FPVector;

class BattleCamera : public FightWorld {
protected:
    static CameraScript& Camera() { return *Korvo::cameraScript; }

    // Holds the boxers where they are put: every step starts from there again.
    void HoldAt(float x1, float x2, int steps) {
        for (int i = 0; i < steps; ++i) {
            P(1).worldTransform.position().x = Fix64::FromFloat(x1);
            P(2).worldTransform.position().x = Fix64::FromFloat(x2);
            Step();
        }
    }

    static DrawCamera Shown() {
        DrawCamera camera;
        camera.position = Camera().position.ToVector();
        camera.rotation = Camera().rotation.ToQuaternion();
        camera.fieldOfView = Camera().fieldOfView.AsFloat();
        return camera;
    }

    // Whether a point of the fighter (its feet, its head) is on a 16:9 picture of the camera.
    static bool InPicture(int player, float height) {
        Vector3 point = P(player).RootPosition().ToVector();
        point.y += height;
        const auto at = Project(Shown(), point, 1280, 720);
        return at && at->x >= 0 && at->x <= 1280 && at->y >= 0 && at->y <= 720;
    }

    static void ExpectBothFramed(const char* where) {
        for (int player : {1, 2}) {
            EXPECT_TRUE(InPicture(player, 0) && InPicture(player, 7.5f)) << "player " << player << " " << where;
        }
    }
};

TEST_F(BattleCamera, FramesBothBoxersAndZoomsOutAsTheyPartAndInAsTheyClose) {
    StartFight();
    HoldAt(-2, 2, 90);
    ExpectBothFramed("close together");
    const Fix64 closeZ = Camera().position.z;
    EXPECT_NEAR(Camera().position.x.AsFloat(), 0, 0.05f) << "over their midpoint";

    HoldAt(-3, 9, 90);
    ExpectBothFramed("far apart");
    EXPECT_LT(Camera().position.z, closeZ - Fix64(4)) << "the camera backs away as they part";
    // The midpoint (3) is within the stage's margin (12 - 8 = 4): followed exactly.
    EXPECT_NEAR(Camera().position.x.AsFloat(), 3, 0.05f);

    HoldAt(-2, 2, 90);
    EXPECT_NEAR(Camera().position.z.AsFloat(), closeZ.AsFloat(), 0.05f) << "and comes back in as they close";
}

TEST_F(BattleCamera, NeverFollowsPastTheStageMarginAndKeepsWithinItsZoom) {
    StartFight();
    const StageOptions& stage = *world.config->selectedStage;
    const CameraOptions& options = *world.config->cameraOptions;
    struct Case {
        float x1, x2;
        float expectedX; // where the camera settles
    };
    const Fix64 right = stage._rightBoundary - Fix64(8);
    const Fix64 left = stage._leftBoundary + Fix64(8);
    const std::vector<Case> cases = {
        {9, 11.5f, right.AsFloat()},
        {-11.5f, -9, left.AsFloat()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.x1 << " and " << c.x2);
        for (int i = 0; i < 120; ++i) {
            HoldAt(c.x1, c.x2, 1);
            ASSERT_GE(Camera().position.x, left - Fix64::FromDouble(0.001));
            ASSERT_LE(Camera().position.x, right + Fix64::FromDouble(0.001));
            ASSERT_LE(Camera().position.z, -options._minZoom);
            ASSERT_GE(Camera().position.z, -options._maxZoom);
        }
        EXPECT_NEAR(Camera().position.x.AsFloat(), c.expectedX, 0.05f);
        ExpectBothFramed("near the ropes");
    }
}

TEST_F(BattleCamera, GlidesToACinematicShotAndReturnsToTheFightersAfterIt) {
    StartFight();
    HoldAt(-2, 2, 90);
    const CameraScriptState standard = Camera().SaveState();
    ASSERT_TRUE(Korvo::simulated.normalizedCam);

    // Speed 10 at 60 steps a second: 30 % of the remaining way each step.
    Camera().MoveCameraToLocation(FPVector(6, 3, -6), FPVector(0, -40, 0), 25, 10, "Player1");
    EXPECT_FALSE(Korvo::simulated.normalizedCam);
    const Fix64 before = Camera().position.x;
    HoldAt(-2, 2, 1);
    EXPECT_NEAR((Camera().position.x - before).AsFloat(), 0.3f * (6 - before.AsFloat()), 0.01f);
    HoldAt(-2, 2, 60);
    EXPECT_NEAR(Camera().position.x.AsFloat(), 6, 0.01f);
    EXPECT_NEAR(Camera().fieldOfView.AsFloat(), 25, 0.01f);

    // Killed, it stays put even with the shot running.
    Camera().killCamMove = true;
    Camera().MoveCameraToLocation(FPVector(-6, 3, -6), FPVector(0, 40, 0), 30, 10, "Player1");
    const Fix64 frozen = Camera().position.x;
    HoldAt(-2, 2, 10);
    EXPECT_EQ(Camera().position.x, frozen);
    Camera().killCamMove = false;

    Camera().ReleaseCam();
    HoldAt(-2, 2, 120);
    EXPECT_TRUE(Korvo::simulated.normalizedCam) << "back to the standard framing";
    EXPECT_EQ(Camera().rotation, standard.rotation);
    EXPECT_NEAR(Camera().position.x.AsFloat(), standard.position.x.AsFloat(), 0.01f);
    EXPECT_NEAR(Camera().position.z.AsFloat(), standard.position.z.AsFloat(), 0.01f);
    EXPECT_NEAR(Camera().fieldOfView.AsFloat(), standard.fieldOfView.AsFloat(), 0.01f);
}

// A rollback loads the camera saved with an earlier frame and simulates the frames since then
// again: the camera must end where it was, however it was moved meanwhile.
TEST_F(BattleCamera, ARollbackBringsTheCameraBackAndItContinuesIdentically) {
    StartFight();
    Korvo::fluxCapacitor->retainedFrames = 120;
    HoldAt(-2, 2, 30);
    Camera().MoveCameraToLocation(FPVector(6, 3, -6), FPVector(0, -40, 0), 25, 4, "Player1");
    Step(6);
    const std::int64_t from = Korvo::currentFrame - 3; // inside the shot
    Camera().ReleaseCam();
    // Player 1 backs away: the camera follows, turning back and zooming out.
    Axis(1, "Horizontal", -1);
    Step(40);
    const CameraScriptState first = Camera().SaveState();
    EXPECT_FALSE(Korvo::simulated.freeCamera);

    Camera().position = {};
    Camera().fieldOfView = Fix64(90);
    ASSERT_TRUE(Korvo::fluxCapacitor->RollbackTo(from, Korvo::currentFrame - 1));
    const CameraScriptState again = Camera().SaveState();
    EXPECT_EQ(again.position, first.position);
    EXPECT_EQ(again.rotation, first.rotation);
    EXPECT_EQ(again.fieldOfView, first.fieldOfView);
    EXPECT_EQ(again.lastOwner, first.lastOwner);
}

} // namespace
} // namespace Korvo3D::testing
