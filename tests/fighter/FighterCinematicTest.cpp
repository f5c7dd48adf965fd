// A move's cinematic takes the battle camera for its fighter, may freeze the fight meanwhile, and
// gives the camera back: by its duration, or when the move ends first.

#include "BoxerFight.h"
#include "definitions/CameraMovement.h"
#include "fighter/CameraScript.h"

namespace Korvo3D::testing {
namespace {

using FPLibrary::FPQuaternion;
using FPLibrary::FPVector;

// Where the fighters stand when a jab reaches the head, and well apart.
const Fix64 kJabRange = Fix64::FromDouble(3.2);
const Fix64 kApart = Fix64(8);

struct Shot {
    const char* name;
    CinematicType type;
    Fix64 duration; // seconds
    bool inReach;   // the jab lands during the shot
    bool releasedWithTheMove;
};

void PrintTo(const Shot& shot, std::ostream* out) {
    *out << shot.name;
}

class Cinematics : public BoxerFight, public ::testing::WithParamInterface<Shot> {
protected:
    static bool Frozen(int player) { return P(player).myPhysicsScript->freeze; }
    static CameraScript& Camera() { return *Korvo::cameraScript; }
};

TEST_P(Cinematics, FreezeTheFightUntilTheyGiveTheCameraBack) {
    const Shot& shot = GetParam();
    TestBoxer ada(PackCharacter("ada"));
    MoveInfo& jab = ada.Replace("Jab");
    auto movement = std::make_shared<CameraMovement>();
    movement->cinematicType = shot.type;
    movement->castingFrame = 1;
    movement->_duration = shot.duration;
    movement->freezePhysics = true;
    movement->_opAnimationSpeed = 0;
    // Only the twins: the camera reads nothing else of the shot.
    movement->_position = FPVector(2, 3, -6);
    movement->_rotation = FPVector(0, -40, 0);
    movement->_fieldOfView = 30;
    jab.cameraMovements.push_back(movement);
    PrepareRollBacks(8);
    StartFight(&ada.info, &PackCharacter("bruno"));
    const Fix64 half = (shot.inReach ? kJabRange : kApart) / Fix64(2);
    PlaceAt(-half, half);
    RollBackEveryStep();

    Tap(1, "Button1");
    int steps = 0;
    for (; steps < 60 && Camera().GetCameraOwner().empty(); ++steps) {
        Step();
    }
    ASSERT_EQ(Camera().GetCameraOwner(), "Player1") << "the jab's shot takes the camera";
    EXPECT_TRUE(Korvo::simulated.freeCamera);
    EXPECT_TRUE(Camera().cinematicFreeze);
    EXPECT_EQ(Camera().cinematic, movement.get());
    if (shot.type == CinematicType::CameraEditor) {
        // Authored from the fighter's side: player 1 faces +x.
        EXPECT_EQ(Camera().targetPosition, FPVector(X(1) + Fix64(2), 3, -6));
        EXPECT_EQ(Camera().targetRotation, FPQuaternion::Euler(FPVector(0, -40, 0)));
        EXPECT_EQ(Camera().targetFieldOfView, Fix64(30));
    }
    const Fix64 defenderLife = Life(2);
    bool endedWithTheMove = false;
    for (; steps < 60 * 30 && !Camera().GetCameraOwner().empty(); ++steps) {
        ASSERT_TRUE(Frozen(1) && Frozen(2) && Korvo::simulated.freezePhysics)
            << "frozen through the shot, step " << steps;
        Step();
        endedWithTheMove = Playing(1).empty();
    }
    ASSERT_TRUE(Camera().GetCameraOwner().empty()) << "the camera is given back";
    EXPECT_EQ(endedWithTheMove, shot.releasedWithTheMove);
    EXPECT_FALSE(Korvo::simulated.freeCamera);
    EXPECT_FALSE(Camera().cinematicFreeze);
    EXPECT_EQ(Camera().cinematic, nullptr);
    EXPECT_FALSE(Frozen(1) || Frozen(2) || Korvo::simulated.freezePhysics);
    EXPECT_EQ(Life(2) < defenderLife, shot.inReach);

    // The fight goes on: the move plays out and the defender walks off.
    Step(60);
    EXPECT_EQ(Playing(1), "");
    const Fix64 before = X(2);
    Axis(2, "Horizontal", 1.0f);
    Step(20);
    EXPECT_GT(X(2), before);
    EXPECT_GT(CheckedRollBacks(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Fighters, Cinematics,
    ::testing::Values(Shot{"ShorterThanTheMove", CinematicType::CameraEditor, Fix64(1) / Fix64(10), false, false},
                      Shot{"LongerThanTheMove", CinematicType::CameraEditor, Fix64(10), false, true},
                      Shot{"TemplateLongerThanTheMove", CinematicType::Template, Fix64(10), false, true},
                      // The hit's own pause would end inside the shot, and holds the jab's clock
                      // meanwhile: the shot keeps the fight frozen until its duration.
                      Shot{"LandsDuringTheShot", CinematicType::CameraEditor, Fix64(1), true, false}),
    [](const auto& test) { return std::string(test.param.name); });

} // namespace
} // namespace Korvo3D::testing
