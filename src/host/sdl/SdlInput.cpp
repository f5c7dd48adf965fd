/*
 * Turns SDL keyboard and gamepad events into named inputs held in a state for each player, which
 * GetAxisRaw and GetButton read through that player's bindings. Keys go to every player, while a
 * pad's events go only to the player who holds it. Press and Release delay the end of a short tap
 * until the game has read it: the getters set _read, and the next event carries out the releases
 * that were waiting. The d-pad and the left stick share one name, so both pass through
 * UpdateLeftStick. Players are slots from 0 inside, but count from 1 in PadOf and SetBindings.
 */
#include "host/sdl/SdlInput.h"

#include "host/Log.h"

#include <algorithm>
#include <cctype>
#include <utility>

namespace Korvo3D {

namespace {

// A player's place in the per-player arrays (0 or 1), checked by the caller.
std::size_t Slot(int player) {
    return static_cast<std::size_t>(player);
}

// The physical name of a key: SDL's name of its scancode in lower case ("left shift",
// "keypad 1"). Scancodes are positions, so WASD stays where it is on every layout.
std::string KeyName(SDL_Scancode scancode) {
    std::string name = SDL_GetScancodeName(scancode);
    // The byte goes in as unsigned char because tolower is undefined for negative values.
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return name;
}

// The number of a pad button in its physical name; -1 for a button with none (the d-pad,
// the guide button, paddles).
int ButtonNumber(Uint8 button) {
    switch (button) {
    case SDL_CONTROLLER_BUTTON_A:
        return 0;
    case SDL_CONTROLLER_BUTTON_B:
        return 1;
    case SDL_CONTROLLER_BUTTON_X:
        return 2;
    case SDL_CONTROLLER_BUTTON_Y:
        return 3;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
        return 4;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
        return 5;
    case SDL_CONTROLLER_BUTTON_BACK:
        return 6;
    case SDL_CONTROLLER_BUTTON_START:
        return 7;
    case SDL_CONTROLLER_BUTTON_LEFTSTICK:
        return 8;
    case SDL_CONTROLLER_BUTTON_RIGHTSTICK:
        return 9;
    default:
        return -1;
    }
}

// One more than the highest number ButtonNumber gives; ReleasePad counts up to it, so a new button
// there must raise it too, or it could stay held when its pad is unplugged.
constexpr int kPadButtons = 10;

std::string ButtonName(int number) {
    return "joystick button " + std::to_string(number);
}

// A d-pad axis (-1, 0, 1) as one of its two sides is pressed or let go: the side pressed last
// wins, and letting go of the other side leaves it.
void HoldSide(int& axis, int side, bool down) {
    if (down) {
        axis = side;
    } else if (axis == side) {
        axis = 0;
    }
}

// The range is uneven: -32768 / 32767 falls just below -1 and is clamped, while 32767 gives
// exactly 1.
float AxisValue(Sint16 value) {
    return std::clamp(static_cast<float>(value) / 32767.0f, -1.0f, 1.0f);
}

} // namespace

SdlInput::SdlInput(std::array<InputMap, Players> bindings)
    : _players{MappedInputDevice(std::move(bindings[0])), MappedInputDevice(std::move(bindings[1]))} {
    _gamepads = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    if (!_gamepads) {
        Log::Warning(std::string("Gamepads are unavailable (") + SDL_GetError() + "); the keyboard still plays.");
        return;
    }
    // Pads that are already connected get their players here, without waiting for an event.
    AssignFreePads();
}

SdlInput::~SdlInput() {
    // A window that shut SDL down first has closed the pads with it.
    if (!_gamepads || SDL_WasInit(SDL_INIT_GAMECONTROLLER) == 0) {
        return;
    }
    for (Pad& pad : _pads) {
        if (pad.controller != nullptr) {
            SDL_GameControllerClose(pad.controller);
        }
    }
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void SdlInput::HandleEvent(const SDL_Event& event) {
    // This comes before the event itself is handled. If it ran afterwards, it would clear the
    // unread mark of a press that had only just arrived, and a quick release would then end that
    // press before the game saw it.
    LetGoOfReadTaps();
    switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        OnKey(event.key);
        break;
    case SDL_CONTROLLERDEVICEADDED:
        OnPadAdded(event.cdevice.which);
        break;
    case SDL_CONTROLLERDEVICEREMOVED:
        OnPadRemoved(event.cdevice.which);
        break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
        OnPadButton(event.cbutton);
        break;
    case SDL_CONTROLLERAXISMOTION:
        OnPadAxis(event.caxis);
        break;
    case SDL_WINDOWEVENT:
        // Key releases while the window is away never arrive: nothing stays held.
        if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
            for (int player = 0; player < Players; ++player) {
                _players[Slot(player)].state().Clear();
                ForgetTaps(player);
                // The stored stick and d-pad values go too; otherwise the next pad event would
                // bring the old direction back through UpdateLeftStick.
                _pads[Slot(player)].leftStick = {};
                _pads[Slot(player)].dpadX = _pads[Slot(player)].dpadY = 0;
            }
        }
        break;
    default:
        break;
    }
}

