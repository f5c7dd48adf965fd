#include "app/WindowInput.h"

#include "definitions/GlobalInfo.h"
#include "host/InputBindingPreferences.h"
#include "input/AuthoredBindings.h"

namespace Korvo3D {

std::unique_ptr<SdlInput> CreateWindowInput(const GlobalInfo& config, Preferences& preferences) {
    return std::make_unique<SdlInput>(std::array<InputMap, SdlInput::Players>{
        InputBindingPreferences::Load(preferences, AuthoredBindings(config.player1_Inputs)),
        InputBindingPreferences::Load(preferences, AuthoredBindings(config.player2_Inputs))});
}

} // namespace Korvo3D
