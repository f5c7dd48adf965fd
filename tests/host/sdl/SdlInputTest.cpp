// The window's keyboard and gamepads, fed SDL events as the window's pump hands them over. SDL
// runs here without a display: events and virtual joysticks need none.

#include "host/sdl/SdlInput.h"

#include "../../fighter/FightWorld.h"
#include "app/WindowInput.h"
#include "engine/core/FluxCapacitor.h"
#include "engine/history/FluxGameHistory.h"
#include "host/InputBindingPreferences.h"
#include "host/LogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace Korvo3D::testing {
namespace {

// SDL's event queue for the test's life; every event queued is handed to the device.
class SdlEvents {
public:
    SdlEvents() { EXPECT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError(); }
    ~SdlEvents() { SDL_QuitSubSystem(SDL_INIT_EVENTS); }

    static void Key(SDL_Scancode key, bool down) {
        SDL_Event event{};
        event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        event.key.keysym.scancode = key;
        event.key.keysym.sym = SDL_GetKeyFromScancode(key);
        ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
    }
    static void PadButton(SDL_JoystickID pad, SDL_GameControllerButton button, bool down) {
        SDL_Event event{};
        event.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
        event.cbutton.which = pad;
        event.cbutton.button = static_cast<Uint8>(button);
        event.cbutton.state = down ? SDL_PRESSED : SDL_RELEASED;
        ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
    }
    // As the window's pump: every event waiting, then the end of the batch.
    static void Pump(SdlEventHandler& handler) {
        SDL_Event event;
        while (SDL_PollEvent(&event) != 0) {
            handler.HandleEvent(event);
        }
        handler.EventsHandled();
    }
};

// A gamepad as SDL's virtual joystick, plugged in while it lives.
class VirtualPad {
public:
    VirtualPad()
        : _index(SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                           SDL_CONTROLLER_BUTTON_MAX, 0)) {
        EXPECT_GE(_index, 0) << SDL_GetError();
        _joystick = SDL_JoystickOpen(_index);
        EXPECT_NE(_joystick, nullptr) << SDL_GetError();
    }
    ~VirtualPad() { Unplug(); }
    VirtualPad(const VirtualPad&) = delete;
    VirtualPad& operator=(const VirtualPad&) = delete;

    SDL_JoystickID id() const { return SDL_JoystickInstanceID(_joystick); }
    void Button(SDL_GameControllerButton button, bool down) {
        SDL_JoystickSetVirtualButton(_joystick, button, down ? 1 : 0);
    }
    void Axis(SDL_GameControllerAxis axis, Sint16 value) { SDL_JoystickSetVirtualAxis(_joystick, axis, value); }
    void Unplug() {
        if (_joystick != nullptr) {
            SDL_JoystickClose(_joystick);
            SDL_JoystickDetachVirtual(_index);
            _joystick = nullptr;
        }
    }

private:
    int _index;
    SDL_Joystick* _joystick = nullptr;
};

class SdlInputMatchTest : public FightWorld {
protected:
    SdlInputMatchTest() {
        world.inputDevice = input.get();
        StartFight();
    }

    // What the player's input was in the frame the last step simulated.
    static FrameInput LastInput(int player) {
        auto& history = dynamic_cast<FluxGameHistory&>(Korvo::fluxCapacitor->History());
        FluxFrameInput input;
        EXPECT_TRUE(history.TryGetInput(Korvo::currentFrame - 1, input));
        return player == 1 ? input.Player1CurrentInput : input.Player2CurrentInput;
    }
    static bool Holds(int player, NetworkButtonPress button) { return HasFlag(LastInput(player).buttons(), button); }

    SdlEvents events;
    std::unique_ptr<SdlInput> input = CreateWindowInput(*world.config, world.preferences);
};

// The step after the events samples the device (its rendered frame) and the controllers take
// the sample in right before the frame loop reads the frame: a key pressed before a step is in
// the frame that step simulates, as the computer's decision is.
TEST_F(SdlInputMatchTest, KeysPressedBeforeAStepAreTheInputOfTheFrameItFeeds) {
    events.Key(SDL_SCANCODE_J, true);
    events.Key(SDL_SCANCODE_D, true);
    events.Pump(*input);
    Step();
    EXPECT_TRUE(Holds(1, NetworkButtonPress::Button1));
    EXPECT_EQ(LastInput(1).horizontalAxisRaw(), Fix64(1));
    EXPECT_EQ(LastInput(2), FrameInput{}) << "the keys are player 1's";

    // Player 2 on the arrows and the keypad, in the same step as player 1's release.
    events.Key(SDL_SCANCODE_J, false);
    events.Key(SDL_SCANCODE_KP_1, true);
    events.Key(SDL_SCANCODE_LEFT, true);
    events.Pump(*input);
    Step();
    EXPECT_FALSE(Holds(1, NetworkButtonPress::Button1));
    EXPECT_TRUE(Holds(2, NetworkButtonPress::Button1));
    EXPECT_EQ(LastInput(2).horizontalAxisRaw(), Fix64(-1));

    // A key held through a lost focus would never see its release: nothing stays held.
    SDL_Event away{};
    away.type = SDL_WINDOWEVENT;
    away.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    input->HandleEvent(away);
    Step();
    EXPECT_EQ(LastInput(1), FrameInput{});
    EXPECT_EQ(LastInput(2), FrameInput{});
}

