/*
 * Checks which source feeds a touch controller and when the on-screen controls are shown. The
 * first two tests set values on a device or a bridge, call DoUpdate and read the result through
 * GetInput. Flags, devices and the current scene are prepared before Initialize, since the dead
 * zone and the bridge are expected right after it. The last test drives a bridge on its own and
 * compares the calls recorded by the fake.
 */
#include "input/InputTouchController.h"

#include "InputFixture.h"
#include "host/Scene.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

using FPLibrary::Fix64;

namespace Korvo3D {

using namespace InputFixture;

namespace {

class FakeBridge : public InputTouchControllerBridge {
public:
    float axis = 0;
    int inits = 0;
    std::vector<std::pair<bool, bool>> shows;

    void Init() override { ++inits; }
    float GetAxis(std::string_view) override { return axis; }
    float GetAxisRaw(std::string_view) override { return axis; }
    bool GetButton(std::string_view name) override { return name == "P1Button1"; }
    // Keeps the calls in order, so a test can also tell that no call was made.
    void ShowBattleControls(bool visible, bool animate) override { shows.emplace_back(visible, animate); }
};

} // namespace

TEST(InputTouchController, TheDeadZoneOfTheFirstTouchControlsCentresSmallAxisValues) {
    PlayerReferences refs;
    MappedInputDevice device;
    MappedInputDevice touch;
    InputTouchController controller(&device, &touch, 0.5f);
    controller.useTouchControls1 = true;
    controller.Initialize(refs.all);
    EXPECT_FLOAT_EQ(controller.deadZone, 0.5f) << "taken with the touch controls";

    struct Case {
        float value;
        InputEvents expected;
    };
    // The magnitude is compared with 0.5 and what passes is not rescaled: 0.6 stays 0.6 and -1
    // stays -1, while 0.4 and -0.4 become zero.
    const Case cases[] = {
        {0.4f, InputEvents(Fix64(), false)},
        {-0.4f, InputEvents(Fix64(), false)},
        {0.6f, InputEvents(Fix64::FromFloat(0.6f))},
        {-1, InputEvents(Fix64(-1))},
    };
    for (const Case& c : cases) {
        touch.state().SetAxis("P1Horizontal", c.value);
        device.state().SetAxis("P1Horizontal", 1); // the standard device is not read
        controller.DoUpdate();
        EXPECT_EQ(*controller.GetInput(refs.horizontal.get()), c.expected) << c.value;
    }
    touch.state().Press("P1Button1");
    controller.DoUpdate();
    EXPECT_EQ(*controller.GetInput(refs.punch.get()), InputEvents(true)) << "buttons are not dead-zoned";

    // The flag governs the dead zone, not the source: 0.4 now passes unchanged, and it still comes
    // from the touch device, as the standard one holds 1.
    controller.useTouchControls1 = false;
    touch.state().SetAxis("P1Horizontal", 0.4f);
    controller.DoUpdate();
    EXPECT_EQ(controller.GetInput(refs.horizontal.get())->axisRaw, Fix64::FromFloat(0.4f));

    InputTouchController standard(&device);
    standard.Initialize(refs.all);
    standard.DoUpdate();
    EXPECT_EQ(standard.GetInput(refs.horizontal.get())->axisRaw, Fix64(1)) << "no touch controls: the device";
}

TEST(InputTouchController, ABridgeInTheSceneServesTheControllerUntilItIsDestroyed) {
    Scene scene;
    // Nothing hands the bridge to the controller directly, so the scene must be current before
    // Initialize looks for one.
    Scene::SetCurrent(&scene);
    SceneObject& object = scene.Create("Touch Controls");
    FakeBridge& bridge = object.AddComponent<FakeBridge>();
    bridge.axis = 0.25f;

    PlayerReferences refs;
    MappedInputDevice device;
    InputTouchController controller(&device);
    controller.Initialize(refs.all);
    EXPECT_EQ(controller.touchControllerBridge, &bridge);
    EXPECT_EQ(bridge.inits, 1);
    EXPECT_EQ(bridge.shows, (std::vector<std::pair<bool, bool>>{{false, false}})) << "hidden until the battle";
    controller.DoUpdate();
    EXPECT_EQ(controller.GetInput(refs.horizontal.get())->axisRaw, Fix64::FromFloat(0.25f));
    EXPECT_EQ(*controller.GetInput(refs.punch.get()), InputEvents(true));

    scene.Destroy(&object);
    // Object and bridge belong to the scene, so neither reference is used after this point; only
    // the controller is asked.
    scene.CollectDestroyed();
    controller.DoUpdate();
    EXPECT_EQ(*controller.GetInput(refs.horizontal.get()), InputEvents::Default);
    EXPECT_EQ(*controller.GetInput(refs.punch.get()), InputEvents::Default);
    // The scene is a local, and a pointer left behind would dangle for the tests that follow.
    Scene::SetCurrent(nullptr);
}

TEST(InputTouchControllerBridge, ControlsShowWithTheBattleHudAndHideWhilePaused) {
    struct Step {
        bool hud;
        bool paused;
        std::optional<std::pair<bool, bool>> shown; // visible, animate
    };
    // The order matters, because a call depends on what changed since the step before. In these
    // steps visible equals HUD and not paused, and animate equals HUD, so losing the HUD hides the
    // controls at once.
    const Step steps[] = {
        {false, false, std::nullopt},         // menus: nothing changes
        {true, false, std::pair{true, true}}, // the battle HUD appears
        {true, false, std::nullopt},
        {true, true, std::pair{false, true}},   // paused
        {true, false, std::pair{true, true}},   // resumed
        {false, true, std::pair{false, false}}, // HUD gone while paused
        {false, false, std::nullopt},           // unpausing without a HUD
        {true, true, std::pair{false, true}},   // HUD back, still paused
    };
    FakeBridge bridge;
    bridge.OnEnable();
    for (std::size_t i = 0; i < std::size(steps); ++i) {
        bridge.shows.clear();
        bridge.DoFixedUpdate(steps[i].hud, steps[i].paused);
        const auto expected = steps[i].shown ? std::vector{*steps[i].shown} : std::vector<std::pair<bool, bool>>{};
        EXPECT_EQ(bridge.shows, expected) << "step " << i;
    }
    bridge.shows.clear();
    bridge.OnGameEnds();
    EXPECT_EQ(bridge.shows, (std::vector<std::pair<bool, bool>>{{false, false}}));
    bridge.OnEnable();
    // The last step left the HUD on, so false shows that the remembered state was reset.
    EXPECT_FALSE(bridge.visibility().prevBattleGUI);
    EXPECT_EQ(bridge.inits, 2);
}

} // namespace Korvo3D