void SdlInput::OnKey(const SDL_KeyboardEvent& key) {
    // A repeat would mark a key held for long as a new unread press, and its release would then be
    // put off for no reason.
    if (key.repeat != 0) {
        return;
    }
    const std::string name = KeyName(key.keysym.scancode);
    for (int player = 0; player < Players; ++player) {
        if (key.type == SDL_KEYDOWN) {
            Press(player, name);
        } else {
            Release(player, name);
        }
    }
}

// Marks the name as unread and holds it in the state. A release still waiting is dropped: after
// down, up, down without a read between them, the key is down and must stay so.
void SdlInput::Press(int player, std::string name) {
    Taps& taps = _taps[Slot(player)];
    taps.letGo.erase(name);
    taps.unread.insert(name);
    _players[Slot(player)].state().Press(std::move(name));
}

// If no read has come since the press, the release only waits in letGo and the state keeps the
// name held. Down and up within one batch of events would otherwise cancel out, and the game would
// miss the tap.
void SdlInput::Release(int player, std::string_view name) {
    Taps& taps = _taps[Slot(player)];
    if (taps.unread.contains(name)) {
        taps.letGo.emplace(name);
        return;
    }
    _players[Slot(player)].state().Release(name);
}

// Does nothing until a getter has run since the last call. Then the waiting releases are carried
// out and the unread marks dropped, so a key still held is let go at once when its release comes.
void SdlInput::LetGoOfReadTaps() {
    if (!_read) {
        return;
    }
    _read = false;
    for (int player = 0; player < Players; ++player) {
        Taps& taps = _taps[Slot(player)];
        for (const std::string& name : taps.letGo) {
            _players[Slot(player)].state().Release(name);
        }
        taps.letGo.clear();
        taps.unread.clear();
    }
}

void SdlInput::ForgetTaps(int player) {
    _taps[Slot(player)] = {};
}

void SdlInput::OnPadAdded(int) {
    // Whichever pad arrived, the free players take the connected pads in order.
    AssignFreePads();
}

void SdlInput::OnPadRemoved(SDL_JoystickID id) {
    const int player = PlayerOfPad(id);
    if (player < 0) {
        return;
    }
    SDL_GameControllerClose(_pads[Slot(player)].controller);
    _pads[Slot(player)] = {};
    // The buttons of an unplugged pad send no more releases, so they are let go here.
    ReleasePad(player);
    // The freed place may go to a spare pad that was connected while both players had one.
    AssignFreePads();
}

void SdlInput::AssignFreePads() {
    if (!_gamepads) {
        return;
    }
    const int connected = SDL_NumJoysticks();
    for (int index = 0; index < connected; ++index) {
        const auto free =
            std::find_if(_pads.begin(), _pads.end(), [](const Pad& pad) { return pad.controller == nullptr; });
        if (free == _pads.end()) {
            return;
        }
        // SDL_NumJoysticks also counts devices that are not game controllers. Pads already in use
        // are passed over because SDL would open the same one again, and it would then play for
        // both players.
        if (!SDL_IsGameController(index) || PlayerOfPad(SDL_JoystickGetDeviceInstanceID(index)) >= 0) {
            continue;
        }
        SDL_GameController* controller = SDL_GameControllerOpen(index);
        if (controller == nullptr) {
            Log::Warning(std::string("A gamepad could not be opened: ") + SDL_GetError());
            continue;
        }
        free->controller = controller;
        // The instance id is kept, not the index: button and axis events carry the id, and indexes
        // shift as devices come and go.
        free->id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
        Log::Information(std::string("Gamepad \"") + SDL_GameControllerName(controller) + "\" plays for player " +
                         std::to_string(free - _pads.begin() + 1) + ".");
    }
}

