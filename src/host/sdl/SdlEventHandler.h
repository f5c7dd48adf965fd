#pragma once

#include <SDL.h>

namespace Korvo3D {

// Something the window's event pump hands every SDL event to, in arrival order, before the
// simulation step that follows: the keyboard and gamepads, the audio device, the overlays.
class SdlEventHandler {
public:
    virtual ~SdlEventHandler() = default;

    virtual void HandleEvent(const SDL_Event& event) = 0;
    // The pump has handed over every event waiting (perhaps none): called once per pump, after
    // the batch.
    virtual void EventsHandled() {}
};

} // namespace Korvo3D
