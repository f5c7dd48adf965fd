/*
 * Answers whether the network options are in force from globals read afresh on each call, so
 * nothing is cached; Options counts on Apply having found the configuration non-null before it
 * reads through it.
 */
#include "fighter/NetworkPlayRules.h"

#include "definitions/DebugOptions.h"
#include "definitions/GlobalInfo.h"
#include "definitions/NetworkOptions.h"
#include "engine/core/FluxCapacitor.h"
#include "engine/core/Korvo.h"

namespace Korvo3D {

bool NetworkPlayRules::Apply() {
    if (Korvo::config == nullptr) {
        return false;
    }
    const bool networked = Korvo::fluxCapacitor != nullptr && Korvo::fluxCapacitor->IsNetworkGame();
    return networked || (Korvo::config->debugOptions != nullptr && Korvo::config->debugOptions->emulateNetwork);
}

const NetworkOptions* NetworkPlayRules::Options() {
    return Apply() ? Korvo::config->networkOptions.get() : nullptr;
}

} // namespace Korvo3D
