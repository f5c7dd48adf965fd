#pragma once

#include "host/InputDevice.h"
#include "host/InputMap.h"
#include "host/MappedInputDevice.h"
#include "host/sdl/SdlEventHandler.h"

#include <SDL.h>

#include <array>
#include <set>
#include <string>

namespace Korvo3D {

// The window's keyboard and gamepads as the players' input device. Its state changes only
// with the events the window hands it, so what a step reads is exactly what the events before
// it left: a key pressed before a step is held in that step.
//
// Each player has bindings of their own from authored names ("P1 Button1") to physical inputs.
// Keys are shared by both players; gamepad buttons and sticks in player N's bindings are those
// of the pad playing for player N. The first two game controllers connected play for players
// 1 and 2; a pad plugged in later takes the first player without one, and one pulled out frees
// its player (another connected pad, if any, takes over).
//
// A pad's buttons are named "joystick button N": A 0, B 1, X 2, Y 3, left shoulder 4, right
// shoulder 5, back 6, start 7, left stick 8, right stick 9. Its sticks are "left stick" and
// "right stick"; the d-pad, while held, stands in for the left stick.
//
// A key or pad button pressed and let go before anything read the device (a tap quicker than
// a step) still counts as held for one sample: its release waits until the device has been
// read, and takes effect at the next event or at the end of the next batch of events.
class SdlInput final : public InputDevice, public SdlEventHandler {
public:
    static constexpr int Players = 2;

    // Opens the game controller subsystem and the pads already connected. Without gamepad
    // support the keyboard still plays (the reason is logged).
    explicit SdlInput(std::array<InputMap, Players> bindings);
    ~SdlInput() override;
    SdlInput(const SdlInput&) = delete;
    SdlInput& operator=(const SdlInput&) = delete;

    void HandleEvent(const SDL_Event& event) override;
    void EventsHandled() override { LetGoOfReadTaps(); }

    float GetAxisRaw(std::string_view name) const override;
    bool GetButton(std::string_view name) const override;

    // The joystick instance of the pad playing for the player (1 or 2); -1 when none does.
    SDL_JoystickID PadOf(int player) const;
    // Replaces a player's bindings (after the options screen changed them).
    void SetBindings(int player, InputMap bindings);

private:
    struct Pad {
        SDL_GameController* controller = nullptr;
        SDL_JoystickID id = -1;
        Vector2 leftStick;
        // -1, 0 or 1 on each axis while d-pad buttons are held.
        int dpadX = 0;
        int dpadY = 0;
    };

    // Presses not read yet, and which of them were let go meanwhile (still held for now).
    struct Taps {
        std::set<std::string, std::less<>> unread;
        std::set<std::string, std::less<>> letGo;
    };

    void Press(int player, std::string name);
    void Release(int player, std::string_view name);
    // Once the device has been read since the last call, the taps it saw are let go.
    void LetGoOfReadTaps();
    // Lets go of everything the player holds at once (a lost focus, a pad pulled out).
    void ForgetTaps(int player);
    void OnKey(const SDL_KeyboardEvent& key);
    void OnPadAdded(int deviceIndex);
    void OnPadRemoved(SDL_JoystickID id);
    void OnPadButton(const SDL_ControllerButtonEvent& button);
    void OnPadAxis(const SDL_ControllerAxisEvent& axis);
    // The player index (0, 1) whose pad this is; -1 for none.
    int PlayerOfPad(SDL_JoystickID id) const;
    // Gives every player without a pad the next connected pad nobody plays with.
    void AssignFreePads();
    void ReleasePad(int player);
    void UpdateLeftStick(int player);
    // The player whose bindings hold the name; player 1 for a name nobody binds.
    const MappedInputDevice& DeviceFor(std::string_view name) const;

    std::array<MappedInputDevice, Players> _players;
    std::array<Taps, Players> _taps;
    // Set by every read: the players' controllers sampled what is held.
    mutable bool _read = false;
    std::array<Pad, Players> _pads;
    bool _gamepads = false;
};

} // namespace Korvo3D
