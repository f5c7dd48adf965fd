#pragma once

#include "host/InputDevice.h"

namespace Korvo3D {

// The keyboard as the players' device until the window's own input (keyboard and gamepads,
// with bindings from the preferences) takes its place: player 1 on WASD with J K U I and
// Enter, player 2 on the arrows with the numpad's 1 2 4 5 and its Enter. SDL updates the key
// state as the window pumps its events.
class WindowKeyboard final : public InputDevice {
public:
    float GetAxisRaw(std::string_view name) const override;
    bool GetButton(std::string_view name) const override;
};

} // namespace Korvo3D
