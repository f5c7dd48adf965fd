#pragma once

#include "host/sdl/SdlInput.h"

#include <memory>

namespace Korvo3D {

class Preferences;
struct GlobalInfo;

// The window's keyboard and gamepads for a configuration's two players: each player's
// authored inputs bound to the keys, buttons and sticks the configuration names for them
// (AuthoredBindings), then as the player rebound them in the preferences
// (InputBindingPreferences). The window hands it every event and the hub reads it as its
// input device:
//
//   auto input = CreateWindowInput(*config, preferences);
//   services.inputDevice = input.get();   // and the window's event pump hands it its events
std::unique_ptr<SdlInput> CreateWindowInput(const GlobalInfo& config, Preferences& preferences);
// Binds an input made before the configuration was known (the match needs its device when it is
// built) as CreateWindowInput would have; without preferences, the configuration's own bindings.
void BindWindowInput(SdlInput& input, const GlobalInfo& config, Preferences* preferences);

} // namespace Korvo3D