TEST_F(SdlInputMatchTest, PadsPluggedInMidMatchPlayForTheirPlayers) {
    Step(30);
    VirtualPad first;
    events.Pump(*input);
    EXPECT_EQ(input->PadOf(1), first.id());
    first.Button(SDL_CONTROLLER_BUTTON_A, true);
    events.Pump(*input);
    Step();
    EXPECT_TRUE(Holds(1, NetworkButtonPress::Button1));

    VirtualPad second;
    events.Pump(*input);
    EXPECT_EQ(input->PadOf(2), second.id());
    second.Button(SDL_CONTROLLER_BUTTON_B, true);
    second.Axis(SDL_CONTROLLER_AXIS_LEFTX, -32768);
    events.Pump(*input);
    Step();
    EXPECT_TRUE(Holds(1, NetworkButtonPress::Button1));
    EXPECT_FALSE(Holds(1, NetworkButtonPress::Button2)) << "each pad plays for its own player";
    EXPECT_TRUE(Holds(2, NetworkButtonPress::Button2));
    EXPECT_EQ(LastInput(2).horizontalAxisRaw(), Fix64(-1));

    // Pulled out while held: its player lets go, and the other pad stays with its player.
    first.Unplug();
    events.Pump(*input);
    Step();
    EXPECT_EQ(input->PadOf(1), -1);
    EXPECT_EQ(LastInput(1), FrameInput{});
    EXPECT_EQ(input->PadOf(2), second.id());
    EXPECT_TRUE(Holds(2, NetworkButtonPress::Button2));
}

// A tap quicker than a step is held for the one sample after it, then let go.
TEST_F(SdlInputMatchTest, ATapBetweenTwoStepsIsHeldForOneFrame) {
    VirtualPad pad;
    events.Pump(*input);
    ASSERT_EQ(input->PadOf(1), pad.id());
    struct Case {
        const char* name;
        std::function<void(bool down)> press;
        bool releasedInTheNextBatch;
    };
    const Case cases[] = {
        {"a key, pressed and let go in one batch", [](bool down) { SdlEvents::Key(SDL_SCANCODE_J, down); }, false},
        {"a key let go in the batch after, with no step between",
         [](bool down) { SdlEvents::Key(SDL_SCANCODE_J, down); }, true},
        {"a pad button", [&pad](bool down) { SdlEvents::PadButton(pad.id(), SDL_CONTROLLER_BUTTON_A, down); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.press(true);
        if (c.releasedInTheNextBatch) {
            events.Pump(*input);
        }
        c.press(false);
        events.Pump(*input);
        Step();
        EXPECT_TRUE(Holds(1, NetworkButtonPress::Button1)) << "the tap counts for the step after it";
        events.Pump(*input);
        Step();
        EXPECT_FALSE(Holds(1, NetworkButtonPress::Button1)) << "and for that step only";
    }
    // A key held through a step is let go at once.
    SdlEvents::Key(SDL_SCANCODE_K, true);
    events.Pump(*input);
    Step();
    ASSERT_TRUE(Holds(1, NetworkButtonPress::Button2));
    SdlEvents::Key(SDL_SCANCODE_K, false);
    events.Pump(*input);
    Step();
    EXPECT_FALSE(Holds(1, NetworkButtonPress::Button2));
}

// The pack's two keys beside the punches: a second key for down under the punching hand, and
// one that throws the two-button power punch (Button3 and Button4 together) on its own.
TEST_F(SdlInputMatchTest, TheRightHandsCrouchAndPowerPunchKeysPlayForTheirPlayers) {
    struct Case {
        const char* name;
        SDL_Scancode crouch;
        SDL_Scancode power;
        int player;
    };
    for (const Case& c : {Case{"player 1: L and O", SDL_SCANCODE_L, SDL_SCANCODE_O, 1},
                          Case{"player 2: keypad 3 and 6", SDL_SCANCODE_KP_3, SDL_SCANCODE_KP_6, 2}}) {
        SCOPED_TRACE(c.name);
        events.Key(c.crouch, true);
        events.Pump(*input);
        Step();
        EXPECT_EQ(LastInput(c.player).verticalAxisRaw(), Fix64(-1));
        EXPECT_EQ(LastInput(3 - c.player), FrameInput{});
        events.Key(c.crouch, false);
        events.Key(c.power, true);
        events.Pump(*input);
        Step();
        EXPECT_EQ(LastInput(c.player).buttons(), NetworkButtonPress::Button3 | NetworkButtonPress::Button4);
        events.Key(c.power, false);
        events.Pump(*input);
        Step(60);
    }
    // On Ada, with the gauge full, O alone is her Check Right.
    P(1).currentGaugePoints = Fix64(P(1).myInfo->maxGaugePoints);
    events.Key(SDL_SCANCODE_O, true);
    events.Pump(*input);
    Step(2);
    ASSERT_NE(P(1).CurrentMove(), nullptr);
    EXPECT_EQ(P(1).CurrentMove()->moveName, "Check Right");
}

// The window's input as the game builds it: the pack's bindings, then the player's own.
class WindowInputTest : public FightWorld {};

TEST_F(WindowInputTest, ThePlayersOwnBindingsReplaceThePacksAndABadOneKeepsItsDefault) {
    InputBindingPreferences::Store(world.preferences, {"P1 Button1", {"space"}, {}});
    world.preferences.SetString("Input.P2 Button1", "keypad 99");
    LogCapture log;
    const auto input = CreateWindowInput(*world.config, world.preferences);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "The preference \"Input.P2 Button1\" = \"keypad 99\""));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "P2 Button1 keeps its default binding: keypad 1, joystick button 0"));
    SdlEvents events;
    for (SDL_Scancode key : {SDL_SCANCODE_SPACE, SDL_SCANCODE_KP_1}) {
        events.Key(key, true);
    }
    events.Pump(*input);
    EXPECT_TRUE(input->GetButton("P1 Button1"));
    EXPECT_TRUE(input->GetButton("P2 Button1"));
    events.Key(SDL_SCANCODE_SPACE, false);
    events.Key(SDL_SCANCODE_J, true);
    events.Pump(*input);
    EXPECT_FALSE(input->GetButton("P1 Button1")) << "J no longer punches";
    EXPECT_FLOAT_EQ(input->GetAxisRaw("P1 Horizontal"), 0.0f);
}