void SdlInput::OnPadButton(const SDL_ControllerButtonEvent& button) {
    const int player = PlayerOfPad(button.which);
    if (player < 0) {
        return;
    }
    const bool down = button.state == SDL_PRESSED;
    Pad& pad = _pads[Slot(player)];
    switch (button.button) {
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
        HoldSide(pad.dpadX, -1, down);
        break;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
        HoldSide(pad.dpadX, 1, down);
        break;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
        HoldSide(pad.dpadY, -1, down);
        break;
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
        HoldSide(pad.dpadY, 1, down);
        break;
    default:
        if (const int number = ButtonNumber(button.button); number >= 0) {
            if (down) {
                Press(player, ButtonName(number));
            } else {
                Release(player, ButtonName(number));
            }
        }
        return;
    }
    UpdateLeftStick(player);
}

void SdlInput::OnPadAxis(const SDL_ControllerAxisEvent& axis) {
    const int player = PlayerOfPad(axis.which);
    if (player < 0) {
        return;
    }
    InputState& state = _players[Slot(player)].state();
    const float value = AxisValue(axis.value);
    // SDL's sticks read positive downwards; ours upwards.
    switch (axis.axis) {
    case SDL_CONTROLLER_AXIS_LEFTX:
        _pads[Slot(player)].leftStick.x = value;
        break;
    case SDL_CONTROLLER_AXIS_LEFTY:
        _pads[Slot(player)].leftStick.y = -value;
        break;
    case SDL_CONTROLLER_AXIS_RIGHTX:
        // An event carries one axis only, so the other is taken from the state and written back
        // unchanged.
        state.SetStick("right stick", {value, state.Stick("right stick").y});
        return;
    case SDL_CONTROLLER_AXIS_RIGHTY:
        state.SetStick("right stick", {state.Stick("right stick").x, -value});
        return;
    default:
        return;
    }
    UpdateLeftStick(player);
}

// Any d-pad direction replaces the stick entirely: up and right give (1, 1) whatever the stick
// says. Once the d-pad is let go, the stick's last stored value counts again without a new axis
// event.
void SdlInput::UpdateLeftStick(int player) {
    const Pad& pad = _pads[Slot(player)];
    const bool dpad = pad.dpadX != 0 || pad.dpadY != 0;
    const Vector2 value = dpad ? Vector2{static_cast<float>(pad.dpadX), static_cast<float>(pad.dpadY)} : pad.leftStick;
    _players[Slot(player)].state().SetStick("left stick", value);
}

// Releases go straight to the state, past the tap delay, and the names leave both tap sets so that
// nothing of the old pad is carried out later. Only pad names are touched: the keys this player
// holds stay held.
void SdlInput::ReleasePad(int player) {
    InputState& state = _players[Slot(player)].state();
    Taps& taps = _taps[Slot(player)];
    for (int number = 0; number < kPadButtons; ++number) {
        state.Release(ButtonName(number));
        taps.unread.erase(ButtonName(number));
        taps.letGo.erase(ButtonName(number));
    }
    state.SetStick("left stick", {});
    state.SetStick("right stick", {});
}

int SdlInput::PlayerOfPad(SDL_JoystickID id) const {
    const auto found = std::find_if(_pads.begin(), _pads.end(),
                                    [id](const Pad& pad) { return pad.controller != nullptr && pad.id == id; });
    return found != _pads.end() ? static_cast<int>(found - _pads.begin()) : -1;
}

// Players count from 1 here; a number out of range gives -1.
SDL_JoystickID SdlInput::PadOf(int player) const {
    return player >= 1 && player <= Players ? _pads[Slot(player - 1)].id : -1;
}

void SdlInput::SetBindings(int player, InputMap bindings) {
    // An out-of-range player throws from at(): 0 becomes a huge index once converted to the
    // unsigned type.
    _players.at(static_cast<std::size_t>(player - 1)).map() = std::move(bindings);
}

const MappedInputDevice& SdlInput::DeviceFor(std::string_view name) const {
    // The first player whose map binds the name answers, so a name bound by both is read from
    // player 1. A name bound by neither also goes to player 1's device.
    const auto bound = std::find_if(_players.begin(), _players.end(), [name](const MappedInputDevice& player) {
        return player.map().Find(name) != nullptr;
    });
    return bound != _players.end() ? *bound : _players[0];
}

float SdlInput::GetAxisRaw(std::string_view name) const {
    // Only a flag is set, and the releases wait for the next event, so further reads before then
    // still see the same tap. One flag serves both players: reading any name counts as having read
    // them all.
    _read = true;
    return DeviceFor(name).GetAxisRaw(name);
}

bool SdlInput::GetButton(std::string_view name) const {
    _read = true;
    return DeviceFor(name).GetButton(name);
}

} // namespace Korvo3D
