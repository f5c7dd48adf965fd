/*
 * Checks a controller that reads inputs through an installed mapping source and falls back to the
 * host device without one. The source and the touch UI are static members of the controller class,
 * so a test installs its fakes there and TearDown removes them. DoUpdate does two jobs: it samples
 * the references, and it shows or hides the touch controls according to the HUD and pause hooks.
 */
#include "input/InputMappingController.h"

#include "InputFixture.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

using FPLibrary::Fix64;

namespace Korvo3D {

using namespace InputFixture;

namespace {

class FakeSource : public InputMappingSource {
public:
    // Keyed by player id and input name, so a read for the wrong player or name finds a different
    // value or none.
    std::map<std::pair<int, std::string>, float> axes;
    std::map<std::pair<int, std::string>, bool> buttons;

    bool GetButton(int id, std::string_view name) const override { return Lookup(buttons, id, name); }
    // Matches no value the tests expect, so a controller that read this axis instead of the raw
    // one would fail.
    float GetAxis(int, std::string_view) const override { return 0.9f; } // never used
    float GetAxisRaw(int id, std::string_view name) const override { return Lookup(axes, id, name); }

private:
    template <class Map> static typename Map::mapped_type Lookup(const Map& map, int id, std::string_view name) {
        const auto found = map.find({id, std::string(name)});
        // An entry that was not set reads as 0 or false, like an input at rest.
        return found != map.end() ? found->second : typename Map::mapped_type{};
    }
};

class FakeTouchUI : public InputMappingTouchUI {
public:
    bool shown = true;
    bool showTouchControls() const override { return shown; }
    void SetShowTouchControls(bool show) override { shown = show; }
};

struct InputMappingControllerTest : ::testing::Test {
    PlayerReferences refs;
    MappedInputDevice device;
    bool hud = false;
    bool paused = false;
    // The hooks read the two flags when called, so a test changes the HUD or pause state simply by
    // assigning to them.
    InputMappingController controller{&device, ControllerHooks{{}, [this] { return paused; }, [this] { return hud; }}};

    void SetUp() override {
        refs.horizontal->joystickAxisName = "Move Horizontal";
        controller.Initialize(refs.all);
    }
    void TearDown() override {
        // Statics outlive the fixture; a leftover source would answer in place of the device in
        // the next test.
        InputMappingController::inputSource.reset();
        InputMappingController::touchInputUI.reset();
    }
};

} // namespace

TEST_F(InputMappingControllerTest, AxesAreReadByTheirJoystickNameForTheMappingPlayer) {
    auto source = std::make_shared<FakeSource>();
    source->axes[{1, "Move Horizontal"}] = -1;
    // Two decoys follow the real entry: 0.5 belongs to player 0, and 0.7 sits under the button
    // name instead of the joystick name.
    source->axes[{0, "Move Horizontal"}] = 0.5f;
    source->axes[{1, "P1Horizontal"}] = 0.7f;
    source->buttons[{1, "P1Button1"}] = true;
    InputMappingController::inputSource = source;
    controller.mappingPlayerId = 1;
    controller.DoUpdate();
    EXPECT_EQ(*controller.GetInput(refs.horizontal.get()), InputEvents(Fix64(-1)));
    EXPECT_EQ(*controller.GetInput(refs.punch.get()), InputEvents(true));
    EXPECT_EQ(*controller.GetInput(refs.vertical.get()), InputEvents(Fix64()));
    EXPECT_EQ(controller.ReadInput(nullptr), InputEvents::Default);

    // Without a mapping layer the host device answers, for any player id.
    InputMappingController::inputSource.reset();
    device.state().SetAxis("Move Horizontal", 1);
    device.state().Press("P1Button1");
    controller.DoUpdate();
    EXPECT_EQ(*controller.GetInput(refs.horizontal.get()), InputEvents(Fix64(1)));
    EXPECT_EQ(*controller.GetInput(refs.punch.get()), InputEvents(true));
}

TEST_F(InputMappingControllerTest, TheMappingTouchControlsFollowTheHudAndThePause) {
    auto ui = std::make_shared<FakeTouchUI>();
    controller.DoUpdate();
    hud = true;
    controller.DoUpdate();
    // The HUD came up with no touch UI installed. Since that was not recorded, the first update
    // with a UI still sees the HUD as newly shown.
    EXPECT_FALSE(controller.visibility().prevBattleGUI) << "nothing is tracked without the touch UI";

    InputMappingController::touchInputUI = ui;
    controller.DoUpdate();
    EXPECT_TRUE(ui->shown) << "the battle HUD is up";
    paused = true;
    controller.DoUpdate();
    EXPECT_FALSE(ui->shown) << "paused";
    paused = false;
    controller.DoUpdate();
    EXPECT_TRUE(ui->shown);
    hud = false;
    controller.DoUpdate();
    EXPECT_FALSE(ui->shown);
}

} // namespace Korvo3D
