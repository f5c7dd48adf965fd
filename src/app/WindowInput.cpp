/*
 * Gives an SdlInput its bindings for players 1 and 2, passing each player's authored inputs
 * through the stored preferences on the way.
 */
#include "app/WindowInput.h"

#include "definitions/GlobalInfo.h"
#include "host/InputBindingPreferences.h"
#include "host/headless/MemoryPreferences.h"
#include "input/AuthoredBindings.h"

namespace Korvo3D {

std::unique_ptr<SdlInput> CreateWindowInput(const GlobalInfo& config, Preferences& preferences) {
    auto input = std::make_unique<SdlInput>(std::array<InputMap, SdlInput::Players>{});
    BindWindowInput(*input, config, &preferences);
    return input;
}

void BindWindowInput(SdlInput& input, const GlobalInfo& config, Preferences* preferences) {
    // An empty in-memory store stands in for absent preferences, so both cases take the same path
    // through Load.
    MemoryPreferences none;
    Preferences& stored = preferences != nullptr ? *preferences : none;
    input.SetBindings(1, InputBindingPreferences::Load(stored, AuthoredBindings(config.player1_Inputs)));
    input.SetBindings(2, InputBindingPreferences::Load(stored, AuthoredBindings(config.player2_Inputs)));
}

} // namespace Korvo3D