TEST(SdlInputTest, TheDpadStandsInForTheLeftStickAndUpIsPositive) {
    SdlEvents events;
    InputMap bindings;
    std::string error;
    ASSERT_TRUE(bindings.TryBind({"Horizontal", {"left stick x"}, {}}, error)) << error;
    ASSERT_TRUE(bindings.TryBind({"Vertical", {"left stick y"}, {}}, error)) << error;
    SdlInput input({std::move(bindings), InputMap{}});
    VirtualPad pad;
    events.Pump(input);
    struct Case {
        const char* what;
        Sint16 stickX, stickY;
        std::vector<SDL_GameControllerButton> dpad;
        float horizontal, vertical;
    };
    const std::vector<Case> cases = {
        {"stick pushed up (SDL reads it negative)", 0, -32768, {}, 0, 1},
        {"stick inside the dead zone", 3000, -3000, {}, 0, 0},
        {"d-pad left over a stick pushed right", 32767, 0, {SDL_CONTROLLER_BUTTON_DPAD_LEFT}, -1, 0},
        {"d-pad up and right: a diagonal, as the stick's",
         0,
         0,
         {SDL_CONTROLLER_BUTTON_DPAD_UP, SDL_CONTROLLER_BUTTON_DPAD_RIGHT},
         0.70710677f,
         0.70710677f},
        {"d-pad released: the stick again", 32767, 0, {}, 1, 0},
    };
    for (const Case& c : cases) {
        for (auto button : {SDL_CONTROLLER_BUTTON_DPAD_UP, SDL_CONTROLLER_BUTTON_DPAD_DOWN,
                            SDL_CONTROLLER_BUTTON_DPAD_LEFT, SDL_CONTROLLER_BUTTON_DPAD_RIGHT}) {
            pad.Button(button, std::find(c.dpad.begin(), c.dpad.end(), button) != c.dpad.end());
        }
        pad.Axis(SDL_CONTROLLER_AXIS_LEFTX, c.stickX);
        pad.Axis(SDL_CONTROLLER_AXIS_LEFTY, c.stickY);
        events.Pump(input);
        EXPECT_FLOAT_EQ(input.GetAxisRaw("Horizontal"), c.horizontal) << c.what;
        EXPECT_FLOAT_EQ(input.GetAxisRaw("Vertical"), c.vertical) << c.what;
    }
}

} // namespace
} // namespace Korvo3D::testing
